// The keyword tree as an item model: an adapter that lets a tree view show a
// TKeywordTree for the topic being edited. Each keyword has a check box that
// says whether the topic is linked to it; checking links, unchecking unlinks.
// A keyword the topic is not linked to shows grey, and underlined when no
// topic is linked to it. Keywords are renamed in place.
#pragma once

#include "model/u_keywordtree.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>

class TKeywordItemModel : public QAbstractItemModel, private TKeywordTreeObserver
{
    Q_OBJECT

public:
    explicit TKeywordItemModel(TKeywordTree &tree, QObject *parent = nullptr);
    ~TKeywordItemModel() override;

    TKeywordTree &Tree() const { return m_tree; }
    // The ID of the topic whose links the check boxes show.
    QString Topic() const { return m_topic; }
    void SetTopic(const QString &topic);

    QModelIndex IndexOf(const TKeywordRow *row) const;
    static TKeywordRow *RowOf(const QModelIndex &index);

    // The hint of a row: none for the head row, otherwise what a click on
    // its check box would do, or that it is linked to no topic at all.
    QString HintOf(const TKeywordRow &row) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A check links or unlinks the topic; an edited text renames the
    // keyword, unless the level has that keyword already.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Keywords are dragged only within their own view, which takes the rows
    // from its selection: the drag data only marks a drag as one of keywords,
    // and there is none when only the head row is selected.
    static QString MimeType();
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

signals:
    // The author linked, unlinked or renamed a keyword.
    void KeywordEdited(TKeywordRow *row);

private:
    // Every row's check box, colour, font and hint, as the topic changed.
    void TopicRowsChanged(const QModelIndex &parent);

    // TKeywordTreeObserver
    void BeginReset() override;
    void EndReset() override;
    void BeginInsert(TKeywordRow *parent, int index) override;
    void EndInsert() override;
    void BeginRemove(TKeywordRow *parent, int index) override;
    void EndRemove() override;
    void BeginMove(TKeywordRow *sourceParent, int sourceIndex, TKeywordRow *destParent,
                   int destChild) override;
    void EndMove() override;
    void BeginSort(TKeywordRow *parent) override;
    void EndSort() override;
    void RowChanged(TKeywordRow *row) override;

    TKeywordTree &m_tree;
    QString m_topic;
    // A move the views could not take as a move is shown as a reset.
    bool m_moveAsReset = false;
    // The level being sorted and the indexes the views hold meanwhile.
    QList<QPersistentModelIndex> m_sortParents;
    QModelIndexList m_sorting;
};
