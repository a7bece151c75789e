#pragma once

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTextStream>

#include <optional>

class QHttpServerRequest;

namespace warmika::devbackend {

class DevBackendStore;
class PgRestLayer;
struct UserRecord;

// Answers the hosted backend's protocol for the calls the program makes: sign-up
// with e-mail confirmation, password sign-in, refresh, password-reset mail,
// sign-out, the current user, and the tables under /rest/v1. E-mails go to the
// log. Without a PostgreSQL behind it, /rest/v1 serves reads of `app_config`
// from the store; with one, every table of the migrations through `rest`.
// It can also serve one file for download (the package the update screen links to).
class DevBackendServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool autoconfirm = false;
        qint64 jwtExpirySeconds = 3600;
        // Serves /dev/faults and honours the X-Dev-Fault header, for tests only.
        bool allowFaults = false;
        // A file served at /downloads/<its name>, such as a built package, so
        // that the update screen's download link leads somewhere.
        QString packageFile;
    };

    DevBackendServer(DevBackendStore &store, Options options, PgRestLayer *rest = nullptr,
                     QObject *parent = nullptr);

    // Listens on 127.0.0.1 only; 0 picks a free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    QString baseUrl() const { return m_baseUrl; }
    // Where the package file is served; empty without one.
    QString packageUrl() const;
    // The public key: an HS256 JWT with role "anon", made once and kept.
    QString anonKey();
    // A confirmed account with this password, made or updated. Returns an error
    // text, empty on success.
    QString ensureDemoAccount(const QString &email, const QString &password);

    void log(const QString &line);

private:
    QHttpServerResponse signUp(const QHttpServerRequest &request);
    QHttpServerResponse token(const QHttpServerRequest &request);
    QHttpServerResponse recover(const QHttpServerRequest &request);
    QHttpServerResponse logout(const QHttpServerRequest &request);
    QHttpServerResponse user(const QHttpServerRequest &request);
    QHttpServerResponse verifyLink(const QHttpServerRequest &request);
    QHttpServerResponse resetPasswordForm(const QHttpServerRequest &request);
    QHttpServerResponse readTable(const QString &table, const QHttpServerRequest &request);
    void serveRest(const QString &table, const QHttpServerRequest &request,
                   QHttpServerResponder &&responder);
    // Replies lost after the server committed, on request of a test.
    QHttpServerResponse faults(const QHttpServerRequest &request);
    bool shouldDropReply(const QHttpServerRequest &request);
    QHttpServerResponse download(const QString &name);

    QHttpServerResponse passwordGrant(const QHttpServerRequest &request, const QJsonObject &body);
    QHttpServerResponse refreshGrant(const QHttpServerRequest &request, const QJsonObject &body);
    QJsonObject tokenResponse(const UserRecord &user, const QString &sessionId,
                              const QString &refreshToken);
    void sendConfirmationMail(const UserRecord &user);
    void sendRecoveryMail(const UserRecord &user);

    // The gateway's key check, as the hosted project's gateway does it.
    std::optional<QHttpServerResponse> checkApiKey(const QHttpServerRequest &request);
    // The signed-in user's token claims, or the error to answer with.
    std::optional<QJsonObject> userClaims(const QHttpServerRequest &request,
                                          std::optional<QHttpServerResponse> *error);

    struct Faults
    {
        int dropNext = 0;
        int dropEvery = 0;
        qint64 committedWrites = 0;
        qint64 droppedReplies = 0;
    };

    DevBackendStore &m_store;
    Options m_options;
    PgRestLayer *m_rest = nullptr;
    Faults m_faults;
    QByteArray m_secret;
    QString m_anonKey;
    QString m_baseUrl;
    QHttpServer m_server;
    QTextStream m_out;
};

} // namespace warmika::devbackend
