#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace warmika::devbackend {

// One account as the dev backend keeps it.
struct UserRecord
{
    QString id;
    QString email;
    QString passwordHash;
    QJsonObject userMetadata;
    std::optional<qint64> emailConfirmedAt;
    std::optional<qint64> confirmationSentAt;
    std::optional<qint64> recoverySentAt;
    std::optional<qint64> lastSignInAt;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    bool isConfirmed() const { return emailConfirmedAt.has_value(); }
    // The user object of the protocol.
    QJsonObject toJson() const;
};

} // namespace warmika::devbackend
