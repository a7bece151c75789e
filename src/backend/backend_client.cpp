#include "backend/backend_client.h"

#include "backend/auth_exception.h"
#include "backend/backend_exception.h"
#include "core/guarded_future.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Why the client itself ended a reply, kept on the reply as a property.
constexpr char kAbortReasonProperty[] = "warmikaAbortReason";

enum class AbortReason : int {
    None,
    Closing,  // the client is going away
    Deadline, // the whole exchange took too long
    TooLarge, // the body passed kMaxReplyBytes
};

// Qt stops reading from the socket while this much is waiting to be read, so a
// fast endless body never piles up in memory before the size check sees it.
constexpr qint64 kReadBufferBytes = 64 * 1024;

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

int wholeSeconds(int ms)
{
    return (ms + 999) / 1000;
}

void markAborted(QNetworkReply *reply, AbortReason reason)
{
    reply->setProperty(kAbortReasonProperty, static_cast<int>(reason));
}

void abortFor(QNetworkReply *reply, AbortReason reason)
{
    markAborted(reply, reason);
    reply->abort();
}

AbortReason abortReasonOf(const QNetworkReply *reply)
{
    return static_cast<AbortReason>(reply->property(kAbortReasonProperty).toInt());
}

// Below HTTP: no connection, a reset, a time-out. Such an error ends a reply
// even after its status line came. (Qt also reports HTTP error statuses as
// errors, 400 as a protocol error and 407 as a proxy one; those the status tells.)
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}

// A reply Qt could not take apart, told apart from the HTTP error statuses it maps here.
bool isBrokenReply(QNetworkReply::NetworkError error, int status)
{
    return error >= QNetworkReply::ProtocolUnknownError &&
           error <= QNetworkReply::ProtocolFailure && status < 400;
}

// What the user reads for a request that failed below HTTP. Qt's own text goes
// to the log only: it is English and may name the address.
QString transportFailureMessage(QNetworkReply::NetworkError error, int silenceMs)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return u"Server tidak menjawab dalam %1 detik. Coba lagi."_s.arg(wholeSeconds(silenceMs));
    case QNetworkReply::HostNotFoundError:
        return u"Server tidak ditemukan. Periksa koneksi internet."_s;
    case QNetworkReply::ConnectionRefusedError:
        return u"Tidak dapat terhubung ke server. Periksa koneksi internet."_s;
    case QNetworkReply::RemoteHostClosedError:
        return u"Koneksi ke server terputus. Coba lagi."_s;
    case QNetworkReply::SslHandshakeFailedError:
        return u"Koneksi aman ke server gagal. Coba lagi."_s;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return u"Tidak ada koneksi internet. Coba lagi."_s;
    default:
        return u"Gagal menghubungi server. Periksa koneksi internet."_s;
    }
}

QString unreadableReplyMessage(int status)
{
    return u"Balasan server tidak dapat dibaca (%1)."_s.arg(status);
}

// An HTTP error of a table read: the service's message when its JSON body has
// one, else a short text naming the status; a server error always the latter.
BackendException restError(int status, const QByteArray &body)
{
    const bool retryable = BackendException::isRetryableStatus(status);
    const QString message = status >= 500 ? QString() : AuthException::messageFromBody(body);
    if (message.isEmpty())
        return BackendException(BackendException::httpStatusMessage(status), retryable);
    return BackendException(u"Server menjawab %1: %2"_s.arg(status).arg(message), retryable);
}

} // namespace

BackendClient::BackendClient(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_restTimeouts(m_options.timeouts)
    , m_baseUrl(m_options.baseUrl)
    , m_baseUrlAcceptable(isAcceptableBaseUrl(m_baseUrl))
    , m_store(m_options.sessionFile.isEmpty() ? SessionStore::defaultFilePath()
                                              : m_options.sessionFile)
    , m_network(new QNetworkAccessManager(this))
    , m_startupRefresh(QtFuture::makeReadyFuture())
{
    QString path = m_baseUrl.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    m_baseUrl.setPath(path);
}

BackendClient::~BackendClient()
{
    // Settle every pending future while this object can still run continuations:
    // an abort finishes each reply, and with it its promise, right here.
    m_closing = true;
    const auto replies = m_network->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        abortFor(reply, AbortReason::Closing);
}

bool BackendClient::isAcceptableBaseUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // QUrl stores the scheme in lower case, so a plain comparison is enough.
    if (url.scheme() == u"https"_s)
        return true;
    if (url.scheme() != u"http"_s)
        return false;
    // Plain http only to this computer: the local stand-in for the backend.
    if (url.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    // Only a numeric address is parsed here and no name is looked up, so a host name other than
    // localhost gives a null address and is refused.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString BackendClient::postgrestInList(const QStringList &values)
{
    QStringList items;
    for (const QString &value : values) {
        static const QString kReserved = u",.:()\" \\"_s;
        const bool needsQuotes =
            value.isEmpty() ||
            std::any_of(value.begin(), value.end(), [](QChar c) { return kReserved.contains(c); });
        if (!needsQuotes) {
            items.append(value);
            continue;
        }
        QString escaped = value;
        escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s);
        items.append(QString(u'"' + escaped + u'"'));
    }
    return QString(u"in.(" + items.join(u',') + u')');
}

QFuture<void> BackendClient::initialize()
{
    const std::optional<QJsonObject> stored = m_store.load();
    std::optional<AuthSession> session =
        stored ? AuthSession::fromTokenResponse(*stored, nowSeconds()) : std::nullopt;
    if (!session) {
        // Not a sign-in we can use: drop it instead of tripping over it each start.
        try {
            m_store.clear();
        } catch (const BackendException &) {
        }
        return QtFuture::makeReadyFuture();
    }
    m_session = std::move(session);
    ++m_sessionGeneration;
    Q_EMIT sessionChanged();
    if (m_session->expiresWithin(nowSeconds(), kRefreshMarginSeconds))
        m_startupRefresh = refreshOnce();
    return QtFuture::makeReadyFuture();
}

BackendClient::Reply BackendClient::takeReply(QNetworkReply *reply, const QByteArray &body,
                                              const Timeouts &timeouts)
{
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    switch (abortReasonOf(reply)) {
    case AbortReason::Closing:
        throw BackendException(u"Permintaan dibatalkan"_s, true);
    case AbortReason::Deadline:
        throw BackendException(
            u"Tidak dapat terhubung ke server: tidak selesai dalam %1 detik. Coba lagi."_s.arg(
                wholeSeconds(timeouts.totalMs)),
            true);
    case AbortReason::TooLarge:
        throw BackendException(status ? u"Balasan server terlalu besar (%1)."_s.arg(status)
                                      : u"Balasan server terlalu besar."_s);
    case AbortReason::None:
        break;
    }

    const QNetworkReply::NetworkError error = reply->error();
    if (!statusAttribute.isValid() || isTransportError(error)) {
        qInfo("Backend request failed: %s", qUtf8Printable(reply->errorString()));
        throw BackendException(transportFailureMessage(error, timeouts.silenceMs), true);
    }
    if (isBrokenReply(error, status)) {
        qInfo("Backend reply broken: %s", qUtf8Printable(reply->errorString()));
        throw BackendException(unreadableReplyMessage(status), true);
    }
    if (status >= 300 && status < 400) {
        // Followed, a redirect would carry the key, the token and, on 307/308,
        // the password to wherever it points, perhaps off https.
        throw BackendException(
            u"Server mengalihkan ke alamat lain (%1). Permintaan tidak diteruskan."_s.arg(status));
    }
    return Reply{status, body, reply->rawHeader("x-sb-error-code"),
                 reply->rawHeader("Content-Range")};
}

QFuture<BackendClient::Reply> BackendClient::send(const QByteArray &method, const QString &path,
                                                  const QString &query,
                                                  const std::optional<QJsonObject> &body,
                                                  const QString &bearer)
{
    Request request;
    request.method = method;
    request.path = path;
    request.query = query;
    if (body)
        request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    request.bearer = bearer;
    request.timeouts = m_options.timeouts;
    return send(std::move(request));
}

QFuture<BackendClient::Reply> BackendClient::send(Request r)
{
    if (!m_baseUrlAcceptable) {
        return QtFuture::makeExceptionalFuture<Reply>(std::make_exception_ptr(BackendException(
            u"Alamat backend harus memakai https: "_s + m_baseUrl.toDisplayString())));
    }

    QUrl url = m_baseUrl;
    url.setPath(m_baseUrl.path() + r.path);
    if (!r.query.isEmpty())
        url.setQuery(r.query);

    QNetworkRequest request(url);
    request.setTransferTimeout(r.timeouts.silenceMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("apikey", m_options.anonKey.toUtf8());
    request.setRawHeader(
        "Authorization",
        QByteArray("Bearer " + (r.bearer.isEmpty() ? m_options.anonKey : r.bearer).toUtf8()));
    request.setRawHeader("X-Supabase-Api-Version", "2024-01-01");
    request.setRawHeader("X-Client-Info", "warmika-desktop");
    request.setRawHeader("Accept", "application/json");
    if (!r.prefer.isEmpty())
        request.setRawHeader("Prefer", r.prefer);

    QNetworkReply *reply = nullptr;
    if (r.body) {
        request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
        reply = m_network->sendCustomRequest(request, r.method, *r.body);
    } else {
        reply = m_network->sendCustomRequest(request, r.method);
    }
    reply->setReadBufferSize(kReadBufferBytes);

    // The body is taken as it comes, never more than one byte past the limit.
    const qint64 maxBytes = r.maxBytes;
    auto received = std::make_shared<QByteArray>();
    auto takeAvailable = [reply, received, maxBytes] {
        received->append(reply->read(maxBytes + 1 - received->size()));
        return received->size() <= maxBytes;
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            abortFor(reply, AbortReason::TooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, takeAvailable] {
        if (!takeAvailable())
            abortFor(reply, AbortReason::TooLarge);
    });

    // The silence limit above misses a server that sends a byte every few seconds.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] { abortFor(reply, AbortReason::Deadline); });
    deadline->start(r.timeouts.totalMs);

    auto promise = std::make_shared<QPromise<Reply>>();
    promise->start();
    const Timeouts timeouts = r.timeouts;
    connect(reply, &QNetworkReply::finished, this,
            [reply, promise, received, takeAvailable, timeouts] {
                reply->deleteLater();
                try {
                    if (abortReasonOf(reply) == AbortReason::None && reply->isOpen() &&
                        !takeAvailable())
                        markAborted(reply, AbortReason::TooLarge);
                    promise->addResult(takeReply(reply, *received, timeouts));
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            });
    return promise->future();
}

QFuture<QJsonObject> BackendClient::authPost(const QString &path, const QString &query,
                                             const QJsonObject &body, const QString &bearer)
{
    return guarded::then(send("POST", path, query, body, bearer), this, [](const Reply &reply) {
        if (reply.status < 200 || reply.status >= 300) {
            // Only a JSON error of the service is its refusal; a server error, a
            // gateway's HTML page or an empty body is told by its status alone.
            if (reply.status >= 500 || AuthException::messageFromBody(reply.body).isEmpty()) {
                throw BackendException(BackendException::httpStatusMessage(reply.status),
                                       BackendException::isRetryableStatus(reply.status));
            }
            throw AuthException::fromReply(reply.status, reply.body, reply.errorCode);
        }
        if (reply.body.trimmed().isEmpty())
            return QJsonObject{};
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw BackendException(unreadableReplyMessage(reply.status));
        return doc.object();
    });
}

void BackendClient::adopt(const AuthSession &session)
{
    m_session = session;
    ++m_sessionGeneration;
    // Measured here from the lifetime the service gave, so a computer whose
    // clock is off still refreshes in time and not on every call.
    const QJsonValue lifetime = session.tokenResponse.value(u"expires_in"_s);
    m_tokenDeadline = lifetime.isDouble() ? QDeadlineTimer(qint64(lifetime.toDouble()) * 1000)
                                          : QDeadlineTimer(QDeadlineTimer::Forever);
    try {
        m_store.save(session.tokenResponse);
    } catch (const BackendException &e) {
        // The sign-in still works for this run; it just will not survive a restart.
        qWarning("%s", e.what());
    }
    Q_EMIT sessionChanged();
}

void BackendClient::forget()
{
    const bool hadSession = m_session.has_value();
    m_session.reset();
    ++m_sessionGeneration;
    m_tokenDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
    if (hadSession)
        Q_EMIT sessionChanged();
    m_store.clear();
}

QFuture<void> BackendClient::signInWithPassword(const QString &email, const QString &password)
{
    const QJsonObject body{{u"email"_s, email}, {u"password"_s, password}};
    return guarded::then(authPost(u"/auth/v1/token"_s, u"grant_type=password"_s, body), this,
                         [this](const QJsonObject &response) {
                             std::optional<AuthSession> session =
                                 AuthSession::fromTokenResponse(response, nowSeconds());
                             if (!session)
                                 throw BackendException(
                                     u"Balasan masuk dari server tidak lengkap"_s);
                             adopt(*session);
                         });
}

QFuture<void> BackendClient::signUp(const QString &email, const QString &password,
                                    const QJsonObject &userMetadata)
{
    const QJsonObject body{
        {u"email"_s, email}, {u"password"_s, password}, {u"data"_s, userMetadata}};
    return guarded::then(authPost(u"/auth/v1/signup"_s, {}, body), this,
                         [](const QJsonObject &) {});
}

QFuture<void> BackendClient::resetPasswordForEmail(const QString &email)
{
    return guarded::then(authPost(u"/auth/v1/recover"_s, {}, QJsonObject{{u"email"_s, email}}),
                         this, [](const QJsonObject &) {});
}

QFuture<void> BackendClient::signOut()
{
    if (!m_session)
        return QtFuture::makeReadyFuture();
    const QString accessToken = m_session->accessToken;
    try {
        forget();
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
    // The sign-in is gone from this computer already; ending it on the service
    // as well is best effort, so logging out works without a network. An
    // expired or unknown token (401/403/404) means it is over there too.
    const auto answered = guarded::then(
        send("POST", u"/auth/v1/logout"_s, u"scope=local"_s, QJsonObject{}, accessToken), this,
        [](const Reply &reply) {
            if (reply.status >= 300 && reply.status != 401 && reply.status != 403 &&
                reply.status != 404)
                qInfo("Sign-out on the server answered HTTP %d", reply.status);
        });
    guarded::recover<BackendException>(answered, this, [this](const BackendException &e) {
        if (!m_closing)
            qInfo("Sign-out on the server failed: %s", e.what());
    });
    return QtFuture::makeReadyFuture();
}

std::optional<QString> BackendClient::currentUserId() const
{
    // A session whose response and token named no user has an empty id. This then returns nothing
    // although isSignedIn() is true.
    if (!m_session || m_session->userId.isEmpty())
        return std::nullopt;
    return m_session->userId;
}

QFuture<void> BackendClient::refreshSession(const AuthSession &session)
{
    const quint64 generation = m_sessionGeneration;
    const QJsonObject body{{u"refresh_token"_s, session.refreshToken}};
    const auto refreshed = guarded::then(
        authPost(u"/auth/v1/token"_s, u"grant_type=refresh_token"_s, body), this,
        [this, generation](const QJsonObject &response) {
            if (generation != m_sessionGeneration)
                return; // signed in or out meanwhile
            if (std::optional<AuthSession> fresh =
                    AuthSession::fromTokenResponse(response, nowSeconds()))
                adopt(*fresh); // the old refresh token is spent: store the new one now
        });
    const auto refused = guarded::recover<AuthException>(
        refreshed, this, [this, generation](const AuthException &e) {
            if (generation != m_sessionGeneration || !e.rejectsSession())
                return;
            try {
                forget();
            } catch (const BackendException &) {
            }
        });
    return guarded::recover(refused, this, [] {
        // No network, a time-out, a rate limit, a busy gateway: keep the
        // sign-in and try again at the next start.
    });
}

QFuture<QJsonArray> BackendClient::selectWhereIn(const QString &table, const QStringList &columns,
                                                 const QString &column, const QStringList &values)
{
    QUrlQuery query;
    query.addQueryItem(u"select"_s, columns.join(u','));
    query.addQueryItem(column, postgrestInList(values));
    return guarded::then(
        send("GET", u"/rest/v1/"_s + table, query.toString(QUrl::FullyEncoded), std::nullopt), this,
        [](const Reply &reply) {
            if (reply.status != 200)
                throw restError(reply.status, reply.body);
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
            if (error.error != QJsonParseError::NoError || !doc.isArray())
                throw BackendException(unreadableReplyMessage(reply.status));
            return doc.array();
        });
}

QFuture<void> BackendClient::refreshOnce()
{
    if (!m_session)
        return QtFuture::makeReadyFuture();
    if (!m_refresh.isFinished())
        return m_refresh;
    m_refresh = refreshSession(*m_session);
    return m_refresh;
}

std::optional<BackendException> BackendClient::sessionProblem(const QString &userId) const
{
    if (!m_session)
        return BackendException::sessionEnded(u"Belum masuk dengan akun pemilik."_s);
    if (m_session->userId != userId)
        return BackendException::sessionEnded(u"Akun yang masuk sudah berganti."_s);
    return std::nullopt;
}

bool BackendClient::accessTokenRunningOut() const
{
    if (!m_session)
        return false;
    if (!m_tokenDeadline.isForever())
        return m_tokenDeadline.remainingTime() < kRefreshMarginSeconds * 1000;
    return m_session->expiresWithin(nowSeconds(), kRefreshMarginSeconds);
}

QFuture<BackendClient::RestReply>
BackendClient::restAsUser(const QString &userId, const QByteArray &method, const QString &path,
                          const QString &query, const std::optional<QByteArray> &body,
                          const QByteArray &prefer)
{
    if (const auto problem = sessionProblem(userId))
        return QtFuture::makeExceptionalFuture<RestReply>(std::make_exception_ptr(*problem));
    Request request;
    request.method = method;
    request.path = u"/rest/v1/"_s + path;
    request.query = query;
    request.body = body;
    request.prefer = prefer;
    request.timeouts = m_restTimeouts;
    request.maxBytes = kMaxRestReplyBytes;
    if (!accessTokenRunningOut())
        return restAttempt(userId, std::move(request), false);
    // A refresh that fails for want of a network leaves the old token, which
    // the server may still take; a refused one ends the sign-in.
    return guarded::then(refreshOnce(), this,
                         [this, userId, request] { return restAttempt(userId, request, true); });
}

QFuture<BackendClient::RestReply> BackendClient::restAttempt(const QString &userId, Request request,
                                                             bool refreshed)
{
    // Checked again right before sending: the token taken is the one of the
    // account the call was made for, or nothing is sent.
    if (const auto problem = sessionProblem(userId))
        return QtFuture::makeExceptionalFuture<RestReply>(std::make_exception_ptr(*problem));
    request.bearer = m_session->accessToken;
    return guarded::then(send(request), this,
                         [this, userId, request, refreshed](const Reply &reply) {
                             if (reply.status == 401 && !refreshed) {
                                 return guarded::then(refreshOnce(), this, [this, userId, request] {
                                     return restAttempt(userId, request, true);
                                 });
                             }
                             if (reply.status == 401) {
                                 return QtFuture::makeExceptionalFuture<RestReply>(
                                     std::make_exception_ptr(BackendException::sessionEnded(
                                         u"Server tidak menerima sesi masuk ini lagi."_s)));
                             }
                             if (BackendException::isRetryableStatus(reply.status)) {
                                 return QtFuture::makeExceptionalFuture<RestReply>(
                                     std::make_exception_ptr(restError(reply.status, reply.body)));
                             }
                             return QtFuture::makeReadyFuture(
                                 RestReply{reply.status, reply.body, reply.contentRange});
                         });
}

} // namespace warmika
