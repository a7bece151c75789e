#pragma once

#include "backend/auth_session.h"
#include "backend/backend_exception.h"
#include "backend/session_store.h"

#include <QDeadlineTimer>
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

    // What the REST layer answered to a call of restAsUser: any HTTP status;
    // the caller judges a refusal (4xx) itself.
    struct RestReply
    {
        int status = 0;
        QByteArray body;
        // PostgREST's "Content-Range" ("0-999/12345"), empty when absent.
        QByteArray contentRange;
    };

    // A sign-in with less than this left is refreshed at start-up.
    static constexpr qint64 kRefreshMarginSeconds = 90;
    // A reply body longer than this fails instead of being read on: no answer
    // of this protocol comes near it.
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;
    // A page of a shared table may be larger.
    static constexpr qint64 kMaxRestReplyBytes = 32 * 1024 * 1024;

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

    // A call of the REST layer (/rest/v1/<path>?<query>) with the signed-in
    // user's access token, made only while `userId` is the one signed in: a
    // call prepared for one shop is never sent with another account's token.
    // A token that is about to run out (by this computer's own measure of its
    // lifetime, so a wrong clock does not matter) is refreshed first, and an
    // answer 401 refreshes it and tries once more. Fails with BackendException:
    // retryable for network faults, time-outs and server errors (408, 429,
    // 5xx), endsSession() when that user is no longer signed in or the
    // service refused the kept sign-in; any other status is the reply.
    QFuture<RestReply> restAsUser(const QString &userId, const QByteArray &method,
                                  const QString &path, const QString &query,
                                  const std::optional<QByteArray> &body = std::nullopt,
                                  const QByteArray &prefer = {});

    // The limits of restAsUser's calls (the same as the others' until set).
    void setRestTimeouts(Timeouts timeouts) { m_restTimeouts = timeouts; }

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
        QByteArray contentRange;
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QString query;
        std::optional<QByteArray> body;
        QString bearer;
        QByteArray prefer;
        Timeouts timeouts;
        qint64 maxBytes = kMaxReplyBytes;
    };

    // What a finished reply gave, or the BackendException that says why it failed.
    static Reply takeReply(QNetworkReply *reply, const QByteArray &body, const Timeouts &timeouts);

    QFuture<Reply> send(const QByteArray &method, const QString &path, const QString &query,
                        const std::optional<QJsonObject> &body, const QString &bearer = {});
    QFuture<Reply> send(Request request);
    // One attempt of restAsUser; `refreshed`: the token was refreshed for it.
    QFuture<RestReply> restAttempt(const QString &userId, Request request, bool refreshed);
    // The sign-in of `userId`, or the failure that says it is gone.
    std::optional<BackendException> sessionProblem(const QString &userId) const;
    bool accessTokenRunningOut() const;
    // One refresh at a time: a refresh token is good for one use only, so two
    // calls that both want a fresh token share the one refresh under way.
    QFuture<void> refreshOnce();
    QFuture<QJsonObject> authPost(const QString &path, const QString &query,
                                  const QJsonObject &body, const QString &bearer = {});
    QFuture<void> refreshSession(const AuthSession &session);
    // Keeps `session` in memory and on disk; returns false when the disk write failed.
    void adopt(const AuthSession &session);
    void forget();

    Options m_options;
    Timeouts m_restTimeouts;
    QUrl m_baseUrl;
    bool m_baseUrlAcceptable = false;
    SessionStore m_store;
    QNetworkAccessManager *m_network;
    std::optional<AuthSession> m_session;
    // Bumped on every sign-in and sign-out: a refresh that started before one of
    // them must not bring an older sign-in back.
    quint64 m_sessionGeneration = 0;
    QFuture<void> m_startupRefresh;
    QFuture<void> m_refresh;
    // When the access token runs out by this computer's monotonic clock;
    // unknown (forever) for a sign-in read from disk.
    QDeadlineTimer m_tokenDeadline{QDeadlineTimer::Forever};
    bool m_closing = false;
};

} // namespace warmika
