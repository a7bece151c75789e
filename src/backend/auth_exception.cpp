/*
 * Turns a failed reply of the authentication service into an exception carrying a message, the
 * HTTP status and a text code. Message and code are looked up separately, each through an ordered
 * list of JSON keys, because the service has several error body forms.
 */
#include "backend/auth_exception.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Only these gateway statuses mark the exception as retryable; a 401 or a 500 does not.
bool isRetryableStatus(int status)
{
    return status == 502 || status == 503 || status == 504;
}

} // namespace

AuthException::AuthException(const QString &message, int httpStatus, const QString &code)
    : BackendException(message, isRetryableStatus(httpStatus))
    , m_httpStatus(httpStatus)
    , m_code(code)
{
}

QString AuthException::messageFromBody(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) {
        const QJsonObject object = doc.object();
        // The first non-empty string wins: {"msg": "", "error": "x"} gives "x".
        for (const auto &key : {u"msg"_s, u"message"_s, u"error_description"_s, u"error"_s}) {
            const QJsonValue value = object.value(key);
            if (value.isString() && !value.toString().isEmpty())
                return value.toString();
        }
    }
    // Reached for a body that is not a JSON object, and also for an object with none of the keys,
    // whose whole JSON text then becomes the message.
    return QString::fromUtf8(body).trimmed();
}

AuthException AuthException::fromReply(int httpStatus, const QByteArray &body,
                                       const QByteArray &errorCodeHeader)
{
    // A code in the header takes precedence; the body is searched only without one.
    QString code = QString::fromUtf8(errorCodeHeader);
    if (code.isEmpty()) {
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        // The newer form puts the text code in "code"; the older one in "error_code"
        // and the HTTP status in "code"; the OAuth form in "error".
        for (const auto &key : {u"error_code"_s, u"code"_s, u"error"_s}) {
            // The type check skips a numeric "code": {"code": 400} leaves the text code empty
            // instead of yielding the HTTP status.
            if (object.value(key).isString()) {
                code = object.value(key).toString();
                break;
            }
        }
    }
    QString message = messageFromBody(body);
    if (message.isEmpty())
        message = u"HTTP %1"_s.arg(httpStatus);
    return AuthException(message, httpStatus, code);
}

} // namespace warmika
