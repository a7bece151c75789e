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
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Marks the replies aborted because the client is going away.
constexpr char kClosingProperty[] = "warmikaClientClosing";

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

bool isRetryableStatus(int status)
{
    return status == 502 || status == 503 || status == 504;
}

// A message for a request that got no HTTP answer. Qt's own text is kept in
// brackets for whoever has to look into it; it names no URL or header.
QString networkFailureMessage(QNetworkReply::NetworkError error, const QString &detail,
                              int timeoutMs)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return u"Server tidak menjawab dalam %1 detik"_s.arg((timeoutMs + 999) / 1000);
    case QNetworkReply::HostNotFoundError:
        return u"Server tidak ditemukan. Periksa koneksi internet (%1)"_s.arg(detail);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        return u"Tidak dapat terhubung ke server (%1)"_s.arg(detail);
    default:
        return u"Gagal menghubungi server (%1)"_s.arg(detail);
    }
}

QString restErrorMessage(int status, const QByteArray &body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    QString message = object.value(u"message"_s).toString();
    if (message.isEmpty())
        message = QString::fromUtf8(body.left(200)).trimmed();
    return u"Server menjawab %1: %2"_s.arg(status).arg(message);
}

} // namespace

BackendClient::BackendClient(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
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
    for (QNetworkReply *reply : replies) {
        reply->setProperty(kClosingProperty, true);
        reply->abort();
    }
}

bool BackendClient::isAcceptableBaseUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    if (url.scheme() != u"http"_s)
        return false;
    // Plain http only to this computer: the local stand-in for the backend.
    if (url.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString BackendClient::postgrestInList(const QStringList &values)
{
    QStringList items;
    for (const QString &value : values) {
        static const QString kReserved = u",.:()\" \\"_s;
        const bool needsQuotes =
            value.isEmpty()
            || std::any_of(value.begin(), value.end(),
                           [](QChar c) { return kReserved.contains(c); });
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
        m_startupRefresh = refreshSession(*m_session);
    return QtFuture::makeReadyFuture();
}

QFuture<BackendClient::Reply> BackendClient::send(const QByteArray &method, const QString &path,
                                                  const QString &query,
                                                  const std::optional<QJsonObject> &body,
                                                  const QString &bearer)
{
    if (!m_baseUrlAcceptable) {
        return QtFuture::makeExceptionalFuture<Reply>(std::make_exception_ptr(BackendException(
            u"Alamat backend harus memakai https: "_s + m_baseUrl.toDisplayString())));
    }

    QUrl url = m_baseUrl;
    url.setPath(m_baseUrl.path() + path);
    if (!query.isEmpty())
        url.setQuery(query);

    QNetworkRequest request(url);
    request.setTransferTimeout(m_options.timeoutMs);
    request.setRawHeader("apikey", m_options.anonKey.toUtf8());
    request.setRawHeader("Authorization",
                         QByteArray("Bearer " + (bearer.isEmpty() ? m_options.anonKey : bearer)
                                                    .toUtf8()));
    request.setRawHeader("X-Supabase-Api-Version", "2024-01-01");
    request.setRawHeader("X-Client-Info", "warmika-desktop");
    request.setRawHeader("Accept", "application/json");

    QNetworkReply *reply = nullptr;
    if (body) {
        request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
        reply = m_network->sendCustomRequest(request, method,
                                             QJsonDocument(*body).toJson(QJsonDocument::Compact));
    } else {
        reply = m_network->sendCustomRequest(request, method);
    }

    auto promise = std::make_shared<QPromise<Reply>>();
    promise->start();
    const int timeoutMs = m_options.timeoutMs;
    connect(reply, &QNetworkReply::finished, this, [reply, promise, timeoutMs] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (reply->property(kClosingProperty).toBool()) {
            promise->setException(
                std::make_exception_ptr(BackendException(u"Permintaan dibatalkan"_s, true)));
        } else if (!status.isValid()) {
            const auto error = reply->error();
            promise->setException(std::make_exception_ptr(BackendException(
                networkFailureMessage(error, reply->errorString(), timeoutMs), true)));
        } else {
            promise->addResult(Reply{status.toInt(), reply->readAll(),
                                     reply->rawHeader("x-sb-error-code")});
        }
        promise->finish();
    });
    return promise->future();
}

QFuture<QJsonObject> BackendClient::authPost(const QString &path, const QString &query,
                                             const QJsonObject &body, const QString &bearer)
{
    return guarded::then(send("POST", path, query, body, bearer), this, [](const Reply &reply) {
        if (reply.status < 200 || reply.status >= 300)
            throw AuthException::fromReply(reply.status, reply.body, reply.errorCode);
        if (reply.body.trimmed().isEmpty())
            return QJsonObject{};
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw BackendException(u"Balasan server tidak dapat dibaca"_s);
        return doc.object();
    });
}

void BackendClient::adopt(const AuthSession &session)
{
    m_session = session;
    ++m_sessionGeneration;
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
            if (reply.status >= 300 && reply.status != 401 && reply.status != 403
                && reply.status != 404)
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
            if (generation != m_sessionGeneration)
                return;
            // A 4xx means the service no longer knows this sign-in.
            if (e.httpStatus() >= 400 && e.httpStatus() < 500) {
                try {
                    forget();
                } catch (const BackendException &) {
                }
            }
        });
    return guarded::recover(refused, this, [] {
        // No network or a busy gateway: keep the sign-in and try at the next start.
    });
}

QFuture<QJsonArray> BackendClient::selectWhereIn(const QString &table, const QStringList &columns,
                                                 const QString &column,
                                                 const QStringList &values)
{
    QUrlQuery query;
    query.addQueryItem(u"select"_s, columns.join(u','));
    query.addQueryItem(column, postgrestInList(values));
    return guarded::then(
        send("GET", u"/rest/v1/"_s + table, query.toString(QUrl::FullyEncoded), std::nullopt),
        this, [](const Reply &reply) {
            if (reply.status != 200) {
                throw BackendException(restErrorMessage(reply.status, reply.body),
                                       isRetryableStatus(reply.status));
            }
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
            if (error.error != QJsonParseError::NoError || !doc.isArray())
                throw BackendException(u"Balasan server tidak dapat dibaca"_s);
            return doc.array();
        });
}

} // namespace warmika
