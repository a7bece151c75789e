#pragma once

#include <QString>

#include <stdexcept>

namespace warmika {

// The authentication service refused an owner-account operation. The text is
// the service's own message ("Invalid login credentials").
class AuthRepositoryException : public std::runtime_error
{
public:
    explicit AuthRepositoryException(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace warmika
