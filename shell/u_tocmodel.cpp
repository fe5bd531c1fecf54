#include "shell/u_tocmodel.h"

#include "model/u_nodes.h"
#include "shell/u_images.h"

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

void TTocItemModel::SetExpandedQuery(std::function<bool(const QModelIndex &)> query)
{
    m_isExpanded = std::move(query);
}

bool TTocItemModel::IsExpanded(const QModelIndex &index) const
{
    return m_isExpanded && m_isExpanded(index);
}

void TTocItemModel::BeginUpdate()
{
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

void TTocItemModel::ParentPictureChanged(TTocRow *parent)
{
    const QModelIndex index = IndexOf(parent);
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DecorationRole});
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
    emit dataChanged(index, index);
}
