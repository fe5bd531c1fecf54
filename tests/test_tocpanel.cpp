// The table-of-contents panel in the main window, offscreen: the insert
// panel with its checks and balloons, the moves, delete, rename, icons, the
// clipboard and drag and drop through the model's data, and one run through
// the keyboard that ends in a saved project.
#include "qt_print.h"
#include "toc_helpers.h"
#include "window_fixture.h"

#include "shell/u_balloon.h"
#include "shell/u_iconpalette.h"
#include "shell/u_insertpanel.h"
#include "shell/u_tocpanel.h"
#include "shell/u_tocview.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

namespace {

// The window with a new project whose tree is P(A(A1 A2) B C), C a link.
class TocPanelTest : public TWindowTest
{
protected:
    // Each test starts from a fresh project, and every table-driven test calls SetUp again for
    // each case. SetUp ends by clearing the modified flag, so building the fixture tree does not
    // count as a change. The later Modified() checks therefore see only what the test itself did.
    void SetUp() override
    {
        TWindowTest::SetUp();
        NewModifiedProject();
        TTocTree &tree = m_window->TocTree();
        TTocRow *project = tree.FirstRow();
        project->Node()->SetCaption("P");
        // The "1" given to A is what the automatic context-number test treats as already taken ("1
        // is A's").
        TTocRow *a = AddTopicRow(tree, project, "A", "1");
        AddTopicRow(tree, a, "A1");
        AddTopicRow(tree, a, "A2");
        AddTopicRow(tree, project, "B");
        tree.AddChild(project, NewNode<TTopicLink>("C"));
        // Expanding every row shows A1 and A2 in the view, and the focus and selection helpers
        // work through that view.
        m_window->VSTTable()->expandAll();
        m_window->Project()->ClearModified();
    }

    TTocPanel &Panel() const { return m_window->TocPanel(); }
    TInsertPanel &Insert() const { return *Panel().InsertPanel(); }
    TTocRow *Row(const QString &caption) const
    {
        return RowByCaption(m_window->TocTree(), caption);
    }
    // The nested-caption string, for example "P(A(A1 A2) B C)", is read from the first row, so it
    // covers the whole project.
    QString Shape() const { return TocShape(m_window->TocTree().FirstRow()); }
    bool Modified() const { return m_window->Project()->Modified(); }
    void Focus(const QString &caption) const { Panel().FocusRow(Row(caption)); }
    // Adds the rows to the selection, the focus staying where it is.
    void AlsoSelect(const QStringList &captions) const
    {
        // The Select flag adds to the current selection without clearing it and without moving the
        // current index.
        for (const QString &caption : captions)
            m_window->VSTTable()->selectionModel()->select(
                m_window->TocModel().IndexOf(Row(caption)), QItemSelectionModel::Select);
    }
    // A null topicID keeps the ID that typing the caption suggested. A non-null value overwrites
    // that suggestion, even an empty one.
    void InsertTopic(const QString &caption, const QString &topicID = {}) const
    {
        Trigger("ActnAddTopic");
        Insert().eInsertTopicCaption->setText(caption);
        // isNull, not isEmpty: QString() leaves the suggestion alone, while QString("") would
        // blank the field.
        if (!topicID.isNull())
            Insert().eInsertTopicID->setText(topicID);
        Trigger("ActnInsertTopic");
    }
    void InsertLink(const QString &caption, const QString &link) const
    {
        Trigger("ActnAddLink");
        Insert().eInsertLinkCaption->setText(caption);
        Insert().eInsertLinkLink->setText(link);
        Trigger("ActnInsertLink");
    }
    void ChooseMode(TInsertMode mode) const
    {
        // The array is indexed by the enum's integer value, so its order must follow TInsertMode's
        // declaration order: End, Before, After, Child.
        const char *names[] = {"ActnInsertKindEnd", "ActnInsertKindBefore", "ActnInsertKindAfter",
                               "ActnInsertKindChild"};
        Trigger(names[int(mode)]);
    }
    // The balloon on screen as "title: text".
    QString Balloon() const
    {
        const TBalloonHint &balloon = m_window->BalloonHint();
        // A hidden balloon gives a null string, which compares equal to "" in the checks that
        // expect no balloon.
        return balloon.isHidden() ? QString() : balloon.Title() + ": " + balloon.Text();
    }
    // True when the balloon's stem touches the middle of Widget.
    bool BalloonPointsAt(const QWidget *widget) const
    {
        // Exact equality in global coordinates, so a stem that is off by one pixel fails the
        // check.
        return m_window->BalloonHint().StemPoint() == widget->mapToGlobal(widget->rect().center());
    }
    QStringList TopicIDs() const
    {
        QStringList ids;
        // A null start walks the whole tree in TOC order. Returning false keeps the walk going,
        // and links are skipped by the cast.
        m_window->TocTree().IterateSubtree(nullptr, [&](TTocRow &row) {
            if (auto *topic = dynamic_cast<TTopicNode *>(row.Node()))
                ids << topic->TopicID();
            return false;
        });
        return ids;
    }
};

} // namespace

// With P focused, every mode appends to the end of P's children, since the project row takes no
// siblings. For the other rows, End means the end of the focused row's own level: A2 with End puts
// N inside A, after A2.
TEST_F(TocPanelTest, EveryModeWithEveryKindOfFocusedRowPutsTheNewRowInItsPlace)
{
    struct Case
    {
        const char *focused;
        TInsertMode mode;
        const char *shape;
    };
    const Case cases[] = {
        {"P", TInsertMode::Before, "P(A(A1 A2) B C N)"},
        {"P", TInsertMode::Child, "P(A(A1 A2) B C N)"},
        {"P", TInsertMode::After, "P(A(A1 A2) B C N)"},
        {"P", TInsertMode::End, "P(A(A1 A2) B C N)"},
        {"B", TInsertMode::Before, "P(A(A1 A2) N B C)"},
        {"B", TInsertMode::After, "P(A(A1 A2) B N C)"},
        {"B", TInsertMode::Child, "P(A(A1 A2) B(N) C)"},
        {"B", TInsertMode::End, "P(A(A1 A2) B C N)"},
        {"A2", TInsertMode::End, "P(A(A1 A2 N) B C)"},
        {"A2", TInsertMode::Before, "P(A(A1 N A2) B C)"},
        {"C", TInsertMode::After, "P(A(A1 A2) B C N)"},
        {"C", TInsertMode::Child, "P(A(A1 A2) B C(N))"},
    };
    for (const Case &c : cases) {
        // The tree is rebuilt for every case, so each expected shape starts from P(A(A1 A2) B C),
        // unmodified.
        SetUp();
        SCOPED_TRACE(std::string(c.focused) + " mode " + std::to_string(int(c.mode)));
        // The mode is chosen before the focus moves, so choosing it must not depend on which row
        // is focused.
        ChooseMode(c.mode);
        Focus(c.focused);
        InsertTopic("N");
        EXPECT_EQ(Shape(), c.shape);
        // The new row takes the focus, and the next check shows it replaces the selection rather
        // than adding to it.
        EXPECT_EQ(FocusedRow(), Row("N"));
        EXPECT_EQ(m_window->VSTTable()->selectionModel()->selectedRows().size(), 1);
        EXPECT_TRUE(Modified());
        EXPECT_EQ(Balloon(), "");
    }
}

TEST_F(TocPanelTest, TheModeButtonShowsTheChosenModeAndInsertAsChildChoosesIt)
{
    QToolButton *where = Insert().bInsertWhere;
    // The "&" marks the mnemonic letter in the button text, so it is part of the compared string.
    EXPECT_EQ(where->text(), "At the &end of the current level");
    ChooseMode(TInsertMode::Before);
    EXPECT_EQ(where->text(), "&Before the selected item");
    EXPECT_EQ(where->toolTip(), "Insert a new item before the selected item");
    Focus("B");
    // Inserting a link as a child both switches the mode to Child and opens the panel on its link
    // page. The checks that follow show the topic page stays hidden.
    Trigger("ActnAddLinkChild");
    EXPECT_EQ(where->text(), "As a &child of the selected item");
    EXPECT_TRUE(Insert().isVisibleTo(&Panel()));
    EXPECT_TRUE(Insert().pInsertLink->isVisibleTo(&Insert()));
    EXPECT_FALSE(Insert().pInsertTopic->isVisibleTo(&Insert()));
    Trigger("ActnInsertHide");
    EXPECT_FALSE(Insert().isVisibleTo(&Panel()));
}

TEST_F(TocPanelTest, ATopicGetsTheTypedTextsAndTheSuggestedID)
{
    Trigger("ActnAddTopic");
    Insert().eInsertTopicCaption->setText("My topic!");
    // The suggestion drops the space and the "!" from the caption: "My topic!" becomes "Mytopic".
    EXPECT_EQ(Insert().eInsertTopicID->text(), "Mytopic");
    Insert().eInsertTopicCaption->setText("A");
    // "A" is taken and so is "A2", so the suggestion counts on to "A3".
    EXPECT_EQ(Insert().eInsertTopicID->text(), "A3") << "A and A2 are taken";
    // Typed by hand, a topic ID is stored as typed.
    InsertTopic(" Grüße & more ", "  my ID, as typed ");
    // The inserted row holds the focus, so FocusedRow() is the new topic.
    TTopicNode &topic = TopicAt(FocusedRow());
    EXPECT_EQ(topic.Caption(), " Grüße & more ");
    // The title is taken from the caption, spaces included.
    EXPECT_EQ(topic.TopicTitle(), " Grüße & more ");
    EXPECT_EQ(topic.TopicID(), "  my ID, as typed ");
    // -1 is the "no chosen icon" value; the icon test restores it with the default-icon button.
    EXPECT_EQ(topic.ImageIndex(), -1);
    EXPECT_EQ(topic.ContextNb(), "0") << "a new project numbers its topics";
    // The fields keep their texts, ready for the next entry.
    EXPECT_EQ(Insert().eInsertTopicCaption->text(), " Grüße & more ");
}

TEST_F(TocPanelTest, AutomaticContextNumbersReuseTheFreedOnes)
{
    // With automatic numbering, each new topic takes the lowest number not in use. N1 gets 0 and
    // N2 gets 2, because A holds 1. Deleting N1 frees 0, so N3 gets 0 again.
    m_window->Project()->ProjectNode()->SetContextNbAutoGen(true);
    InsertTopic("N1");
    InsertTopic("N2");
    EXPECT_EQ(TopicAt(Row("N1")).ContextNb(), "0");
    EXPECT_EQ(TopicAt(Row("N2")).ContextNb(), "2") << "1 is A's";
    Focus("N1");
    // The queued answer is taken by the delete confirmation; Yes lets the delete go ahead.
    m_dialogs->answers = {QMessageBox::Yes};
    Trigger("ActnDelete");
    InsertTopic("N3");
    EXPECT_EQ(TopicAt(Row("N3")).ContextNb(), "0");
}

TEST_F(TocPanelTest, BadInsertFieldsAreRefusedWithABalloonOnTheField)
{
    struct Case
    {
        bool topic;
        const char *caption;
        const char *second; // the topic ID (none: as suggested) or the link
        const char *balloon;
        const char *field;
        TBalloonIcon icon;
    };
    // "!?!" leaves an empty suggested ID, so the ID field is refused rather than the caption. "a1"
    // clashes with A1's ID, so the comparison ignores case. An address with no scheme is refused,
    // and so is an ftp address, while https is accepted in the first link case.
    const Case cases[] = {
        {true, "  ", nullptr, "Invalid Caption: The caption of the item can't be empty",
         "eInsertTopicCaption", TBalloonIcon::Error},
        {true, "!?!", nullptr, "Invalid Topic ID: The topic ID of the item can't be empty",
         "eInsertTopicID", TBalloonIcon::Error},
        {true, "New", "a1", "Invalid Topic ID: This Topic ID is already used by another item",
         "eInsertTopicID", TBalloonIcon::Error},
        {false, "", "https://example.com",
         "Invalid Caption: The caption of the item can't be empty", "eInsertLinkCaption",
         TBalloonIcon::Error},
        {false, "Web", " ", "Invalid Link: The link of the item can't be empty", "eInsertLinkLink",
         TBalloonIcon::Error},
        {false, "Web", "www.example.com", "Invalid Link: This link is not a valid URL",
         "eInsertLinkLink", TBalloonIcon::Error},
        {false, "Web", "ftp://example.com", "Invalid Link: This link is not a valid URL",
         "eInsertLinkLink", TBalloonIcon::Error},
    };
    // The window is shown and exposed so that keyboard focus and mapToGlobal give real values for
    // the focus and balloon-stem checks.
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // There is no SetUp per case: each refused insert must leave the tree as it was, so the cases
    // share one fixture.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.balloon);
        const QString before = Shape();
        if (c.topic)
            InsertTopic(c.caption, c.second ? QString(c.second) : QString());
        else
            InsertLink(c.caption, c.second);
        EXPECT_EQ(Balloon(), c.balloon);
        EXPECT_EQ(m_window->BalloonHint().Icon(), c.icon);
        auto *field = Insert().findChild<QLineEdit *>(c.field);
        ASSERT_TRUE(field);
        EXPECT_TRUE(BalloonPointsAt(field));
        EXPECT_EQ(QApplication::focusWidget(), field);
        // The whole text of the refused field is selected, so typing replaces it at once.
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_EQ(Shape(), before);
        EXPECT_FALSE(Modified());
        // Hiding the balloon makes the next case read only its own message.
        m_window->CancelBalloon();
    }
}

TEST_F(TocPanelTest, ATakenTopicIDTurnsRedWithAWarningWhileTyped)
{
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    Trigger("ActnAddTopic");
    QLineEdit *topicID = Insert().eInsertTopicID;
    // "b" clashes with B's ID, ignoring case. While typing, the clash shows only as a warning, not
    // as the error raised when inserting.
    topicID->setText("b");
    EXPECT_EQ(Balloon(), "Invalid Topic ID: This Topic ID is already used by another item");
    EXPECT_EQ(m_window->BalloonHint().Icon(), TBalloonIcon::Warning);
    EXPECT_EQ(topicID->palette().color(QPalette::Text), QColor(Qt::red));
    // "b2" is free, so the balloon goes and the text colour leaves red.
    topicID->setText("b2");
    EXPECT_EQ(Balloon(), "");
    EXPECT_NE(topicID->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(TocPanelTest, ALinkIsInsertedWithItsAddressAsTyped)
{
    // The default End mode with A1 focused appends at the end of A1's level, after A2 inside A.
    Focus("A1");
    InsertLink("Home", " https://example.com/?a=1 ");
    EXPECT_EQ(Shape(), "P(A(A1 A2 Home) B C)");
    auto *link = dynamic_cast<TTopicLink *>(FocusedRow()->Node());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->URL(), " https://example.com/?a=1 ");
}

TEST_F(TocPanelTest, MovesAreAvailableWhereTheyCanGo)
{
    // The enabled state of the four move actions is packed into a string such as "1101", in the
    // order up, down, left, right.
    const auto available = [&] {
        QString moves;
        for (const char *name : {"ActnMoveUp", "ActnMoveDown", "ActnMoveLeft", "ActnMoveRight"})
            moves += Action(name)->isEnabled() ? '1' : '0';
        return moves;
    };
    struct Case
    {
        const char *row;
        const char *moves; // up, down, left, right
    };
    // Up needs a previous sibling and down needs a next one. Right needs a previous sibling to
    // become the parent, and left needs a parent other than the project. So A gives "0100" (first
    // child of P), and C, a link, can still move right into B.
    for (const Case &c : {Case{"P", "0000"}, Case{"A", "0100"}, Case{"B", "1101"},
                          Case{"C", "1001"}, Case{"A1", "0110"}, Case{"A2", "1011"}}) {
        Focus(c.row);
        EXPECT_EQ(available(), c.moves) << c.row;
    }
    Focus("A2");
    // Left places A2 directly after its former parent A, as a child of P.
    Trigger("ActnMoveLeft");
    EXPECT_EQ(Shape(), "P(A(A1) A2 B C)");
    EXPECT_EQ(FocusedRow(), Row("A2"));
    EXPECT_TRUE(Modified());
    EXPECT_EQ(available(), "1101") << "availability follows the row to its new place";
    // Right makes A2 the last child of its previous sibling A, which restores the fixture shape.
    Trigger("ActnMoveRight");
    EXPECT_EQ(Shape(), "P(A(A1 A2) B C)");
    Focus("A");
    Trigger("ActnMoveDown");
    EXPECT_EQ(Shape(), "P(B A(A1 A2) C)");
}

TEST_F(TocPanelTest, DeleteAsksThenFocusesTheNextSiblingOrTheProject)
{
    struct Case
    {
        const char *focused;
        QStringList alsoSelected;
        QMessageBox::StandardButton answer;
        const char *shape;
        const char *focusedAfter;
    };
    // After a delete, the focus goes to the focused row's next sibling, and to P when there is
    // none. It does not go to the parent: deleting A2 focuses P, not A.
    const Case cases[] = {
        {"A", {}, QMessageBox::No, "P(A(A1 A2) B C)", "A"},
        {"A", {}, QMessageBox::Yes, "P(B C)", "B"},
        {"C", {}, QMessageBox::Yes, "P(A(A1 A2) B)", "P"},
        {"A2", {}, QMessageBox::Yes, "P(A(A1) B C)", "P"},
        // The row that would take the focus goes too: the project takes it.
        {"A", {"B"}, QMessageBox::Yes, "P(C)", "P"},
        {"A1", {"A2"}, QMessageBox::Yes, "P(A B C)", "P"},
        // The project's row is never deleted, even when selected.
        {"B", {"P", "A1"}, QMessageBox::Yes, "P(A(A2) C)", "C"},
    };
    for (const Case &c : cases) {
        SetUp();
        // The trace is built before the delete, so it names the tree as it was.
        SCOPED_TRACE(Shape().toStdString() + " deleting " + c.focused);
        Focus(c.focused);
        AlsoSelect(c.alsoSelected);
        m_dialogs->answers = {c.answer};
        Trigger("ActnDelete");
        // value(0) gives an empty string when no question was asked, so a missing confirmation
        // fails here rather than crashing.
        EXPECT_EQ(m_dialogs->questions.value(0),
                  "Delete confirmation: Deleting the selected topic can't be undone. Delete the "
                  "selected topic ?");
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(FocusedRow()->Node()->Caption(), c.focusedAfter);
        // Answering No leaves both the tree and the modified flag untouched.
        EXPECT_EQ(Modified(), c.answer == QMessageBox::Yes);
    }
}

TEST_F(TocPanelTest, TheProjectRowOffersOnlyRenameAndInserts)
{
    Focus("P");
    m_window->UpdateActions();
    for (const char *name : {"ActnDelete", "ActnCutItem", "ActnCopyItem", "ActnPasteItem",
                             "ActnMoveUp", "ActnMoveDown", "ActnMoveLeft", "ActnMoveRight"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    for (const char *name : {"ActnRename", "ActnAddTopic", "ActnAddLink"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    // The icon menu follows the same rule as Delete: it is disabled on the project row and enabled
    // on others.
    EXPECT_FALSE(Panel().IconPalette()->menuAction()->isEnabled());
    Focus("B");
    EXPECT_TRUE(Action("ActnDelete")->isEnabled());
    EXPECT_TRUE(Panel().IconPalette()->menuAction()->isEnabled());
}

TEST_F(TocPanelTest, RenamingInPlaceChangesTheCaptionAndMarksTheProject)
{
    TTocItemModel &model = m_window->TocModel();
    const QModelIndex b = model.IndexOf(Row("B"));
    // Rename through the model: setData with EditRole is the path in-place editing takes.
    EXPECT_TRUE(model.flags(b) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(b, "Renamed", Qt::EditRole));
    EXPECT_EQ(Shape(), "P(A(A1 A2) Renamed C)");
    EXPECT_TRUE(Modified());
    // The rename command marks the project at once, before anything is typed.
    m_window->Project()->ClearModified();
    Focus("Renamed");
    Trigger("ActnRename");
    // Starting the rename marks the project before any text changes.
    EXPECT_TRUE(Modified());
    EXPECT_TRUE(Panel().VSTTable()->IsEditing());
    // A move ends the editing and drops what was typed.
    Trigger("ActnMoveUp");
    EXPECT_FALSE(Panel().VSTTable()->IsEditing());
    EXPECT_EQ(Shape(), "P(Renamed A(A1 A2) C)");
    // Editing starts only from the edit key, not from clicks or double clicks.
    EXPECT_EQ(m_window->VSTTable()->editTriggers(), QAbstractItemView::EditKeyPressed);
}

TEST_F(TocPanelTest, AnIconGoesToTheFirstSelectedRowOnly)
{
    TIconPalette &palette = *Panel().IconPalette();
    Focus("B");
    AlsoSelect({"A1"});
    // B is focused, yet the icon goes to A1, which comes first in TOC order among the selected
    // rows.
    palette.Cell(12)->click();
    EXPECT_EQ(Row("A1")->Node()->ImageIndex(), 12);
    EXPECT_EQ(Row("B")->Node()->ImageIndex(), -1);
    EXPECT_TRUE(Modified());
    Focus("A1");
    // The palette shows the focused row's icon once the focus moves to that row.
    EXPECT_EQ(palette.Choice(), 12);
    EXPECT_FALSE(palette.bIconsDefault->isChecked());
    // The default button resets the row's icon to -1, and on a row with -1 the button shows as
    // checked.
    palette.bIconsDefault->trigger();
    EXPECT_EQ(Row("A1")->Node()->ImageIndex(), -1);
    Focus("P");
    EXPECT_TRUE(palette.bIconsDefault->isChecked());
}

TEST_F(TocPanelTest, CopiedSubtreesArePastedWithNewTopicIDs)
{
    // The paste puts the copied subtree under the focused row, as its child.
    Focus("A");
    Trigger("ActnCopyItem");
    Focus("B");
    Trigger("ActnPasteItem");
    EXPECT_EQ(Shape(), "P(A(A1 A2) B(A(A1 A2)) C)");
    // Copied IDs avoid the taken ones. A copy of A tries "A" and "A2", both taken, and gets "A3".
    // A1 becomes "A12" and A2 becomes "A22".
    EXPECT_EQ(TopicIDs(), QStringList({"A", "A1", "A2", "B", "A3", "A12", "A22"}));
    EXPECT_EQ(TopicAt(Row("B")->Child(0)).ContextNb(), "2");
    EXPECT_TRUE(Modified());
    // The clipboard still holds the rows: a second paste makes more copies.
    Trigger("ActnPasteItem");
    EXPECT_EQ(Row("B")->ChildCount(), 2);
    // The next copy of A takes "A4", since "A3" now belongs to the first copy.
    EXPECT_EQ(TopicAt(Row("B")->Child(1)).TopicID(), "A4");
}

TEST_F(TocPanelTest, CutRowsMoveAtThePasteAndOnlyOnce)
{
    Focus("A1");
    AlsoSelect({"B"});
    Trigger("ActnCutItem");
    // A cut only marks the rows; nothing moves and nothing is modified until the paste.
    EXPECT_EQ(Shape(), "P(A(A1 A2) B C)") << "cut rows stay until the paste";
    EXPECT_FALSE(Modified());
    // Into one of the cut rows itself: that one stays, nothing is lost.
    Focus("A1");
    Trigger("ActnPasteItem");
    // A1 is both a cut row and the paste target, so it stays in place and only B moves under it.
    EXPECT_EQ(Shape(), "P(A(A1(B) A2) C)");
    EXPECT_TRUE(Modified());
    Focus("C");
    Trigger("ActnPasteItem");
    EXPECT_EQ(Shape(), "P(A(A1(B) A2) C)") << "a cut is pasted once";
}

TEST_F(TocPanelTest, APasteOfRowsDeletedSinceTheCopyPastesNothing)
{
    Focus("A2");
    Trigger("ActnCopyItem");
    m_dialogs->answers = {QMessageBox::Yes};
    // The copied row A2 is deleted before the paste, so the copy points at a row that no longer
    // exists.
    Trigger("ActnDelete");
    m_window->Project()->ClearModified();
    Focus("B");
    Trigger("ActnPasteItem");
    EXPECT_EQ(Shape(), "P(A(A1) B C)");
    EXPECT_FALSE(Modified());
    // Rows of another program (or another run) are not ours to paste.
    auto *foreign = new QMimeData;
    foreign->setData("application/x-folivant-toc-rows", "not ours");
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(foreign);
    Trigger("ActnPasteItem");
    EXPECT_EQ(Shape(), "P(A(A1) B C)");
}

TEST_F(TocPanelTest, DroppedRowsMoveOrCopyWhereTheyFall)
{
    // A drop is simulated through the model's own mimeData, canDropMimeData and dropMimeData. The
    // drop must succeed exactly when canDropMimeData allowed it.
    const auto drop = [&](const QStringList &dragged, Qt::DropAction action, int row,
                          const QString &parent) {
        TTocItemModel &model = m_window->TocModel();
        QModelIndexList indexes;
        for (const QString &caption : dragged)
            indexes << model.IndexOf(Row(caption));
        // The caller owns what mimeData returns, so the unique_ptr frees it.
        std::unique_ptr<QMimeData> data(model.mimeData(indexes));
        const QModelIndex parentIndex =
            parent.isEmpty() ? QModelIndex() : model.IndexOf(Row(parent));
        const bool can = model.canDropMimeData(data.get(), action, row, 0, parentIndex);
        EXPECT_EQ(model.dropMimeData(data.get(), action, row, 0, parentIndex), can);
        return can;
    };
    struct Case
    {
        QStringList dragged;
        Qt::DropAction action;
        int row;            // -1: onto the parent
        const char *parent; // empty: the top level
        bool accepted;
        const char *shape;
    };
    // Row numbers count P's children before the dragged rows leave. Row 2 of P falls before C, so
    // A1 and C both land there: P(A(A2) B A1 C). A row of -1 appends as the last child of the
    // target, and a copy onto the link C gives C a child while B stays.
    const Case cases[] = {
        {{"B"}, Qt::MoveAction, -1, "A", true, "P(A(A1 A2 B) C)"},
        {{"C"}, Qt::MoveAction, 1, "A", true, "P(A(A1 C A2) B)"},
        {{"A1", "C"}, Qt::MoveAction, 2, "P", true, "P(A(A2) B A1 C)"},
        {{"A"}, Qt::MoveAction, 3, "P", true, "P(B C A(A1 A2))"},
        {{"B"}, Qt::MoveAction, -1, "P", true, "P(A(A1 A2) C B)"},
        {{"B"}, Qt::CopyAction, -1, "C", true, "P(A(A1 A2) B C(B))"},
        // Never above or below the project's row, never where no row is.
        {{"B"}, Qt::MoveAction, 0, "", false, "P(A(A1 A2) B C)"},
        {{"B"}, Qt::MoveAction, 1, "", false, "P(A(A1 A2) B C)"},
        {{"B"}, Qt::MoveAction, -1, "", false, "P(A(A1 A2) B C)"},
        {{"B"}, Qt::LinkAction, -1, "A", false, "P(A(A1 A2) B C)"},
    };
    for (const Case &c : cases) {
        SetUp();
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(drop(c.dragged, c.action, c.row, c.parent), c.accepted);
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(Modified(), c.accepted);
    }
    // The project's row is never dragged.
    TTocItemModel &model = m_window->TocModel();
    EXPECT_FALSE(model.flags(model.IndexOf(Row("P"))) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model.flags(model.IndexOf(Row("B"))) & Qt::ItemIsDragEnabled);
}

TEST_F(TocPanelTest, SelectAdjacentTopicStopsAtLinksAndTheProject)
{
    Focus("A2");
    // A null start row means the search begins from the focused row. Moving forward from A2
    // reaches B and adds it to the selection.
    EXPECT_TRUE(m_window->SelectAdjacentTopic(nullptr, true));
    EXPECT_EQ(FocusedRow(), Row("B"));
    EXPECT_EQ(m_window->VSTTable()->selectionModel()->selectedRows().size(), 2)
        << "rows selected before stay selected";
    EXPECT_FALSE(m_window->SelectAdjacentTopic(nullptr, true)) << "C is a link";
    EXPECT_EQ(FocusedRow(), Row("B"));
    // Going backward from A, the next row is P, which is refused like a link.
    EXPECT_FALSE(m_window->SelectAdjacentTopic(Row("A"), false)) << "P is the project";
    // A given start row is used instead of the focus: backward from A1 reaches A.
    EXPECT_TRUE(m_window->SelectAdjacentTopic(Row("A1"), false));
    EXPECT_EQ(FocusedRow(), Row("A"));
}

TEST_F(TocPanelTest, TypedIntoTheWindowSavedAndOpenedAgain)
{
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    Focus("C");
    // Ctrl+T opens the topic page of the insert panel with the caption field focused. With C
    // focused and End mode, the new rows go at the end of P's children.
    QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
    QWidget *typing = QApplication::focusWidget();
    ASSERT_EQ(typing, Insert().eInsertTopicCaption);
    QTest::keyClicks(typing, "Release notes");
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Insert().eInsertTopicCaption) << "ready for the next";
    QTest::keyClicks(QApplication::focusWidget(), "Known issues");
    // The keypad Enter key inserts just as Return does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(Shape(), "P(A(A1 A2) B C Release notes Known issues)");

    const QString file = Path("Typed.fvt");
    // The new project has no file yet, so saving asks for a name, and the queued file name answers
    // that dialog.
    m_dialogs->fileNames = {file};
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Modified());

    m_window->OpenProjectFile(file);
    EXPECT_EQ(Shape(), "P(A(A1 A2) B C Release notes Known issues)");
    // The suggested ID, with the space dropped, survives the save and the reopen.
    EXPECT_EQ(TopicAt(Row("Known issues")).TopicID(), "Knownissues");
}
