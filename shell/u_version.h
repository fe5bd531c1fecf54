// The program's version text, as the help screen, the About box and the update
// check show it.
#pragma once

inline constexpr char ProgramVersion[] = "1.9";
