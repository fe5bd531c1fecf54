#include "shell/u_tocmodel.h"

#include "model/u_nodes.h"
#include "shell/u_tocimages.h"

#include <QStringList>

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
    return row ? createIndex(row->Index(), 0, const_cast<TTocRow *>(row)) : QModelIndex();
}

TTocRow *TTocItemModel::RowOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<TTocRow *>(index.internalPointer()) : nullptr;
}

int TTocItemModel::ImageOf(const TTocRow &row, bool expanded)
{
    const TBaseNode *node = row.Node();
    if (dynamic_cast<const TProjectNode *>(node))
        return TocProjectImage;
    const int chosen = node ? node->ImageIndex() - 1 : -1;
    if (chosen >= 0)
        return chosen;
    if (row.ChildCount() == 0)
        return TocPageImage;
    return expanded ? TocOpenBookImage : TocClosedBookImage;
}

QString TTocItemModel::TooltipOf(const TTocRow &row)
{
    const TBaseNode *node = row.Node();
    if (!node)
        return {};
    QStringList lines{node->Caption(), QStringLiteral("Type: %1").arg(node->NodeTypeName())};
    if (const auto *topic = dynamic_cast<const TTopicNode *>(node)) {
        lines << QStringLiteral("Topic ID: %1").arg(topic->TopicID());
        lines << QStringLiteral("Context number: %1").arg(topic->ContextNb());
    }
    if (!dynamic_cast<const TProjectNode *>(node))
        lines << QStringLiteral("URL: %1.htm").arg(node->ID());
    return lines.join(QStringLiteral("\r\n"));
}

void TTocItemModel::SetExpanded(const QModelIndex &index, bool expanded)
{
    const TTocRow *row = RowOf(index);
    if (!row || IsExpanded(row) == expanded)
        return;
    if (expanded)
        m_expanded.insert(row);
    else
        m_expanded.remove(row);
    emit dataChanged(index, index, {Qt::DecorationRole});
}

void TTocItemModel::BeginUpdate()
{
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void TTocItemModel::EndUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // Views forget what they had expanded when they start afresh.
    m_expanded.clear();
    endResetModel();
}

QModelIndex TTocItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return {};
    const TTocRow *holder = RowOf(parent);
    TTocRow *child = holder ? holder->Child(row) : m_tree.TopLevelRow(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TTocItemModel::parent(const QModelIndex &child) const
{
    const TTocRow *row = RowOf(child);
    return row ? IndexOf(row->Parent()) : QModelIndex();
}

int TTocItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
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
    return rowCount(parent) > 0;
}

QVariant TTocItemModel::data(const QModelIndex &index, int role) const
{
    const TTocRow *row = RowOf(index);
    if (!row || !row->Node())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->Node()->Caption();
    case Qt::DecorationRole:
        return TocImage(ImageOf(*row, IsExpanded(row)));
    case Qt::ToolTipRole:
        return TooltipOf(*row);
    default:
        return {};
    }
}

Qt::ItemFlags TTocItemModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TTocItemModel::ForgetExpansion(TTocRow *parent, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        TTocRow *top = parent ? parent->Child(i) : m_tree.TopLevelRow(i);
        m_tree.IterateSubtree(top, [this](TTocRow &row) {
            m_expanded.remove(&row);
            return false;
        });
    }
}

void TTocItemModel::RowsAboutToBeInserted(TTocRow *parent, int first, int last)
{
    if (!Suspended())
        beginInsertRows(IndexOf(parent), first, last);
}

void TTocItemModel::RowsInserted(TTocRow *parent, int, int)
{
    if (Suspended())
        return;
    endInsertRows();
    // The parent's automatic picture turns from a page into a book.
    if (parent && parent->ChildCount() == 1) {
        const QModelIndex index = IndexOf(parent);
        emit dataChanged(index, index, {Qt::DecorationRole});
    }
}

void TTocItemModel::RowsAboutToBeRemoved(TTocRow *parent, int first, int last)
{
    ForgetExpansion(parent, first, last);
    if (!Suspended())
        beginRemoveRows(IndexOf(parent), first, last);
}

void TTocItemModel::RowsRemoved(TTocRow *parent, int, int)
{
    if (Suspended())
        return;
    endRemoveRows();
    if (parent && parent->ChildCount() == 0) {
        const QModelIndex index = IndexOf(parent);
        emit dataChanged(index, index, {Qt::DecorationRole});
    }
}

void TTocItemModel::RowAboutToBeMoved(TTocRow *sourceParent, int sourceIndex, TTocRow *destParent,
                                      int destChild)
{
    if (Suspended())
        return;
    m_moveSource = sourceParent;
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
        m_expanded.clear();
        endResetModel();
        return;
    }
    endMoveRows();
    // The old and the new parent may have changed between page and book.
    for (TTocRow *parent : {m_moveSource, row->Parent()}) {
        const QModelIndex index = IndexOf(parent);
        if (index.isValid())
            emit dataChanged(index, index, {Qt::DecorationRole});
    }
}

void TTocItemModel::TreeAboutToBeCleared()
{
    if (!Suspended())
        beginResetModel();
}

void TTocItemModel::TreeCleared()
{
    m_expanded.clear();
    if (!Suspended())
        endResetModel();
}

void TTocItemModel::RowChanged(TTocRow *row)
{
    if (Suspended())
        return;
    const QModelIndex index = IndexOf(row);
    emit dataChanged(index, index);
}
