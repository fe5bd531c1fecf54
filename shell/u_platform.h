// Where the program's windows appear.
#pragma once

// Makes Qt run on its offscreen platform when no display can be reached, so a
// compile from the command line works on a build server. Call before the
// application object is created; a platform the user chose is kept.
void ChooseDisplayPlatform();
