// The context number field of a topic: a spin edit that holds text, because
// a topic may have no context number at all (empty text). It takes only
// whole numbers; a negative one becomes 0 when accepted, and stepping down
// never goes below 0.
#pragma once

#include <QAbstractSpinBox>

class TContextNbEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit TContextNbEdit(QWidget *parent = nullptr);

    QString Text() const;
    // Shows Text as it is, without reporting a change.
    void SetText(const QString &text);

    // What accepting Typed leaves in the field: a negative number becomes
    // "0", text that is no number "0", empty text stays empty.
    static QString Accepted(const QString &typed);
    // The text after stepping Steps from Current: its number (0 when it is
    // none) plus Steps, never below 0.
    static QString Stepped(const QString &current, int steps);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

signals:
    // The text changed by typing or stepping (not by SetText).
    void ValueChanged();

protected:
    StepEnabled stepEnabled() const override;

private:
    bool m_setting = false;
};
