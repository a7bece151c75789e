#pragma once

#include "backend/auth_session.h"
#include "backend/session_store.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace warmika {

// Client of the hosted backend's HTTP protocol: the owner's sign-in, sign-up,
// password reset and sign-out, and one table read. Every operation returns a
// future resolved on this object's thread; failures are exceptions in it:
// AuthException for the authentication service's refusals, BackendException for
// everything else. Every request has a time limit for silence and one for the
// whole exchange, follows no redirect and reads at most kMaxReplyBytes.
class BackendClient : public QObject
{
    Q_OBJECT

public:
    struct Timeouts
    {
        // A request that gets no byte for this long fails.
        int silenceMs = 10000;
        // A request that has not ended after this long fails, however slowly
        // bytes still trickle in.
        int totalMs = 15000;
    };

    struct Options
    {
        QString baseUrl;
        QString anonKey;
        // Where the sign-in is kept between runs; empty means SessionStore's default.
        QString sessionFile;
        Timeouts timeouts;
    };

    // A sign-in with less than this left is refreshed at start-up.
    static constexpr qint64 kRefreshMarginSeconds = 90;
    // A reply body longer than this fails instead of being read on: no answer
    // of this protocol comes near it.
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;

    explicit BackendClient(Options options, QObject *parent = nullptr);
    ~BackendClient() override;

    // Reads the kept sign-in, so currentUserId() answers at once, and starts
    // refreshing it when it is about to expire. Resolves as soon as the file is
    // read; the refresh goes on in the background (see startupRefresh()).
    QFuture<void> initialize();
    // The background refresh begun by initialize(); ready when none is running.
    QFuture<void> startupRefresh() const { return m_startupRefresh; }

    QFuture<void> signInWithPassword(const QString &email, const QString &password);
    // Success means the service accepted the address and sent its confirmation
    // e-mail. Nobody is signed in by a sign-up, even when the service answers
    // with a session.
    QFuture<void> signUp(const QString &email, const QString &password,
                         const QJsonObject &userMetadata);
    QFuture<void> resetPasswordForEmail(const QString &email);
    // Forgets the sign-in here at once, then asks the service to end it.
    QFuture<void> signOut();

    // The signed-in user's id, or nothing; no network call.
    std::optional<QString> currentUserId() const;
    bool isSignedIn() const { return m_session.has_value(); }

    // GET /rest/v1/<table>?select=<columns>&<column>=in.(<values>) with the public
    // key; the reply's JSON array.
    QFuture<QJsonArray> selectWhereIn(const QString &table, const QStringList &columns,
                                      const QString &column, const QStringList &values);

    QString sessionFilePath() const { return m_store.filePath(); }

    // True for https, and for http only when the host is this computer.
    static bool isAcceptableBaseUrl(const QUrl &url);
    // The value of a PostgREST in.(...) list, quoted where the syntax needs it.
    static QString postgrestInList(const QStringList &values);

Q_SIGNALS:
    // Signed in, signed out, or the kept sign-in was refreshed or dropped.
    void sessionChanged();

private:
    struct Reply
    {
        int status = 0;
        QByteArray body;
        QByteArray errorCode;
    };

    // What a finished reply gave, or the BackendException that says why it failed.
    static Reply takeReply(QNetworkReply *reply, const QByteArray &body, const Timeouts &timeouts);

    QFuture<Reply> send(const QByteArray &method, const QString &path, const QString &query,
                        const std::optional<QJsonObject> &body, const QString &bearer = {});
    QFuture<QJsonObject> authPost(const QString &path, const QString &query,
                                  const QJsonObject &body, const QString &bearer = {});
    QFuture<void> refreshSession(const AuthSession &session);
    // Keeps `session` in memory and on disk; returns false when the disk write failed.
    void adopt(const AuthSession &session);
    void forget();

    Options m_options;
    QUrl m_baseUrl;
    bool m_baseUrlAcceptable = false;
    SessionStore m_store;
    QNetworkAccessManager *m_network;
    std::optional<AuthSession> m_session;
    // Bumped on every sign-in and sign-out: a refresh that started before one of
    // them must not bring an older sign-in back.
    quint64 m_sessionGeneration = 0;
    QFuture<void> m_startupRefresh;
    bool m_closing = false;
};

} // namespace warmika
