// The colours of a hyperlink: its text and background, as it is shown and
// while the pointer is over it. The first two are the character format's own
// foreground and background; the hover colours travel with the format as
// properties of their own, so that a page can change the link's look when
// the reader points at it.
#pragma once

#include <QColor>

class QTextCharFormat;

// An invalid colour is none: the text keeps the colour of its surroundings,
// the background stays transparent, and pointing at the link changes nothing.
struct THyperlinkLook
{
    QColor Text;
    QColor Background;
    QColor HoverText;
    QColor HoverBackground;

    bool operator==(const THyperlinkLook &) const = default;
};

THyperlinkLook HyperlinkLookOf(const QTextCharFormat &format);
// Gives Format the four colours; a colour that is none removes the format's
// own.
void ApplyHyperlinkLook(QTextCharFormat &format, const THyperlinkLook &look);
