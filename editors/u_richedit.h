// The rich-text editor of topic documents: a QTextEdit that knows Folivant's
// content. Copies carry the document stream, so items, hyperlink targets and
// pictures arrive whole in another editor; pasted pictures become pictures of
// the document; the content items show their description as a hint; and a
// double click on a picture asks for its properties.
#pragma once

#include <QTextEdit>

class QAction;
class QKeyEvent;
class QMenu;
class QTextFrame;

#include <functional>
#include <memory>

class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // The value of the project variable Name, for the hint of a variable
    // item; empty when there is none.
    void SetVariableValue(std::function<QString(const QString &name)> value)
    {
        m_variableValue = std::move(value);
    }

    // The hint of the content item at Position of the document; empty when
    // there is no item there.
    QString ItemHint(int position) const;
    // The position of the object character (picture or item) under Point of
    // the viewport; -1 when there is none.
    int ObjectAt(const QPoint &point) const;

    // Shows Document from its top instead of the one shown now, which goes
    // once control is back in the event loop (undo and all): a document
    // built elsewhere, on another thread say, with no page size yet. Whoever
    // follows the editor's document hears DocumentReplaced.
    void AdoptDocument(std::unique_ptr<QTextDocument> document);

    // Tabs, blanks and paragraph ends shown as signs.
    bool ShowNonprinting() const { return m_showNonprinting; }
    void SetShowNonprinting(bool show);
    // The cells of tables drawn without borders get dotted lines.
    bool ShowGridLines() const { return m_showGridLines; }
    void SetShowGridLines(bool show);

    // Adds the spelling entries for the word at Position (of the viewport)
    // to Menu, as the hook set here does.
    using TSpellingEntries = std::function<void(QMenu &menu, const QTextCursor &word)>;
    void SetSpellingEntries(TSpellingEntries entries) { m_spellingEntries = std::move(entries); }
    void AddSpellingEntries(QMenu &menu, const QPoint &position);

signals:
    // A picture was double-clicked; it is selected.
    void PictureDoubleClicked(int position);
    // The editor became enabled or disabled, itself or with the window part
    // that holds it: what can be done in it changed.
    void EnabledChanged();
    // The editor shows another document (AdoptDocument).
    void DocumentReplaced();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Draws what Qt's layout does not: paragraph borders, page breaks and
    // the grid lines of borderless tables.
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // In a table, Tab goes to the next cell (a new row after the last one)
    // and Shift+Tab to the previous one; elsewhere a tab is text. Text typed
    // at the end of a link is no part of it.
    void keyPressEvent(QKeyEvent *event) override;

    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // Pictures are only ever the document's own: nothing is read from disk
    // or the network under a name that came with pasted text.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    // Makes Document draw our pictures and content items.
    static void PrepareDocument(QTextDocument &document);
    // A key that both a command of the editor's own frame and a command of
    // the whole window claim (Ctrl+F: find in this text, or in the whole
    // project) goes to the frame's command, which is the nearer one: Qt
    // would otherwise run neither. None when the key is no such key.
    QAction *NearerCommand(const QKeyEvent &key) const;
    // At the end of a link, what is typed next takes the link's format
    // without the link and its look: a link grows only from inside.
    void StepOutOfLinkEnd();
    void PaintParagraphBorders(QPainter &painter, const QRect &visible);
    void PaintGridLines(QPainter &painter, QTextFrame *frame);

    std::function<QString(const QString &)> m_variableValue;
    TSpellingEntries m_spellingEntries;
    bool m_showNonprinting = false;
    bool m_showGridLines = true;
};
