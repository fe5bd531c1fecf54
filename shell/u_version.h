// The program's version text, as the help screen, the About box and the update
// check show it.
#pragma once

// Set by the build, from the project's version in CMakeLists.txt.
inline constexpr char ProgramVersion[] = FOLIVANT_VERSION;
