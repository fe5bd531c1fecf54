/*
 * Extends QTextEdit for topic documents: each document is prepared to draw pictures and content
 * items, documents built elsewhere are swapped in, items under the mouse get hints, keys claimed
 * by both a nearby and a window-wide command are routed, Tab moves between table cells, copy and
 * paste carry the document stream, and page breaks, paragraph borders and grid lines are painted
 * over Qt's drawing. The variable-value and spelling hooks do nothing while unset.
 */
#include "editors/u_richedit.h"

#include "content/u_docclipboard.h"
#include "content/u_formatprops.h"
#include "content/u_linklook.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("rvEditor"));
    setTabChangesFocus(false);
    setAcceptRichText(true);
    PrepareDocument(*document());
    // Qt's layout of a table as wide as the page may come out a pixel wider
    // than the page; that is no reason for a scroll bar.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int least, int most) {
        // Only a 1- or 2-pixel overflow under WidgetWidth wrapping is dropped: a range of 0..2
        // becomes 0..0, while 0..3 keeps its scroll bar; the second rangeChanged this raises
        // passes the test untouched.
        if (lineWrapMode() == WidgetWidth && most > least && most - least <= 2)
            horizontalScrollBar()->setRange(0, 0);
    });
}

void TRichEdit::PrepareDocument(QTextDocument &document)
{
    RegisterContentItems(document);
    RegisterPictureDrawing(document);
}

void TRichEdit::AdoptDocument(std::unique_ptr<QTextDocument> document)
{
    // Our drawing is in place before the editor lays anything out.
    PrepareDocument(*document);
    // The default option carries the nonprinting-sign flags of SetShowNonprinting, so the new
    // document shows them as the old one did.
    document->setDefaultTextOption(this->document()->defaultTextOption());
    document->setParent(this);
    // Freeing a long document takes a while: it is done once the new one
    // shows. QTextEdit would free it at once, being its parent.
    QTextDocument *shown = this->document();
    // Nothing is laid out in it any more, whatever still looks at it (a
    // highlighter clearing its marks, say) until it goes.
    shown->setPageSize(QSizeF(0, 0));
    shown->setParent(nullptr);
    shown->deleteLater();
    // The new document shows from its top: the editor lays it out at once
    // as far down as it is scrolled.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    setDocument(document.release());
    emit DocumentReplaced();
}

int TRichEdit::ObjectAt(const QPoint &point) const
{
    // Point is relative to the viewport; adding the scroll offsets turns it into document
    // coordinates for hitTest, which gives -1 off the text.
    const QPointF at =
        point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(at, Qt::ExactHit);
    if (position < 0)
        return -1;
    // The hit lands before or after the object's character depending on the
    // half of the object the point is in.
    for (const int candidate : {position, position - 1}) {
        if (candidate < 0 ||
            document()->characterAt(candidate) != QChar::ObjectReplacementCharacter)
            continue;
        QTextCursor cursor(document());
        // A cursor's charFormat is that of the character just before it, so the cursor goes one
        // past the candidate to read the object's own format.
        cursor.setPosition(candidate + 1);
        const QTextCharFormat format = cursor.charFormat();
        if (format.isImageFormat() || TRVfvtBaseItem::FromFormat(format))
            return candidate;
    }
    return -1;
}

QString TRichEdit::ItemHint(int position) const
{
    if (position < 0 || document()->characterAt(position) != QChar::ObjectReplacementCharacter)
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(position + 1);
    const auto item = TRVfvtBaseItem::FromFormat(cursor.charFormat());
    if (!item)
        return {};
    const QString description = item->Description();
    // A variable item, with the hook set and a non-empty value, reads as its description followed
    // by the quoted value; otherwise the description alone.
    if (item->TypeNumber() == rvsVariableItem && m_variableValue) {
        const QString value = m_variableValue(item->Text());
        if (!value.isEmpty())
            return QStringLiteral("%1 \"%2\"").arg(description, value);
    }
    return description;
}

QAction *TRichEdit::NearerCommand(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    const auto claims = [&pressed](const QAction *action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    };
    QAction *own = nullptr;
    // Walks from the editor up through its parents, stopping before the top-level window, and
    // takes the first enabled action with a narrower context than the window that lists the
    // pressed keys.
    for (const QWidget *widget = this; widget && !widget->isWindow() && !own;
         widget = widget->parentWidget())
        for (QAction *action : widget->actions())
            if (action->shortcutContext() != Qt::WindowShortcut && claims(action)) {
                own = action;
                break;
            }
    if (!own)
        return nullptr;
    // Every action anywhere under the window can be a rival; without an enabled window-wide rival
    // the key is left to Qt's own shortcut handling.
    const QList<QAction *> windowCommands = window()->findChildren<QAction *>();
    const bool contested =
        std::any_of(windowCommands.begin(), windowCommands.end(), [&](const QAction *action) {
            return action != own && action->shortcutContext() == Qt::WindowShortcut &&
                   claims(action);
        });
    return contested ? own : nullptr;
}

bool TRichEdit::event(QEvent *event)
{
    // Accepting the override makes Qt deliver the key as a key press instead of matching
    // shortcuts, and keyPressEvent then triggers the nearer command.
    if (event->type() == QEvent::ShortcutOverride &&
        NearerCommand(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The help event's position is relative to the editor, while ObjectAt wants viewport
        // coordinates.
        const QString hint = ItemHint(ObjectAt(viewport()->mapFrom(this, help->pos())));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QTextEdit::event(event);
}

void TRichEdit::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        emit EnabledChanged();
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int position = ObjectAt(event->position().toPoint());
        if (position >= 0) {
            QTextCursor cursor(document());
            cursor.setPosition(position + 1);
            if (cursor.charFormat().isImageFormat()) {
                // The cursor is put after the picture and pulled back over it, selecting just its
                // one character before the signal.
                cursor.setPosition(position, QTextCursor::KeepAnchor);
                setTextCursor(cursor);
                emit PictureDoubleClicked(position);
                event->accept();
                return;
            }
        }
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void TRichEdit::StepOutOfLinkEnd()
{
    QTextCursor cursor = textCursor();
    const QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection() || !format.isAnchor() || format.anchorHref().isEmpty())
        return;
    // Inside a link the next character has the same target and nothing changes: with 'abc' as a
    // link, the caret after 'b' stays, after 'c' it steps out, as it does at a paragraph's end.
    if (!cursor.atBlockEnd()) {
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextCharacter);
        if (next.charFormat().anchorHref() == format.anchorHref())
            return;
    }
    QTextCharFormat plain = format;
    // Only text characters lose the link's look and underline; a picture or object format keeps
    // its own and loses just the anchor.
    if (!plain.isImageFormat() && plain.objectType() == QTextFormat::NoObject) {
        ApplyHyperlinkLook(plain, {});
        plain.setFontUnderline(false);
    }
    plain.setAnchor(false);
    plain.clearProperty(QTextFormat::AnchorHref);
    setCurrentCharFormat(plain);
}

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (QAction *command = NearerCommand(*event)) {
        command->trigger();
        event->accept();
        return;
    }
    if (!event->text().isEmpty() && !isReadOnly())
        StepOutOfLinkEnd();
    // Tab counts only with no modifier but the keypad one; Shift+Tab arrives as Key_Backtab.
    const bool tab = event->key() == Qt::Key_Tab && !(event->modifiers() & ~Qt::KeypadModifier);
    const bool backTab = event->key() == Qt::Key_Backtab;
    QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    // Other keys, tabs outside a table and a read-only editor go to QTextEdit, so a Tab outside
    // tables inserts a tab.
    if (!(tab || backTab) || !table || isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const QTextTableCell cell = table->cellAt(cursor);
    int row = cell.row();
    // Tab moves past the cell's whole span, Shift+Tab one column back: in a 3-column table Tab
    // from (1,2) gives column 3, which wraps to (2,0); Shift+Tab from (0,0) gives row -1, and the
    // caret stays.
    int column = tab ? cell.column() + cell.columnSpan() : cell.column() - 1;
    if (column >= table->columns()) {
        column = 0;
        row += cell.rowSpan();
    } else if (column < 0) {
        column = table->columns() - 1;
        --row;
    }
    if (row < 0)
        return;
    // Tab from the last cell adds one row and enters its first cell.
    if (row >= table->rows())
        table->appendRows(1);
    setTextCursor(table->cellAt(row, column).firstCursorPosition());
    event->accept();
}

QMimeData *TRichEdit::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    SetSelectionMimeData(*data, textCursor());
    return data;
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(DocumentMimeType) || source->hasImage() ||
           QTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    // The document stream wins over every other format; a bare image comes next, and an image that
    // comes with HTML is left to QTextEdit's HTML path.
    if (InsertDocumentMimeData(cursor, *source)) {
        ensureCursorVisible();
        return;
    }
    if (source->hasImage() && !source->hasHtml()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            InsertPicture(cursor, PngBytes(image), QStringLiteral("png"));
            ensureCursorVisible();
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QVariant TRichEdit::loadResource(int, const QUrl &)
{
    return {};
}

void TRichEdit::SetShowNonprinting(bool show)
{
    m_showNonprinting = show;
    // The flags live in the document's default text option, which AdoptDocument copies to each new
    // document.
    QTextOption option = document()->defaultTextOption();
    QTextOption::Flags flags = option.flags();
    flags.setFlag(QTextOption::ShowTabsAndSpaces, show);
    flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, show);
    option.setFlags(flags);
    document()->setDefaultTextOption(option);
}

void TRichEdit::SetShowGridLines(bool show)
{
    m_showGridLines = show;
    viewport()->update();
}

void TRichEdit::AddSpellingEntries(QMenu &menu, const QPoint &position)
{
    if (!m_spellingEntries)
        return;
    // Position is in viewport coordinates, as cursorForPosition expects; the hook runs only when a
    // word is selected there.
    QTextCursor word = cursorForPosition(position);
    word.select(QTextCursor::WordUnderCursor);
    if (word.hasSelection())
        m_spellingEntries(menu, word);
}

void TRichEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    // The translation lets the overlays draw in document coordinates, and visible is moved into
    // the same space.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect visible =
        event->rect().translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
    PaintParagraphBorders(painter, visible);
    if (m_showGridLines)
        PaintGridLines(painter, document()->rootFrame());
}

void TRichEdit::PaintParagraphBorders(QPainter &painter, const QRect &visible)
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // Every block is looked at on each paint; those with neither a page break nor border sides, or
    // outside the visible rectangle, are skipped.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const bool pageBreak = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        const int sides = format.intProperty(FvtProperty::ParagraphBorderSides);
        if (!pageBreak && !sides)
            continue;
        const QRectF box = layout->blockBoundingRect(block);
        if (!box.intersects(visible))
            continue;
        if (pageBreak) {
            // The page break above the paragraph, as word processors show it.
            QPen dashed(palette().color(QPalette::Mid), 1, Qt::DashLine);
            painter.setPen(dashed);
            // The half-pixel offset centres the 1-pixel line on a pixel row; it reaches the
            // viewport's right edge in document coordinates.
            const qreal y = box.top() + 0.5;
            painter.drawLine(QPointF(0, y),
                             QPointF(viewport()->width() + horizontalScrollBar()->value(), y));
        }
        if (!sides)
            continue;
        // The block's rectangle is that of its lines: its margins lie outside.
        const QRectF text = box;
        // Offsets push each side outward: a box at (100,50) of 200 by 20 with offsets of 4 gives a
        // border at (96,46) of 208 by 28.
        const QRectF border =
            text.adjusted(-format.doubleProperty(FvtProperty::ParagraphBorderLeftOffset),
                          -format.doubleProperty(FvtProperty::ParagraphBorderTopOffset),
                          format.doubleProperty(FvtProperty::ParagraphBorderRightOffset),
                          format.doubleProperty(FvtProperty::ParagraphBorderBottomOffset));
        const qreal width = std::max(1.0, format.doubleProperty(FvtProperty::ParagraphBorderWidth));
        QColor color = Qt::black;
        if (format.hasProperty(FvtProperty::ParagraphBorderBrush))
            color = format.brushProperty(FvtProperty::ParagraphBorderBrush).color();
        Qt::PenStyle style = Qt::SolidLine;
        switch (format.intProperty(FvtProperty::ParagraphBorderStyle)) {
        case QTextFrameFormat::BorderStyle_Dotted:
            style = Qt::DotLine;
            break;
        case QTextFrameFormat::BorderStyle_Dashed:
            style = Qt::DashLine;
            break;
        default:
            break;
        }
        painter.setPen(QPen(color, width, style, Qt::SquareCap));
        // Lines are inset by half the pen width so they stay inside the border rectangle: a
        // 2-pixel pen moves each side in by 1.
        const qreal inset = width / 2;
        const QRectF line = border.adjusted(inset, inset, -inset, -inset);
        // Sides is a bit mask, so any one side or any mix of them can show.
        if (sides & FvtProperty::bsLeft)
            painter.drawLine(line.topLeft(), line.bottomLeft());
        if (sides & FvtProperty::bsTop)
            painter.drawLine(line.topLeft(), line.topRight());
        if (sides & FvtProperty::bsRight)
            painter.drawLine(line.topRight(), line.bottomRight());
        if (sides & FvtProperty::bsBottom)
            painter.drawLine(line.bottomLeft(), line.bottomRight());
    }
}

void TRichEdit::PaintGridLines(QPainter &painter, QTextFrame *frame)
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // Recursion over child frames gives grid lines to nested tables too; frames that are no tables
    // are only descended into.
    for (QTextFrame *child : frame->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(child);
        if (table && table->format().border() <= 0) {
            // A cell's box: from its first paragraph's top to its last one's
            // bottom, across the column it stands in.
            painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // A merged cell is returned for each position it covers; drawing it only from
                    // its top-left position draws it once.
                    if (cell.row() != row || cell.column() != column)
                        continue;
                    const QTextBlock first = document()->findBlock(cell.firstPosition());
                    const QTextBlock last = document()->findBlock(cell.lastPosition());
                    QRectF box =
                        layout->blockBoundingRect(first).united(layout->blockBoundingRect(last));
                    const qreal padding = table->format().cellPadding();
                    painter.drawRect(box.adjusted(-padding, -padding, padding, padding));
                }
            }
        }
        PaintGridLines(painter, child);
    }
}
