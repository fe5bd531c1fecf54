// The topic editor: the frame the right-hand pane shows for a topic. It edits
// the topic's document in a rich-text editor under the formatting toolbars,
// and its title, topic ID, context number and empty-topic state in the
// "Topic Properties" bar. Edits reach the topic only in CommitChanges, each
// field only when it was edited.
#pragma once

#include "content/u_docreadahead.h"
#include "editors/fr_base.h"

#include <QPointer>

class QAction;
class QComboBox;
class QDockWidget;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QTextCursor;
class QToolBar;
class QToolButton;
class TActionTable;
class TContextNbEdit;
class TEditorHost;
class TKeywordPanel;
class TLiveSpell;
class TRichEdit;
class TRuler;
class TTopicNode;
class Tmod_General;

class Tframe_topiceditor : public TBaseFrame
{
    Q_OBJECT

public:
    // The pending edits, one flag per field of the topic.
    enum TPendingFlag {
        pfContent = 1,
        pfContextNb = 2,
        pfKeywords = 4,
        pfTitle = 8,
        pfTopicID = 16,
        pfEmptyState = 32,
    };
    Q_DECLARE_FLAGS(TPendingFlags, TPendingFlag)

    Tframe_topiceditor(TEditorHost &host, QWidget *parent = nullptr);
    // Saves the bar layout.
    ~Tframe_topiceditor() override;

    void LoadNode(TBaseNode *node, TTocTree *tree) override;
    // A topic's text starts loading on another thread.
    void PrepareNode(TBaseNode *node) override;
    void CommitChanges() override;
    void ReleaseNode() override;
    void ShowDocumentPosition(int position) override;
    void SelectDocumentRange(int start, int length) override;
    // The editor while it shows the topic's text: not the notice of an empty
    // topic or of a document that cannot be read.
    QTextEdit *TopicTextEditor() const override;

    // Reloads the document after it was changed elsewhere (a replace over
    // all topics), keeping the scroll position and the caret; a selection
    // would no longer cover what was selected.
    void ReloadContent() override;

    TPendingFlags PendingFlags() const { return m_pending; }
    // The ID of the topic being edited: what keywords link to.
    QString TopicKey() const { return m_topicKey; }
    bool ShowsEmptyTopic() const;

    TRichEdit *Editor() const { return m_rvEditor; }
    TRuler *Ruler() const { return m_ruler; }
    QLineEdit *TitleEdit() const { return m_eTopicTitle; }
    QLineEdit *TopicIDEdit() const { return m_eTopicID; }
    TContextNbEdit *ContextNbEdit() const { return m_eContextNb; }
    QAction *Action(const QString &name) const;
    QFontComboBox *FontNameCombo() const { return m_cmbFont; }
    QComboBox *FontSizeCombo() const { return m_cmbFontSize; }
    QMenu *VariablesMenu() const { return m_variablesMenu; }
    QComboBox *DictionaryCombo() const { return m_cmbSpellLanguage; }
    TLiveSpell &LiveSpell() const { return *m_liveSpell; }
    TKeywordPanel &KeywordPanel() const { return *m_keywordPanel; }
    QDockWidget *KeywordDock() const { return m_dpKeywords; }
    // The bars of the frame by name ("tbFont", ...).
    QToolBar *Bar(const QString &name) const;

    // The colours the three colour buttons show: text colour and text
    // background at the caret, background of the caret's paragraph (invalid:
    // none).
    QColor TextColorTracker() const { return m_textColor; }
    QColor TextBackColorTracker() const { return m_textBackColor; }
    QColor ParagraphColorTracker() const { return m_paragraphColor; }

    // The ID Typed would have once accepted: the nearest free, allowed ID
    // (the topic's own ID counts as free).
    QString AcceptableTopicID(const QString &typed) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TTopicNode *Topic() const;
    void CreateActions();
    void CreateToolbars();
    void CreatePropertiesBar();
    QToolBar *AddBar(const QString &name, const QString &title,
                     std::initializer_list<const char *> commands);
    QToolButton *MenuButton(QToolBar *bar, const QString &caption, const QIcon &icon,
                            std::initializer_list<const char *> commands);
    QToolButton *ColorButton(QToolBar *bar, const char *name, const QString &caption, int mode);
    void Flag(TPendingFlag flag);

    // Fills the editor from the topic's Content; with CheckStyle0 a text
    // style 0 that differs from the project's default font is replaced (the
    // topic then counts as changed).
    void LoadContent(bool checkStyle0);
    // What a loaded document is given before it shows: the page's side
    // margins, and text style 0 checked as LoadContent says.
    void FitLoadedDocument(QTextDocument &document, bool checkStyle0);
    // Empties the editor and gives it the plain background and margins.
    void ResetEditor();
    // The editor's plain background, editable again.
    void ResetEditorLook();
    void WriteEmptyTopicNotice();
    void WriteUnreadableNotice(const QString &reason);
    void ActnEmptyTopicExecute();
    void EnableEditing(bool enabled);
    void AcceptTopicID();
    void DocumentChanged();

    // The editor became the one the editing commands work on.
    void ActivateEditor();
    // The caret moved or the formats at it changed: the font controls and
    // the colour buttons show what is there.
    void TrackCaret();
    void ApplyFontName();
    void ApplyFontSize(bool fromList);
    void RebuildVariablesMenu();
    void InsertVariable(const QString &name);
    void ActnInsertAnchorExecute();
    // The selection, or the word at the caret, becomes a keyword of the topic.
    void ActionAddToKeywordsExecute();

    void CreateSpellBar();
    // Live marks on while a topic with text shows and a dictionary is chosen;
    // off (every mark gone) otherwise.
    void ApplyLiveSpelling();
    void DictionaryChosen(int index);
    void ActnSpellCheckExecute();
    // The spelling entries of the context menu for a misspelled Word.
    void AddSpellingEntries(QMenu &menu, const QTextCursor &word);

    TEditorHost &m_host;
    Tmod_General &m_general;
    TActionTable *m_actions = nullptr;
    QFontComboBox *m_cmbFont = nullptr;
    QComboBox *m_cmbFontSize = nullptr;
    QMenu *m_variablesMenu = nullptr;
    QComboBox *m_cmbSpellLanguage = nullptr;
    TLiveSpell *m_liveSpell = nullptr;
    QToolButton *m_colorButtons[3] = {};
    QList<QToolBar *> m_editBars;
    QColor m_textColor;
    QColor m_textBackColor;
    QColor m_paragraphColor;
    QMainWindow *m_bars = nullptr;
    TRichEdit *m_rvEditor = nullptr;
    TRuler *m_ruler = nullptr;
    QToolBar *m_tbTopicProperties = nullptr;
    QLineEdit *m_eTopicTitle = nullptr;
    QLineEdit *m_eTopicID = nullptr;
    TContextNbEdit *m_eContextNb = nullptr;
    QDockWidget *m_dpKeywords = nullptr;
    TKeywordPanel *m_keywordPanel = nullptr;

    TPendingFlags m_pending;
    bool m_loading = false;
    // The editor shows something that is not the topic's text (the empty
    // topic notice, or the notice of a document that cannot be read).
    bool m_showingNotice = false;
    bool m_unreadable = false;
    // The text of the topic shown next, read while the one shown commits.
    TDocumentReadAhead m_readAhead;
    QString m_topicKey;
    // The topic ID as last accepted; a text that differs is checked when the
    // field is left.
    QString m_acceptedTopicID;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Tframe_topiceditor::TPendingFlags)
