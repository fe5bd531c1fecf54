// The table of contents as an item model: what each row shows, and that views
// follow every structural change of the row model.
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "shell/u_images.h"
#include "shell/u_tocmodel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStringList>
#include <QTreeView>

#include <limits>

namespace {

// Adds a row holding a new node of type T under parent; a null parent makes a top-level row.
template <class T> TTocRow *Add(TTocTree &tree, TTocRow *parent, const QString &caption)
{
    return tree.AddChild(parent, NewNode<T>(caption));
}

// The row must hold a TTopicNode, since static_cast does not check.
TTopicNode &TopicOf(TTocRow *row)
{
    return *static_cast<TTopicNode *>(row->Node());
}

// Fails the test on every complaint of Qt's model checker.
class TModelChecker
{
public:
    // The handler goes in before the tester exists, so the tester's warnings are caught; debug and
    // info messages are ignored. The lambda captures nothing so that it converts to a
    // QtMessageHandler, which is why the list is static.
    explicit TModelChecker(QAbstractItemModel &model)
    {
        s_complaints.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type != QtDebugMsg && type != QtInfoMsg)
                    s_complaints << message;
            });
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The tester stops watching before the previous handler returns. The check then runs when the
    // checker leaves the test's scope.
    ~TModelChecker()
    {
        m_tester.reset();
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(s_complaints.isEmpty()) << s_complaints.join('\n').toStdString();
    }

private:
    // Shared by the capture-less handler; each new checker clears it.
    static inline QStringList s_complaints;
    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// The model's rows as nested captions, read through the model alone.
QString Shape(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    // Recursive: each caption is followed by its children in parentheses, and siblings are joined
    // by blanks, e.g. P(L A(A1) B). It also checks that every child's parent() is the index it was
    // reached from.
    QStringList parts;
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex child = model.index(i, 0, parent);
        EXPECT_EQ(model.parent(child), parent);
        parts << child.data().toString() +
                     (model.rowCount(child) ? "(" + Shape(model, child) + ")" : QString());
    }
    return parts.join(' ');
}

} // namespace

// A topic with children shows a closed or open book by the expanded query, and a leaf topic or
// link shows a page. The project keeps its picture whatever index it stores. A stored image index
// shows one lower (42 gives 41), while a damaged one falls back to the page. Tooltip lines are
// joined by CR LF, and the URL is the node ID plus .htm.
TEST(TocModel, RowsShowCaptionPictureAndTooltip)
{
    TTocTree tree;
    TTocRow *project = Add<TProjectNode>(tree, nullptr, "Guide");
    TTocRow *chapter = Add<TTopicNode>(tree, project, "Chapter");
    TTocRow *page = Add<TTopicNode>(tree, chapter, "Page");
    TTocRow *web = Add<TTopicLink>(tree, project, "Web");
    TTocRow *iconic = Add<TTopicNode>(tree, project, "Iconic");
    // A damaged project's number: no picture of its own.
    TTocRow *damaged = Add<TTopicNode>(tree, project, "Damaged");
    damaged->Node()->SetImageIndex(std::numeric_limits<qint32>::min());
    TopicOf(page).SetTopicID("Page1");
    TopicOf(page).SetContextNb("17");
    iconic->Node()->SetImageIndex(42);
    project->Node()->SetImageIndex(5);
    TTocItemModel model(tree);
    const TTocRow *expanded = nullptr;
    // The query reads expanded, which the loop sets before each check.
    model.SetExpandedQuery(
        [&](const QModelIndex &index) { return TTocItemModel::RowOf(index) == expanded; });
    const QString pageID = page->Node()->ID();
    const QString webID = web->Node()->ID();

    struct Case
    {
        TTocRow *row;
        bool expanded;
        int image;
        QString tooltip;
    };
    const Case cases[] = {
        {project, false, TocProjectImage, "Guide\r\nType: Project Node"},
        {project, true, TocProjectImage, "Guide\r\nType: Project Node"},
        {chapter, false, TocClosedBookImage,
         "Chapter\r\nType: Topic Node\r\nTopic ID: \r\nContext number: \r\nURL: " +
             chapter->Node()->ID() + ".htm"},
        {chapter, true, TocOpenBookImage, {}},
        {page, false, TocPageImage,
         "Page\r\nType: Topic Node\r\nTopic ID: Page1\r\nContext number: 17\r\nURL: " + pageID +
             ".htm"},
        {web, false, TocPageImage, "Web\r\nType: Link Node\r\nURL: " + webID + ".htm"},
        {iconic, false, 41, {}},
        {damaged, false, TocPageImage, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row->Node()->Caption().toStdString());
        const QModelIndex index = model.IndexOf(c.row);
        expanded = c.expanded ? c.row : nullptr;
        EXPECT_EQ(index.data().toString(), c.row->Node()->Caption());
        EXPECT_EQ(TTocItemModel::ImageOf(*c.row, c.expanded), c.image);
        // Icons are compared by cache key, so the model must return the icon TocImage gives for
        // that number.
        EXPECT_EQ(index.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                  TocImage(c.image).cacheKey());
        if (!c.tooltip.isEmpty()) {
            EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), c.tooltip);
        }
    }
}

// Every image from 0 to TocProjectImage must draw at 16 by 16 with over 40 of its 256 pixels not
// fully transparent. Numbers outside that range give a null icon.
TEST(TocModel, EveryPictureIsDrawn)
{
    for (int image = 0; image <= TocProjectImage; ++image) {
        const QImage picture = TocImage(image).pixmap(16, 16).toImage();
        ASSERT_EQ(picture.size(), QSize(16, 16)) << image;
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(painted, 40) << "image " << image << " is (nearly) empty";
    }
    EXPECT_TRUE(TocImage(TocProjectImage + 1).isNull());
    EXPECT_TRUE(TocImage(-1).isNull());
}

// The checker and a view watch the model through adding, inserting, moving, taking out, putting
// back, renaming and deleting rows, and clearing the tree.
TEST(TocModel, ViewsFollowEveryStructuralChange)
{
    TTocTree tree;
    TTocItemModel model(tree);
    TModelChecker checker(model);
    QTreeView view;
    view.setModel(&model);

    TTocRow *project = Add<TProjectNode>(tree, nullptr, "P");
    TTocRow *a = Add<TTopicNode>(tree, project, "A");
    TTocRow *a1 = Add<TTopicNode>(tree, a, "A1");
    TTocRow *b = Add<TTopicNode>(tree, project, "B");
    tree.InsertChild(project, 0, NewNode<TTopicLink>("L"));
    EXPECT_EQ(Shape(model), "P(L A(A1) B)");

    const QPersistentModelIndex kept = model.IndexOf(a1);
    view.expandAll();
    tree.MoveRow(a1, b, 0);
    EXPECT_EQ(Shape(model), "P(L A B(A1))");
    EXPECT_EQ(TTocItemModel::RowOf(kept), a1) << "an index keeps pointing at its moved row";
    tree.MoveRow(b, project, 0);
    // Index 99 is past the child count and puts A last.
    tree.MoveRow(a, project, 99);
    EXPECT_EQ(Shape(model), "P(B(A1) L A)");

    // Taking B removes it and its subtree from the model and invalidates the persistent index.
    // Putting it back under A brings the subtree back.
    std::unique_ptr<TTocRow> taken = tree.TakeRow(b);
    EXPECT_EQ(Shape(model), "P(L A)");
    EXPECT_FALSE(kept.isValid()) << "an index of a row taken out of the tree is gone";
    tree.InsertRow(a, 0, std::move(taken));
    EXPECT_EQ(Shape(model), "P(L A(B(A1)))");

    a->Node()->SetCaption("Renamed");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The rename is announced by NotifyRowChanged as one dataChanged for A's index.
    tree.NotifyRowChanged(a);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.IndexOf(a));

    tree.DeleteRow(a);
    EXPECT_EQ(Shape(model), "P(L)");
    tree.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// Every row reports expanded, so A shows an open book while it has a child. Moving A1 out turns A
// into a page, and the model must signal a change for A because its picture depends on its
// children.
TEST(TocModel, AnOpenBookClosesWhenItsLastChildLeaves)
{
    TTocTree tree;
    TTocRow *project = Add<TProjectNode>(tree, nullptr, "P");
    TTocRow *a = Add<TTopicNode>(tree, project, "A");
    TTocRow *a1 = Add<TTopicNode>(tree, a, "A1");
    TTocItemModel model(tree);
    model.SetExpandedQuery([](const QModelIndex &) { return true; });
    const auto shownImage = [&] {
        return model.IndexOf(a).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    EXPECT_EQ(shownImage(), TocImage(TocOpenBookImage).cacheKey());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    tree.MoveRow(a1, project, 0);
    EXPECT_EQ(shownImage(), TocImage(TocPageImage).cacheKey());
    QList<QModelIndex> told;
    for (const QList<QVariant> &signal : changed)
        told << signal[0].toModelIndex();
    EXPECT_TRUE(told.contains(model.IndexOf(a))) << "the view is told to redraw the old parent";
}

// BeginUpdate calls nest. While suspended the model shows no rows and answers nothing for stale
// indexes, and the last EndUpdate ends in one modelReset instead of per-row signals.
TEST(TocModel, SuspendedUpdatesEndInOneFreshStart)
{
    TTocTree tree;
    TTocItemModel model(tree);
    TModelChecker checker(model);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    TTocRow *old = Add<TProjectNode>(tree, nullptr, "Old");
    const QModelIndex stale = model.IndexOf(old);
    model.BeginUpdate();
    model.BeginUpdate();
    tree.Clear();
    TTocRow *project = Add<TProjectNode>(tree, nullptr, "P");
    for (int i = 0; i < 50; ++i)
        Add<TTopicNode>(tree, project, QString::number(i));
    tree.MoveRow(project->Child(3), project->Child(0), 0);
    // A view that asks meanwhile (a focus change does) may hold indexes of
    // rows that are gone: it is shown no rows and nothing of them.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.index(0, 0).isValid());
    EXPECT_FALSE(model.parent(stale).isValid());
    EXPECT_FALSE(model.data(stale).isValid());
    model.EndUpdate();
    EXPECT_EQ(reset.size(), 0) << "only the outermost EndUpdate ends the suspension";
    EXPECT_EQ(model.rowCount(), 0);
    model.EndUpdate();

    // The only rowsInserted is for Old, added before BeginUpdate; the rows added during the
    // suspension arrive through the reset.
    EXPECT_EQ(inserted.size(), 1) << "only the row added before the suspension";
    EXPECT_EQ(reset.size(), 1);
    // Moving child 3 under child 0 leaves 49 of the 50 topics directly under the project.
    EXPECT_EQ(model.rowCount(model.IndexOf(project)), 49);
}
