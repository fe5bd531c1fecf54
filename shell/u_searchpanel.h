// The results panel of find and replace (pSearch): a summary line and one
// line per occurrence of the last batch run in the list lbSearch, under a
// small toolbar. A double click (or Enter) on a line asks for it to be
// located; the window decides what that means.
#pragma once

#include "content/u_search.h"

#include <QAbstractListModel>
#include <QDockWidget>

#include <vector>

class QListView;

// The lines of the list: the summary first, then the results.
class TSearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void SetLines(const QString &summary, std::vector<TSearchResultLine> results);
    void Clear();
    // The occurrence a line names; none for the summary line and for no line.
    const TTopicSearchResult *Result(const QModelIndex &index) const;

private:
    QString m_summary;
    bool m_hasSummary = false;
    std::vector<TSearchResultLine> m_results;
};

class TSearchPanel : public QDockWidget
{
    Q_OBJECT

public:
    // Commands: the toolbar's, in order.
    TSearchPanel(const QList<QAction *> &commands, QWidget *parent = nullptr);

    QListView *lbSearch() const { return m_list; }
    TSearchResultsModel &Model() const { return *m_model; }

    // Shows Summary and Results in place of the lines shown so far, the
    // first line selected.
    void SetLines(const QString &summary, std::vector<TSearchResultLine> results);
    void Clear();
    // The occurrence the selected line names; none for the summary line.
    const TTopicSearchResult *SelectedResult() const;

signals:
    void LocateRequested();
    // The selected line changed.
    void SelectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListView *m_list = nullptr;
    TSearchResultsModel *m_model = nullptr;
};
