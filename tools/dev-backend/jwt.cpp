/*
 * Builds and checks compact tokens of the form header.payload.signature, each part in unpadded
 * URL-safe Base64. Signing and verifying share one HMAC-SHA-256 helper, and both run it over the
 * encoded text of the first two parts. Verification goes from structure to algorithm, signature
 * and expiry, and stops at the first failure. It holds no state: secret and current time come from
 * the caller.
 */
#include "jwt.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
}

// The 32-byte HMAC becomes 43 characters without padding.
QByteArray signature(const QByteArray &signingInput, const QByteArray &secret)
{
    return QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256)
        .toBase64(kBase64Url);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // OR-ing the XOR of each pair keeps a differing bit set to the end: 'A' against 'B' leaves 3,
    // whatever follows.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Gives nothing for a part that is not a JSON object, such as an array or plain text.
std::optional<QJsonObject> decodePart(const QByteArray &part)
{
    const auto decoded = QByteArray::fromBase64Encoding(part, kBase64Url);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

QString Jwt::sign(const QJsonObject &payload, const QByteArray &secret)
{
    const QJsonObject header{{u"alg"_s, u"HS256"_s}, {u"typ"_s, u"JWT"_s}};
    const QByteArray signingInput = encodePart(header) + '.' + encodePart(payload);
    return QString::fromLatin1(signingInput + '.' + signature(signingInput, secret));
}

std::optional<QJsonObject> Jwt::verify(const QString &token, const QByteArray &secret,
                                       qint64 nowSeconds, Check *check)
{
    // The caller may pass no check pointer, so the reason is written only when there is a place
    // for it.
    auto refuse = [check](Check why) -> std::optional<QJsonObject> {
        if (check)
            *check = why;
        return std::nullopt;
    };

    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    if (parts.size() != 3)
        return refuse(Check::Malformed);
    const std::optional<QJsonObject> header = decodePart(parts[0]);
    const std::optional<QJsonObject> payload = decodePart(parts[1]);
    if (!header || !payload)
        return refuse(Check::Malformed);
    // Only the one algorithm we sign with; "none" and friends are refused.
    if (header->value(u"alg"_s).toString() != u"HS256"_s)
        return refuse(Check::BadSignature);
    // Signs the two parts as received instead of re-encoding the parsed JSON, which could differ
    // in key order or spacing.
    if (!sameBytes(parts[2], signature(parts[0] + '.' + parts[1], secret)))
        return refuse(Check::BadSignature);
    // Comes after the signature, so Expired also means the signature matched. A token with exp
    // 1000 is refused from second 1000 on; one without a numeric exp does not expire.
    const QJsonValue exp = payload->value(u"exp"_s);
    if (exp.isDouble() && static_cast<qint64>(exp.toDouble()) <= nowSeconds)
        return refuse(Check::Expired);
    if (check)
        *check = Check::Valid;
    return payload;
}

} // namespace warmika::devbackend
