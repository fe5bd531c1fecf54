/*
 * Presents a TKeywordTree to Qt views, each index carrying a pointer to its TKeywordRow so lookups
 * go straight to the tree. The model is the tree's observer: the tree's Begin/End calls become
 * Qt's reset, insert, remove, move and layout signals, so the tree must bracket each change with
 * its pair. Check state, colour, font and tooltip all derive from the current topic, so a new
 * topic refreshes every row. Edits from the view go back through the keyword-edit functions and
 * are announced by KeywordEdited.
 */
#include "editors/u_keywordmodel.h"

#include "editors/u_keywordimages.h"
#include "model/u_keywordedits.h"

#include <QApplication>
#include <QFont>
#include <QMimeData>
#include <QPalette>

TKeywordItemModel::TKeywordItemModel(TKeywordTree &tree, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree)
{
    // From here on the tree reports each of its changes through this model's observer methods.
    m_tree.SetObserver(this);
}

TKeywordItemModel::~TKeywordItemModel()
{
    // Detaches so the tree never calls back into a destroyed model.
    m_tree.SetObserver(nullptr);
}

void TKeywordItemModel::SetTopic(const QString &topic)
{
    m_topic = topic;
    TopicRowsChanged(QModelIndex());
}

void TKeywordItemModel::TopicRowsChanged(const QModelIndex &parent)
{
    const int count = rowCount(parent);
    if (count == 0)
        return;
    // Refreshes one level's topic-dependent roles, then recurses into each row's children; a level
    // without rows ends the recursion.
    emit dataChanged(index(0, 0, parent), index(count - 1, 0, parent),
                     {Qt::CheckStateRole, Qt::ForegroundRole, Qt::FontRole, Qt::ToolTipRole});
    for (int i = 0; i < count; ++i)
        TopicRowsChanged(index(i, 0, parent));
}

QModelIndex TKeywordItemModel::IndexOf(const TKeywordRow *row) const
{
    // The row's position among its siblings gives the index's row; a null row stands for the
    // invisible root.
    return row ? createIndex(row->Index(), 0, const_cast<TKeywordRow *>(row)) : QModelIndex();
}

TKeywordRow *TKeywordItemModel::RowOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<TKeywordRow *>(index.internalPointer()) : nullptr;
}

QString TKeywordItemModel::HintOf(const TKeywordRow &row) const
{
    // The checks run in this order, so a keyword linked to no topic gets that warning rather than
    // a link hint.
    if (IsHeadRow(m_tree, &row))
        return {};
    if (row.Data().Topics.isEmpty())
        return QStringLiteral("This Keyword isn't linked with any topic and is therefore useless");
    if (IsLinked(row, m_topic))
        return QStringLiteral("Remove this Keyword association with this Topic");
    return QStringLiteral("Associate this Keyword with this Topic");
}

QModelIndex TKeywordItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return {};
    const TKeywordRow *holder = RowOf(parent);
    // An invalid parent means the top level; a row number out of range gives a null child and so
    // an invalid index.
    TKeywordRow *child = holder ? holder->Child(row) : m_tree.TopLevel(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TKeywordItemModel::parent(const QModelIndex &child) const
{
    const TKeywordRow *row = RowOf(child);
    // A null parent row gives the root index.
    return row ? IndexOf(row->Parent()) : QModelIndex();
}

int TKeywordItemModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt expects of a tree model.
    if (parent.column() > 0)
        return 0;
    const TKeywordRow *row = RowOf(parent);
    return row ? row->ChildCount() : m_tree.TopLevelCount();
}

int TKeywordItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TKeywordItemModel::data(const QModelIndex &index, int role) const
{
    const TKeywordRow *row = RowOf(index);
    if (!row)
        return {};
    const bool head = IsHeadRow(m_tree, row);
    // The head row never counts as linked, yet returns early below, so it keeps the normal colour
    // and font.
    const bool linked = !head && IsLinked(*row, m_topic);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row->Text();
    case Qt::DecorationRole:
        return head ? QVariant(KeywordImage(TKeywordImage::Head)) : QVariant();
    case Qt::CheckStateRole:
        return head ? QVariant() : QVariant(linked ? Qt::Checked : Qt::Unchecked);
    case Qt::ForegroundRole:
        if (head || linked)
            return {};
        // Keywords not linked to the topic use the palette's Dark brush.
        return QApplication::palette().brush(QPalette::Active, QPalette::Dark);
    case Qt::FontRole:
        // Underlined only when the keyword is linked to no topic at all.
        if (head || linked || !row->Data().Topics.isEmpty())
            return {};
        {
            QFont unused;
            unused.setUnderline(true);
            return unused;
        }
    case Qt::ToolTipRole: {
        const QString hint = HintOf(*row);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    default:
        return {};
    }
}

Qt::ItemFlags TKeywordItemModel::flags(const QModelIndex &index) const
{
    const TKeywordRow *row = RowOf(index);
    // The root accepts drops, so rows can be dropped onto the top level.
    if (!row)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // The head row can be selected and dropped onto, but not checked, renamed or dragged.
    if (!IsHeadRow(m_tree, row))
        flags |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return flags;
}

bool TKeywordItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TKeywordRow *row = RowOf(index);
    if (!row || IsHeadRow(m_tree, row))
        return false;
    if (role == Qt::CheckStateRole) {
        const bool link = value.value<Qt::CheckState>() == Qt::Checked;
        // Setting a check to the state it already has changes nothing, returns false and emits no
        // KeywordEdited.
        if (link == IsLinked(*row, m_topic))
            return false;
        if (link)
            LinkKeyword(m_tree, row, m_topic);
        else
            UnlinkKeyword(m_tree, row, m_topic);
    } else if (role == Qt::EditRole) {
        // A refused rename returns false and leaves the old text.
        if (!RenameKeyword(m_tree, row, value.toString()))
            return false;
        // The renamed keyword takes its place among its siblings.
        SortKeywords(m_tree, row->Parent());
    } else {
        return false;
    }
    emit KeywordEdited(row);
    return true;
}

QString TKeywordItemModel::MimeType()
{
    return QStringLiteral("application/x-folivant-keyword-rows");
}

QStringList TKeywordItemModel::mimeTypes() const
{
    return {MimeType()};
}

QMimeData *TKeywordItemModel::mimeData(const QModelIndexList &indexes) const
{
    std::vector<TKeywordRow *> rows;
    for (const QModelIndex &index : indexes)
        rows.push_back(RowOf(index));
    if (TopmostKeywords(m_tree, rows).empty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(MimeType(), QByteArray());
    return data;
}

Qt::DropActions TKeywordItemModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions TKeywordItemModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

void TKeywordItemModel::BeginReset()
{
    beginResetModel();
}

void TKeywordItemModel::EndReset()
{
    endResetModel();
}

void TKeywordItemModel::BeginInsert(TKeywordRow *parent, int index)
{
    beginInsertRows(IndexOf(parent), index, index);
}

void TKeywordItemModel::EndInsert()
{
    endInsertRows();
}

void TKeywordItemModel::BeginRemove(TKeywordRow *parent, int index)
{
    beginRemoveRows(IndexOf(parent), index, index);
}

void TKeywordItemModel::EndRemove()
{
    endRemoveRows();
}

void TKeywordItemModel::BeginMove(TKeywordRow *sourceParent, int sourceIndex,
                                  TKeywordRow *destParent, int destChild)
{
    // Qt's beginMoveRows refuses a move that changes nothing, such as a row moved to its own
    // position or just after it under the same parent, and endMoveRows must then not be called;
    // the move is shown as a reset instead and EndMove closes whichever was opened.
    m_moveAsReset = !beginMoveRows(IndexOf(sourceParent), sourceIndex, sourceIndex,
                                   IndexOf(destParent), destChild);
    if (m_moveAsReset)
        beginResetModel();
}

void TKeywordItemModel::EndMove()
{
    if (m_moveAsReset)
        endResetModel();
    else
        endMoveRows();
}

void TKeywordItemModel::BeginSort(TKeywordRow *parent)
{
    m_sortParents.clear();
    // A null parent leaves the list empty, which tells views that any level may change.
    if (parent)
        m_sortParents << IndexOf(parent);
    emit layoutAboutToBeChanged(m_sortParents, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes are captured before the tree reorders, while they still hold the old
    // positions.
    m_sorting = persistentIndexList();
}

void TKeywordItemModel::EndSort()
{
    // Indexes point at their rows, so each finds its new position from its row.
    for (const QModelIndex &old : std::as_const(m_sorting))
        changePersistentIndex(old, IndexOf(RowOf(old)));
    m_sorting.clear();
    emit layoutChanged(m_sortParents, QAbstractItemModel::VerticalSortHint);
}

void TKeywordItemModel::RowChanged(TKeywordRow *row)
{
    const QModelIndex index = IndexOf(row);
    // No roles are given, so views refresh every role of the row.
    emit dataChanged(index, index);
}
