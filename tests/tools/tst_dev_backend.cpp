/*
 * Runs the real backend as a child process and checks over HTTP its sign-up, sign-in, token,
 * password-reset, app_config and package-download endpoints. Before each test function, and again
 * for each data row, init() starts a server over a new data folder, and cleanup() stops it
 * afterwards. A test that needs other options calls start() on the same m_backend, so the address
 * and public key have to be read from it again after that. Most requests pass through http(), on
 * which the helpers for posting, signing in, refreshing and following links are built. E-mails are
 * not sent anywhere: their links are picked out of the server's log.
 */
#include "tools/dev_backend_process.h"
#include "tools/http_call.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;
using warmika::test::DevBackendProcess;
using warmika::test::HttpResult;

namespace {

// Reads the claims without checking the signature, so a test can look inside a token or change it.
// A token without exactly three dot-separated parts gives an empty object, and so does a payload
// that is not JSON.
QJsonObject jwtPayload(const QString &token)
{
    // An empty last part still counts: "a.b." splits into three parts, "a.b" into two.
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return {};
    // Tokens use the URL alphabet, with "-" and "_" in place of "+" and "/". The default decoding
    // would skip those two characters and yield broken JSON for some tokens.
    return QJsonDocument::fromJson(
               QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding))
        .object();
}

// Takes the text before the first dot. Unlike jwtPayload() it does not count the parts, so it is
// meant for tokens the server itself has issued.
QJsonObject jwtHeader(const QString &token)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(token.section(u'.', 0, 0).toLatin1(),
                                                          QByteArray::Base64UrlEncoding))
        .object();
}

} // namespace

class TestDevBackend : public QObject
{
    Q_OBJECT

private:
    // Holds one server at a time. Tests call start() on it again without a stop() in between, to
    // restart over the same folder or over a new one.
    DevBackendProcess m_backend;
    QNetworkAccessManager m_network;

    // Builds on the base address of the server running now. `apiKey` has three cases: left out,
    // the server's own public key is sent; empty, no apikey header is sent; anything else goes out
    // as given, which is how wrong and outdated keys are tried.
    HttpResult http(const QByteArray &method, const QString &pathAndQuery,
                    const QByteArray &body = {},
                    const QList<QPair<QByteArray, QByteArray>> &headers = {},
                    const QString &apiKey = u"<default>"_s)
    {
        QNetworkRequest request(QUrl(m_backend.url() + pathAndQuery));
        // The marker string is needed because a default argument cannot call m_backend.anonKey(),
        // which needs the object. An empty default would not do either, as empty already means
        // "send no key".
        const QString key = apiKey == u"<default>"_s ? m_backend.anonKey() : apiKey;
        if (!key.isEmpty())
            request.setRawHeader("apikey", key.toLatin1());
        // A body of "{}" counts as a body and gets the JSON content type; a GET without one does
        // not.
        if (!body.isEmpty())
            request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
        // The caller's headers come last, so one with the same name replaces what was set above.
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        return warmika::test::httpCall(m_network, request, method, body);
    }

    // Sends no Accept or version header unless the caller adds it, so the error bodies seen
    // through it have the shape for clients that name no API version.
    HttpResult post(const QString &path, const QJsonObject &body,
                    const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return http("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    }

    HttpResult signIn(const QString &email, const QString &password)
    {
        return post(u"/auth/v1/token?grant_type=password"_s,
                    {{u"email"_s, email}, {u"password"_s, password}});
    }

    // The full name is the same for each sign-up; confirmationLinkConfirmsTheAddress() reads it
    // back from user_metadata. An empty address or password is sent as an empty string, not left
    // out of the object.
    HttpResult signUp(const QString &email, const QString &password)
    {
        return post(u"/auth/v1/signup"_s, {{u"email"_s, email},
                                           {u"password"_s, password},
                                           {u"data"_s, QJsonObject{{u"full_name"_s, u"Sari"_s}}}});
    }

    // A refresh token is spent by a successful call, so a caller that goes on must take the new
    // one from the reply.
    HttpResult refresh(const QString &refreshToken)
    {
        return post(u"/auth/v1/token?grant_type=refresh_token"_s,
                    {{u"refresh_token"_s, refreshToken}});
    }

    // GET of an e-mail link, the way a browser follows it: no key.
    HttpResult follow(const QString &link)
    {
        // The link has to begin with the current url(): that many characters are cut off, and
        // http() puts the base back. For url() + "/downloads/" the cut leaves "/downloads/". The
        // empty last argument is what keeps the apikey header away.
        return http("GET", link.mid(m_backend.url().size()), {}, {}, QString());
    }

private Q_SLOTS:
    // Accounts, tokens and links cannot leak from one test into the next, because no data folder
    // is given and a new one is made. When the check here fails, Qt Test skips the test function
    // and reports the server's error text.
    void init()
    {
        // Later expectations rest on these values: appConfigRows() looks for version 1.4.0 and for
        // both config keys, and many tests sign in with the demo account, which needs no
        // confirmation link.
        QVERIFY2(m_backend.start({u"--latest-version"_s, u"1.4.0"_s, u"--download-url"_s,
                                  u"https://example.com/warmika-1.4.0.exe"_s, u"--demo-account"_s,
                                  u"demo@warmika.test:rahasia123"_s}),
                 qPrintable(m_backend.errorText()));
    }

    // Qt Test calls this after a failed test as well, so no server is left over from it.
    void cleanup() { m_backend.stop(); }

    // Checks the first start, then a restart over the same folder, then a start over a different
    // one. The order matters, since the key of the first folder is what the last part tries on the
    // new server.
    void startupWritesEnvAndKeepsItsSecret()
    {
        // port() gives -1 when the address names no port, so this also catches an address that
        // could not be parsed.
        QVERIFY(QUrl(m_backend.url()).port() > 0);
        const QJsonObject key = jwtPayload(m_backend.anonKey());
        QCOMPARE(key.value(u"role"_s).toString(), u"anon"_s);
        QCOMPARE(key.value(u"iss"_s).toString(), u"supabase"_s);
        // The value is made by the server, so just its length is pinned.
        QCOMPARE(key.value(u"ref"_s).toString().size(), 20);
        QCOMPARE(jwtHeader(m_backend.anonKey()).value(u"alg"_s).toString(), u"HS256"_s);

        const QFileInfo database(m_backend.dataDir() + u"/dev-backend.sqlite"_s);
        QVERIFY(database.exists());
        // The mask keeps the read bits of group and others; an empty result means that just the
        // owner may read the database.
        QCOMPARE(database.permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());

        // A restart over the same folder keeps the key and the accounts.
        const QString firstKey = m_backend.anonKey();
        const QString dir = m_backend.dataDir();
        // No options are passed this time. The demo account can therefore not come from the
        // command line, and the sign-in below shows that it was read from the folder.
        QVERIFY(m_backend.start({}, dir));
        QCOMPARE(m_backend.anonKey(), firstKey);
        QCOMPARE(signIn(u"demo@warmika.test"_s, u"rahasia123"_s).status, 200);

        // A new folder gets a secret of its own: the old key is refused there.
        QTemporaryDir other;
        QVERIFY(m_backend.start({}, other.path()));
        QVERIFY(m_backend.anonKey() != firstKey);
        // The old key is still a well-formed token with the right role, so the refusal shows that
        // keys are checked against the folder's own secret and not just by their form.
        const HttpResult stale = http("POST", u"/auth/v1/recover"_s, "{}", {}, firstKey);
        QCOMPARE(stale.status, 401);
        QCOMPARE(stale.object().value(u"message"_s).toString(), u"Invalid API key"_s);
    }

    // Covers a key that is absent, one that is no token at all, and one shaped like a token whose
    // signature part is empty.
    void apiKeyIsChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        // The empty key makes http() leave the header out, which has a message of its own.
        QTest::newRow("missing") << QString() << u"No API key found in request"_s;
        QTest::newRow("garbage") << u"not-a-key"_s << u"Invalid API key"_s;
        QTest::newRow("unsigned") << u"eyJhbGciOiJub25lIn0.eyJyb2xlIjoiYW5vbiJ9."_s
                                  << u"Invalid API key"_s;
    }

    // The body "{}" lacks an address and a password. Getting 401 and not a 400 about the missing
    // fields shows that the key is looked at before the body.
    void apiKeyIsChecked()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        for (const QString &path :
             {u"/auth/v1/token?grant_type=password"_s, u"/auth/v1/signup"_s}) {
            const HttpResult result = http("POST", path, "{}", {}, key);
            QCOMPARE(result.status, 401);
            QCOMPARE(result.object().value(u"message"_s).toString(), message);
        }
        // The table endpoint stands behind the same check; here the status alone is compared.
        const HttpResult table =
            http("GET", u"/rest/v1/app_config?select=key,value"_s, {}, {}, key);
        QCOMPARE(table.status, 401);
    }

    // The empty version is the row for a client that sends no version header.
    void errorBodyFollowsApiVersion_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("2024-01-01") << QByteArray("2024-01-01");
        QTest::newRow("no header") << QByteArray();
    }

    // The same wrong password is answered in two shapes. With the version header, "code" is the
    // text code and the text is in "message"; without it, "code" is the HTTP status, the text code
    // is in "error_code" and the text in "msg".
    void errorBodyFollowsApiVersion()
    {
        QFETCH(QByteArray, version);
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!version.isEmpty())
            headers.append({"X-Supabase-Api-Version", version});
        const HttpResult result =
            post(u"/auth/v1/token?grant_type=password"_s,
                 {{u"email"_s, u"demo@warmika.test"_s}, {u"password"_s, u"salah"_s}}, headers);
        QCOMPARE(result.status, 400);
        // This header carries the text code in both shapes, so other tests can read it without
        // caring about the body.
        QCOMPARE(result.header("x-sb-error-code"), QByteArray("invalid_credentials"));
        const QJsonObject body = result.object();
        if (version.isEmpty()) {
            // The JSON type is checked too: toInt() gives 0 for a string, and toString() in the
            // other branch gives an empty string for a number.
            QCOMPARE(body.value(u"code"_s).toInt(), 400);
            QCOMPARE(body.value(u"error_code"_s).toString(), u"invalid_credentials"_s);
            QCOMPARE(body.value(u"msg"_s).toString(), u"Invalid login credentials"_s);
            QVERIFY(result.header("X-Supabase-Api-Version").isEmpty());
        } else {
            QCOMPARE(body.value(u"code"_s).toString(), u"invalid_credentials"_s);
            QCOMPARE(body.value(u"message"_s).toString(), u"Invalid login credentials"_s);
            QVERIFY(!body.contains(u"msg"_s));
            QCOMPARE(result.header("X-Supabase-Api-Version"), QByteArray("2024-01-01"));
        }
    }

    // A missing or malformed field is a 400, while a password that is present but too short is a
    // 422. Five characters is one below the limit of six.
    void signUpIsValidated_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("no email") << QString() << u"rahasia123"_s << 400 << u"validation_failed"_s;
        QTest::newRow("bad email")
            << u"bukan-email"_s << u"rahasia123"_s << 400 << u"email_address_invalid"_s;
        QTest::newRow("no password")
            << u"a@warmika.test"_s << QString() << 400 << u"validation_failed"_s;
        QTest::newRow("five characters")
            << u"a@warmika.test"_s << u"12345"_s << 422 << u"weak_password"_s;
    }

    void signUpIsValidated()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult result = signUp(email, password);
        QCOMPARE(result.status, status);
        QCOMPARE(QString::fromLatin1(result.header("x-sb-error-code")), code);
        // signUp() names no API version, so the text is under "msg". A weak password also lists
        // its reasons, which the other refusals in the table are not checked for.
        if (code == u"weak_password"_s) {
            QCOMPARE(result.object().value(u"msg"_s).toString(),
                     u"Password should be at least 6 characters."_s);
            QCOMPARE(
                result.object().value(u"weak_password"_s).toObject().value(u"reasons"_s).toArray(),
                QJsonArray{u"length"_s});
        }
    }

    // Follows one address from sign-up to confirmation and then tries to register it again. The
    // steps depend on each other: the early sign-in must come before the link is followed, and the
    // repeated sign-up after it.
    void confirmationLinkConfirmsTheAddress()
    {
        const HttpResult created = signUp(u"Sari@Warmika.test"_s, u"rahasia123"_s);
        QCOMPARE(created.status, 200);
        const QJsonObject user = created.object();
        // Until the address is confirmed the reply is the bare user, with no session around it.
        // The address was sent in mixed case and comes back in lower case, which is the form used
        // from here on.
        QVERIFY(!user.contains(u"access_token"_s));
        QVERIFY(!user.contains(u"email_confirmed_at"_s));
        QCOMPARE(user.value(u"email"_s).toString(), u"sari@warmika.test"_s);
        QCOMPARE(user.value(u"user_metadata"_s).toObject().value(u"full_name"_s).toString(),
                 u"Sari"_s);

        // The password is right here, so the refusal is about the confirmation alone.
        const HttpResult early = signIn(u"sari@warmika.test"_s, u"rahasia123"_s);
        QCOMPARE(early.status, 400);
        QCOMPARE(early.object().value(u"msg"_s).toString(), u"Email not confirmed"_s);
        // A wrong password says nothing about the confirmation.
        QCOMPARE(signIn(u"sari@warmika.test"_s, u"salah123"_s).header("x-sb-error-code"),
                 QByteArray("invalid_credentials"));

        // The wait inside latestLink() covers the time until the log line arrives. If none comes,
        // the whole log is printed with the failure.
        const QString link = m_backend.latestLink(u"sari@warmika.test"_s, u"signup"_s);
        QVERIFY2(!link.isEmpty(), qPrintable(m_backend.log()));
        QCOMPARE(follow(link).status, 200);
        QCOMPARE(follow(link).status, 403); // single use

        const HttpResult session = signIn(u"sari@warmika.test"_s, u"rahasia123"_s);
        QCOMPARE(session.status, 200);
        // Confirming keeps the user: the id is the one the sign-up reply gave.
        QCOMPARE(session.object().value(u"user"_s).toObject().value(u"id"_s), user.value(u"id"_s));

        // The address is taken now, but the answer does not say so.
        const HttpResult again = signUp(u"sari@warmika.test"_s, u"lainlain1"_s);
        QCOMPARE(again.status, 200);
        // The signs a test can use are the empty identities and an id that differs from the real
        // user's. The last check makes sure that the second password has not replaced the first.
        QVERIFY(again.object().value(u"identities"_s).toArray().isEmpty());
        QVERIFY(again.object().value(u"id"_s) != user.value(u"id"_s));
        QCOMPARE(signIn(u"sari@warmika.test"_s, u"lainlain1"_s).status, 400);
    }

    void autoconfirmSignsUpWithASession()
    {
        // This start names no folder, so it leaves the one from init() behind and has no demo
        // account.
        QVERIFY(m_backend.start({u"--autoconfirm"_s}));
        const HttpResult created = signUp(u"budi@warmika.test"_s, u"rahasia123"_s);
        QCOMPARE(created.status, 200);
        QVERIFY(!created.object().value(u"access_token"_s).toString().isEmpty());
        QCOMPARE(signIn(u"budi@warmika.test"_s, u"rahasia123"_s).status, 200);

        // With autoconfirm a taken address is reported openly with a 422. Compare
        // confirmationLinkConfirmsTheAddress(), where the same step gets a 200.
        const HttpResult again = signUp(u"budi@warmika.test"_s, u"rahasia123"_s);
        QCOMPARE(again.status, 422);
        QCOMPARE(again.header("x-sb-error-code"), QByteArray("user_already_exists"));
        QCOMPARE(again.object().value(u"msg"_s).toString(), u"User already registered"_s);
    }

    // Ties the token to its user, then shows three ways it can be judged: accepted, refused for
    // its signature, and refused because its session has ended.
    void accessTokenNamesTheUser()
    {
        const QJsonObject session = signIn(u"demo@warmika.test"_s, u"rahasia123"_s).object();
        const QString access = session.value(u"access_token"_s).toString();
        const QString userId = session.value(u"user"_s).toObject().value(u"id"_s).toString();
        QCOMPARE(session.value(u"token_type"_s).toString(), u"bearer"_s);
        QCOMPARE(session.value(u"expires_in"_s).toInt(), 3600);
        // Compared with this machine's clock, which the server shares as a local process.
        QVERIFY(session.value(u"expires_at"_s).toInteger() > QDateTime::currentSecsSinceEpoch());
        QCOMPARE(jwtHeader(access).value(u"alg"_s).toString(), u"HS256"_s);
        QCOMPARE(jwtPayload(access).value(u"sub"_s).toString(), userId);
        QCOMPARE(QUuid::fromString(userId).version(), QUuid::Random);

        const QList<QPair<QByteArray, QByteArray>> bearer{
            {"Authorization", "Bearer " + access.toLatin1()}};
        const HttpResult me = http("GET", u"/auth/v1/user"_s, {}, bearer);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.object().value(u"id"_s).toString(), userId);

        // A token with a changed payload fails the signature check.
        QStringList parts = access.split(u'.');
        // The original header and signature are kept and just the user id in the payload is
        // swapped, so nothing but the signature can give the change away.
        QJsonObject forged = jwtPayload(access);
        forged.insert(u"sub"_s, u"00000000-0000-4000-8000-000000000000"_s);
        // Token parts carry no "=" padding. Leaving it in could get the token refused for its
        // form, and the signature check would go untested.
        parts[1] = QString::fromLatin1(
            QJsonDocument(forged)
                .toJson(QJsonDocument::Compact)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const HttpResult refused =
            http("GET", u"/auth/v1/user"_s, {},
                 {{"Authorization", "Bearer " + parts.join(u'.').toLatin1()}});
        QCOMPARE(refused.status, 401);
        QCOMPARE(refused.header("x-sb-error-code"), QByteArray("bad_jwt"));

        QCOMPARE(http("POST", u"/auth/v1/logout?scope=local"_s, {}, bearer).status, 204);
        // The token is still correctly signed and has not expired, so it is not "bad_jwt": the
        // server has to look up the session to know that it is over. Its refresh token ends with
        // it.
        const HttpResult after = http("GET", u"/auth/v1/user"_s, {}, bearer);
        QCOMPARE(after.status, 403);
        QCOMPARE(after.header("x-sb-error-code"), QByteArray("session_not_found"));
        QCOMPARE(refresh(session.value(u"refresh_token"_s).toString()).status, 400);
    }

    // A refresh gives a new refresh token for the same user and spends the old one.
    void refreshTokensRotateAndAreSingleUse()
    {
        const QJsonObject first = signIn(u"demo@warmika.test"_s, u"rahasia123"_s).object();
        const QString token1 = first.value(u"refresh_token"_s).toString();

        const HttpResult second = refresh(token1);
        QCOMPARE(second.status, 200);
        const QString token2 = second.object().value(u"refresh_token"_s).toString();
        QVERIFY(!token2.isEmpty());
        QVERIFY(token2 != token1);
        QCOMPARE(second.object().value(u"user"_s).toObject().value(u"id"_s),
                 first.value(u"user"_s).toObject().value(u"id"_s));

        // Using the spent token again ends the whole sign-in, successor included.
        const HttpResult reused = refresh(token1);
        QCOMPARE(reused.status, 400);
        QCOMPARE(reused.header("x-sb-error-code"), QByteArray("refresh_token_already_used"));
        // token2 has not been used yet, but it belongs to the sign-in that the reuse of token1
        // ended. It is reported as not found, just like the token below that was never issued, and
        // not as already used.
        const HttpResult successor = refresh(token2);
        QCOMPARE(successor.status, 400);
        QCOMPARE(successor.header("x-sb-error-code"), QByteArray("refresh_token_not_found"));

        QCOMPARE(refresh(u"never-issued"_s).header("x-sb-error-code"),
                 QByteArray("refresh_token_not_found"));
    }

    // An unknown address gets the same 200 as a known one, so the reply does not tell whether an
    // account exists; the difference shows only in the log.
    void resetLinkSetsANewPassword()
    {
        const HttpResult unknown =
            post(u"/auth/v1/recover"_s, {{u"email"_s, u"nobody@warmika.test"_s}});
        QCOMPARE(unknown.status, 200);
        QCOMPARE(unknown.object(), QJsonObject{});
        QVERIFY(!m_backend.log().contains(u"e-mail to nobody@warmika.test"_s));

        QCOMPARE(post(u"/auth/v1/recover"_s, {{u"email"_s, u"demo@warmika.test"_s}}).status, 200);
        const QString link = m_backend.latestLink(u"demo@warmika.test"_s, u"recovery"_s);
        QVERIFY2(!link.isEmpty(), qPrintable(m_backend.log()));
        const HttpResult form = follow(link);
        QCOMPARE(form.status, 200);
        QVERIFY(form.body.contains("/dev/reset-password"));

        const QString token = QUrlQuery(QUrl(link)).queryItemValue(u"token"_s);
        // Built by hand because http() would add the apikey header and a JSON content type, while
        // the form page sends neither.
        QNetworkRequest request(QUrl(m_backend.url() + u"/dev/reset-password"_s));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // In form data a plain "+" means a space, so the password's plus is sent as %2B. The
        // server has to store "baru+123456", which the sign-in below uses.
        QNetworkReply *reply = m_network.post(
            request, QByteArray("token=" + token.toLatin1() + "&password=baru%2B123456"));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();

        // Three results of one reset: the old password stops working, the new one works, and the
        // link cannot be used a second time.
        QCOMPARE(signIn(u"demo@warmika.test"_s, u"rahasia123"_s).status, 400);
        QCOMPARE(signIn(u"demo@warmika.test"_s, u"baru+123456"_s).status, 200);
        QCOMPARE(follow(link).status, 403);
    }

    // The expected keys are in alphabetical order because the test sorts what it gets. The first
    // two rows are one query, written plainly and percent-encoded, and have to give the same
    // result.
    void appConfigRows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("both keys")
            << u"select=key,value&key=in.(latest_version,latest_download_url)"_s << 200
            << QStringList{u"latest_download_url"_s, u"latest_version"_s};
        QTest::newRow("percent-encoded")
            << u"select=key%2Cvalue&key=in.%28latest_version%2Clatest_download_url%29"_s << 200
            << QStringList{u"latest_download_url"_s, u"latest_version"_s};
        // The quotes keep "a,b" together as one value. It matches no key, so one row is left.
        QTest::newRow("quoted values")
            << u"select=key,value&key=in.(%22latest_version%22,%22a,b%22)"_s << 200
            << QStringList{u"latest_version"_s};
        QTest::newRow("eq") << u"select=key,value&key=eq.latest_version"_s << 200
                            << QStringList{u"latest_version"_s};
        QTest::newRow("no match") << u"select=key,value&key=in.(other)"_s << 200 << QStringList{};
        QTest::newRow("unknown column") << u"select=key,secret"_s << 400 << QStringList{};
        QTest::newRow("bad filter") << u"key=like.latest*"_s << 400 << QStringList{};
    }

    void appConfigRows()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QStringList, keys);
        const HttpResult result =
            http("GET", u"/rest/v1/app_config?"_s + query, {},
                 {{"Authorization", "Bearer " + m_backend.anonKey().toLatin1()},
                  {"Accept", "application/json"}});
        QCOMPARE(result.status, status);
        // The error rows are checked for their status alone; their empty key lists are not used.
        if (status != 200)
            return;
        QStringList got;
        for (const QJsonValue &row : result.array()) {
            got.append(row[u"key"_s].toString());
            if (row[u"key"_s].toString() == u"latest_version"_s)
                QCOMPARE(row[u"value"_s].toString(), u"1.4.0"_s);
        }
        // No order is asked for in these queries, so the test does not depend on one.
        got.sort();
        QCOMPARE(got, keys);
        QCOMPARE(result.header("Content-Range"),
                 keys.isEmpty() ? QByteArray("*/*")
                                : QByteArray("0-" + QByteArray::number(keys.size() - 1) + "/*"));
    }

    void tableErrors()
    {
        const HttpResult missing = http("GET", u"/rest/v1/products?select=*"_s);
        QCOMPARE(missing.status, 404);
        QCOMPARE(missing.object().value(u"code"_s).toString(), u"PGRST205"_s);
        QCOMPARE(missing.object().value(u"message"_s).toString(),
                 u"Could not find the table 'public.products' in the schema cache"_s);

        // http() sends a valid apikey here, so the 401 is about the bearer token.
        const HttpResult badToken = http("GET", u"/rest/v1/app_config?select=key,value"_s, {},
                                         {{"Authorization", "Bearer abc.def.ghi"}});
        QCOMPARE(badToken.status, 401);
        QCOMPARE(badToken.object().value(u"code"_s).toString(), u"PGRST301"_s);
    }

    // The folder is the one init() used with a version and a link. Without those options the rows
    // are gone, so they are not carried over from an earlier run.
    void appConfigFollowsTheCommandLine()
    {
        QVERIFY(m_backend.start({}, m_backend.dataDir()));
        const HttpResult result = http("GET", u"/rest/v1/app_config?select=key,value"_s);
        QCOMPARE(result.status, 200);
        QCOMPARE(result.array(), QJsonArray{});
    }

    // The update screen's link leads to the package itself, as a browser
    // fetches it (no key), and to nothing else.
    void packageIsServedForDownload()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"warmika_9.9.9_amd64.deb"_s);
        // Returns the bytes written, or an empty array when a step fails, which the callers check.
        // The pattern repeats after 251 bytes; with seed 1, byte 0 is 1 and byte 36 is 2, as 36 *
        // 7 % 251 is 1. Another seed shifts each byte, so two packages have the same size but
        // different contents.
        const auto writePackage = [&path](char seed) {
            QByteArray bytes;
            for (int i = 0; i < 300000; ++i)
                bytes.append(char(seed + i * 7 % 251));
            // QSaveFile puts the new file in place at commit(), so a reader of the path finds the
            // old package or the new one, not half of one.
            QSaveFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                           file.commit()
                       ? bytes
                       : QByteArray();
        };
        const QByteArray first = writePackage(1);
        QVERIFY(!first.isEmpty());
        // No --download-url is given, so the server has to publish a link to itself, ending in the
        // package's file name.
        QVERIFY2(m_backend.start({u"--latest-version"_s, u"9.9.9"_s, u"--package"_s, path},
                                 m_backend.dataDir()),
                 qPrintable(m_backend.errorText()));

        const HttpResult rows =
            http("GET", u"/rest/v1/app_config?select=key,value&key=eq.latest_download_url"_s);
        QCOMPARE(rows.status, 200);
        const QString link = rows.array().at(0)[u"value"_s].toString();
        QCOMPARE(link, m_backend.url() + u"/downloads/warmika_9.9.9_amd64.deb"_s);

        const HttpResult download = follow(link);
        QCOMPARE(download.status, 200);
        QCOMPARE(download.body, first);
        QCOMPARE(download.header("Content-Type"),
                 QByteArray("application/vnd.debian.binary-package"));
        QCOMPARE(download.header("Content-Disposition"),
                 QByteArray("attachment; filename=\"warmika_9.9.9_amd64.deb\""));

        // A package built again is served as it is now.
        const QByteArray second = writePackage(2);
        QVERIFY(!second.isEmpty());
        QCOMPARE(follow(link).body, second);

        // None of these may lead to a file: another name, the database in the data folder, a way
        // up with an encoded slash, and the bare folder.
        for (const QString &other : {u"/downloads/other.deb"_s, u"/downloads/dev-backend.sqlite"_s,
                                     u"/downloads/..%2Fdev-backend.sqlite"_s, u"/downloads/"_s})
            QCOMPARE(follow(m_backend.url() + other).status, 404);

        // An address given on the command line is the one published.
        QVERIFY(m_backend.start(
            {u"--download-url"_s, u"https://example.com/a.deb"_s, u"--package"_s, path},
            m_backend.dataDir()));
        // This start sets no version, so the link is the one config row and at(0) finds it.
        QCOMPARE(http("GET", u"/rest/v1/app_config?select=key,value"_s)
                     .array()
                     .at(0)[u"value"_s]
                     .toString(),
                 u"https://example.com/a.deb"_s);

        // A package that is not there is refused at the start.
        QVERIFY(!m_backend.start({u"--package"_s, dir.filePath(u"missing.deb"_s)},
                                 m_backend.dataDir()));
        // log() still holds the output of the start that failed, which is where the reason is
        // found.
        QVERIFY2(m_backend.log().contains(u"cannot read the package"_s),
                 qPrintable(m_backend.log()));
    }

    void demoAccountIsResetOnEachStart()
    {
        QCOMPARE(signIn(u"demo@warmika.test"_s, u"rahasia123"_s).status, 200);
        // Same folder and same address with another password: the account exists already, and the
        // command line wins over what is stored.
        QVERIFY(m_backend.start({u"--demo-account"_s, u"demo@warmika.test:lainlain"_s},
                                m_backend.dataDir()));
        QCOMPARE(signIn(u"demo@warmika.test"_s, u"rahasia123"_s).status, 400);
        QCOMPARE(signIn(u"demo@warmika.test"_s, u"lainlain"_s).status, 200);
        // The log names the account but never its password.
        QVERIFY(m_backend.log().contains(u"demo@warmika.test"_s));
        // Checked after the sign-in that sent this password, so a log line about the request would
        // be caught as well as one about the start.
        QVERIFY(!m_backend.log().contains(u"lainlain"_s));
    }
};

// Runs under a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDevBackend)
#include "tst_dev_backend.moc"
