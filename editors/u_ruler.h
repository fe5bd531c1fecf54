// The horizontal ruler over a rich-text editor. It counts pixels from the
// left edge of the caret's text area (the page, or the table cell the caret
// is in), shades what lies outside it, and shows the caret paragraph's
// indents and tab stops as markers:
// - the upper triangle on the left is the first line's indent, the lower one
//   the other lines' (left) indent, the box under it moves both;
// - the triangle on the right is the right indent;
// - tab stops are drawn in the look of their kind; the faint ticks after the
//   last one are the default stops.
// Dragging a marker changes every selected paragraph as one undo step; a
// click on the scale sets a tab stop, and a tab stop dragged off the ruler
// goes; tab stops keep their place on the page when the left indent moves.
// The context menu picks the kind of new tab stops and clears them.
#pragma once

#include <QPointer>
#include <QTextOption>
#include <QWidget>

class QTextBlock;
class QTimer;
class QTextEdit;

class TRuler : public QWidget
{
    Q_OBJECT

public:
    // The distance of the default tab stops, in pixels.
    static constexpr int DefaultTabWidth = 48;

    explicit TRuler(QWidget *parent = nullptr);

    // The editor the ruler measures and edits; it follows that editor's
    // caret, scrolling and layout from now on.
    void SetEditor(QTextEdit *editor);
    QTextEdit *Editor() const { return m_editor; }
    // Follows the layout of the document the editor shows now, after the
    // editor was given another one.
    void FollowDocument();
    // Reads the caret paragraph's indents and tab stops afresh.
    void Refresh();

    // What the ruler shows, in pixels of the document counted from the left
    // edge of the caret's text area.
    struct TMarks
    {
        qreal AreaWidth = 0;
        qreal FirstLine = 0;
        qreal Left = 0;
        qreal Right = 0; // from the area's right edge
        // Measured from the left indent, as the editor places them.
        QList<QTextOption::Tab> Tabs;
    };
    const TMarks &Marks() const { return m_marks; }
    // Where the text area starts, in the ruler's own coordinates.
    qreal Origin() const;

    // The kind of the tab stops a click sets.
    QTextOption::TabType NewTabType() const { return m_newTabType; }
    void SetNewTabType(QTextOption::TabType type) { m_newTabType = type; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class TPart { None, FirstLine, Hanging, Left, Right, Tab };
    struct THit
    {
        TPart Part = TPart::None;
        int Tab = -1;
    };

    THit HitTest(const QPoint &at) const;
    // Ruler x of a distance from the text area's left edge, and back.
    qreal ToRuler(qreal fromArea) const { return Origin() + fromArea; }
    qreal FromRuler(qreal x) const { return x - Origin(); }
    // A dragged distance (an indent, a tab stop's): on a 4-pixel grid unless
    // Alt is held.
    qreal Snapped(qreal distance, Qt::KeyboardModifiers modifiers) const;
    // The marks as they would be with the dragged marker at FromArea.
    TMarks Dragged(qreal fromArea, Qt::KeyboardModifiers modifiers) const;
    // Where the dragged marker stands now.
    qreal DraggedPosition() const;
    // Applies Marks to every paragraph of the editor's selection.
    void Apply(const TMarks &marks);
    void ShowGuide(qreal fromArea);
    void HideGuide();
    QString PartHint(const THit &hit) const;

    QPointer<QTextEdit> m_editor;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_layoutConnection;
    // Reads the caret paragraph once the changes of a keystroke are all in.
    QPointer<QTimer> m_refresh;
    TMarks m_marks;
    // The text area's left edge in document pixels, and the editor's
    // horizontal scrolling.
    qreal m_areaLeft = 0;
    QTextOption::TabType m_newTabType = QTextOption::LeftTab;

    THit m_drag;
    TMarks m_dragged;
    bool m_dragOff = false;
    // The dotted line down the editor where a dragged marker would go.
    QWidget *m_guide = nullptr;
};
