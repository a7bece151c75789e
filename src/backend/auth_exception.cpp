/*
 * Turns a failed authentication reply into an exception with a readable text, the HTTP status and
 * a machine-readable code. fromReply() takes the code from the header or else from the body, and
 * the text from messageFromBody(). rejectsSession() later weighs status and code together.
 */
#include "backend/auth_exception.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace warmika {

AuthException::AuthException(const QString &message, int httpStatus, const QString &code)
    : BackendException(message, isRetryableStatus(httpStatus))
    , m_httpStatus(httpStatus)
    , m_code(code)
{
}

QString AuthException::messageFromBody(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return {};
    const QJsonObject object = doc.object();
    for (const auto &key : {u"msg"_s, u"message"_s, u"error_description"_s, u"error"_s}) {
        // toString() gives an empty string for a missing or non-string value, so the next key gets
        // its turn.
        const QString text = shortened(object.value(key).toString());
        if (!text.isEmpty())
            return text;
    }
    return {};
}

AuthException AuthException::fromReply(int httpStatus, const QByteArray &body,
                                       const QByteArray &errorCodeHeader)
{
    QString code = QString::fromUtf8(errorCodeHeader);
    if (code.isEmpty()) {
        // A body that is not a JSON object yields an empty object here, and the code stays empty.
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        // The newer form puts the text code in "code"; the older one in "error_code"
        // and the HTTP status in "code"; the OAuth form in "error".
        for (const auto &key : {u"error_code"_s, u"code"_s, u"error"_s}) {
            // A numeric "code" such as 400 is the HTTP status and is skipped.
            if (object.value(key).isString()) {
                code = object.value(key).toString();
                break;
            }
        }
    }
    QString message = messageFromBody(body);
    if (message.isEmpty())
        message = httpStatusMessage(httpStatus);
    return AuthException(message, httpStatus, code);
}

bool AuthException::rejectsSession() const
{
    // Both tests must pass: a 401 with an empty code returns false, and so does a 403 with a
    // listed one.
    if (m_httpStatus != 400 && m_httpStatus != 401)
        return false;
    // "invalid_grant" is the older service's word for all of these.
    static const QStringList kDeadSession{
        u"refresh_token_not_found"_s, u"refresh_token_already_used"_s,
        u"session_not_found"_s,       u"session_expired"_s,
        u"user_not_found"_s,          u"user_banned"_s,
        u"invalid_grant"_s,
    };
    return kDeadSession.contains(m_code);
}

} // namespace warmika
