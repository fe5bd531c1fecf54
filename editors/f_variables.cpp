/*
 * Builds and runs the text-variables dialog over one project node's variable list. The constructor
 * lays out an add box (name and value fields with an Add button) and a manage box whose list is
 * painted by TVariableDelegate from three item data roles. Execute sets the node and runs the
 * dialog modally through the host. Every edit goes straight into the node's TFVTVariables.
 * VariablesChanged then marks the project modified, and FillList rebuilds the rows sorted by name,
 * reselecting the edited one. The row buttons are enabled only while the current row is a user
 * variable, as SelectedUserVariable decides.
 */
#include "editors/f_variables.h"

#include "editors/u_editorhost.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_variables.h"
#include "shell/u_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How long a refusal balloon stays up, in milliseconds, when passed to the host's ShowBalloon.
constexpr int BalloonMilliseconds = 5000;
// Both the field's maxLength and the check in bAddClick use this value, and the refusal text
// spells the same 50 out, so all three must change together.
constexpr int MaxNameLength = 50;
// The fixed row height that paint lays out against: the name line from the top, and the value line
// starting 16 pixels down in the remaining 17 pixels.
constexpr int RowHeight = 33;

// Item data roles from Qt::UserRole up. FillList writes them and the delegate and
// SelectedUserVariable read them; the item's display text itself is never set.
enum TRowRole { NameRole = Qt::UserRole, ValueRole, SystemRole };

// A row: a small square (red for a system variable, green for a user one),
// the name, and below it the value in grey italics.
class TVariableDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the height is fixed, so every row is RowHeight tall whatever the font; the width comes
    // from the base delegate.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }

    // Paints the whole row itself without calling the base: the background, a 6x6 square at (4,6),
    // the name at x 16 on the first line and the elided value from y 16 on the second.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &colours = option.palette;
        const QRect row = option.rect;
        painter->save();
        // The selected row is filled with the highlight brush and any other row with the base
        // brush; no focus rectangle or hover state is drawn.
        painter->fillRect(row, colours.brush(selected ? QPalette::Highlight : QPalette::Base));

        const bool system = index.data(SystemRole).toBool();
        painter->setPen(system ? QColor(Qt::red) : QColor(Qt::darkGreen));
        painter->setBrush(system ? QColor(0xE4, 0xB8, 0xB9) : QColor(0xB9, 0xE4, 0xB8));
        painter->drawRect(QRect(row.topLeft() + QPoint(4, 6), QSize(6, 6)));

        const QColor text = colours.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->setPen(text);
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        // The baseline sits at top + 2 + ascent, so the name's glyphs start 2 pixels under the
        // row's top edge.
        painter->drawText(row.left() + 16, row.top() + 2 + metrics.ascent(),
                          index.data(NameRole).toString());
        QFont italic = option.font;
        italic.setItalic(true);
        painter->setFont(italic);
        // Unselected values take the disabled text colour to look grey. Selected ones keep the
        // highlighted-text colour so they stay readable on the highlight.
        painter->setPen(selected ? text : colours.color(QPalette::Disabled, QPalette::Text));
        // The value is clipped to a rectangle 4 pixels in from each side and elided to the row
        // width minus 8; a 200-pixel row gives the text 192 pixels before the ellipsis.
        painter->drawText(
            QRect(row.left() + 4, row.top() + 16, row.width() - 8, RowHeight - 16),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            metrics.elidedText(index.data(ValueRole).toString(), Qt::ElideRight, row.width() - 8));
        // Restores the pen, brush and font so the list's next painting is unaffected.
        painter->restore();
    }
};

} // namespace

// A tool window kept above other windows. The Add button is the default, so Enter in either field
// adds.
Tform_variables::Tform_variables(TEditorHost &host, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_host(host)
{
    setObjectName(QStringLiteral("form_variables"));
    setWindowTitle(QStringLiteral("Text variables..."));
    resize(383, 384);
    auto *layout = new QVBoxLayout(this);

    auto *add = new QGroupBox(QStringLiteral("Add a variable"), this);
    auto *addLayout = new QVBoxLayout(add);
    auto *explanation =
        new QLabel(QStringLiteral("Variables will be replaced by their associated value in the "
                                  "exported file. To add a new variable, enter its name and its "
                                  "associated value."),
                   add);
    explanation->setWordWrap(true);
    addLayout->addWidget(explanation);
    auto *fields = new QFormLayout;
    eName = new QLineEdit(add);
    eName->setObjectName(QStringLiteral("eName"));
    eName->setMaxLength(MaxNameLength);
    eValue = new QLineEdit(add);
    eValue->setObjectName(QStringLiteral("eValue"));
    fields->addRow(QStringLiteral("Name :"), eName);
    fields->addRow(QStringLiteral("Value :"), eValue);
    addLayout->addLayout(fields);
    bAdd = new QPushButton(QStringLiteral("Add"), add);
    bAdd->setObjectName(QStringLiteral("bAdd"));
    bAdd->setDefault(true);
    auto *addRow = new QHBoxLayout;
    addRow->addStretch();
    addRow->addWidget(bAdd);
    addLayout->addLayout(addRow);
    layout->addWidget(add);

    auto *manage = new QGroupBox(QStringLiteral("Manage variables"), this);
    auto *manageLayout = new QHBoxLayout(manage);
    lbVariables = new QListWidget(manage);
    lbVariables->setObjectName(QStringLiteral("lbVariables"));
    lbVariables->setItemDelegate(new TVariableDelegate(lbVariables));
    lbVariables->setUniformItemSizes(true);
    manageLayout->addWidget(lbVariables, 1);
    auto *buttons = new QVBoxLayout;
    bDelete = new QPushButton(QStringLiteral("Delete"), manage);
    bDelete->setObjectName(QStringLiteral("bDelete"));
    bChangeValue = new QPushButton(QStringLiteral("Change Value"), manage);
    bChangeValue->setObjectName(QStringLiteral("bChangeValue"));
    bClose = new QPushButton(QStringLiteral("Close"), manage);
    bClose->setObjectName(QStringLiteral("bClose"));
    // Dropping auto-default keeps a focused manage button from becoming the default, so Enter
    // never deletes, changes or closes in place of adding.
    for (QPushButton *button : {bDelete, bChangeValue, bClose}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    manageLayout->addLayout(buttons);
    layout->addWidget(manage, 1);

    connect(bAdd, &QPushButton::clicked, this, &Tform_variables::bAddClick);
    connect(bDelete, &QPushButton::clicked, this, &Tform_variables::bDeleteClick);
    connect(bChangeValue, &QPushButton::clicked, this, &Tform_variables::bChangeValueClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    // Keeps Delete and Change Value in step with whether the current row is a user variable.
    connect(lbVariables, &QListWidget::currentRowChanged, this, &Tform_variables::UpdateButtons);
    // A double-click edits user rows only; system rows ignore it.
    connect(lbVariables, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectedUserVariable())
            bChangeValueClick();
    });
    // Nothing is listed yet, so both row buttons start disabled.
    UpdateButtons();
}

// Centres the dialog on the parent's top-level window before showing it; the host's RunModal
// supplies the returned result code.
int Tform_variables::Execute(TProjectNode *node)
{
    SetProjectNode(node);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    return m_host.UserDialogs().RunModal(*this);
}

void Tform_variables::SetProjectNode(TProjectNode *node)
{
    // For the same node as before, the list is kept as it stands, current row included; a
    // different node, or null, rebuilds it.
    if (node == m_node)
        return;
    m_node = node;
    FillList();
}

// Rebuilds from scratch, and with no node the list stays empty. Selected names the row to make
// current; the default null string selects none.
void Tform_variables::FillList(const QString &selected)
{
    lbVariables->clear();
    if (!m_node)
        return;
    // Pointers are copied out so that sorting leaves the node's own order untouched.
    std::vector<TFVTVariable *> variables;
    const TFVTVariables &list = *m_node->Variables();
    for (int i = 0; i < list.Count(); ++i)
        variables.push_back(list.Items(i));
    // The sort ignores case and is stable, so names equal but for case keep the order they have in
    // the node's list.
    std::stable_sort(variables.begin(), variables.end(),
                     [](const TFVTVariable *a, const TFVTVariable *b) {
                         return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
                     });
    for (const TFVTVariable *variable : variables) {
        auto *item = new QListWidgetItem(lbVariables);
        item->setData(NameRole, variable->Name());
        item->setData(ValueRole, variable->GetValue());
        item->setData(SystemRole, variable->IsSystem());
        item->setToolTip(variable->Name() + QStringLiteral(" = ") + variable->GetValue());
        // This match is exact, case included. The null test, not an empty test, decides whether a
        // selection was asked for.
        if (!selected.isNull() && variable->Name() == selected)
            lbVariables->setCurrentItem(item);
    }
    // After clearing and refilling there may be no current row, so the buttons are evaluated again
    // explicitly.
    UpdateButtons();
}

// Looks the row up again in the node by name rather than keeping pointers in items, so it returns
// a variable the node holds now. System rows, no row and no node all give null.
TFVTVariable *Tform_variables::SelectedUserVariable() const
{
    const QListWidgetItem *item = lbVariables->currentItem();
    if (!item || !m_node || item->data(SystemRole).toBool())
        return nullptr;
    const QString name = item->data(NameRole).toString();
    const TFVTVariables &list = *m_node->Variables();
    // Only non-system entries are matched, so a user variable that shares a system variable's name
    // still resolves to the user one.
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Items(i)->IsSystem() && list.Items(i)->Name() == name)
            return list.Items(i);
    return nullptr;
}

void Tform_variables::UpdateButtons()
{
    const bool user = SelectedUserVariable() != nullptr;
    bDelete->setEnabled(user);
    bChangeValue->setEnabled(user);
}

// Used for every refusal in bAddClick. Selecting the text lets the author type over it at once.
void Tform_variables::Refuse(QLineEdit *field, const QString &text, const QString &title)
{
    field->setFocus();
    field->selectAll();
    m_host.ShowBalloon(field, BalloonMilliseconds, TBalloonIcon::Error, text, title);
}

void Tform_variables::VariablesChanged()
{
    // Without the mark a save would keep nothing of what was changed here,
    // and closing would not even ask.
    if (TProject *project = m_host.Project())
        project->MarkModified();
}

// The checks run in order: empty name, too long a name, empty value, then Add. The first failure
// refuses and stops, and the fields stay as typed. Trimmed text is only tested; the untrimmed name
// and value are what get stored.
void Tform_variables::bAddClick()
{
    if (!m_node)
        return;
    const QString name = eName->text();
    if (name.trimmed().isEmpty()) {
        Refuse(eName, QStringLiteral("The name of a variable can't be empty"),
               QStringLiteral("Invalid Name"));
        return;
    }
    if (name.trimmed().size() > MaxNameLength) {
        Refuse(eName, QStringLiteral("The name of a variable can't have more than 50 characters"),
               QStringLiteral("Invalid Name"));
        return;
    }
    if (eValue->text().trimmed().isEmpty()) {
        Refuse(eValue, QStringLiteral("The value of a variable can't be empty"),
               QStringLiteral("Invalid Value"));
        return;
    }
    // Add returning false is reported as the name being taken, and nothing is marked or refilled.
    if (!m_node->Variables()->Add(name, eValue->text())) {
        Refuse(eName, QStringLiteral("This name is already used by another variable"),
               QStringLiteral("Incorrect Name"));
        return;
    }
    VariablesChanged();
    // The new variable becomes the current row, so Delete and Change Value are enabled for it.
    FillList(name);
    // The fields are cleared only on success, ready for the next name.
    eName->clear();
    eValue->clear();
    eName->setFocus();
}

void Tform_variables::bDeleteClick()
{
    // A non-null result also proves that m_node is set, so the dereference below is covered.
    const TFVTVariable *variable = SelectedUserVariable();
    if (!variable)
        return;
    // Removal is by name. The list is then refilled with no row selected, which disables both row
    // buttons.
    m_node->Variables()->Remove(variable->Name());
    VariablesChanged();
    FillList();
}

void Tform_variables::bChangeValueClick()
{
    TFVTVariable *variable = SelectedUserVariable();
    if (!variable)
        return;
    const QString name = variable->Name();
    const QString value = m_host.UserDialogs().InputText(
        this, QStringLiteral("Change value"),
        QStringLiteral("Enter a new value for \"%1\" :").arg(name), variable->GetValue());
    // An unchanged value writes nothing and leaves the project unmarked.
    if (value == variable->GetValue())
        return;
    variable->SetValue(value);
    VariablesChanged();
    // Refilling with the same name keeps the edited row current and shows its new value.
    FillList(name);
}
