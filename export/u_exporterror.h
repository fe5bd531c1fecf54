// Failures while exporting a project; the message is shown to the user as it is.
#pragma once

#include <QString>

#include <stdexcept>

class EExportError : public std::runtime_error
{
public:
    explicit EExportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
