// The editors' shared style sheet: ten named text styles and two paragraph
// styles. A topic document carries its own formats; the sheet gives the
// program's defaults (text style 0, "Normal text", is a new project's
// default font), the look of new hyperlinks, and the protected hint styles
// the empty-topic notice is written in.
#pragma once

#include <QString>
#include <QTextFormat>

enum TTextStyleNo {
    tsNormalText = 0,
    tsHeading,
    tsSubheading,
    tsKeywords,
    tsJump1,
    tsJump2,
    tsFontHint,
    tsFontHintTitle,
    tsFontHintBold,
    tsFontHintItalic,
    TextStyleCount
};

struct TTextStyle
{
    QString Name;
    QTextCharFormat Format;
    bool Hyperlink = false;
    // Text in a protected style is never changed by style commands.
    bool Protected = false;
};

// Style No of the sheet; its colours follow the system's palette.
TTextStyle TextStyle(int no);

enum TParaStyleNo { psParagraphStyle = 0, psCentered, ParaStyleCount };

struct TParaStyle
{
    QString Name;
    QTextBlockFormat Format;
};

TParaStyle ParaStyle(int no);
