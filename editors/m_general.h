// What the rich-text editors share: the editing commands (clipboard, text,
// paragraph, list, insert, table and the rest), which always work on the
// active editor, the editors' context menu, and the hooks the commands
// offer: the hyperlink form, the frame to commit before it opens, and the
// table-size grid. One module serves every editor of a window.
#pragma once

#include "content/u_linklook.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QTextCharFormat;
class QTextCursor;
class TActionTable;
class TBaseFrame;
class TEditorHost;
class TRichEdit;
class TSpellChecker;

class Tmod_General : public QWidget
{
    Q_OBJECT

public:
    // The module of the window Widget belongs to, made the first time.
    static Tmod_General &Of(TEditorHost &host, QWidget *widget);

    // Spell: the spell checker the editors share; none: one with the
    // system's dictionaries.
    Tmod_General(TEditorHost &host, QWidget *window,
                 std::unique_ptr<TSpellChecker> spell = nullptr);
    ~Tmod_General() override;

    // Every editing command; frames add them to themselves so that their
    // shortcuts work while the focus is inside the frame.
    QList<QAction *> Actions() const;
    QAction *Action(const QString &name) const;

    // The editor the commands work on: the one that last had the focus.
    TRichEdit *ActiveEditor() const { return m_activeEditor; }
    void SetActiveEditor(TRichEdit *editor);
    // The frame whose pending edits are written before the hyperlink form
    // opens.
    TBaseFrame *FrameToCommit() const { return m_frameToCommit; }
    void SetFrameToCommit(TBaseFrame *frame) { m_frameToCommit = frame; }
    // Off, the commands are forced unavailable whatever the editor's state
    // (a topic shown as empty).
    void SetEditingAllowed(bool allowed);
    // Makes each command available and checked as the active editor's state
    // says now.
    void UpdateActions();

    // The form that asks for a hyperlink's target. InsertNew: a new link
    // text is inserted (nothing is selected); otherwise the selection becomes
    // the link. Target and Text come in as they are and go out as the user
    // left them; false when the user cancelled. By default the hyperlink
    // dialog.
    using THyperlinkForm =
        std::function<bool(QWidget *parent, bool insertNew, QString &target, QString &text)>;
    void SetHyperlinkForm(THyperlinkForm form) { m_hyperlinkForm = std::move(form); }

    // The next table comes from the size grid (its cells are sized to share
    // the width); running the Insert Table command itself clears it.
    void SetGridFlag(bool fromGrid) { m_gridFlag = fromGrid; }
    bool GridFlag() const { return m_gridFlag; }
    // Inserts a table of Rows by Columns into the active editor, sized as
    // the grid flag says.
    void InsertTable(int rows, int columns);

    // The command appended to every context menu ("Add as a keyword").
    void SetAddToKeywordsAction(QAction *action) { m_addToKeywords = action; }
    // The context menu of Editor at Position (in the editor's viewport):
    // spelling suggestions for a misspelled word there, the clipboard, the
    // table, picture and format commands that apply, then "Add as a keyword".
    QMenu *CreatePopupMenu(TRichEdit *editor, const QPoint &position);

    // The colour dialog, open on Initial; invalid when cancelled.
    QColor ChooseColor(const QColor &initial);

    // Applies the font name or size alone to the active editor's selection.
    void ApplyFontFamily(const QString &family);
    void ApplyFontSize(qreal points);
    // Converts the selection's text colour, text background or paragraph
    // background; an invalid colour removes it.
    enum class TColorTarget { Text, TextBackground, Paragraph };
    void ApplyColor(TColorTarget target, const QColor &color);

    // Inserts a hyperlink, or edits the one at the caret. New links take
    // the link look, which follows the link the caret last stood in.
    void InsertHyperlink();
    // The colours hyperlinks get from the command; the hyperlink dialog
    // changes them.
    THyperlinkLook HyperlinkLook() const { return m_linkLook; }
    void SetHyperlinkLook(const THyperlinkLook &look) { m_linkLook = look; }

    // The spell checker the editors share.
    TSpellChecker &Spell() const { return *m_spell; }

signals:
    // The active editor's caret moved or its selection or formats changed.
    void EditorStateChanged();

private:
    void CreateActions();
    bool Editable() const;
    // The caret stands in a link: new links take its look.
    void FollowLinkAtCaret();
    // Runs Edit on a copy of the active editor's cursor, then gives the
    // editor the cursor back.
    void EditCursor(const std::function<void(QTextCursor &)> &edit);
    void ToggleCharFlag(bool (QTextCharFormat::*get)() const, void (QTextCharFormat::*set)(bool));
    void SetAlignment(Qt::Alignment alignment);
    void SetLineSpacing(int percent);
    void StepFontSize(bool grow, bool byOnePoint);

    // Commands with a dialog.
    void FontDialog(bool extended);
    void ParagraphDialog();
    void ParagraphBordersDialog();
    void ListDialog();
    void InsertFile();
    void InsertPicture();
    void InsertSymbol();
    void InsertTableDialog();
    void ObjectProperties();
    void PictureProperties(int position);
    void TablePropertiesDialog();
    void SplitCellsDialog();
    void BackgroundDialog();
    void BackgroundColor();
    void FillColor();
    void PasteSpecial();
    void FindDialog(bool replace);
    void FindNext();
    void ChangeCase();

    // Disconnects from the active editor and forgets it.
    void ForgetActiveEditor();

    TEditorHost &m_host;
    TActionTable *m_actions = nullptr;
    QPointer<TRichEdit> m_activeEditor;
    QList<QMetaObject::Connection> m_editorConnections;
    QPointer<TBaseFrame> m_frameToCommit;
    QPointer<QAction> m_addToKeywords;
    THyperlinkForm m_hyperlinkForm;
    THyperlinkLook m_linkLook;
    bool m_gridFlag = false;
    bool m_editingAllowed = true;
    std::unique_ptr<TSpellChecker> m_spell;
    // The find window, made on first use.
    QPointer<QWidget> m_findDialog;
};
