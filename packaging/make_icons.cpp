// Writes the icons the desktop shows for the program and its project files
// into the hicolor theme layout below a folder: PNG pictures at the usual
// sizes and a scalable SVG, all from the program's own drawings.
//
//   folivant_make_icons <folder>
#include "shell/u_images.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>

namespace {

using TIconDrawing = std::function<void(QPainter &, qreal)>;

// The sizes desktops ask the hicolor theme for.
constexpr int PixelSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The scalable picture's own size; it scales to any other.
constexpr int ScalableSize = 256;

bool WritePng(const QString &file, int size, const TIconDrawing &draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, size);
    painter.end();
    return image.save(file, "PNG");
}

bool WriteSvg(const QString &file, const QString &title, const TIconDrawing &draw)
{
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(ScalableSize, ScalableSize));
    svg.setViewBox(QRect(0, 0, ScalableSize, ScalableSize));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    draw(painter, ScalableSize);
    return painter.end();
}

// Writes one icon at every size; false (with a message) when a file could not
// be written.
bool WriteIcon(const QDir &theme, const QString &context, const QString &name, const QString &title,
               const TIconDrawing &draw)
{
    bool written = true;
    const auto check = [&](const QString &file, bool ok) {
        if (!ok) {
            std::fprintf(stderr, "folivant_make_icons: cannot write %s\n", qPrintable(file));
            written = false;
        }
    };
    for (const int size : PixelSizes) {
        const QString folder = QStringLiteral("%1x%1/%2").arg(size).arg(context);
        const QString file = theme.filePath(folder + QLatin1Char('/') + name + ".png");
        check(file, theme.mkpath(folder) && WritePng(file, size, draw));
    }
    const QString folder = QStringLiteral("scalable/") + context;
    const QString file = theme.filePath(folder + QLatin1Char('/') + name + ".svg");
    check(file, theme.mkpath(folder) && WriteSvg(file, title, draw));
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: folivant_make_icons <folder>\n");
        return 2;
    }
    // The drawings' glyphs need the application's fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir theme(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor"));
    const bool program = WriteIcon(theme, QStringLiteral("apps"), QStringLiteral("folivant"),
                                   QStringLiteral("Folivant"), DrawProgramIcon);
    const bool project = WriteIcon(theme, QStringLiteral("mimetypes"),
                                   QStringLiteral("application-x-folivant-project"),
                                   QStringLiteral("Folivant help project"), DrawProjectFileIcon);
    return program && project ? 0 : 1;
}
