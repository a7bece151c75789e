#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace warmika::devbackend {

// HS256 JSON Web Tokens, the form the hosted backend uses for its keys and
// access tokens.
class Jwt
{
public:
    enum class Check { Valid, Malformed, BadSignature, Expired };

    static QString sign(const QJsonObject &payload, const QByteArray &secret);

    // The payload of a token signed with `secret` whose "exp" (when present) lies
    // after `nowSeconds`; `check` tells why a token was refused.
    static std::optional<QJsonObject> verify(const QString &token, const QByteArray &secret,
                                             qint64 nowSeconds, Check *check = nullptr);
};

} // namespace warmika::devbackend
