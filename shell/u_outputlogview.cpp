/*
 * A read-only rich-text log on QTextBrowser that appends styled paragraphs, icon entries and
 * links, and turns clicks and hovers on its links into signals and colour changes. Every entry
 * starts through NewParagraph, which reuses the document's first block while m_empty is set and
 * otherwise appends a new block; Clear sets m_empty again and resets the link serial, the hovered
 * href and the problem list. Links keep their meaning in their hrefs: a tag link carries
 * "tag:<tag>:<serial>", and a problem entry carries "problem:<n>", where n is the problem's index
 * in m_problems.
 */
#include "shell/u_outputlogview.h"

#include <QApplication>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

namespace {

// Links carry "tag:<tag>:<serial>": the serial tells links with the same tag
// apart, so only the hovered one turns red.
const QString LinkScheme = QStringLiteral("tag");
// A problem's entry carries "problem:<number>".
const QString ProblemScheme = QStringLiteral("problem");

// Used both for tsJump1 text and by ShowHovered when a link stops being hovered, so an unhovered
// link gets back exactly the colour it was written in.
const QColor JumpColor(51, 102, 204);

// Every style starts from Arial at 10 points; any style not listed falls to the default branch and
// gets black text.
QTextCharFormat TextStyle(int style)
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(10);
    switch (style) {
    case tsHeading:
        format.setFontWeight(QFont::Bold);
        format.setForeground(QColor(Qt::blue));
        break;
    case tsSubheading:
        format.setFontWeight(QFont::Bold);
        format.setForeground(QColor(0, 0, 128));
        break;
    case tsKeywords:
        format.setFontItalic(true);
        format.setForeground(QColor(128, 0, 0));
        break;
    case tsJump1:
        format.setForeground(JumpColor);
        break;
    case tsJump2:
        format.setFontUnderline(true);
        format.setForeground(QColor(0, 128, 0));
        break;
    case tsTitleText:
        format.setFontPointSize(11);
        format.setFontWeight(QFont::Bold);
        format.setForeground(QColor(Qt::white));
        break;
    default:
        format.setForeground(QColor(Qt::black));
        break;
    }
    return format;
}

// Styles are tested one by one: psCentered only centres, psSpaceAfter only adds the bottom margin
// of 10, and psOK, psError and psDefault add that margin and a background colour; any other style
// gives an empty block format.
QTextBlockFormat ParagraphStyle(int style)
{
    QTextBlockFormat format;
    if (style == psCentered)
        format.setAlignment(Qt::AlignHCenter);
    if (style == psOK || style == psError || style == psDefault || style == psSpaceAfter)
        format.setBottomMargin(10);
    if (style == psOK)
        format.setBackground(QColor(0, 128, 64));
    else if (style == psError)
        format.setBackground(QColor(Qt::red));
    else if (style == psDefault)
        format.setBackground(QColor(Qt::gray));
    return format;
}

// Any name other than "Error" gets the warning picture; the 16 by 16 pixmap from the current style
// becomes a QImage so it can be stored as a document resource.
QImage LogIcon(const QString &name)
{
    const QStyle::StandardPixmap pixmap = name == QLatin1String("Error")
                                              ? QStyle::SP_MessageBoxCritical
                                              : QStyle::SP_MessageBoxWarning;
    return QApplication::style()->standardIcon(pixmap).pixmap(16, 16).toImage();
}

// The tag of a link's address; 0 for an address that is no link of the log.
int LinkTag(const QUrl &url)
{
    // toInt yields 0 when the first section is not a number, so such an address also counts as no
    // link. For "tag:7:3" the path is "7:3", its first section "7", and the tag is 7.
    if (url.scheme() != LinkScheme)
        return 0;
    return url.path().section(u':', 0, 0).toInt();
}

} // namespace

TOutputLogView::TOutputLogView(QWidget *parent) : QTextBrowser(parent)
{
    // With both off the browser never loads a clicked href as a new source, which would replace
    // the log; a click only emits anchorClicked, which the lambda below turns into signals.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // Both schemes are tried on every click. A tag link's path such as "7:3" fails toLongLong,
        // so only a "problem:<n>" href reaches the index check, which also keeps a malformed or
        // out-of-range number away from m_problems.
        if (const int tag = LinkTag(url))
            emit LinkClicked(tag);
        bool isNumber = false;
        const qsizetype problem = url.path().toLongLong(&isNumber);
        if (url.scheme() == ProblemScheme && isNumber && problem >= 0 &&
            problem < qsizetype(m_problems.size()))
            emit ProblemClicked(m_problems[size_t(problem)]);
    });
    connect(this, &QTextBrowser::highlighted, this, [this](const QUrl &url) {
        // highlighted carries an empty URL when the pointer leaves a link. The old href is
        // uncoloured before the new one is stored; a problem entry's href gives LinkTag 0, so it
        // is stored as empty and nothing turns red.
        ShowHovered(m_hoveredHref, false);
        m_hoveredHref = LinkTag(url) ? url.toString() : QString();
        ShowHovered(m_hoveredHref, true);
    });
}

void TOutputLogView::Clear()
{
    clear();
    m_empty = true;
    m_linkCount = 0;
    m_hoveredHref.clear();
    m_problems.clear();
}

// A fresh or cleared document already holds one empty block; the first entry takes that block's
// format instead of inserting a second block, which would leave a blank line at the top.
QTextCursor TOutputLogView::NewParagraph(int paragraphStyle)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (m_empty)
        cursor.setBlockFormat(ParagraphStyle(paragraphStyle));
    else
        cursor.insertBlock(ParagraphStyle(paragraphStyle));
    m_empty = false;
    return cursor;
}

void TOutputLogView::AddLine(const QString &text, int textStyle, int paragraphStyle)
{
    NewParagraph(paragraphStyle).insertText(text, TextStyle(textStyle));
    if (textStyle == tsTitleText)
        emit StepStarted(text);
}

void TOutputLogView::ShowProgress(const QString &text)
{
    emit ProgressShown(text);
}

void TOutputLogView::AddIconEntry(const QString &iconName, const QString &text, const QString &href)
{
    // The image is made only when the document does not yet hold a resource under "icon:<name>";
    // later entries with the same name reuse it.
    const QUrl iconUrl(QStringLiteral("icon:") + iconName);
    if (document()->resource(QTextDocument::ImageResource, iconUrl).isNull())
        document()->addResource(QTextDocument::ImageResource, iconUrl, LogIcon(iconName));
    QTextCursor cursor = NewParagraph(psSpaceAfter);
    QTextImageFormat icon;
    icon.setName(iconUrl.toString());
    // Text() writes this tooltip in place of the picture.
    icon.setToolTip(iconName);
    icon.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertImage(icon);
    QTextCharFormat format = TextStyle(tsNormalText);
    // Only the anchor is added, with no colour change, so the text keeps the black normal style;
    // its "problem:" href gives LinkTag 0, so hovering never recolours it.
    if (!href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(href);
    }
    cursor.insertText(text, format);
}

void TOutputLogView::AddError(const QString &text)
{
    AddIconEntry(QStringLiteral("Error"), text);
}

void TOutputLogView::AddWarning(const QString &text)
{
    AddIconEntry(QStringLiteral("Warning"), text);
}

void TOutputLogView::AddProblem(const TProjectProblem &problem)
{
    // The number is taken before push_back, so it is the index the problem is about to get: with
    // two problems stored the href is "problem:2" and the problem becomes element 2.
    const QString href = QStringLiteral("%1:%2").arg(ProblemScheme).arg(m_problems.size());
    m_problems.push_back(problem);
    AddIconEntry(QStringLiteral("Warning"), ProblemLogText(problem), href);
}

void TOutputLogView::AddLink(const QString &text, int tag, int newParagraphStyle)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // With SameParagraph the link is appended to the end of the last paragraph; m_empty is still
    // cleared afterwards, so the next NewParagraph inserts a new block.
    if (newParagraphStyle != SameParagraph)
        cursor = NewParagraph(newParagraphStyle);
    QTextCharFormat format = TextStyle(tsJump1);
    format.setAnchor(true);
    // The serial starts at 1 after Clear and grows with every link, so two links with the same tag
    // get different hrefs; the third link written with tag 4 gets "tag:4:3".
    format.setAnchorHref(QStringLiteral("%1:%2:%3").arg(LinkScheme).arg(tag).arg(++m_linkCount));
    cursor.insertText(text, format);
    m_empty = false;
}

void TOutputLogView::ShowHovered(const QString &href, bool hovered)
{
    // An empty href means that no tag link is hovered.
    if (href.isEmpty())
        return;
    QTextCharFormat colour;
    colour.setForeground(hovered ? QColor(Qt::red) : JumpColor);
    // The whole document is walked on every hover change; mergeCharFormat changes only the
    // foreground, so the anchor and the rest of the format stay.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(document());
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(),
                               QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(colour);
        }
    }
}

// Fragments are joined with nothing between them, so an error entry "Missing topic" reads
// "ErrorMissing topic".
QString TOutputLogView::Text() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat())
                line += format.toolTip();
            else
                line += fragment.fragment().text();
        }
        lines << line;
    }
    return lines.join(u'\n');
}
