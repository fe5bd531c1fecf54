/*
 * Keeps a spin box's line edit as free text holding an optional whole number. validate lets
 * through empty text, a lone minus and anything that parses within 32 bits, and Accepted turns the
 * rest into "0" when editing finishes. Typing and stepping emit ValueChanged; SetText does not.
 */
#include "editors/u_contextnbedit.h"

#include <QLineEdit>

#include <limits>

namespace {

// The text as a number; false when it is none (or does not fit 32 bits).
bool Number(const QString &text, qint64 &value)
{
    // Trims before parsing, so " 7 " gives 7; "3000000000" parses but fails the 32-bit range
    // check.
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok && value >= std::numeric_limits<qint32>::min() &&
           value <= std::numeric_limits<qint32>::max();
}

} // namespace

TContextNbEdit::TContextNbEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setObjectName(QStringLiteral("eContextNb"));
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_setting)
            emit ValueChanged();
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        const QString accepted = Accepted(Text());
        // Normalises when editing finishes and reports only when that changed the text, e.g. " 12
        // " becomes "12" or "-5" becomes "0".
        if (accepted != Text()) {
            SetText(accepted);
            emit ValueChanged();
        }
    });
}

QString TContextNbEdit::Text() const
{
    return lineEdit()->text();
}

void TContextNbEdit::SetText(const QString &text)
{
    m_setting = true;
    lineEdit()->setText(text);
    m_setting = false;
}

QString TContextNbEdit::Accepted(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    qint64 value = 0;
    if (!Number(text, value) || value < 0)
        return QStringLiteral("0");
    return text;
}

QString TContextNbEdit::Stepped(const QString &current, int steps)
{
    qint64 value = 0;
    if (!Number(current, value))
        value = 0;
    // Sums in 64 bits so adding Steps cannot overflow; "abc" stepped by -1 gives "0", and
    // "2147483647" stepped by 1 stays "2147483647".
    value = std::clamp<qint64>(value + steps, 0, std::numeric_limits<qint32>::max());
    return QString::number(value);
}

void TContextNbEdit::stepBy(int steps)
{
    SetText(Stepped(Text(), steps));
    lineEdit()->selectAll();
    emit ValueChanged();
}

QAbstractSpinBox::StepEnabled TContextNbEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TContextNbEdit::validate(QString &input, int &) const
{
    const QString text = input.trimmed();
    // No text: the topic has no context number.
    if (text.isEmpty())
        return QValidator::Acceptable;
    // A lone minus is kept so a negative number can be typed; it becomes "0" when accepted.
    if (text == QLatin1String("-"))
        return QValidator::Intermediate;
    qint64 value = 0;
    return Number(text, value) ? QValidator::Acceptable : QValidator::Invalid;
}

void TContextNbEdit::fixup(QString &input) const
{
    input = Accepted(input);
}
