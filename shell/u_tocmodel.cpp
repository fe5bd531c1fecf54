/*
 * An item model over a TTocTree that gives views the tree's TTocRow objects as internal pointers
 * of single-column indexes. As an observer of the tree, it turns insert, remove, move, clear and
 * change notices into Qt's begin and end calls; BeginUpdate and EndUpdate nest one model reset
 * around batch work. While Suspended() is true, every query returns nothing and the notices are
 * skipped. Drags and the clipboard carry only node IDs under a mark of the running process, which
 * RowsOfMimeData turns back into rows; a drop copies or moves them through CopyRowsTo or
 * MoveRowsTo and marks the project modified.
 */
#include "shell/u_tocmodel.h"

#include "model/u_nodes.h"
#include "model/u_project.h"
#include "shell/u_images.h"
#include "util/u_utils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QMimeData>
#include <QPalette>
#include <QStringList>
#include <QUuid>

namespace {

// Rows on the clipboard or in a drag: the running program's own mark, then
// whether they were cut, then their node IDs. Only the program that wrote
// it reads it back; it never carries a node's data.
const QString RowsMimeType = QStringLiteral("application/x-folivant-toc-rows");

// A random UUID made on first use and kept for the life of the process, so rows written by another
// running instance carry a different mark and are refused.
const QByteArray &ProgramMark()
{
    static const QByteArray mark = QUuid::createUuid().toByteArray();
    return mark;
}

struct TRowsData
{
    bool cut = false;
    QStringList ids;
};

// Null data, a missing format, a short stream or a foreign mark each give nullopt. The fields are
// read in the same order RowsMimeData writes them.
std::optional<TRowsData> ReadRowsData(const QMimeData *data)
{
    if (!data || !data->hasFormat(RowsMimeType))
        return std::nullopt;
    QDataStream stream(data->data(RowsMimeType));
    QByteArray mark;
    TRowsData rows;
    stream >> mark >> rows.cut >> rows.ids;
    if (stream.status() != QDataStream::Ok || mark != ProgramMark())
        return std::nullopt;
    return rows;
}

} // namespace

TTocItemModel::TTocItemModel(TTocTree &tree, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree)
{
    m_tree.AddObserver(this);
}

TTocItemModel::~TTocItemModel()
{
    m_tree.RemoveObserver(this);
}

QModelIndex TTocItemModel::IndexOf(const TTocRow *row) const
{
    // The index's row number is row->Index(), which must match the position index() uses for the
    // same row; a null row, such as the parent of a top-level row, gives the invalid root index.
    return row ? createIndex(row->Index(), 0, const_cast<TTocRow *>(row)) : QModelIndex();
}

TTocRow *TTocItemModel::RowOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<TTocRow *>(index.internalPointer()) : nullptr;
}

// The project's row always gets image 42, and a stored ImageIndex of 5 gives image 4. With none
// stored, a row without children gets the page (8), and any other row gets the open (1) or closed
// (0) book, depending on expanded.
int TTocItemModel::ImageOf(const TTocRow &row, bool expanded)
{
    const TBaseNode *node = row.Node();
    if (dynamic_cast<const TProjectNode *>(node))
        return TocProjectImage;
    // The stored number counts from 1; 0 (and anything below, which a
    // damaged project may hold) leaves the picture to the row's kind.
    if (node && node->ImageIndex() > 0)
        return node->ImageIndex() - 1;
    if (row.ChildCount() == 0)
        return TocPageImage;
    return expanded ? TocOpenBookImage : TocClosedBookImage;
}

QString TTocItemModel::TooltipOf(const TTocRow &row)
{
    const TBaseNode *node = row.Node();
    if (!node)
        return {};
    // Lines are joined with CR LF; only topics add the ID and context number lines, and every node
    // except the project gets a URL line, such as "URL: intro.htm" for ID "intro".
    QStringList lines{node->Caption(), QStringLiteral("Type: %1").arg(node->NodeTypeName())};
    if (const auto *topic = dynamic_cast<const TTopicNode *>(node)) {
        lines << QStringLiteral("Topic ID: %1").arg(topic->TopicID());
        lines << QStringLiteral("Context number: %1").arg(topic->ContextNb());
    }
    if (!dynamic_cast<const TProjectNode *>(node))
        lines << QStringLiteral("URL: %1.htm").arg(node->ID());
    return lines.join(QStringLiteral("\r\n"));
}

void TTocItemModel::SetExpandedQuery(std::function<bool(const QModelIndex &)> query)
{
    m_isExpanded = std::move(query);
}

bool TTocItemModel::IsExpanded(const QModelIndex &index) const
{
    // Without a query every row counts as collapsed, so books show closed.
    return m_isExpanded && m_isExpanded(index);
}

void TTocItemModel::BeginUpdate()
{
    // Only the outermost pair resets: Begin, Begin, End, End gives one beginResetModel and one
    // endResetModel, and an EndUpdate at depth 0 does nothing.
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void TTocItemModel::EndUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        endResetModel();
}

QModelIndex TTocItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || Suspended())
        return {};
    const TTocRow *holder = RowOf(parent);
    // An invalid parent selects the tree's top-level rows; a row number out of range gives a null
    // child and so an invalid index.
    TTocRow *child = holder ? holder->Child(row) : m_tree.TopLevelRow(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TTocItemModel::parent(const QModelIndex &child) const
{
    const TTocRow *row = Suspended() ? nullptr : RowOf(child);
    return row ? IndexOf(row->Parent()) : QModelIndex();
}

int TTocItemModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0 || Suspended())
        return 0;
    const TTocRow *row = RowOf(parent);
    return row ? row->ChildCount() : m_tree.TopLevelCount();
}

int TTocItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TTocItemModel::hasChildren(const QModelIndex &parent) const
{
    // Going through rowCount makes a suspended model report no children too.
    return rowCount(parent) > 0;
}

QVariant TTocItemModel::data(const QModelIndex &index, int role) const
{
    const TTocRow *row = Suspended() ? nullptr : RowOf(index);
    if (!row || !row->Node())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->Node()->Caption();
    case Qt::DecorationRole:
        return TocImage(ImageOf(*row, IsExpanded(index)));
    case Qt::EditRole:
        return row->Node()->Caption();
    case Qt::ToolTipRole:
        return TooltipOf(*row);
    case Qt::ForegroundRole:
        // A row whose node ID is among the cut IDs is drawn with the application's disabled text
        // brush; any other row keeps the view's colour.
        if (m_cutIDs.contains(row->Node()->ID()))
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TTocItemModel::flags(const QModelIndex &index) const
{
    const TTocRow *row = Suspended() ? nullptr : RowOf(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    // The project's row stays where it is.
    if (row->Parent())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

bool TTocItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TTocRow *row = Suspended() ? nullptr : RowOf(index);
    // Only an edit of a row with a node is taken, and only while a project is set, since the
    // change must mark it modified.
    if (!row || !row->Node() || role != Qt::EditRole || !m_project)
        return false;
    row->Node()->SetCaption(value.toString());
    m_project->MarkModified();
    // The tree's notice reaches every observer, this model included through RowChanged.
    m_tree.NotifyRowChanged(row);
    emit CaptionEdited(row);
    return true;
}

std::vector<TTocRow *> TTocItemModel::TopmostRowsOf(const QModelIndexList &indexes)
{
    std::vector<TTocRow *> rows;
    for (const QModelIndex &index : indexes)
        rows.push_back(RowOf(index));
    return TopmostRows(std::move(rows));
}

QMimeData *TTocItemModel::RowsMimeData(const std::vector<TTocRow *> &rows, bool cut) const
{
    QStringList ids;
    for (const TTocRow *row : rows)
        ids << row->Node()->ID();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The order mark, cut flag, IDs is the one ReadRowsData reads back; the QMimeData is new and
    // its receiver takes ownership.
    stream << ProgramMark() << cut << ids;
    auto *data = new QMimeData;
    data->setData(RowsMimeType, bytes);
    return data;
}

std::vector<TTocRow *> TTocItemModel::RowsOfMimeData(const QMimeData *data) const
{
    const std::optional<TRowsData> rowsData = ReadRowsData(data);
    if (!rowsData || Suspended())
        return {};
    // One walk finds every row, however many there are.
    QHash<QString, TTocRow *> rowsByID;
    // IDs are compared upper-cased, so "Intro" on the clipboard finds a node with ID "INTRO"; each
    // ID starts with an empty slot, and the first row met with that ID fills it.
    for (const QString &id : rowsData->ids)
        rowsByID.insert(AsciiUpperCase(id), nullptr);
    m_tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        const auto found = rowsByID.find(AsciiUpperCase(row.Node()->ID()));
        if (found != rowsByID.end() && !*found)
            *found = &row;
        return false;
    });
    std::vector<TTocRow *> rows;
    // Rows follow the order of the stored IDs.
    for (const QString &id : rowsData->ids)
        if (TTocRow *row = rowsByID.value(AsciiUpperCase(id)))
            rows.push_back(row);
    // A node deleted since it was copied leaves nothing to paste: what is
    // left of the rows would not be what the author took.
    if (rows.size() != size_t(rowsData->ids.size()))
        return {};
    // Three IDs stored and one node deleted since gives two rows and so the empty result above;
    // when all three are found, they go through TopmostRows.
    return TopmostRows(std::move(rows));
}

bool TTocItemModel::IsCut(const QMimeData *data)
{
    const std::optional<TRowsData> rowsData = ReadRowsData(data);
    // Unreadable or foreign data never counts as cut.
    return rowsData && rowsData->cut;
}

void TTocItemModel::SetCutRows(const std::vector<TTocRow *> &rows)
{
    QSet<QString> ids;
    for (const TTocRow *row : rows)
        ids.insert(row->Node()->ID());
    // Comparing ID sets means repeating the same cut emits nothing; an empty vector clears every
    // grey row.
    if (ids == m_cutIDs)
        return;
    m_cutIDs = ids;
    if (!Suspended() && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::ForegroundRole});
}

QStringList TTocItemModel::mimeTypes() const
{
    // Only this model's own format is offered and read.
    return {RowsMimeType};
}

QMimeData *TTocItemModel::mimeData(const QModelIndexList &indexes) const
{
    const std::vector<TTocRow *> rows = TopmostRowsOf(indexes);
    // Returning nullptr when no row is left stops the drag.
    return rows.empty() ? nullptr : RowsMimeData(rows, false);
}

Qt::DropActions TTocItemModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions TTocItemModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

std::optional<TRowTarget> TTocItemModel::DropTarget(int row, const QModelIndex &parent) const
{
    TTocRow *holder = Suspended() ? nullptr : RowOf(parent);
    // Nothing goes beside the project's row, nor where there is no row.
    if (!holder)
        return std::nullopt;
    // Row -1 is a drop onto the parent item itself, which puts the rows into it. For a parent with
    // three children, row 1 goes before child 1, and row 3 goes after child 2, its last child; a
    // parent with no children takes the rows into it.
    if (row < 0)
        return TRowTarget{holder, TRowTarget::Into};
    if (row < holder->ChildCount())
        return TRowTarget{holder->Child(row), TRowTarget::Before};
    if (TTocRow *last = holder->LastChild())
        return TRowTarget{last, TRowTarget::After};
    return TRowTarget{holder, TRowTarget::Into};
}

bool TTocItemModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                    const QModelIndex &parent) const
{
    // The data must come from this process and name a target; whether every ID still resolves is
    // checked only when the drop happens.
    return m_project && (action == Qt::MoveAction || action == Qt::CopyAction) &&
           ReadRowsData(data) && DropTarget(row, parent);
}

bool TTocItemModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                 const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // canDropMimeData has just confirmed that a target exists.
    const TRowTarget target = *DropTarget(row, parent);
    const std::vector<TTocRow *> rows = RowsOfMimeData(data);
    if (rows.empty())
        return false;
    // An empty result means nothing arrived, and then the project is not marked modified.
    const std::vector<TTocRow *> arrived = action == Qt::CopyAction
                                               ? CopyRowsTo(m_tree, rows, target)
                                               : MoveRowsTo(m_tree, rows, target);
    if (arrived.empty())
        return false;
    m_project->MarkModified();
    emit RowsDropped(arrived);
    return true;
}

// A parent's picture depends on whether it has children, so it is refreshed after rows arrive or
// leave; a null parent gives an invalid index and nothing is emitted.
void TTocItemModel::ParentPictureChanged(TTocRow *parent)
{
    const QModelIndex index = IndexOf(parent);
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DecorationRole});
}

void TTocItemModel::RowsAboutToBeInserted(TTocRow *parent, int first, int last)
{
    // When Suspended() is true, both the begin and end calls are skipped, so they stay paired.
    if (!Suspended())
        beginInsertRows(IndexOf(parent), first, last);
}

void TTocItemModel::RowsInserted(TTocRow *parent, int, int)
{
    if (Suspended())
        return;
    endInsertRows();
    ParentPictureChanged(parent);
}

void TTocItemModel::RowsAboutToBeRemoved(TTocRow *parent, int first, int last)
{
    if (!Suspended())
        beginRemoveRows(IndexOf(parent), first, last);
}

void TTocItemModel::RowsRemoved(TTocRow *parent, int, int)
{
    if (Suspended())
        return;
    endRemoveRows();
    ParentPictureChanged(parent);
}

void TTocItemModel::RowAboutToBeMoved(TTocRow *sourceParent, int sourceIndex, TTocRow *destParent,
                                      int destChild)
{
    if (Suspended())
        return;
    m_moveSource = sourceParent;
    // beginMoveRows returns false for a move Qt refuses; the model then resets instead, and
    // m_moveAsReset tells RowMoved which end call to make. The source parent is kept because after
    // the move row->Parent() is the destination.
    m_moveAsReset = !beginMoveRows(IndexOf(sourceParent), sourceIndex, sourceIndex,
                                   IndexOf(destParent), destChild);
    if (m_moveAsReset)
        beginResetModel();
}

void TTocItemModel::RowMoved(TTocRow *row)
{
    if (Suspended())
        return;
    if (m_moveAsReset) {
        endResetModel();
        return;
    }
    endMoveRows();
    // Both the old and the new parent may have changed between book and page.
    ParentPictureChanged(m_moveSource);
    ParentPictureChanged(row->Parent());
}

void TTocItemModel::TreeAboutToBeCleared()
{
    if (!Suspended())
        beginResetModel();
}

void TTocItemModel::TreeCleared()
{
    if (!Suspended())
        endResetModel();
}

void TTocItemModel::RowChanged(TTocRow *row)
{
    if (Suspended())
        return;
    const QModelIndex index = IndexOf(row);
    // With no roles given, every role of the row counts as changed.
    emit dataChanged(index, index);
}
