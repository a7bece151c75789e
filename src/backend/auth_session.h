#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace warmika {

// One sign-in as the authentication service handed it out: the whole token
// response is kept, so nothing the service sent is lost between runs.
struct AuthSession
{
    QString accessToken;
    QString refreshToken;
    // Seconds since the epoch at which the access token stops being accepted.
    qint64 expiresAt = 0;
    QString userId;
    QJsonObject tokenResponse;

    // A token response (or a stored copy of one); nothing when a required field
    // is missing. `nowSeconds` fills in expires_at when only expires_in came.
    static std::optional<AuthSession> fromTokenResponse(const QJsonObject &response,
                                                        qint64 nowSeconds);

    // True when less than `marginSeconds` of the access token are left.
    bool expiresWithin(qint64 nowSeconds, qint64 marginSeconds) const
    {
        return expiresAt - nowSeconds < marginSeconds;
    }
};

} // namespace warmika
