#pragma once

#include "user_record.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace warmika::devbackend {

// The dev backend's own SQLite file: accounts, one-time e-mail tokens, sign-in
// sessions with their refresh tokens, the app_config rows and the signing key.
// Tokens are kept only as SHA-256 digests.
class DevBackendStore
{
public:
    enum class RefreshOutcome { Rotated, NotFound, AlreadyUsed, SessionGone };

    explicit DevBackendStore(const QString &filePath);

    // The HS256 secret, made on first use and kept in the file from then on.
    QByteArray jwtSecret();
    std::optional<QString> meta(const QString &key);
    void setMeta(const QString &key, const QString &value);

    std::optional<UserRecord> userByEmail(const QString &email);
    std::optional<UserRecord> userById(const QString &id);
    void insertUser(const UserRecord &user);
    void updateUser(const UserRecord &user);

    // A fresh single-use token for an e-mail link (type "signup" or "recovery");
    // earlier tokens of that type for the user stop working.
    QString issueOneTimeToken(const QString &userId, const QString &type, qint64 nowSeconds);
    // The user id the token was issued to, consuming the token; nothing when it is
    // unknown, of another type or older than a day.
    std::optional<QString> consumeOneTimeToken(const QString &token, const QString &type,
                                               qint64 nowSeconds);
    // The same check without consuming it (to show the new-password form).
    std::optional<QString> peekOneTimeToken(const QString &token, const QString &type,
                                            qint64 nowSeconds);

    // A new session for the user and its first refresh token: (session id, token).
    QPair<QString, QString> createSession(const QString &userId, qint64 nowSeconds);
    // Spends `refreshToken` and hands out its successor in the same session. A
    // token used twice ends its whole session.
    RefreshOutcome rotateRefreshToken(const QString &refreshToken, qint64 nowSeconds,
                                      QString *sessionId, QString *userId, QString *newToken);
    bool sessionExists(const QString &sessionId);
    void deleteSession(const QString &sessionId);
    void deleteUserSessions(const QString &userId, const QString &exceptSessionId = {});

    void replaceAppConfig(const QList<QPair<QString, QString>> &rows);
    QList<QPair<QString, QString>> appConfig();

private:
    QString newRefreshToken(const QString &sessionId, qint64 nowSeconds);

    SQLite::Database m_db;
};

} // namespace warmika::devbackend
