/*
 * Draws a ruler over a QTextEdit and turns work with the mouse into block format changes. Refresh
 * reads the caret block's indents, tab stops and text area into m_marks. paintEvent draws those
 * marks, or m_dragged while a drag is on, and HitTest finds the marker under the pointer. A press
 * starts a drag, and each move recomputes m_dragged through Dragged and moves a dotted guide in
 * the editor's viewport. The release clears the drag, reads the paragraph again, and passes the
 * dragged marks to Apply, which writes only what differs to every selected block in one edit
 * block.
 */
#include "editors/u_ruler.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The ruler's fixed height, reported by sizeHint; the band and marker offsets below are measured
// from its top.
constexpr int RulerHeight = 24;
// The white band of the scale.
constexpr int BandTop = 5;
// With a height of 24 the band runs from y 5 to y 18; the left and right markers reach a little
// below it.
constexpr int BandBottom = RulerHeight - 6;
// Half the width of an indent marker, and how near a click must be to one.
constexpr int MarkerHalf = 4;
// HitTest takes the pointer as on a marker when its x is at most this many pixels either side, so
// the target is 11 pixels wide.
constexpr int Grip = 5;
// The least room a paragraph's lines keep between its indents.
constexpr qreal LeastLineWidth = 24;
constexpr qreal Grid = 4;
// A tab stop dragged this far above or below the ruler goes.
constexpr int DragOffDistance = RulerHeight;

// Pairs a tab type with its context-menu caption; the & marks the menu accelerator.
struct TTabKind
{
    QTextOption::TabType Type;
    const char *Caption;
};

// The context menu lists its checkable kinds in this order.
constexpr TTabKind TabKinds[] = {
    {QTextOption::LeftTab, "&Left Tab"},
    {QTextOption::CenterTab, "&Center Tab"},
    {QTextOption::RightTab, "&Right Tab"},
    {QTextOption::DelimiterTab, "&Decimal Tab"},
};

// Decimal stops align on '.'; the other kinds carry a null delimiter.
QTextOption::Tab MakeTab(qreal position, QTextOption::TabType type)
{
    return QTextOption::Tab(position, type,
                            type == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
}

// Stable, so stops at one position keep their order; paintEvent takes the last stop as the
// farthest, and mousePressEvent finds a new stop by indexOf after sorting.
void SortTabs(QList<QTextOption::Tab> &tabs)
{
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                         return a.position < b.position;
                     });
}

// The indent the paragraph's list adds, in pixels.
qreal ListIndent(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    // Zero for a block outside any list. Example: a list indent of 2 with an indentWidth of 40
    // gives 80.
    return list ? list->format().indent() * block.document()->indentWidth() : 0;
}

// The dotted line down the editor where a dragged marker would go.
class TRulerGuide : public QWidget
{
public:
    explicit TRulerGuide(QWidget *parent) : QWidget(parent)
    {
        // Clicks and drags over the line go to what lies under it, not to the guide.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // ShowGuide makes the widget one pixel wide, so one vertical line at x 0 fills it.
        painter.drawLine(0, 0, 0, height());
    }
};

} // namespace

TRuler::TRuler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ruler"));
    // Lets mouseMoveEvent update the tooltip and cursor over markers without a button held.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Click to set a tab stop; drag the markers to change the "
                              "paragraph's indents"));
}

QSize TRuler::sizeHint() const
{
    return QSize(200, RulerHeight);
}

// Removes every connection and the event filter from the old editor and drops any drag. It then
// wires the new editor so caret, text and layout changes restart one zero-interval timer and
// scrolling repaints. Refresh runs in both cases, so a null editor clears the marks.
void TRuler::SetEditor(QTextEdit *editor)
{
    if (editor == m_editor)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    disconnect(m_layoutConnection);
    if (m_editor)
        m_editor->removeEventFilter(this);
    HideGuide();
    // A drag in progress holds tab indices into the old editor's marks.
    m_drag = {};
    m_editor = editor;
    if (editor) {
        // Several of these come with one keystroke: the ruler reads the
        // paragraph once they are all in.
        auto *refresh = new QTimer(editor);
        // Parented to the editor, so it goes with it; m_refresh is a QPointer and then reads null,
        // which FollowDocument checks.
        m_refresh = refresh;
        refresh->setSingleShot(true);
        refresh->setInterval(0);
        connect(refresh, &QTimer::timeout, this, &TRuler::Refresh);
        // Picks the argument-less start overload: each signal restarts the single shot, so a burst
        // of them ends in one Refresh.
        const auto later = qOverload<>(&QTimer::start);
        m_connections << connect(editor, &QTextEdit::cursorPositionChanged, refresh, later)
                      << connect(editor, &QTextEdit::textChanged, refresh, later)
                      << connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                                 qOverload<>(&QWidget::update))
                      << connect(editor, &QObject::destroyed, refresh, &QObject::deleteLater);
        // The editor's Resize and Move events reach eventFilter, which refreshes.
        editor->installEventFilter(this);
        FollowDocument();
    }
    Refresh();
}

void TRuler::FollowDocument()
{
    // This connection is kept apart from m_connections because only it belongs to the document.
    // When the editor gets a new document, calling this again moves the connection and restarts
    // the timer so the new document is read.
    disconnect(m_layoutConnection);
    if (!m_editor || !m_refresh)
        return;
    m_layoutConnection = connect(m_editor->document()->documentLayout(),
                                 &QAbstractTextDocumentLayout::documentSizeChanged,
                                 m_refresh.data(), qOverload<>(&QTimer::start));
    m_refresh->start();
}

// Left adds the left margin, the indent steps times the document's indent width, and the list
// indent. FirstLine adds the text indent to that, which is negative for a hanging first line.
// Example: margin 10, one step of 40, no list and a text indent of -20 give Left 50 and FirstLine
// 30.
void TRuler::Refresh()
{
    // A drag shows what it will make, not what there is.
    if (m_drag.Part != TPart::None)
        return;
    // Cleared first so a ruler without an editor draws no stale markers.
    m_marks = {};
    m_areaLeft = 0;
    if (!m_editor) {
        update();
        return;
    }
    QTextDocument &document = *m_editor->document();
    const QTextBlock block = m_editor->textCursor().block();
    const QTextBlockFormat format = block.blockFormat();
    m_marks.Left =
        format.leftMargin() + format.indent() * document.indentWidth() + ListIndent(block);
    m_marks.FirstLine = m_marks.Left + format.textIndent();
    m_marks.Right = format.rightMargin();
    m_marks.Tabs = format.tabPositions();
    SortTabs(m_marks.Tabs);

    const QTextLayout *layout = block.layout();
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    if (layout && layout->lineCount() > 0 && !box.isNull()) {
        // A line's room ends where the right indent begins.
        const QTextLine line = layout->lineAt(0);
        // The block's box left is in document pixels; for a block inside a table cell it is the
        // cell's edge.
        m_areaLeft = box.left();
        // The first line's x already includes the left and first-line indents, so x plus width
        // plus the right indent gives the whole area. Example: x 30, width 350, right 20 give 400.
        m_marks.AreaWidth = line.x() + line.width() + m_marks.Right;
    } else {
        // Not laid out yet: the page.
        const QTextFrameFormat page = document.rootFrame()->frameFormat();
        // The root frame's content edge, with the same margin, padding and border taken off the
        // document's text width on the right.
        m_areaLeft = page.leftMargin() + page.padding() + page.border();
        m_marks.AreaWidth =
            document.textWidth() - m_areaLeft - page.rightMargin() - page.padding() - page.border();
    }
    update();
}

qreal TRuler::Origin() const
{
    if (!m_editor)
        return 0;
    const QWidget *viewport = m_editor->viewport();
    // Maps the viewport's left edge into the ruler through their common window, adds the area's
    // document x, and takes off the horizontal scroll. Example: viewport 3 pixels right of the
    // ruler, area at 12 and scroll 5 give 10.
    return viewport->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x() + m_areaLeft -
           m_editor->horizontalScrollBar()->value();
}

qreal TRuler::Snapped(qreal distance, Qt::KeyboardModifiers modifiers) const
{
    if (modifiers & Qt::AltModifier)
        return std::round(distance);
    // Example: 13 becomes 12; 14 divides to 3.5, rounds away from zero to 4 and becomes 16.
    return std::round(distance / Grid) * Grid;
}

// --- Drawing ------------------------------------------------------------------

void TRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colors = palette();
    const bool enabled = isEnabled() && m_editor;
    // During a drag the markers follow the pointer before anything is applied.
    const TMarks &marks = m_drag.Part == TPart::None ? m_marks : m_dragged;

    // The band: white over the text area, shaded over the margins.
    if (m_editor) {
        const QWidget *viewport = m_editor->viewport();
        // The viewport's left edge in ruler coordinates, without the area offset and scroll that
        // Origin adds.
        const int viewportLeft =
            viewport->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
        const QRectF band(viewportLeft, BandTop, viewport->width(), BandBottom - BandTop);
        // The whole viewport width is shaded, then the area is painted over it. Intersecting keeps
        // the area's colour inside the viewport when the area is scrolled partly out.
        painter.fillRect(band, colors.color(QPalette::Button).darker(112));
        const QRectF area(ToRuler(0), BandTop, marks.AreaWidth, BandBottom - BandTop);
        painter.fillRect(area.intersected(band),
                         colors.color(enabled ? QPalette::Base : QPalette::Window));
        painter.setPen(colors.color(QPalette::Mid));
        // The -1 keeps the outline's right edge inside the band.
        painter.drawRect(band.adjusted(0, 0, -1, 0));
    }

    // The scale: pixels counted from the area's left edge.
    QFont small = font();
    // Two points smaller but never under 6: a 9-point font gives 7, a 7-point font gives 6.
    small.setPointSizeF(std::max<qreal>(6, small.pointSizeF() - 2));
    painter.setFont(small);
    painter.setPen(colors.color(enabled ? QPalette::WindowText : QPalette::Mid));
    const qreal middle = (BandTop + BandBottom) / 2.0;
    // One step every 10 pixels up to the area's width: a label at each 100, a taller tick at each
    // 50, short ticks elsewhere. The ticks at 10 and 90 past each hundred are left out because the
    // 40-pixel label spans 20 either side.
    for (int at = 10; at < marks.AreaWidth; at += 10) {
        // Flooring and adding 0.5 lays a 1-pixel line exactly on a pixel column.
        const qreal x = std::floor(ToRuler(at)) + 0.5;
        if (at % 100 == 0) {
            const QString number = QString::number(at);
            const QRectF label(x - 20, BandTop, 40, BandBottom - BandTop);
            painter.drawText(label, Qt::AlignCenter, number);
        } else if (at % 100 != 10 && at % 100 != 90) { // room for the numbers
            const qreal half = at % 50 == 0 ? 3 : 1;
            painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
        }
    }

    // The default tab stops after the last tab stop of the paragraph.
    const qreal tabWidth =
        m_editor ? m_editor->document()->defaultTextOption().tabStopDistance() : DefaultTabWidth;
    // A distance of zero or less would never advance the loop. Default stops are multiples of the
    // distance from the left indent, starting after the last explicit stop. Example: distance 48
    // and last stop 60 give 96, then 144, while Left plus the stop stays inside the area.
    if (tabWidth > 0) {
        const qreal last = marks.Tabs.isEmpty() ? 0 : marks.Tabs.last().position;
        painter.setPen(colors.color(QPalette::Mid));
        for (qreal at = (std::floor(last / tabWidth) + 1) * tabWidth;
             marks.Left + at < marks.AreaWidth; at += tabWidth) {
            const qreal x = std::floor(ToRuler(marks.Left + at)) + 0.5;
            painter.drawLine(QPointF(x, BandBottom), QPointF(x, BandBottom + 2));
        }
    }

    const QColor ink = colors.color(enabled ? QPalette::WindowText : QPalette::Mid);
    const QColor fill = colors.color(enabled ? QPalette::Button : QPalette::Window);
    painter.setRenderHint(QPainter::Antialiasing);

    // Tab stops: an L, a reversed L, an upside-down T, or one with a dot.
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < marks.Tabs.size(); ++i) {
        // A stop dragged off the ruler is hidden, showing it will go on release.
        if (m_dragOff && m_drag.Part == TPart::Tab && m_drag.Tab == i)
            continue;
        const QTextOption::Tab &tab = marks.Tabs[i];
        // Stop positions count from the left indent, hence the added Left.
        const qreal x = std::round(ToRuler(marks.Left + tab.position));
        const qreal top = BandBottom - 6, bottom = BandBottom - 1;
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        switch (tab.type) {
        case QTextOption::LeftTab:
            painter.drawLine(QPointF(x, bottom), QPointF(x + 5, bottom));
            break;
        case QTextOption::RightTab:
            painter.drawLine(QPointF(x - 5, bottom), QPointF(x, bottom));
            break;
        case QTextOption::CenterTab:
            painter.drawLine(QPointF(x - 4, bottom), QPointF(x + 4, bottom));
            break;
        case QTextOption::DelimiterTab:
            painter.drawLine(QPointF(x - 4, bottom), QPointF(x + 4, bottom));
            painter.drawPoint(QPointF(x + 3, top + 2));
            break;
        }
    }

    // The indent markers.
    painter.setPen(QPen(ink, 1));
    painter.setBrush(fill);
    // Draws a triangle with its apex at apexY and its base at baseY, so an apex below the base
    // points up; the x is rounded and offset half a pixel like the ticks.
    const auto triangle = [&](qreal x, qreal apexY, qreal baseY) {
        x = std::round(x) + 0.5;
        QPainterPath path;
        path.moveTo(x, apexY);
        path.lineTo(x - MarkerHalf, baseY);
        path.lineTo(x + MarkerHalf, baseY);
        path.closeSubpath();
        painter.drawPath(path);
    };
    // The first-line marker hangs from the top with its apex in the band, pointing down; the other
    // two point up from below it.
    triangle(ToRuler(marks.FirstLine), BandTop + 3, 0.5);
    triangle(ToRuler(marks.Left), BandBottom - 4, BandBottom + 1.5);
    const qreal left = std::round(ToRuler(marks.Left)) + 0.5;
    // The box sits under the left triangle, at the same rounded x.
    painter.drawRect(QRectF(left - MarkerHalf, BandBottom + 1.5, 2 * MarkerHalf, 4));
    // Right counts from the area's right edge, so the marker stands at the area's width minus it.
    triangle(ToRuler(marks.AreaWidth - marks.Right), BandBottom - 4, BandBottom + 1.5);
}

// --- Dragging -----------------------------------------------------------------

TRuler::THit TRuler::HitTest(const QPoint &at) const
{
    if (!m_editor)
        return {};
    const auto near = [&](qreal fromArea) { return std::abs(at.x() - ToRuler(fromArea)) <= Grip; };
    const int y = at.y();
    // The order decides overlaps. The box under the left marker (y 19 and down) is tested before
    // the lower triangle (y 14 and down), and both before the right marker. Tabs come last and
    // from the end of the list, so of stacked stops the later one wins.
    if (y <= BandTop + 3 && near(m_marks.FirstLine))
        return {TPart::FirstLine};
    if (y >= BandBottom + 1 && near(m_marks.Left))
        return {TPart::Left};
    if (y >= BandBottom - 4 && near(m_marks.Left))
        return {TPart::Hanging};
    if (y >= BandBottom - 4 && near(m_marks.AreaWidth - m_marks.Right))
        return {TPart::Right};
    for (int i = int(m_marks.Tabs.size()) - 1; i >= 0; --i)
        if (y >= BandBottom - 8 && y <= BandBottom + 1 &&
            near(m_marks.Left + m_marks.Tabs[i].position))
            return {TPart::Tab, i};
    return {};
}

// Serves as the hover tooltip; a tab's text shows its distance from the left indent.
QString TRuler::PartHint(const THit &hit) const
{
    switch (hit.Part) {
    case TPart::FirstLine:
        return QStringLiteral("First Line Indent");
    case TPart::Hanging:
        return QStringLiteral("Hanging Indent");
    case TPart::Left:
        return QStringLiteral("Left Indent");
    case TPart::Right:
        return QStringLiteral("Right Indent");
    case TPart::Tab:
        return QStringLiteral("Tab stop %1 pixels from the left indent: drag it off the ruler to "
                              "remove it")
            .arg(m_marks.Tabs[hit.Tab].position);
    case TPart::None:
        break;
    }
    return QStringLiteral("Click to set a tab stop; drag the markers to change the "
                          "paragraph's indents");
}

TRuler::TMarks TRuler::Dragged(qreal at, Qt::KeyboardModifiers modifiers) const
{
    const auto snapped = [&](qreal distance) { return Snapped(distance, modifiers); };
    // Starts from m_marks, not m_dragged, so each move is computed afresh from the state at the
    // press and only the pointer's current x counts.
    TMarks marks = m_marks;
    // The farthest an indent may go while keeping LeastLineWidth before the right indent. Example:
    // area 400 and right 20 give 356.
    const qreal lineEnd = marks.AreaWidth - marks.Right - LeastLineWidth;
    switch (m_drag.Part) {
    case TPart::FirstLine:
        // std::clamp needs its low bound not above its high one, hence the max with 0 when the
        // area is too narrow.
        marks.FirstLine = std::clamp<qreal>(snapped(at), 0, std::max<qreal>(0, lineEnd));
        break;
    case TPart::Hanging:
        // Only Left moves and FirstLine stays, so Apply's text indent changes with it.
        marks.Left = std::clamp<qreal>(snapped(at), 0, std::max<qreal>(0, lineEnd));
        break;
    case TPart::Left: {
        // Both indents move together and keep their distance.
        const qreal least = -std::min(marks.Left, marks.FirstLine);
        const qreal most = lineEnd - std::max(marks.Left, marks.FirstLine);
        const qreal by = std::clamp<qreal>(snapped(at) - marks.Left, least, std::max(least, most));
        marks.Left += by;
        marks.FirstLine += by;
        break;
    }
    case TPart::Right: {
        const qreal most = marks.AreaWidth - std::max(marks.Left, marks.FirstLine) - LeastLineWidth;
        // The pointer's distance from the right edge is snapped. Example: area 400 and a pointer
        // at 390 give 10, which snaps to 12.
        marks.Right = std::clamp<qreal>(snapped(marks.AreaWidth - at), 0, std::max<qreal>(0, most));
        break;
    }
    case TPart::Tab:
        // The list is left unsorted here so m_drag.Tab keeps naming the dragged stop; the release
        // sorts it.
        marks.Tabs[m_drag.Tab].position =
            std::clamp<qreal>(snapped(at - marks.Left), 0, marks.AreaWidth - marks.Left);
        break;
    case TPart::None:
        break;
    }
    return marks;
}

// The dragged marker's area x, for placing the guide; 0 when no drag is on.
qreal TRuler::DraggedPosition() const
{
    switch (m_drag.Part) {
    case TPart::FirstLine:
        return m_dragged.FirstLine;
    case TPart::Hanging:
    case TPart::Left:
        return m_dragged.Left;
    case TPart::Right:
        return m_dragged.AreaWidth - m_dragged.Right;
    case TPart::Tab:
        return m_dragged.Left + m_dragged.Tabs[m_drag.Tab].position;
    case TPart::None:
        break;
    }
    return 0;
}

void TRuler::mousePressEvent(QMouseEvent *event)
{
    // Other buttons and a disabled ruler or missing editor go to QWidget's handling.
    if (event->button() != Qt::LeftButton || !m_editor || !isEnabled())
        return QWidget::mousePressEvent(event);
    // What the paragraph is now, not what it was when last drawn.
    Refresh();
    THit hit = HitTest(event->position().toPoint());
    if (hit.Part == TPart::None) {
        // A click on the scale sets a tab stop there, which the same drag
        // then moves.
        const qreal at = FromRuler(event->position().x());
        // A press left of the left indent or past the area sets no stop and starts no drag.
        if (at < m_marks.Left || at > m_marks.AreaWidth)
            return;
        const QTextOption::Tab tab =
            MakeTab(Snapped(at - m_marks.Left, event->modifiers()), m_newTabType);
        m_marks.Tabs << tab;
        SortTabs(m_marks.Tabs);
        // Sorting can move the new stop, so its index is looked up again.
        hit = {TPart::Tab, int(m_marks.Tabs.indexOf(tab))};
    }
    m_drag = hit;
    // Seeded so the new or grabbed marker shows before the first move.
    m_dragged = m_marks;
    m_dragOff = false;
    ShowGuide(DraggedPosition());
    update();
}

void TRuler::mouseMoveEvent(QMouseEvent *event)
{
    // Without a drag, moving only updates the hover tooltip and cursor.
    if (m_drag.Part == TPart::None) {
        const THit hit = HitTest(event->position().toPoint());
        setToolTip(PartHint(hit));
        setCursor(hit.Part == TPart::None ? Qt::ArrowCursor : Qt::SizeHorCursor);
        return;
    }
    m_dragged = Dragged(FromRuler(event->position().x()), event->modifiers());
    // Only a tab stop can be dragged off: more than one ruler height above its top or below its
    // bottom, that is y under -24 or over 48.
    m_dragOff =
        m_drag.Part == TPart::Tab && (event->position().y() < -DragOffDistance ||
                                      event->position().y() > RulerHeight + DragOffDistance);
    if (m_dragOff)
        HideGuide();
    else
        ShowGuide(DraggedPosition());
    update();
}

void TRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag.Part == TPart::None || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Copied before the drag ends, because Refresh returns early during a drag. It must run first
    // so Apply compares against the paragraph as it is now.
    TMarks marks = m_dragged;
    if (m_dragOff)
        marks.Tabs.removeAt(m_drag.Tab);
    // A dragged stop may have passed others.
    SortTabs(marks.Tabs);
    m_drag = {};
    HideGuide();
    Refresh();
    Apply(marks);
    if (m_editor)
        m_editor->setFocus();
}

void TRuler::Apply(const TMarks &marks)
{
    // Only the properties that differ from m_marks are written, so dragging the right indent
    // leaves each selected block's own left indent alone. Every block from the selection's start
    // block to its end block gets its format, inside one edit block, which makes one undo step.
    if (!m_editor || m_editor->isReadOnly())
        return;
    const bool left = marks.Left != m_marks.Left;
    // The text indent is stored relative to Left, so moving Left rewrites it too.
    const bool firstLine = left || marks.FirstLine != m_marks.FirstLine;
    const bool right = marks.Right != m_marks.Right;
    const bool tabs = marks.Tabs != m_marks.Tabs;
    // No change means no edit block and no undo step.
    if (!left && !firstLine && !right && !tabs)
        return;

    QTextDocument &document = *m_editor->document();
    const QTextCursor selection = m_editor->textCursor();
    QTextCursor edit(&document);
    edit.beginEditBlock();
    const QTextBlock last = document.findBlock(selection.selectionEnd());
    for (QTextBlock block = document.findBlock(selection.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // Changed stops go to every block alike; otherwise each block keeps its own.
        QList<QTextOption::Tab> blockTabs = tabs ? marks.Tabs : format.tabPositions();
        if (left) {
            // The paragraph's own part of the indent: its indent steps stay
            // as long as they fit.
            const qreal list = ListIndent(block);
            const qreal steps = format.indent() * document.indentWidth();
            const qreal was = format.leftMargin() + steps + list;
            const qreal own = marks.Left - list;
            if (own < steps)
                format.setIndent(0);
            // Example: list 0, one step of 40 and margin 10. A new Left of 60 keeps the step and
            // sets margin 20. A new Left of 30 is under the step, so the indent goes to 0 and the
            // margin to 30.
            format.setLeftMargin(own < steps ? own : own - steps);
            if (!tabs) {
                // Its tab stops stay where they were on the page; those the
                // indent passed go.
                for (QTextOption::Tab &tab : blockTabs)
                    tab.position += was - marks.Left;
                blockTabs.removeIf([](const QTextOption::Tab &tab) { return tab.position < 0; });
            }
        }
        if (firstLine)
            format.setTextIndent(marks.FirstLine - marks.Left);
        if (right)
            format.setRightMargin(marks.Right);
        // An empty list removes the property rather than storing an empty one.
        if (blockTabs.isEmpty())
            format.clearProperty(QTextFormat::TabPositions);
        else
            format.setTabPositions(blockTabs);
        // With no selection, setBlockFormat applies to the block holding the cursor's position.
        edit.setPosition(block.position());
        edit.setBlockFormat(format);
        if (block == last)
            break;
    }
    edit.endEditBlock();
    // The edit block's changes are in, so the caret paragraph is read again.
    Refresh();
}

void TRuler::ShowGuide(qreal fromArea)
{
    if (!m_editor)
        return;
    QWidget *viewport = m_editor->viewport();
    // The guide lives in the viewport; a new one is made when there is none or the editor has
    // changed, since the old guide's parent then differs.
    if (!m_guide || m_guide->parent() != viewport) {
        delete m_guide;
        m_guide = new TRulerGuide(viewport);
    }
    // Viewport x: the area's document left plus the position, less the horizontal scroll.
    const int x = int(std::round(m_areaLeft + fromArea)) - m_editor->horizontalScrollBar()->value();
    m_guide->setGeometry(x, 0, 1, viewport->height());
    m_guide->show();
    // Kept above the viewport's other children.
    m_guide->raise();
}

void TRuler::HideGuide()
{
    if (m_guide)
        m_guide->hide();
}

// --- The rest -----------------------------------------------------------------

void TRuler::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_editor || !isEnabled())
        return;
    // Fresh marks, so tab indices in hit match what the menu actions change.
    Refresh();
    const THit hit = HitTest(event->pos());
    QMenu menu(this);
    // Makes the kind items exclusive; the menu owns the group.
    auto *kinds = new QActionGroup(&menu);
    const QTextOption::TabType current =
        hit.Part == TPart::Tab ? m_marks.Tabs[hit.Tab].type : m_newTabType;
    for (const TTabKind &kind : TabKinds) {
        QAction *item = menu.addAction(QString::fromLatin1(kind.Caption));
        item->setCheckable(true);
        item->setChecked(kind.Type == current);
        kinds->addAction(item);
        // Picked over a stop, a kind retypes just that stop at its position; picked elsewhere, it
        // sets the kind of stops later clicks make.
        connect(item, &QAction::triggered, this, [this, hit, type = kind.Type] {
            if (hit.Part != TPart::Tab) {
                m_newTabType = type;
                return;
            }
            TMarks marks = m_marks;
            marks.Tabs[hit.Tab] = MakeTab(marks.Tabs[hit.Tab].position, type);
            Apply(marks);
        });
    }
    menu.addSeparator();
    if (hit.Part == TPart::Tab) {
        connect(menu.addAction(QStringLiteral("Re&move Tab Stop")), &QAction::triggered, this,
                [this, hit] {
                    TMarks marks = m_marks;
                    marks.Tabs.removeAt(hit.Tab);
                    Apply(marks);
                });
    }
    QAction *clear = menu.addAction(QStringLiteral("Clear &All Tab Stops"));
    clear->setEnabled(!m_marks.Tabs.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        TMarks marks = m_marks;
        marks.Tabs.clear();
        Apply(marks);
    });
    // Blocks until the menu closes, so the actions run against the marks just read.
    menu.exec(event->globalPos());
}

bool TRuler::eventFilter(QObject *watched, QEvent *event)
{
    // Editor geometry changes can change the text area's width and position.
    if (watched == m_editor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        Refresh();
    return QWidget::eventFilter(watched, event);
}

void TRuler::changeEvent(QEvent *event)
{
    // Disabling in the middle of a drag drops it without applying anything.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_drag = {};
        HideGuide();
    }
    QWidget::changeEvent(event);
}
