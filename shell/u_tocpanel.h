// The table-of-contents panel (pTableOfContent) of the main window: the
// tree toolbar, the insert panel and the tree view of the project's rows,
// with the commands that build the table of contents: insert a topic or a
// link, move, delete, rename, choose icons, cut, copy and paste, and drag
// and drop. Every command that changes the tree marks the project modified.
#pragma once

#include "model/u_tocedits.h"
#include "shell/u_actions.h"
#include "shell/u_balloon.h"

#include <QDockWidget>

#include <memory>

class QMenu;
class QToolBar;
class TBaseNode;
class TEditorHost;
class TIconPalette;
class TInsertPanel;
class TProject;
class TTocItemModel;
class TTocRow;
class TTocTree;
class TTocView;

class TTocPanel : public QDockWidget
{
    Q_OBJECT

public:
    TTocPanel(TTocTree &tree, TEditorHost &host, TActionTable::TGuard guard,
              QWidget *parent = nullptr);
    ~TTocPanel() override;

    // The project the tree belongs to; none while no project is open.
    void SetProject(TProject *project);

    TTocView *VSTTable() const { return m_VSTTable; }
    TTocItemModel &Model() const { return *m_model; }
    TInsertPanel *InsertPanel() const { return pInsertItem; }
    TIconPalette *IconPalette() const { return m_icons; }
    QMenu *PopupTOC() const { return m_PopupTOC; }
    QAction *Action(const QString &name) const { return m_actions->Action(name); }

    // The row the commands act on; none when no row has the focus.
    TTocRow *FocusedRow() const;
    // The focused row, or else the first selected one in TOC order.
    TTocRow *CurrentRow() const;
    // Makes Row the focused and only selected row, centred in view, and
    // gives the tree the keyboard focus.
    void FocusRow(TTocRow *row);
    // Steps from From (none: the focused row, else the first selected one)
    // to the next (Forward) or previous row in TOC order, adding it to the
    // selection, when that row is a topic; false (nothing changes) when
    // there is none or it is a link or the project.
    bool SelectAdjacentTopic(TTocRow *from, bool forward);

    // While updates are suspended (opening a project) the view shows no
    // rows; a tree loaded meanwhile is shown when they resume.
    void BeginUpdate();
    void EndUpdate();
    // Focuses and selects the first row and expands its whole subtree.
    void ShowLoadedTree();

    // Makes each command available or not, as the focused row allows.
    void UpdateActions();
    // While locked the tree takes no input and no command is available: a
    // long run works on the rows.
    void SetLocked(bool locked);

signals:
    // The focus moved to Row (none: to no row).
    void FocusedRowChanged(TTocRow *row);
    void CaptionEdited(TTocRow *row);

private:
    void CreateActions();
    QToolBar *CreateToolBar();
    void CreatePopupMenu();
    TTocRow *ProjectRow() const;
    bool HasEditableRow() const;
    std::vector<TTocRow *> SelectedRows() const;
    // Focuses Field, selects its text and points a balloon at it.
    void Refuse(QWidget *field, TBalloonIcon icon, const QString &text, const QString &title);
    // Puts Node where the insertion mode says and focuses its row.
    void InsertNode(std::unique_ptr<TBaseNode> node);
    void ShowRow(TTocRow *row);

    void ShowInsertFields(bool topic, bool asChild);
    void InsertTopicCaptionChanged(const QString &text);
    void InsertTopicIDChanged(const QString &text);
    void ActnInsertTopicExecute();
    void ActnInsertLinkExecute();
    void Move(TRowMove move);
    void ActnDeleteExecute();
    void ActnRenameExecute();
    void IconChosen(int imageIndex);
    // Copy (Cut false) or Cut puts the selected rows on the clipboard.
    void PutOnClipboard(bool cut);
    void ActnPasteItemExecute();
    void ClipboardChanged();
    void CurrentChanged(const QModelIndex &current);

    TTocTree &m_tree;
    TEditorHost &m_host;
    TProject *m_project = nullptr;
    TActionTable *m_actions = nullptr;
    TTocItemModel *m_model = nullptr;
    TTocView *m_VSTTable = nullptr;
    TInsertPanel *pInsertItem = nullptr;
    TIconPalette *m_icons = nullptr;
    QMenu *m_moveMenu = nullptr;
    QMenu *m_PopupTOC = nullptr;
    int m_updateDepth = 0;
    bool m_loadedTreePending = false;
};
