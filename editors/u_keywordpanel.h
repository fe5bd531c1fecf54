// The keyword panel of the topic editor: the whole keyword index of the
// project as a tree whose check boxes link keywords to the topic being
// edited. The author adds keywords at the focused keyword's level or below
// it, links and unlinks them, renames them in place, moves and copies them
// by drag and drop, deletes them, and may show only the topic's keywords.
//
// The tree it shows is the project's live keyword tree: loaded from the
// keyword index whenever a topic is shown, stored back into it when the
// topic editor commits.
#pragma once

#include "model/u_keywordedits.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QToolButton;
class TActionTable;
class TEditorHost;
class TKeywordIndex;
class TKeywordItemModel;
class TKeywordView;

class TKeywordPanel : public QWidget
{
    Q_OBJECT

public:
    TKeywordPanel(TEditorHost &host, TKeywordTree &tree, QWidget *parent = nullptr);

    // Binds Index to the tree and fills the tree from the index's stream,
    // or leaves the head row alone in it when the stream is empty. A stream
    // that cannot be read shows no keywords and is never written over.
    void LoadTree(TKeywordIndex &index);
    // Writes the tree into Index.
    void StoreTree(TKeywordIndex &index) const;
    // Check boxes, colours and hints for Topic (a topic ID); with the filter
    // on, only Topic's keywords and the keywords above them show.
    void RefreshForTopic(const QString &topic);
    // The same as typing Text into the keyword edit and pressing insert.
    void InsertKeyword(const QString &text);

    TKeywordLevel InsertionLevel() const { return m_level; }
    void SetInsertionLevel(TKeywordLevel level);
    bool Filtering() const;

    QAction *Action(const QString &name) const;
    QLineEdit *KeywordEdit() const { return m_eKeyword; }
    QToolButton *InsertWhereButton() const { return m_bInsertWhere; }
    TKeywordView *View() const { return m_VSTKeywords; }
    TKeywordItemModel &Model() const { return *m_model; }

signals:
    // The author changed the keywords: linked, unlinked, added, renamed,
    // moved, copied or deleted one.
    void KeywordsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateActions();
    QToolButton *CreateInsertWhereButton();
    void ActionInsertKwExecute();
    void ActionDeleteKeywordExecute();
    void ActionToogleKwViewExecute();
    // Hides the rows the filter leaves out; shows every row without it.
    void ApplyFilter();
    // Row and the keywords above it show, whatever the filter.
    void Reveal(const TKeywordRow *row);
    void RefuseKeyword(const QString &text, bool error);

    TEditorHost &m_host;
    TKeywordTree &m_tree;
    TKeywordItemModel *m_model = nullptr;
    TActionTable *m_actions = nullptr;
    QToolButton *m_bInsertWhere = nullptr;
    QAction *m_atCurrentLevel = nullptr;
    QAction *m_asChild = nullptr;
    QLineEdit *m_eKeyword = nullptr;
    TKeywordView *m_VSTKeywords = nullptr;
    TKeywordLevel m_level = TKeywordLevel::Current;
    // The index's stream could not be read: the tree shows nothing of it
    // and is not stored.
    bool m_unreadable = false;
};
