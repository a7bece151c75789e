/*
 * Converts the service's token response, fresh or read back from storage, into an AuthSession.
 * Both tokens and an expiry are required; a missing user id is tolerated. An expiry given only as
 * a duration is turned into a point in time and written into the kept response as well.
 */
#include "backend/auth_session.h"

#include <QByteArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The `sub` claim of a JWT, read without checking the signature: the token came
// from the service over the connection we opened, and only the service checks it.
QString subjectOf(const QString &jwt)
{
    // A signed JWT has three parts separated by dots: header, payload and signature. The claims
    // are in the middle one, encoded as base64url without padding.
    const QList<QStringView> parts = QStringView(jwt).split(u'.');
    if (parts.size() != 3)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (!decoded)
        return {};
    // Each lookup falls back to an empty value, so a payload that is not JSON or has no string
    // `sub` gives an empty id.
    return QJsonDocument::fromJson(*decoded).object().value(u"sub"_s).toString();
}

} // namespace

std::optional<AuthSession> AuthSession::fromTokenResponse(const QJsonObject &response,
                                                          qint64 nowSeconds)
{
    AuthSession session;
    session.accessToken = response.value(u"access_token"_s).toString();
    session.refreshToken = response.value(u"refresh_token"_s).toString();
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;

    session.tokenResponse = response;
    const QJsonValue expiresAt = response.value(u"expires_at"_s);
    const QJsonValue expiresIn = response.value(u"expires_in"_s);
    if (expiresAt.isDouble()) {
        session.expiresAt = static_cast<qint64>(expiresAt.toDouble());
    } else if (expiresIn.isDouble()) {
        // With nowSeconds 1000 and expires_in 3600 the expiry is 4600. Storing it as expires_at
        // matters for the next start: the first branch then reads 4600 back, whereas counting
        // expires_in again from the later time would push the expiry forward.
        session.expiresAt = nowSeconds + static_cast<qint64>(expiresIn.toDouble());
        session.tokenResponse.insert(u"expires_at"_s, static_cast<double>(session.expiresAt));
    } else {
        return std::nullopt;
    }

    session.userId = response.value(u"user"_s).toObject().value(u"id"_s).toString();
    // The id can still be empty after this. The session is returned all the same, and
    // BackendClient::currentUserId() then answers with nothing.
    if (session.userId.isEmpty())
        session.userId = subjectOf(session.accessToken);
    return session;
}

} // namespace warmika
