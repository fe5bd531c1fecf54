// The topic editor: the frame the right-hand pane shows for a topic. It edits
// the topic's document in a rich-text editor under the formatting toolbars,
// and its title, topic ID, context number and empty-topic state in the
// "Topic Properties" bar. Edits reach the topic only in CommitChanges, each
// field only when it was edited.
#pragma once

#include "editors/fr_base.h"

#include <QPointer>

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMainWindow;
class QToolBar;
class TActionTable;
class TContextNbEdit;
class TEditorHost;
class TRichEdit;
class TTopicNode;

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
    void CommitChanges() override;
    void ReleaseNode() override;
    void ShowDocumentPosition(int position) override;

    // Reloads the document after it was changed elsewhere (a replace over
    // all topics), keeping the scroll position and the selection.
    void ReloadContent();

    TPendingFlags PendingFlags() const { return m_pending; }
    // The ID of the topic being edited: what keywords link to.
    QString TopicKey() const { return m_topicKey; }
    bool ShowsEmptyTopic() const;

    TRichEdit *Editor() const { return m_rvEditor; }
    QLineEdit *TitleEdit() const { return m_eTopicTitle; }
    QLineEdit *TopicIDEdit() const { return m_eTopicID; }
    TContextNbEdit *ContextNbEdit() const { return m_eContextNb; }
    QAction *Action(const QString &name) const;

    // The ID Typed would have once accepted: the nearest free, allowed ID
    // (the topic's own ID counts as free).
    QString AcceptableTopicID(const QString &typed) const;

private:
    TTopicNode *Topic() const;
    void CreateActions();
    void CreatePropertiesBar();
    void Flag(TPendingFlag flag);

    // Fills the editor from the topic's Content; with CheckStyle0 a text
    // style 0 that differs from the project's default font is replaced (the
    // topic then counts as changed).
    void LoadContent(bool checkStyle0);
    // Empties the editor and gives it the plain background and margins.
    void ResetEditor();
    void WriteEmptyTopicNotice();
    void WriteUnreadableNotice(const QString &reason);
    void ActnEmptyTopicExecute();
    void EnableEditing(bool enabled);
    void AcceptTopicID();
    void DocumentChanged();

    TEditorHost &m_host;
    TActionTable *m_actions = nullptr;
    QMainWindow *m_bars = nullptr;
    TRichEdit *m_rvEditor = nullptr;
    QToolBar *m_tbTopicProperties = nullptr;
    QLineEdit *m_eTopicTitle = nullptr;
    QLineEdit *m_eTopicID = nullptr;
    TContextNbEdit *m_eContextNb = nullptr;
    QDockWidget *m_dpKeywords = nullptr;

    TPendingFlags m_pending;
    bool m_loading = false;
    // The editor shows something that is not the topic's text (the empty
    // topic notice, or the notice of a document that cannot be read).
    bool m_showingNotice = false;
    bool m_unreadable = false;
    QString m_topicKey;
    // The topic ID as last accepted; a text that differs is checked when the
    // field is left.
    QString m_acceptedTopicID;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Tframe_topiceditor::TPendingFlags)
