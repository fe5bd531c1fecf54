/*
 * A docked list of find-and-replace results, built on a flat list model whose row 0 is the summary
 * once SetLines has run and whose later rows are the results shifted by one. SetLines and Clear
 * replace the model's contents with a reset. A reset or a change of the current line emits
 * SelectionChanged, and listeners then ask SelectedResult, which maps the current row back to its
 * occurrence. A double click or Return/Enter on the list emits LocateRequested.
 */
#include "shell/u_searchpanel.h"

#include <QKeyEvent>
#include <QListView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The list asks for a few lines' height: the panel takes no more of the
// window than that when it first shows.
class TResultsList : public QListView
{
public:
    using QListView::QListView;
    // Width comes from QListView; height is seven line spacings, so a line spacing of 15 pixels
    // asks for 105 pixels.
    QSize sizeHint() const override
    {
        return {QListView::sizeHint().width(), fontMetrics().lineSpacing() * VisibleLines};
    }

private:
    static constexpr int VisibleLines = 7;
};

} // namespace

int TSearchResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no rows. With a summary and three results the count is 4.
    return parent.isValid() ? 0 : int(m_hasSummary) + int(m_results.size());
}

QVariant TSearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    if (m_hasSummary && index.row() == 0)
        return m_summary;
    // With a summary, row r shows m_results[r - 1].
    return m_results[size_t(index.row() - int(m_hasSummary))].Text;
}

void TSearchResultsModel::SetLines(const QString &summary, std::vector<TSearchResultLine> results)
{
    beginResetModel();
    m_summary = summary;
    // SetLines always adds a summary row, even for empty summary text; only Clear removes it,
    // leaving zero rows.
    m_hasSummary = true;
    m_results = std::move(results);
    endResetModel();
}

void TSearchResultsModel::Clear()
{
    beginResetModel();
    m_summary.clear();
    m_hasSummary = false;
    m_results.clear();
    endResetModel();
}

const TTopicSearchResult *TSearchResultsModel::Result(const QModelIndex &index) const
{
    // The summary row maps to -1 and a row past the results to the size, and both give nullptr.
    const int line = index.isValid() ? index.row() - int(m_hasSummary) : -1;
    return line >= 0 && line < int(m_results.size()) ? &m_results[size_t(line)].Result : nullptr;
}

TSearchPanel::TSearchPanel(const QList<QAction *> &commands, QWidget *parent)
    : QDockWidget(QStringLiteral("Find and Replace results..."), parent)
{
    setObjectName(QStringLiteral("pSearch"));
    // Docked below or above the editing pane, never floating.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);

    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(QStringLiteral("Find and Replace results"), content);
    bar->setObjectName(QStringLiteral("tbSearch"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addActions(commands);
    layout->addWidget(bar);

    m_model = new TSearchResultsModel(this);
    m_list = new TResultsList(content);
    m_list->setObjectName(QStringLiteral("lbSearch"));
    // Tens of thousands of lines show at once when every line has the
    // same height.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_model);
    // The filter sees Return and Enter before the list's own key handling does.
    m_list->installEventFilter(this);
    connect(m_list, &QListView::doubleClicked, this, [this] { emit LocateRequested(); });
    // The selection model exists only after setModel, so this connection must follow it.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TSearchPanel::SelectionChanged);
    // A reset also counts as a change of the selected line.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TSearchPanel::SelectionChanged);
    layout->addWidget(m_list, 1);
    setWidget(content);
}

void TSearchPanel::SetLines(const QString &summary, std::vector<TSearchResultLine> results)
{
    m_model->SetLines(summary, std::move(results));
    // Row 0 is the summary, so SelectedResult is null right after new lines are shown.
    m_list->setCurrentIndex(m_model->index(0));
}

void TSearchPanel::Clear()
{
    m_model->Clear();
}

const TTopicSearchResult *TSearchPanel::SelectedResult() const
{
    return m_model->Result(m_list->currentIndex());
}

bool TSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit LocateRequested();
            // The key is consumed only here; every other key goes on to the list.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
