// Writes the sample project, Quillpad Help, to the file named on the command
// line. The repository keeps the result as examples/Quillpad.fvt:
//
//   cmake --build build --target folivant_make_sample
//   build/examples/folivant_make_sample examples/Quillpad.fvt
#include "examples/quillpad_project.h"
#include "util/u_workdir.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // Documents need fonts, not a screen; the tests make the sample on the
    // same platform, so both see the same default fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: folivant_make_sample <project file>.fvt\n");
        return 2;
    }
    TWorkingDirectoryScope scope([](const QString &text, const QString &) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    try {
        SaveQuillpadProject(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
