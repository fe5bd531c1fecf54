// Where the program's windows appear.
#pragma once

// Makes Qt run on its offscreen platform when no display can be reached, so a
// compile from the command line works on a build server. Call before the
// application object is created; a platform the user chose is kept.
void ChooseDisplayPlatform();

// Whether the program's windows can be seen by anyone: false on Qt's
// offscreen and minimal platforms. Call once the application object exists.
bool HasDisplay();

// Qt's own notes (platform hints, a missing runtime folder) tell the reader of
// a command-line run's console nothing about the run: while Quiet, Qt's
// debug, information and warning messages are not shown, the program's own
// warnings are. QT_LOGGING_RULES still brings any of them back.
void QuietQtMessages(bool quiet);
