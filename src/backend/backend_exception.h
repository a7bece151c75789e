#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace warmika {

// A failure of a call to the hosted backend that is not the authentication
// service's own answer: no network, a timeout, an unreadable reply, a table read
// refused. Its text is shown to the user after a fixed prefix, so it never holds
// a password or a token.
class BackendException : public std::runtime_error
{
public:
    explicit BackendException(const QString &message, bool retryable = false);

    QString message() const { return m_message; }
    // A network failure or an overloaded gateway: trying again later may work.
    bool isRetryable() const { return m_retryable; }

private:
    QString m_message;
    bool m_retryable;
};

} // namespace warmika
