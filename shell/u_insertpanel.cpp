/*
 * Builds the Insert Item panel: a title, a tool button whose menu offers the insert-position
 * actions, and two field groups, one for a topic (caption and ID) and one for a link (caption and
 * address). Each group's OK and hide buttons, and Enter in its fields, trigger the QActions passed
 * in, so the panel only collects input and the actions do the work. SetMode shows the chosen
 * position on the tool button; ShowTopicFields and ShowLinkFields show one group and put the caret
 * in its caption. The panel starts hidden, in the End mode.
 */
#include "shell/u_insertpanel.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A push button that runs Action and is available when it is.
QPushButton *CommandButton(QAction *action, QWidget *parent)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setToolTip(action->toolTip());
    // The button copies the action's enabled state now and again on each of the action's changed
    // signals, so it is available exactly when the action is.
    button->setEnabled(action->isEnabled());
    // Not an auto-default button, so Enter is left to the fields' own returnPressed connection.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

} // namespace

TInsertPanel::TInsertPanel(const QList<QAction *> &modeActions, QAction *hide, QAction *insertTopic,
                           QAction *insertLink, QWidget *parent)
    : QWidget(parent), m_modeActions(modeActions)
{
    setObjectName(QStringLiteral("pInsertItem"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto *title = new QLabel(QStringLiteral("Insert Item"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    bInsertWhere = new QToolButton(this);
    bInsertWhere->setObjectName(QStringLiteral("bInsertWhere"));
    bInsertWhere->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bInsertWhere->setPopupMode(QToolButton::InstantPopup);
    bInsertWhere->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The menu is parented to the button, so it is destroyed with it.
    auto *modes = new QMenu(bInsertWhere);
    modes->addActions(modeActions);
    bInsertWhere->setMenu(modes);
    layout->addWidget(bInsertWhere);

    // CreateFields assigns the caption, second field and OK button through its reference
    // parameters, so those members are set before the lines below use them.
    pInsertTopic =
        CreateFields(QStringLiteral("pInsertTopic"), QStringLiteral("Topic ID:"),
                     eInsertTopicCaption, eInsertTopicID, bInsertTopicOK, insertTopic, hide);
    eInsertTopicCaption->setObjectName(QStringLiteral("eInsertTopicCaption"));
    eInsertTopicID->setObjectName(QStringLiteral("eInsertTopicID"));
    // A topic ID longer than 30 characters cannot be typed or pasted.
    eInsertTopicID->setMaxLength(30);
    bInsertTopicOK->setObjectName(QStringLiteral("bInsertTopicOK"));
    layout->addWidget(pInsertTopic);

    pInsertLink =
        CreateFields(QStringLiteral("pInsertLink"), QStringLiteral("Link:"), eInsertLinkCaption,
                     eInsertLinkLink, bInsertLinkOK, insertLink, hide);
    eInsertLinkCaption->setObjectName(QStringLiteral("eInsertLinkCaption"));
    eInsertLinkLink->setObjectName(QStringLiteral("eInsertLinkLink"));
    eInsertLinkLink->setPlaceholderText(QStringLiteral("https://"));
    bInsertLinkOK->setObjectName(QStringLiteral("bInsertLinkOK"));
    layout->addWidget(pInsertLink);

    // Runs after bInsertWhere exists, since SetMode writes to it.
    SetMode(TInsertMode::End);
    setVisible(false);
}

QWidget *TInsertPanel::CreateFields(const QString &name, const QString &secondLabel,
                                    QLineEdit *&caption, QLineEdit *&second, QPushButton *&ok,
                                    QAction *insert, QAction *hide)
{
    auto *fields = new QWidget(this);
    fields->setObjectName(name);
    auto *layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    // Fields grow with the panel's width.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    caption = new QLineEdit(fields);
    second = new QLineEdit(fields);
    form->addRow(QStringLiteral("Caption:"), caption);
    form->addRow(secondLabel, second);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // After the stretch, the hide button and then the insert button sit at the right, in that
    // order.
    buttons->addWidget(CommandButton(hide, fields));
    ok = CommandButton(insert, fields);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    // Enter in either field inserts; the key goes no further.
    for (QLineEdit *field : {caption, second})
        connect(field, &QLineEdit::returnPressed, insert, &QAction::trigger);
    return fields;
}

void TInsertPanel::SetMode(TInsertMode mode)
{
    m_mode = mode;
    // value returns nullptr for a mode with no action in the list; the mode is still stored, but
    // the button keeps its previous text, tip and icon.
    QAction *action = m_modeActions.value(int(mode));
    if (!action)
        return;
    bInsertWhere->setText(action->text());
    bInsertWhere->setToolTip(action->toolTip());
    bInsertWhere->setIcon(action->icon());
}

void TInsertPanel::ShowTopicFields()
{
    ShowFields(pInsertTopic, eInsertTopicCaption);
}

void TInsertPanel::ShowLinkFields()
{
    ShowFields(pInsertLink, eInsertLinkCaption);
}

void TInsertPanel::ShowFields(QWidget *fields, QLineEdit *caption)
{
    // Exactly one group is left visible; the other is hidden.
    pInsertTopic->setVisible(fields == pInsertTopic);
    pInsertLink->setVisible(fields == pInsertLink);
    show();
    caption->setFocus();
    // Selecting the old text lets typing replace it at once.
    caption->selectAll();
}

void TInsertPanel::ShowTopicIDTaken(bool taken)
{
    QPalette colours = eInsertTopicID->palette();
    // When the ID is not taken, the text colour goes back to the panel's own text colour, so the
    // field looks as before.
    colours.setColor(QPalette::Text, taken ? QColor(Qt::red) : palette().color(QPalette::Text));
    eInsertTopicID->setPalette(colours);
}
