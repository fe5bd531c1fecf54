// The pictures of the sample project, drawn in code so that the project can
// be made again from the sources alone. Both are PNG files.
#pragma once

#include <QByteArray>

// The program's logo: a white quill on a blue tile.
QByteArray QuillpadLogo();
// A sketch of the main window: toolbar, notebook list, note list and editor,
// each in a colour of its own that the topic's text refers to.
QByteArray QuillpadWindowSketch();
