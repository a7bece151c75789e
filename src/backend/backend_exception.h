#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace warmika {

// A failure of a call to the hosted backend that is not the authentication
// service's own answer: no network, a timeout, an unreadable reply, a table read
// refused. Its text is shown to the user after a fixed prefix, so it never holds
// a password or a token, and it is short Indonesian, never a page of the reply.
class BackendException : public std::runtime_error
{
public:
    explicit BackendException(const QString &message, bool retryable = false);

    // Nobody is signed in any more (or another account is), or the service no
    // longer takes the kept sign-in: a call on the owner's behalf cannot be made.
    static BackendException sessionEnded(const QString &message);

    QString message() const { return m_message; }
    // A network failure, a time-out or an overloaded gateway: trying again later may work.
    bool isRetryable() const { return m_retryable; }
    bool endsSession() const { return m_endsSession; }

    // Request timeout, rate limit and every server error.
    static bool isRetryableStatus(int status);
    // What the user reads for an HTTP error that came without a usable message
    // of the service: a gateway's HTML page, an empty body.
    static QString httpStatusMessage(int status);
    // A text from a reply, fit for one floating message line: whitespace folded,
    // cut to a sane length.
    static QString shortened(const QString &text);

private:
    QString m_message;
    bool m_retryable;
    bool m_endsSession = false;
};

} // namespace warmika
