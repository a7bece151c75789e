/*
 * Runs an HTTP server on the loopback address that signs users up and in, reads tables, hands out
 * a package file and can lose replies on purpose. The constructor ties paths to methods. Client
 * calls to the auth and table paths pass checkApiKey first, while the mailed links and the reset
 * form rely on a one-time token instead. Accounts, sessions and one-time tokens live in the store,
 * and one secret signs and checks the JWTs. Call listen before anything that builds a link or a
 * token, since it sets the base URL they start with.
 */
#include "dev_backend_server.h"

#include "dev_backend_store.h"
#include "jwt.h"
#include "password_hasher.h"
#include "pg_rest_layer.h"
#include "rest_query.h"
#include "user_record.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QUuid>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

using Status = QHttpServerResponder::StatusCode;
using Method = QHttpServerRequest::Method;

// In seconds, to be added to an issue time from now(): ten years of 365 days, or 315360000.
constexpr qint64 kAnonKeyLifetime = 10LL * 365 * 24 * 60 * 60;
// Counted in QString characters, not bytes. The texts that mention 6 characters, and the minlength
// in the reset form, are written out by hand and must change together with this value.
constexpr int kMinimumPasswordLength = 6;

// Whole seconds since the epoch, the unit that the iat and exp claims, the stored user times and
// the token calls all share. Mixing in milliseconds would break the expiry checks.
qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Compares names without regard to case, as HTTP requires, and returns the first match. An absent
// header and an empty one both give an empty array, so callers cannot tell them apart.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    const auto headers = request.headers();
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Requests that name API version 2024-01-01 or later get the newer error form.
bool wantsNewErrorForm(const QHttpServerRequest &request)
{
    // The pattern must hold before the text comparison means anything: with fixed-width,
    // zero-padded fields, string order is date order. So 2023-12-31 gets the old form, 2024-01-01
    // the new one, and 2024-1-1 fails the pattern and counts as old.
    static const QRegularExpression kDate(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    const QString version =
        QString::fromLatin1(header(request, "X-Supabase-Api-Version")).trimmed();
    return kDate.match(version).hasMatch() && version >= u"2024-01-01"_s;
}

QHttpServerResponse json(const QJsonObject &body, int status = 200)
{
    return QHttpServerResponse(body, static_cast<Status>(status));
}

// Builds an auth error in the form the client asked for. A 422 for a weak password is {code:
// "weak_password", message} in the new form and {code: 422, error_code: "weak_password", msg} in
// the old one, so the type of code differs between the two. The x-sb-error-code header carries the
// text code in both.
QHttpServerResponse authError(const QHttpServerRequest &request, int status, const QString &code,
                              const QString &message, const QJsonObject &extra = {})
{
    QJsonObject body;
    if (wantsNewErrorForm(request)) {
        body = {{u"code"_s, code}, {u"message"_s, message}};
    } else {
        body = {{u"code"_s, status}, {u"error_code"_s, code}, {u"msg"_s, message}};
    }
    // Runs last, so a key in extra that is already in the body replaces the value set above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    QHttpServerResponse response = json(body, status);
    response.setHeader("x-sb-error-code", code.toUtf8());
    return response;
}

// The table paths have their own error shape, the same for every API version: code, message,
// details and hint, with null for the ones that have nothing to say.
QHttpServerResponse restError(int status, const QString &code, const QString &message,
                              const QJsonValue &hint = QJsonValue::Null)
{
    return json({{u"code"_s, code},
                 {u"message"_s, message},
                 {u"details"_s, QJsonValue::Null},
                 {u"hint"_s, hint}},
                status);
}

// Both arguments go into the markup as they are, so a caller must escape whatever comes from a
// user or a request before passing it in.
QHttpServerResponse page(const QString &title, const QString &bodyHtml, int status = 200)
{
    const QString html = u"<!doctype html><html><head><meta charset=\"utf-8\"><title>"_s + title +
                         u"</title><style>body{font-family:sans-serif;max-width:28em;"
                         "margin:4em auto;line-height:1.5}</style></head><body><h1>"_s +
                         title + u"</h1>"_s + bodyHtml + u"</body></html>"_s;
    return QHttpServerResponse("text/html; charset=utf-8", html.toUtf8(),
                               static_cast<Status>(status));
}

// The body as a JSON object; an empty body counts as {}.
std::optional<QJsonObject> jsonBody(const QHttpServerRequest &request)
{
    const QByteArray body = request.body();
    // Whitespace alone also counts as empty. Callers then report the missing field by name rather
    // than a parse error. Malformed JSON, or a valid array, gives nullopt.
    if (body.trimmed().isEmpty())
        return QJsonObject{};
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Sign-up, sign-in, recovery and the demo account must all bring an address to this form, trimmed
// and in lower case, or a lookup would miss the stored row. A value that is not a string becomes
// empty, which callers treat as missing.
QString normalisedEmail(const QJsonValue &value)
{
    return value.toString().trimmed().toLower();
}

bool looksLikeEmail(const QString &email)
{
    static const QRegularExpression kEmail(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return kEmail.match(email).hasMatch();
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString bearerToken(const QHttpServerRequest &request)
{
    const QByteArray value = header(request, "Authorization").trimmed();
    // "Bearer " is 7 characters, so the token starts at index 7. The scheme matches in any case.
    // Another scheme, or no token after the word, gives an empty string, the same as a missing
    // header.
    if (value.size() > 7 && value.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(value.mid(7).trimmed());
    return {};
}

} // namespace

// Which table routes exist is settled here. With a REST layer, /rest/v1 goes to serveRest for
// reads and writes; with a null pointer, readTable answers GET alone. The layer is used through
// the raw pointer on later requests and is not deleted here, so it must outlive the server.
DevBackendServer::DevBackendServer(DevBackendStore &store, Options options, PgRestLayer *rest,
                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_options(options)
    , m_rest(rest)
    , m_secret(store.jwtSecret())
    , m_out(stdout)
{
    m_server.route(u"/auth/v1/signup"_s, Method::Post,
                   [this](const QHttpServerRequest &r) { return signUp(r); });
    m_server.route(u"/auth/v1/token"_s, Method::Post,
                   [this](const QHttpServerRequest &r) { return token(r); });
    m_server.route(u"/auth/v1/recover"_s, Method::Post,
                   [this](const QHttpServerRequest &r) { return recover(r); });
    m_server.route(u"/auth/v1/logout"_s, Method::Post,
                   [this](const QHttpServerRequest &r) { return logout(r); });
    m_server.route(u"/auth/v1/user"_s, Method::Get,
                   [this](const QHttpServerRequest &r) { return user(r); });
    m_server.route(u"/auth/v1/verify"_s, Method::Get,
                   [this](const QHttpServerRequest &r) { return verifyLink(r); });
    m_server.route(u"/dev/reset-password"_s, Method::Post,
                   [this](const QHttpServerRequest &r) { return resetPasswordForm(r); });
    if (m_rest) {
        // This handler takes the responder itself instead of returning a response, because
        // serveRest must be able to cut the connection without answering.
        m_server.route(u"/rest/v1/<arg>"_s, Method::Get | Method::Post,
                       [this](const QString &table, const QHttpServerRequest &r,
                              QHttpServerResponder &&responder) {
                           serveRest(table, r, std::move(responder));
                       });
        // Gives the other methods a 405 in the REST error shape; without this route they would
        // fall through to the missing handler and its 404.
        m_server.route(u"/rest/v1/<arg>"_s, Method::Put | Method::Patch | Method::Delete,
                       [](const QString &, const QHttpServerRequest &) {
                           return restError(405, u"PGRST117"_s,
                                            u"Unsupported HTTP method on this server"_s);
                       });
    } else {
        m_server.route(u"/rest/v1/<arg>"_s, Method::Get,
                       [this](const QString &table, const QHttpServerRequest &r) {
                           return readTable(table, r);
                       });
    }
    // Without allowFaults the path is not registered at all and ends in the 404 below.
    // shouldDropReply tests the same option again, since a fault can also be asked for by a
    // request header.
    if (m_options.allowFaults) {
        m_server.route(u"/dev/faults"_s, Method::Get | Method::Post,
                       [this](const QHttpServerRequest &r) { return faults(r); });
    }
    m_server.route(
        u"/downloads/<arg>"_s, Method::Get,
        [this](const QString &name, const QHttpServerRequest &) { return download(name); });
    m_server.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        json({{u"message"_s, u"no Route matched with those values"_s}}, 404)
            .write(std::move(responder));
    });
    // Works on responses that handlers return. serveRest writes through the responder, so it logs
    // its own line in the same format.
    m_server.afterRequest(
        [this](QHttpServerResponse &&response, const QHttpServerRequest &request) {
            if (wantsNewErrorForm(request))
                response.setHeader("X-Supabase-Api-Version", "2024-01-01");
            const char *method = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(
                static_cast<int>(request.method()));
            log(u"%1 %2 -> %3"_s.arg(QString::fromLatin1(method).toUpper(), request.url().path())
                    .arg(static_cast<int>(response.statusCode())));
            return std::move(response);
        });
}

// Qt::endl flushes as well as ending the line, so a mailed link shows up at once even when
// standard output is a pipe.
void DevBackendServer::log(const QString &line)
{
    m_out << line << Qt::endl;
}

// Returns the bound port, or 0 on failure. Port 0 asks the system for a free one, which is why the
// base URL is built from the bound port and not from the argument. On failure the base URL stays
// as it was.
quint16 DevBackendServer::listen(quint16 port)
{
    const quint16 bound = m_server.listen(QHostAddress::LocalHost, port);
    if (bound != 0)
        m_baseUrl = u"http://127.0.0.1:%1"_s.arg(bound);
    return bound;
}

// Empty when no package is set or before listen has succeeded. The file name is percent-encoded
// for the path, so "a b.deb" becomes "a%20b.deb"; the route decodes it again before download
// compares names.
QString DevBackendServer::packageUrl() const
{
    if (m_options.packageFile.isEmpty() || m_baseUrl.isEmpty())
        return {};
    return m_baseUrl + u"/downloads/"_s +
           QString::fromLatin1(
               QUrl::toPercentEncoding(QFileInfo(m_options.packageFile).fileName()));
}

// Read on each request, so a package built again is served as it is now.
QHttpServerResponse DevBackendServer::download(const QString &name)
{
    const QFileInfo info(m_options.packageFile);
    QFile file(info.filePath());
    // The name from the URL is compared and never used as a path, so the configured package is the
    // one file this can open. A wrong name, no package and an unreadable file all give the same
    // 404.
    if (m_options.packageFile.isEmpty() || name != info.fileName() ||
        !file.open(QIODevice::ReadOnly))
        return json({{u"message"_s, u"no such file"_s}}, 404);
    const QByteArray type = info.suffix() == u"deb"_s ? "application/vnd.debian.binary-package"
                                                      : "application/octet-stream";
    QHttpServerResponse response(type, file.readAll());
    // A browser saves it under its own name instead of showing it.
    QString saved = info.fileName();
    // The name stands between double quotes in the header, and a quote inside it would end the
    // value early.
    saved.remove(u'"');
    response.setHeader("Content-Disposition", "attachment; filename=\"" + saved.toUtf8() + '"');
    return response;
}

// Returns the public API key that clients must send as apikey. It comes from memory, else from the
// store, else it is made anew and stored, so the key stays the same across restarts.
QString DevBackendServer::anonKey()
{
    if (!m_anonKey.isEmpty())
        return m_anonKey;
    if (const std::optional<QString> stored = m_store.meta(u"anon_key"_s)) {
        // A stored key is reused only if it still verifies. After a change of secret or past its
        // expiry, checkApiKey would refuse it, so a new one replaces it below.
        if (Jwt::verify(*stored, m_secret, now())) {
            m_anonKey = *stored;
            return m_anonKey;
        }
    }
    QString ref;
    // Twenty random letters from a to z: bounded(26) gives 0 to 25, which is added to the code of
    // 'a'.
    for (int i = 0; i < 20; ++i)
        ref.append(QChar(u'a' + QRandomGenerator::system()->bounded(26)));
    const qint64 issued = now();
    m_anonKey = Jwt::sign({{u"iss"_s, u"supabase"_s},
                           {u"ref"_s, ref},
                           {u"role"_s, u"anon"_s},
                           {u"iat"_s, issued},
                           {u"exp"_s, issued + kAnonKeyLifetime}},
                          m_secret);
    m_store.setMeta(u"anon_key"_s, m_anonKey);
    return m_anonKey;
}

// Creates the account or brings an existing one back to the given password, so it can run at every
// start. Returns an empty string on success and the reason otherwise. An existing account keeps
// its id, metadata and first confirmation time; its password is overwritten.
QString DevBackendServer::ensureDemoAccount(const QString &email, const QString &password)
{
    const QString address = email.trimmed().toLower();
    if (!looksLikeEmail(address))
        return u"demo account: not an e-mail address: "_s + email;
    if (password.size() < kMinimumPasswordLength)
        return u"demo account: the password needs at least 6 characters"_s;
    const qint64 t = now();
    if (std::optional<UserRecord> existing = m_store.userByEmail(address)) {
        existing->passwordHash = PasswordHasher::hash(password);
        if (!existing->emailConfirmedAt)
            existing->emailConfirmedAt = t;
        existing->updatedAt = t;
        m_store.updateUser(*existing);
    } else {
        UserRecord user;
        user.id = newUuid();
        user.email = address;
        user.passwordHash = PasswordHasher::hash(password);
        user.userMetadata = {{u"full_name"_s, u"Pemilik Demo"_s}};
        // Confirmed from the start, because passwordGrant turns away an account without a
        // confirmed address.
        user.emailConfirmedAt = t;
        user.createdAt = t;
        user.updatedAt = t;
        m_store.insertUser(user);
    }
    log(u"demo account ready: "_s + address);
    return {};
}

// Returns nullopt when the request may go on, otherwise the finished 401 to send. Handlers call it
// first and return what it holds.
std::optional<QHttpServerResponse> DevBackendServer::checkApiKey(const QHttpServerRequest &request)
{
    const QByteArray key = header(request, "apikey");
    if (key.isEmpty()) {
        return json({{u"message"_s, u"No API key found in request"_s},
                     {u"hint"_s, u"No `apikey` request header or url param was found."_s}},
                    401);
    }
    const std::optional<QJsonObject> claims =
        Jwt::verify(QString::fromLatin1(key), m_secret, now());
    // A valid signature is not enough: a user's access token is signed with the same secret but
    // has the role authenticated, so it is refused as an API key.
    if (!claims || claims->value(u"role"_s).toString() != u"anon"_s)
        return json({{u"message"_s, u"Invalid API key"_s}}, 401);
    return std::nullopt;
}

// Returns the claims of a signed-in user, or nullopt with *error filled. Each failing path sets
// the error before returning, and callers dereference it without a test, so a new failing path
// must do the same. The error pointer must not be null.
std::optional<QJsonObject> DevBackendServer::userClaims(const QHttpServerRequest &request,
                                                        std::optional<QHttpServerResponse> *error)
{
    const QString token = bearerToken(request);
    if (token.isEmpty()) {
        *error = authError(request, 401, u"no_authorization"_s,
                           u"This endpoint requires a Bearer token"_s);
        return std::nullopt;
    }
    Jwt::Check check = Jwt::Check::Valid;
    // The check result tells an expired token from a bad one, so the message can say "token is
    // expired" for a token that merely needs a refresh.
    const std::optional<QJsonObject> claims = Jwt::verify(token, m_secret, now(), &check);
    if (!claims) {
        *error = authError(request, 401, u"bad_jwt"_s,
                           check == Jwt::Check::Expired
                               ? u"invalid JWT: unable to parse or verify signature, token has "
                                 "invalid claims: token is expired"_s
                               : u"invalid JWT: unable to parse or verify signature"_s);
        return std::nullopt;
    }
    // The public key also verifies under this secret and clients may send it as the bearer token.
    // It has the role anon and no sub, so it ends here with 403, not 401.
    if (claims->value(u"role"_s).toString() != u"authenticated"_s ||
        claims->value(u"sub"_s).toString().isEmpty()) {
        *error = authError(request, 403, u"bad_jwt"_s, u"invalid claim: missing sub claim"_s);
        return std::nullopt;
    }
    return claims;
}

// Builds the body shared by automatic sign-up, password sign-in and refresh. It stores nothing:
// the caller must already have created or rotated the session whose id and refresh token it passes
// in.
QJsonObject DevBackendServer::tokenResponse(const UserRecord &user, const QString &sessionId,
                                            const QString &refreshToken)
{
    const qint64 issued = now();
    // One value serves both the exp claim and expires_at, so the two cannot drift apart. Issued at
    // 1000 with a lifetime of 3600, both say 4600 and expires_in says 3600.
    const qint64 expires = issued + m_options.jwtExpirySeconds;
    const QJsonObject claims{
        {u"iss"_s, QString(m_baseUrl + u"/auth/v1"_s)},
        {u"sub"_s, user.id},
        {u"aud"_s, u"authenticated"_s},
        {u"exp"_s, expires},
        {u"iat"_s, issued},
        {u"email"_s, user.email},
        {u"phone"_s, u""_s},
        {u"app_metadata"_s, user.toJson().value(u"app_metadata"_s)},
        {u"user_metadata"_s, user.userMetadata},
        {u"role"_s, u"authenticated"_s},
        {u"aal"_s, u"aal1"_s},
        {u"amr"_s, QJsonArray{QJsonObject{{u"method"_s, u"password"_s}, {u"timestamp"_s, issued}}}},
        {u"session_id"_s, sessionId},
        {u"is_anonymous"_s, false},
    };
    return {{u"access_token"_s, Jwt::sign(claims, m_secret)},
            {u"token_type"_s, u"bearer"_s},
            {u"expires_in"_s, m_options.jwtExpirySeconds},
            {u"expires_at"_s, expires},
            {u"refresh_token"_s, refreshToken},
            {u"user"_s, user.toJson()}};
}

// The log is the mailbox: no mail is sent, and the link is copied from standard output. The
// purpose given to the store must equal the type in the link, because verifyLink looks the token
// up under that type.
void DevBackendServer::sendConfirmationMail(const UserRecord &user)
{
    const QString token = m_store.issueOneTimeToken(user.id, u"signup"_s, now());
    log(u"----- e-mail to %1: Confirm your signup -----"_s.arg(user.email));
    log(u"Follow this link to confirm your address:"_s);
    log(u"%1/auth/v1/verify?token=%2&type=signup"_s.arg(m_baseUrl, token));
    log(u"-----"_s);
}

void DevBackendServer::sendRecoveryMail(const UserRecord &user)
{
    // Issued under "recovery", the purpose that both verifyLink and resetPasswordForm ask for.
    const QString token = m_store.issueOneTimeToken(user.id, u"recovery"_s, now());
    log(u"----- e-mail to %1: Reset your password -----"_s.arg(user.email));
    log(u"Follow this link to choose a new password:"_s);
    log(u"%1/auth/v1/verify?token=%2&type=recovery"_s.arg(m_baseUrl, token));
    log(u"-----"_s);
}

// Ends in one of five ways: a refusal for bad input, an error for a taken address when autoconfirm
// is on, a made-up user for a taken address when it is off, a repeated mail for an unconfirmed
// account, or a new account. A session comes back only for a new account with autoconfirm.
QHttpServerResponse DevBackendServer::signUp(const QHttpServerRequest &request)
{
    if (auto refused = checkApiKey(request))
        return std::move(*refused);
    const std::optional<QJsonObject> body = jsonBody(request);
    if (!body)
        return authError(request, 400, u"bad_json"_s, u"Could not parse request body as JSON"_s);

    const QString email = normalisedEmail(body->value(u"email"_s));
    const QString password = body->value(u"password"_s).toString();
    const QJsonValue data = body->value(u"data"_s);
    if (email.isEmpty())
        return authError(request, 400, u"validation_failed"_s,
                         u"To signup, please provide your email"_s);
    if (!looksLikeEmail(email))
        return authError(request, 400, u"email_address_invalid"_s,
                         u"Unable to validate email address: invalid format"_s);
    if (password.isEmpty())
        return authError(request, 400, u"validation_failed"_s,
                         u"Signup requires a valid password"_s);
    if (password.size() < kMinimumPasswordLength) {
        return authError(
            request, 422, u"weak_password"_s, u"Password should be at least 6 characters."_s,
            {{u"weak_password"_s, QJsonObject{{u"reasons"_s, QJsonArray{u"length"_s}}}}});
    }
    // Left out and null both mean no metadata, and toObject turns them into {} below. Any other
    // type is refused here, since toObject would silently turn it into {} as well.
    if (!data.isUndefined() && !data.isNull() && !data.isObject())
        return authError(request, 400, u"validation_failed"_s, u"data must be an object"_s);

    const qint64 t = now();
    if (std::optional<UserRecord> existing = m_store.userByEmail(email)) {
        if (existing->isConfirmed()) {
            if (m_options.autoconfirm)
                return authError(request, 422, u"user_already_exists"_s,
                                 u"User already registered"_s);
            // With confirmation on, a taken address looks like a fresh sign-up, so
            // the answer does not tell who has an account.
            UserRecord decoy;
            // The decoy is never stored and no mail goes out, so the id is fresh on every call and
            // belongs to no account.
            decoy.id = newUuid();
            decoy.email = email;
            decoy.userMetadata = data.toObject();
            decoy.confirmationSentAt = t;
            decoy.createdAt = t;
            decoy.updatedAt = t;
            QJsonObject user = decoy.toJson();
            user.insert(u"identities"_s, QJsonArray{});
            return json(user);
        }
        // Not confirmed yet: send the link again; the first password stays.
        existing->confirmationSentAt = t;
        existing->updatedAt = t;
        m_store.updateUser(*existing);
        sendConfirmationMail(*existing);
        return json(existing->toJson());
    }

    UserRecord user;
    user.id = newUuid();
    user.email = email;
    user.passwordHash = PasswordHasher::hash(password);
    user.userMetadata = data.toObject();
    user.createdAt = t;
    user.updatedAt = t;
    if (m_options.autoconfirm) {
        user.emailConfirmedAt = t;
        user.lastSignInAt = t;
        // The user is stored before the session is created, since the session refers to the user's
        // id.
        m_store.insertUser(user);
        log(u"sign-up of %1 confirmed automatically"_s.arg(email));
        const auto [sessionId, refreshToken] = m_store.createSession(user.id, t);
        return json(tokenResponse(user, sessionId, refreshToken));
    }
    user.confirmationSentAt = t;
    // Stored first, so that the token in the mail belongs to an account verifyLink can find.
    m_store.insertUser(user);
    sendConfirmationMail(user);
    return json(user.toJson());
}

// The grant type comes from the query string and the credentials from the JSON body. The body is
// parsed before the grant is looked at, so broken JSON is reported even for an unknown grant.
QHttpServerResponse DevBackendServer::token(const QHttpServerRequest &request)
{
    if (auto refused = checkApiKey(request))
        return std::move(*refused);
    const std::optional<QJsonObject> body = jsonBody(request);
    if (!body)
        return authError(request, 400, u"bad_json"_s, u"Could not parse request body as JSON"_s);
    const QString grant = request.query().queryItemValue(u"grant_type"_s);
    if (grant == u"password"_s)
        return passwordGrant(request, *body);
    if (grant == u"refresh_token"_s)
        return refreshGrant(request, *body);
    return authError(request, 400, u"validation_failed"_s, u"unsupported_grant_type"_s);
}

// Checks the password, then the confirmation, then opens a new session. Each sign-in makes its own
// session, so one user can have several at once, which logout's scopes rely on.
QHttpServerResponse DevBackendServer::passwordGrant(const QHttpServerRequest &request,
                                                    const QJsonObject &body)
{
    const QString email = normalisedEmail(body.value(u"email"_s));
    const QString password = body.value(u"password"_s).toString();
    if (email.isEmpty())
        return authError(request, 400, u"validation_failed"_s, u"missing email or phone"_s);

    std::optional<UserRecord> user = m_store.userByEmail(email);
    // Hash even for an unknown address, so the answer time does not tell.
    static const QString kDecoyHash = PasswordHasher::hash(u"decoy-password"_s);
    const bool passwordMatches =
        PasswordHasher::verify(password, user ? user->passwordHash : kDecoyHash) && user;
    if (!passwordMatches)
        return authError(request, 400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
    // Comes after the password check, so only a caller who knows the password learns that the
    // address is unconfirmed.
    if (!user->isConfirmed())
        return authError(request, 400, u"email_not_confirmed"_s, u"Email not confirmed"_s);

    const qint64 t = now();
    user->lastSignInAt = t;
    user->updatedAt = t;
    m_store.updateUser(*user);
    const auto [sessionId, refreshToken] = m_store.createSession(user->id, t);
    return json(tokenResponse(*user, sessionId, refreshToken));
}

// Trades a refresh token for a new access token and a successor refresh token in the same session.
// The client must keep the successor, as the old token is reported as already used once the store
// treats it as spent.
QHttpServerResponse DevBackendServer::refreshGrant(const QHttpServerRequest &request,
                                                   const QJsonObject &body)
{
    const QString refreshToken = body.value(u"refresh_token"_s).toString();
    if (refreshToken.isEmpty())
        return authError(request, 400, u"validation_failed"_s, u"refresh_token required"_s);
    QString sessionId;
    QString userId;
    QString successor;
    // The store reports the session, the user and the successor through the three pointers, and
    // they are read only after Rotated. The other outcomes each return their own error code, which
    // lets a client tell a reused token from an unknown one.
    switch (m_store.rotateRefreshToken(refreshToken, now(), &sessionId, &userId, &successor)) {
    case DevBackendStore::RefreshOutcome::NotFound:
        return authError(request, 400, u"refresh_token_not_found"_s,
                         u"Invalid Refresh Token: Refresh Token Not Found"_s);
    case DevBackendStore::RefreshOutcome::AlreadyUsed:
        return authError(request, 400, u"refresh_token_already_used"_s,
                         u"Invalid Refresh Token: Already Used"_s);
    case DevBackendStore::RefreshOutcome::SessionGone:
        return authError(request, 400, u"session_not_found"_s, u"Session not found"_s);
    case DevBackendStore::RefreshOutcome::Rotated:
        break;
    }
    const std::optional<UserRecord> user = m_store.userById(userId);
    // Reached when the session is there but its user is not; the client gets the same answer as
    // for a lost session and has to sign in again.
    if (!user)
        return authError(request, 400, u"session_not_found"_s, u"Session not found"_s);
    return json(tokenResponse(*user, sessionId, successor));
}

// Missing or malformed addresses get an error, but a well-formed one gets an empty object whether
// or not it has an account. The difference shows only in the log, where either the link or the
// "nothing sent" line appears.
QHttpServerResponse DevBackendServer::recover(const QHttpServerRequest &request)
{
    if (auto refused = checkApiKey(request))
        return std::move(*refused);
    const std::optional<QJsonObject> body = jsonBody(request);
    if (!body)
        return authError(request, 400, u"bad_json"_s, u"Could not parse request body as JSON"_s);
    const QString email = normalisedEmail(body->value(u"email"_s));
    if (email.isEmpty())
        return authError(request, 400, u"validation_failed"_s,
                         u"Password recovery requires an email"_s);
    if (!looksLikeEmail(email))
        return authError(request, 400, u"email_address_invalid"_s,
                         u"Unable to validate email address: invalid format"_s);
    if (std::optional<UserRecord> user = m_store.userByEmail(email)) {
        user->recoverySentAt = now();
        user->updatedAt = now();
        m_store.updateUser(*user);
        sendRecoveryMail(*user);
    } else {
        log(u"password reset asked for unknown address %1; nothing sent"_s.arg(email));
    }
    // The same answer for every address.
    return json(QJsonObject{});
}

// Ends sessions in the store by the scope in the query: global ends all of the user's, others
// spares the one in the token, and anything else, including no scope, ends just the current one.
// An access token that has already been issued still verifies until its exp.
QHttpServerResponse DevBackendServer::logout(const QHttpServerRequest &request)
{
    if (auto refused = checkApiKey(request))
        return std::move(*refused);
    std::optional<QHttpServerResponse> error;
    const std::optional<QJsonObject> claims = userClaims(request, &error);
    if (!claims)
        return std::move(*error);
    const QString sessionId = claims->value(u"session_id"_s).toString();
    const QString userId = claims->value(u"sub"_s).toString();
    const QString scope = request.query().queryItemValue(u"scope"_s);
    if (scope == u"global"_s)
        m_store.deleteUserSessions(userId);
    else if (scope == u"others"_s)
        m_store.deleteUserSessions(userId, sessionId);
    else
        m_store.deleteSession(sessionId);
    return QHttpServerResponse(Status::NoContent);
}

// Returns the stored record and not the token's claims, so changes made since the token was issued
// show up.
QHttpServerResponse DevBackendServer::user(const QHttpServerRequest &request)
{
    if (auto refused = checkApiKey(request))
        return std::move(*refused);
    std::optional<QHttpServerResponse> error;
    const std::optional<QJsonObject> claims = userClaims(request, &error);
    if (!claims)
        return std::move(*error);
    // A signed token can outlive its session, for instance after logout or a password reset. The
    // signature alone would still pass, so the session is looked up too.
    if (!m_store.sessionExists(claims->value(u"session_id"_s).toString()))
        return authError(request, 403, u"session_not_found"_s,
                         u"Session from session_id claim in JWT does not exist"_s);
    const std::optional<UserRecord> found = m_store.userById(claims->value(u"sub"_s).toString());
    if (!found)
        return authError(request, 404, u"user_not_found"_s,
                         u"User from sub claim in JWT does not exist"_s);
    return json(found->toJson());
}

// Opened from a mailed link in a browser, which sends no apikey header, so the one-time token is
// the only proof asked for and the answers are HTML pages.
QHttpServerResponse DevBackendServer::verifyLink(const QHttpServerRequest &request)
{
    const QUrlQuery query = request.query();
    const QString type = query.queryItemValue(u"type"_s);
    const QString token = query.queryItemValue(u"token"_s);
    const qint64 t = now();

    if (type == u"signup"_s) {
        // Consuming the token comes before the lookup, so it is spent even if the user no longer
        // exists. The first confirmation time is kept if there is one.
        const std::optional<QString> userId = m_store.consumeOneTimeToken(token, type, t);
        std::optional<UserRecord> found = userId ? m_store.userById(*userId) : std::nullopt;
        if (!found)
            return page(u"Link not valid"_s, u"<p>This link is not valid or has expired.</p>"_s,
                        403);
        if (!found->emailConfirmedAt)
            found->emailConfirmedAt = t;
        found->updatedAt = t;
        m_store.updateUser(*found);
        log(u"address confirmed: "_s + found->email);
        return page(u"Address confirmed"_s,
                    u"<p><b>%1</b> is confirmed. You can sign in to the program now.</p>"_s.arg(
                        found->email.toHtmlEscaped()));
    }

    if (type == u"recovery"_s) {
        // Only peeks, because opening the page must not use up the link: the form carries the same
        // token in a hidden field and resetPasswordForm consumes it. Consuming it here would make
        // every submit fail.
        const std::optional<QString> userId = m_store.peekOneTimeToken(token, type, t);
        const std::optional<UserRecord> found = userId ? m_store.userById(*userId) : std::nullopt;
        if (!found)
            return page(u"Link not valid"_s, u"<p>This link is not valid or has expired.</p>"_s,
                        403);
        // The two-argument arg fills both places in one pass, so a "%2" inside the address is not
        // replaced by the token, as it could be with two chained calls.
        return page(u"Choose a new password"_s,
                    u"<p>For <b>%1</b>.</p>"
                    "<form method=\"post\" action=\"/dev/reset-password\">"
                    "<input type=\"hidden\" name=\"token\" value=\"%2\">"
                    "<p><input type=\"password\" name=\"password\" minlength=\"6\" required "
                    "placeholder=\"New password\"></p>"
                    "<p><button type=\"submit\">Save</button></p></form>"_s.arg(
                        found->email.toHtmlEscaped(), token.toHtmlEscaped()));
    }

    return page(u"Link not valid"_s, u"<p>Unknown link type.</p>"_s, 400);
}

// Takes the form from verifyLink's recovery page. As a browser form it has no apikey header and is
// admitted by the one-time token.
QHttpServerResponse DevBackendServer::resetPasswordForm(const QHttpServerRequest &request)
{
    // Form encoding writes a space as + and a real plus as %2B. QUrlQuery leaves + alone, so it is
    // replaced while the text is still encoded: a+b%2Bc becomes "a b+c". Replacing after decoding
    // would turn real pluses into spaces and store a different password.
    const QUrlQuery form(QString::fromUtf8(request.body()).replace(u'+', u' '));
    const QString token = form.queryItemValue(u"token"_s, QUrl::FullyDecoded);
    const QString password = form.queryItemValue(u"password"_s, QUrl::FullyDecoded);
    const qint64 t = now();
    // Checked before the token is consumed, so that a password that is too short does not cost the
    // user the link.
    if (password.size() < kMinimumPasswordLength) {
        return page(u"Password too short"_s,
                    u"<p>The password needs at least 6 characters. Go back and try again.</p>"_s,
                    422);
    }
    const std::optional<QString> userId = m_store.consumeOneTimeToken(token, u"recovery"_s, t);
    std::optional<UserRecord> found = userId ? m_store.userById(*userId) : std::nullopt;
    if (!found)
        return page(u"Link not valid"_s, u"<p>This link is not valid or has expired.</p>"_s, 403);
    found->passwordHash = PasswordHasher::hash(password);
    // Following the mailed link proves the address.
    if (!found->emailConfirmedAt)
        found->emailConfirmedAt = t;
    found->updatedAt = t;
    m_store.updateUser(*found);
    // Ends all sessions of the user, so devices signed in with the old password cannot refresh and
    // must sign in again.
    m_store.deleteUserSessions(found->id);
    log(u"password changed: "_s + found->email);
    return page(u"Password changed"_s, u"<p>Sign in to the program with the new password.</p>"_s);
}

// Answers reads without a database layer. It knows one table, app_config, with the text columns
// key and value, and supports select plus the eq and in filters. Other query names, such as order
// or limit, are taken for columns and refused with 400.
QHttpServerResponse DevBackendServer::readTable(const QString &table,
                                                const QHttpServerRequest &request)
{
    if (auto refused = checkApiKey(request))
        return std::move(*refused);
    const QString token = bearerToken(request);
    if (!token.isEmpty()) {
        Jwt::Check check = Jwt::Check::Valid;
        const std::optional<QJsonObject> claims = Jwt::verify(token, m_secret, now(), &check);
        // Expiry is tested before the missing claims, so an expired token gets its own code. A
        // request without a bearer token skips this block and reads as the public key.
        if (check == Jwt::Check::Expired)
            return restError(401, u"PGRST303"_s, u"JWT expired"_s);
        if (!claims)
            return restError(401, u"PGRST301"_s, u"JWSError JWSInvalidSignature"_s);
    }
    if (table != u"app_config"_s) {
        return restError(404, u"PGRST205"_s,
                         u"Could not find the table 'public.%1' in the schema cache"_s.arg(table),
                         u"Perhaps you meant the table 'public.app_config'"_s);
    }

    const QStringList known{u"key"_s, u"value"_s};
    QStringList columns = known;
    // Filters are collected first and applied together below. A row must pass every one, so
    // filters on the same column narrow the result further.
    QList<std::function<bool(const QPair<QString, QString> &)>> filters;
    const auto items = request.query().queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        if (name == u"select"_s) {
            // The first select replaces the default of both columns, and a repeated select
            // replaces the one before it. With select=value each row is {"value": ...}.
            columns.clear();
            for (const QString &part : value.split(u',')) {
                const QString column = part.trimmed();
                if (column == u"*"_s) {
                    // Naming a column twice, as in select=*,key, does no harm: the rows are JSON
                    // objects, so the second insert overwrites the first.
                    columns.append(known);
                } else if (known.contains(column)) {
                    columns.append(column);
                } else {
                    return restError(400, u"42703"_s,
                                     u"column app_config.%1 does not exist"_s.arg(column));
                }
            }
            continue;
        }
        if (!known.contains(name)) {
            return restError(400, u"42703"_s, u"column app_config.%1 does not exist"_s.arg(name));
        }
        const int column = known.indexOf(name);
        // Column 0 is the key and 1 the value, following the order in known. The index is captured
        // by value because the filter runs after this loop has moved on.
        auto pick = [column](const QPair<QString, QString> &row) {
            return column == 0 ? row.first : row.second;
        };
        // The operator and its dot are 3 characters in both cases: eq.abc compares with "abc", and
        // in.(a,b) hands "(a,b)" to parseInList with its brackets.
        if (value.startsWith(u"eq."_s)) {
            const QString wanted = value.mid(3);
            filters.append([pick, wanted](const auto &row) { return pick(row) == wanted; });
        } else if (value.startsWith(u"in."_s)) {
            const std::optional<QStringList> wanted = rest::parseInList(value.mid(3));
            if (!wanted) {
                return restError(400, u"PGRST100"_s,
                                 u"\"failed to parse filter (%1)\""_s.arg(value));
            }
            filters.append(
                [pick, list = *wanted](const auto &row) { return list.contains(pick(row)); });
        } else {
            return restError(400, u"PGRST100"_s, u"\"failed to parse filter (%1)\""_s.arg(value));
        }
    }

    QJsonArray result;
    const auto rows = m_store.appConfig();
    for (const auto &row : rows) {
        // With no filters, all_of over an empty range is true and each row is returned.
        if (!std::all_of(filters.begin(), filters.end(), [&row](const auto &f) { return f(row); }))
            continue;
        QJsonObject object;
        for (const QString &column : columns)
            object.insert(column, column == u"key"_s ? row.first : row.second);
        result.append(object);
    }
    QHttpServerResponse response(result);
    response.setHeader("Content-Range",
                       result.isEmpty()
                           ? QByteArray("*/*")
                           : QByteArray("0-" + QByteArray::number(result.size() - 1) + "/*"));
    return response;
}

// Turns the request into a RestCall for the REST layer and writes its reply. Every path must
// either call answer once and return, or cut the connection, since nothing is returned for the
// server to send.
void DevBackendServer::serveRest(const QString &table, const QHttpServerRequest &request,
                                 QHttpServerResponder &&responder)
{
    const QByteArray method = request.method() == Method::Post ? "POST" : "GET";
    // Logs before writing, in the format of the afterRequest hook. It moves the responder away, so
    // it can run only once per request and nothing may touch the responder afterwards.
    const auto answer = [&](QHttpServerResponse response) {
        log(u"%1 %2 -> %3"_s.arg(QString::fromLatin1(method), request.url().path())
                .arg(static_cast<int>(response.statusCode())));
        response.write(std::move(responder));
    };

    if (auto refused = checkApiKey(request))
        return answer(std::move(*refused));

    // The role and claims of the request's token: the user's, or the public
    // key's (anon) when the request carries no user token.
    RestCall call;
    const QString token = bearerToken(request);
    // Used as it is when there is no bearer token. With one, the verified claims replace the whole
    // object, so nothing of this default remains.
    QJsonObject claims{{u"role"_s, u"anon"_s}};
    if (!token.isEmpty()) {
        Jwt::Check check = Jwt::Check::Valid;
        const std::optional<QJsonObject> verified = Jwt::verify(token, m_secret, now(), &check);
        if (check == Jwt::Check::Expired)
            return answer(restError(401, u"PGRST303"_s, u"JWT expired"_s));
        if (!verified)
            return answer(restError(401, u"PGRST301"_s, u"JWSError JWSInvalidSignature"_s));
        claims = *verified;
    }
    // Only the two roles this backend hands out; a token never names another.
    const QString role = claims.value(u"role"_s).toString();
    // The role is handed on to the REST layer, so a signed token with a role outside these two
    // stops here. A token with no role reads as an empty string and is refused as well.
    if (role != u"anon"_s && role != u"authenticated"_s)
        return answer(restError(401, u"PGRST301"_s, u"JWT role is not served here"_s));

    call.method = method;
    call.table = table;
    // Passed on still encoded, so an & written as %26 inside a value cannot be mistaken for the
    // one between parameters. Decoding is left to the layer.
    call.encodedQuery = request.url().query(QUrl::FullyEncoded).toLatin1();
    const auto headers = request.headers();
    // A request may repeat Prefer, and header() would return only the first, so the headers are
    // walked here and all values kept in order.
    for (const auto &[key, value] : headers) {
        if (key.compare("Prefer", Qt::CaseInsensitive) == 0)
            call.preferHeaders.append(value);
    }
    call.body = request.body();
    call.role = role;
    call.claimsJson = QJsonDocument(claims).toJson(QJsonDocument::Compact);

    const RestReply reply = m_rest->handle(call);
    // Counts before the drop is decided, because the every-nth rule must include this write. It
    // counts whether or not faults are allowed.
    if (reply.committedWrite)
        ++m_faults.committedWrites;
    // The commit is tested first so that shouldDropReply, which uses up a pending drop, does not
    // run for reads or failed writes.
    if (reply.committedWrite && shouldDropReply(request)) {
        ++m_faults.droppedReplies;
        log(u"%1 %2 -> %3, reply dropped after commit"_s
                .arg(QString::fromLatin1(method), request.url().path())
                .arg(reply.status));
        // The rows are committed; the client sees the connection end without
        // an answer, as when a reply is lost on the way.
        if (QTcpSocket *socket = responder.socket())
            socket->abort();
        // Leaves without calling answer: the log line is already written and the socket has been
        // aborted.
        return;
    }
    QHttpServerResponse response(reply.body, static_cast<Status>(reply.status));
    for (const auto &[name, value] : reply.headers)
        response.setHeader(name, value);
    answer(std::move(response));
}

// Decides whether a committed write loses its reply. Call it once per write, since it changes
// dropNext. The header is tried first, then the countdown, then the every-nth rule, and a drop by
// an earlier rule leaves the later ones untouched.
bool DevBackendServer::shouldDropReply(const QHttpServerRequest &request)
{
    if (!m_options.allowFaults)
        return false;
    if (header(request, "X-Dev-Fault").trimmed() == "drop-reply-after-commit")
        return true;
    if (m_faults.dropNext > 0) {
        // With dropNext at 2, the next two committed writes lose their replies and the third gets
        // one, unless another rule applies to it.
        --m_faults.dropNext;
        return true;
    }
    // The test for more than 0 turns the rule off and also keeps the remainder from dividing by
    // zero. With dropEvery at 3, the committed writes 3, 6 and 9 lose their replies.
    return m_faults.dropEvery > 0 && m_faults.committedWrites % m_faults.dropEvery == 0;
}

// GET reports the settings and counters; POST changes the settings first and then reports in the
// same form. The counters are never reset here, so a new every-nth value counts from the start of
// the server: set to 3 after four writes, it drops the sixth, the second from then.
QHttpServerResponse DevBackendServer::faults(const QHttpServerRequest &request)
{
    if (request.method() == Method::Post) {
        const std::optional<QJsonObject> body = jsonBody(request);
        if (!body)
            return json({{u"message"_s, u"body must be a JSON object"_s}}, 400);
        const auto count = [&](const QString &key, int current) {
            const QJsonValue value = body->value(key);
            // A key that is absent or not a number keeps its current setting, so a POST can change
            // one setting alone and an empty body changes none. Negative numbers become 0, which
            // turns the rule off.
            return value.isDouble() ? qMax(0, value.toInt()) : current;
        };
        m_faults.dropNext = count(u"drop_replies_after_commit"_s, m_faults.dropNext);
        m_faults.dropEvery = count(u"drop_every_nth_reply"_s, m_faults.dropEvery);
        log(u"faults: drop the next %1 replies after commit, every %2th"_s.arg(m_faults.dropNext)
                .arg(m_faults.dropEvery));
    }
    return json({{u"drop_replies_after_commit"_s, m_faults.dropNext},
                 {u"drop_every_nth_reply"_s, m_faults.dropEvery},
                 {u"committed_writes"_s, m_faults.committedWrites},
                 {u"dropped_replies"_s, m_faults.droppedReplies}});
}

} // namespace warmika::devbackend
