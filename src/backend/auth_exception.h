#pragma once

#include "backend/backend_exception.h"

#include <QByteArray>
#include <QString>

namespace warmika {

// The authentication service refused a request. The text is the service's own
// message, whichever of its error body forms it used.
class AuthException : public BackendException
{
public:
    AuthException(const QString &message, int httpStatus, const QString &code);

    // Builds the error from a failed reply: the message is the first present of
    // "msg", "message", "error_description" and "error", shortened; without one
    // (an HTML page, an empty body) a short text naming the status.
    static AuthException fromReply(int httpStatus, const QByteArray &body,
                                   const QByteArray &errorCodeHeader = {});
    // The service's message in a JSON error body, shortened; empty when the body
    // carries none.
    static QString messageFromBody(const QByteArray &body);

    int httpStatus() const { return m_httpStatus; }
    // The machine-readable code ("invalid_credentials"), empty when the reply had none.
    QString code() const { return m_code; }

    // True when the service says a refresh token or its session is no longer
    // valid: only then is a kept sign-in dropped. A rate limit, a time-out or a
    // gateway's own refusal is not such an answer.
    bool rejectsSession() const;

private:
    int m_httpStatus;
    QString m_code;
};

} // namespace warmika
