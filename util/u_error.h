// Base of the program's failures. The message is shown to the user as it is,
// so it says what failed in the user's terms; subclasses name the kind of
// failure so callers can tell them apart.
#pragma once

#include <QString>

#include <stdexcept>

class EFolivantError : public std::runtime_error
{
public:
    explicit EFolivantError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
