/*
 * Tests BackendClient against a development backend run as a separate process, from sign-up and
 * sign-in to token refresh, sign-out and table reads. Most cases start the backend, build a client
 * with makeClient(), wait for a future and then look at its failure, the current user and the
 * session file. Clients in one test share that file, so a second client plays the app after a
 * restart. cleanup() stops the backend and removes the file, so that no session passes from one
 * test to the next. Some cases need no backend and check parsing or address rules alone.
 */
#include "backend/auth_exception.h"
#include "backend/backend_client.h"
#include "backend/backend_exception.h"
#include "tools/dev_backend_process.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using warmika::AuthException;
using warmika::BackendClient;
using warmika::BackendException;
using warmika::test::DevBackendProcess;
using warmika::test::exceptionOf;
using warmika::test::failureText;

namespace {

// Upper limit in milliseconds for one wait; the waits end as soon as their condition holds.
constexpr int kWait = 15000;

// Rethrows the stored exception and sees which handler takes it. A class derived from E counts as
// a match, so tests that need the exact kind also rule out the other type. Call it only on a
// failed future: for a successful one exceptionOf() is empty, and rethrow_exception() needs a real
// exception.
template <typename E, typename T>
bool failsWith(const QFuture<T> &future)
{
    try {
        std::rethrow_exception(exceptionOf(future));
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
}

// A missing or broken file gives an empty object, so a lookup in it yields an empty string. Tests
// that compare tokens for a difference should first check that they are not empty.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// QVERIFY leaves only this helper when it fails; the calling test is marked as failed but runs on.
// The folder must already exist, since opening a file does not create it.
void writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

} // namespace

class TestBackendClient : public QObject
{
    Q_OBJECT

private:
    DevBackendProcess m_backend;
    QTemporaryDir m_config;
    QNetworkAccessManager m_network;

    // The file sits one folder below the temporary one, so a test that writes it by hand has to
    // create that folder first.
    QString sessionFile() const { return m_config.filePath(u"warmika/session.json"_s); }

    // An empty `url` means the running backend. Pass an address kept from earlier to reach one
    // that has been stopped, or a foreign one to test the address rules. The session file is the
    // same for each client made here.
    std::unique_ptr<BackendClient> makeClient(const QString &url = {}, int silenceMs = 10000)
    {
        BackendClient::Options options;
        options.baseUrl = url.isEmpty() ? m_backend.url() : url;
        options.anonKey = m_backend.anonKey();
        options.sessionFile = sessionFile();
        options.timeouts.silenceMs = silenceMs;
        return std::make_unique<BackendClient>(options);
    }

    // GET of an e-mail link, as a browser follows it; -1 without an answer.
    int follow(const QString &link)
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(QUrl(link)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The spy sees only signals sent after it was made, so a reply that is already finished
        // has to be asked directly.
        const bool answered = reply->isFinished() || finished.wait(kWait);
        reply->deleteLater();
        // -1 means that nothing finished within kWait. A reply that finished without an HTTP
        // status, such as a refused connection, gives 0. Reading after deleteLater() works because
        // the deletion waits for the event loop.
        return answered ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : -1;
    }

    // The status of a refresh sent by hand; -1 without an answer.
    int rawRefresh(const QString &refreshToken)
    {
        // Goes past BackendClient, so the session file stays as it is and the test learns what the
        // service itself thinks of a token.
        QNetworkRequest request(
            QUrl(m_backend.url() + u"/auth/v1/token?grant_type=refresh_token"_s));
        request.setRawHeader("apikey", m_backend.anonKey().toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = m_network.post(
            request, QJsonDocument(QJsonObject{{u"refresh_token"_s, refreshToken}}).toJson());
        QSignalSpy finished(reply, &QNetworkReply::finished);
        const bool answered = reply->isFinished() || finished.wait(kWait);
        reply->deleteLater();
        return answered ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : -1;
    }

    // The demo account is added to whatever options the test gives, so signInDemo() can work after
    // any start made here. A failed start ends this helper, not the test that called it.
    void startBackend(const QStringList &args = {})
    {
        QVERIFY2(m_backend.start(
                     args + QStringList{u"--demo-account"_s, u"pemilik@warmika.test:rahasia123"_s}),
                 qPrintable(m_backend.errorText()));
    }

    // True only when the sign-in finished in time and carries no exception. The wait keeps the
    // event loop running, which the network reply needs.
    bool signInDemo(BackendClient &client)
    {
        auto future = client.signInWithPassword(u"pemilik@warmika.test"_s, u"rahasia123"_s);
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, kWait))
            return false;
        return !exceptionOf(future);
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and data row, also after a failure. stop() is
    // therefore also reached when no backend was started or the test has already stopped it.
    void cleanup()
    {
        m_backend.stop();
        QFile::remove(sessionFile());
    }

    void authErrorMessage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("2024-01-01 form")
            << QByteArray(R"({"code":"invalid_credentials","message":"Invalid login credentials"})")
            << u"Invalid login credentials"_s << u"invalid_credentials"_s;
        // Here `code` is a number that repeats the status, so the text code has to come from
        // `error_code`.
        QTest::newRow("older form")
            << QByteArray(
                   R"({"code":400,"error_code":"email_not_confirmed","msg":"Email not confirmed"})")
            << u"Email not confirmed"_s << u"email_not_confirmed"_s;
        // `error_description` is the better message and `error` serves as the code; the next row
        // has `error` alone, which then fills both places.
        QTest::newRow("oauth form")
            << QByteArray(
                   R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})")
            << u"Refresh Token Not Found"_s << u"invalid_grant"_s;
        QTest::newRow("error only") << QByteArray(R"({"error":"invalid_grant"})")
                                    << u"invalid_grant"_s << u"invalid_grant"_s;
        // Neither field is a code, so the expected code is empty.
        QTest::newRow("msg wins over message")
            << QByteArray(R"({"msg":"first","message":"second"})") << u"first"_s << QString();
        QTest::newRow("empty message skipped")
            << QByteArray(R"({"msg":"","message":"second"})") << u"second"_s << QString();
        // Never a page of the reply itself: a short text naming the status.
        QTest::newRow("raw body") << QByteArray("<html><body>upstream connect error</body></html>")
                                  << u"Server menolak permintaan (400)."_s << QString();
        QTest::newRow("empty body")
            << QByteArray() << u"Server sedang bermasalah (503). Coba lagi nanti."_s << QString();
    }

    void authErrorMessage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, code);
        // The table has no status column: the row with an empty body stands for a 503, the others
        // for a 400.
        const AuthException error = AuthException::fromReply(body.isEmpty() ? 503 : 400, body);
        QCOMPARE(error.message(), message);
        QCOMPARE(QString::fromUtf8(error.what()), message);
        QCOMPARE(error.code(), code);
        // The header wins when both are there.
        QCOMPARE(AuthException::fromReply(400, body, "weak_password").code(), u"weak_password"_s);
    }

    void baseUrlMustBeSecure_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << u"https://abcdefghijklmnopqrst.supabase.co"_s << true;
        QTest::newRow("http loopback v4") << u"http://127.0.0.1:54321"_s << true;
        QTest::newRow("http loopback 127/8") << u"http://127.0.0.2:54321"_s << true;
        QTest::newRow("http localhost") << u"http://localhost:54321"_s << true;
        QTest::newRow("http loopback v6") << u"http://[::1]:54321"_s << true;
        QTest::newRow("http lan") << u"http://192.168.1.10:54321"_s << false;
        QTest::newRow("http public") << u"http://example.com"_s << false;
        // The host begins with "localhost" but is a public name, so a check of the beginning alone
        // would let it through.
        QTest::newRow("http localhost lookalike") << u"http://localhost.example.com"_s << false;
        QTest::newRow("ftp") << u"ftp://example.com"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void baseUrlMustBeSecure()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(BackendClient::isAcceptableBaseUrl(QUrl(url)), accepted);
    }

    void insecureUrlFailsWithoutNetwork()
    {
        auto client = makeClient(u"http://example.com"_s);
        auto future = client->signInWithPassword(u"a@b.test"_s, u"rahasia"_s);
        QTRY_VERIFY(future.isFinished()); // failed before any request went out
        QVERIFY(failsWith<BackendException>(future));
        // Together with the line before, this shows that the client itself refused and no sign-in
        // answer was involved.
        QVERIFY(!failsWith<AuthException>(future));
        QVERIFY(failureText(future).contains(u"https"_s));
    }

    void inList_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringList{u"latest_version"_s, u"latest_download_url"_s}
                               << u"in.(latest_version,latest_download_url)"_s;
        // Commas, dots and quotes have a meaning in the filter, so such values are put in quotes,
        // and a quote inside gets a backslash: x"y becomes "x\"y". The plain names above stay
        // bare.
        QTest::newRow("reserved") << QStringList{u"a,b"_s, u"1.2"_s, u"x\"y"_s}
                                  << u"in.(\"a,b\",\"1.2\",\"x\\\"y\")"_s;
    }

    void inList()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        QCOMPARE(BackendClient::postgrestInList(values), expected);
    }

    void signUpWithConfirmation()
    {
        startBackend();
        auto client = makeClient();
        // The account is created but not confirmed, so the call succeeds and still leaves nobody
        // signed in.
        auto signUp =
            client->signUp(u"sari@warmika.test"_s, u"rahasia123"_s, {{u"full_name"_s, u"Sari"_s}});
        QTRY_VERIFY_WITH_TIMEOUT(signUp.isFinished(), kWait);
        QCOMPARE(failureText(signUp), QString());
        QCOMPARE(client->currentUserId(), std::nullopt);

        auto early = client->signInWithPassword(u"sari@warmika.test"_s, u"rahasia123"_s);
        QTRY_VERIFY_WITH_TIMEOUT(early.isFinished(), kWait);
        QVERIFY(failsWith<AuthException>(early));
        QCOMPARE(failureText(early), u"Email not confirmed"_s);
        QCOMPARE(client->currentUserId(), std::nullopt);

        // Opening the link from the sign-up mail confirms the address. The same sign-in that was
        // refused before must now work.
        QCOMPARE(follow(m_backend.latestLink(u"sari@warmika.test"_s, u"signup"_s)), 200);
        auto signIn = client->signInWithPassword(u"sari@warmika.test"_s, u"rahasia123"_s);
        QTRY_VERIFY_WITH_TIMEOUT(signIn.isFinished(), kWait);
        QCOMPARE(failureText(signIn), QString());
        QVERIFY(client->currentUserId().has_value());
        // The id has to parse as a random UUID, version 4; a text that is no UUID would give
        // another version and fail here.
        QCOMPARE(QUuid::fromString(*client->currentUserId()).version(), QUuid::Random);
    }

    void signUpWithAutoconfirmSignsNobodyIn()
    {
        startBackend({u"--autoconfirm"_s});
        auto client = makeClient();
        // Made before the sign-up, so a session change at any point of it would be counted.
        QSignalSpy changed(client.get(), &BackendClient::sessionChanged);
        auto signUp = client->signUp(u"budi@warmika.test"_s, u"rahasia123"_s, {});
        QTRY_VERIFY_WITH_TIMEOUT(signUp.isFinished(), kWait);
        QCOMPARE(failureText(signUp), QString());
        QCOMPARE(client->currentUserId(), std::nullopt);
        // The service confirms the account at once here, yet the client must neither store a
        // session nor announce one. Only the sign-in below does that.
        QVERIFY(!QFile::exists(sessionFile()));
        QCOMPARE(changed.count(), 0);

        auto signIn = client->signInWithPassword(u"budi@warmika.test"_s, u"rahasia123"_s);
        QTRY_VERIFY_WITH_TIMEOUT(signIn.isFinished(), kWait);
        QCOMPARE(failureText(signIn), QString());
        QVERIFY(client->currentUserId());
    }

    void refusalsCarryTheServiceMessage_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << u"pemilik@warmika.test"_s << u"salah"_s << u"Invalid login credentials"_s;
        // Expects the same text as a wrong password, so the answer does not tell whether the
        // address has an account.
        QTest::newRow("unknown address")
            << u"siapa@warmika.test"_s << u"rahasia123"_s << u"Invalid login credentials"_s;
        QTest::newRow("no address") << QString() << u"rahasia123"_s << u"missing email or phone"_s;
    }

    void refusalsCarryTheServiceMessage()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        startBackend();
        auto client = makeClient();
        auto future = client->signInWithPassword(email, password);
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), kWait);
        QVERIFY(failsWith<AuthException>(future));
        QCOMPARE(failureText(future), message);
        QCOMPARE(client->currentUserId(), std::nullopt);
    }

    void signInIsKeptForTheUserAlone()
    {
        startBackend();
        auto client = makeClient();
        QVERIFY(signInDemo(*client));
        const QFileInfo info(sessionFile());
        QVERIFY(info.exists());
        // On Unix, Qt reports the current user's rights next to the owner's. The user's read and
        // write bits are masked out, and what remains must be exactly read and write for the
        // owner; a bit for group or others would fail the comparison.
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        const QJsonObject stored = readJson(sessionFile());
        QVERIFY(!stored.value(u"refresh_token"_s).toString().isEmpty());
        QCOMPARE(stored.value(u"user"_s).toObject().value(u"id"_s).toString(),
                 *client->currentUserId());
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file may hold tokens, but the password must not appear in it.
        QVERIFY(!file.readAll().contains("rahasia123"));
    }

    void signInSurvivesARestart()
    {
        startBackend();
        QString userId;
        QString refreshToken;
        {
            // The block destroys the first client before the second is made, so the session can
            // come back only from the file.
            auto first = makeClient();
            QVERIFY(signInDemo(*first));
            userId = *first->currentUserId();
            refreshToken = readJson(sessionFile()).value(u"refresh_token"_s).toString();
        }
        auto second = makeClient();
        // Building a client does not read the session; initialize() does, and it must be finished
        // on return, as no event loop runs between the two lines.
        QCOMPARE(second->currentUserId(), std::nullopt);
        auto init = second->initialize();
        QVERIFY(init.isFinished());
        QCOMPARE(second->currentUserId(), userId);
        // An hour is left: nothing to refresh.
        QVERIFY(second->startupRefresh().isFinished());
        // An unchanged token proves that no refresh took place, since a refresh would have
        // replaced it.
        QCOMPARE(readJson(sessionFile()).value(u"refresh_token"_s).toString(), refreshToken);
    }

    void startupRefreshRotatesTheStoredToken()
    {
        // With tokens that live 60 seconds, a fresh sign-in is already due for a refresh at the
        // next start, so the test need not wait for one to run out.
        startBackend({u"--jwt-expiry"_s, u"60"_s});
        QString userId;
        QString oldToken;
        {
            auto first = makeClient();
            QVERIFY(signInDemo(*first));
            userId = *first->currentUserId();
            oldToken = readJson(sessionFile()).value(u"refresh_token"_s).toString();
        }
        auto second = makeClient();
        QVERIFY(second->initialize().isFinished());
        // Known at once, before the refresh has answered.
        QCOMPARE(second->currentUserId(), userId);
        // The macro calls startupRefresh() again on each try, so that call has to report on the
        // one refresh and not begin another.
        QTRY_VERIFY_WITH_TIMEOUT(second->startupRefresh().isFinished(), kWait);
        const QString newToken = readJson(sessionFile()).value(u"refresh_token"_s).toString();
        QVERIFY(!newToken.isEmpty());
        QVERIFY(newToken != oldToken);
        QCOMPARE(second->currentUserId(), userId);

        // The next start refreshes with the stored successor, which still works.
        auto third = makeClient();
        QVERIFY(third->initialize().isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(third->startupRefresh().isFinished(), kWait);
        QCOMPARE(third->currentUserId(), userId);
        QVERIFY(readJson(sessionFile()).value(u"refresh_token"_s).toString() != newToken);

        // The second and the third client each replaced the stored token, so this one is two steps
        // behind and must be refused.
        QCOMPARE(rawRefresh(oldToken), 400); // spent long ago
    }

    void startupRefreshOutcomes_data()
    {
        QTest::addColumn<bool>("backendUp");
        QTest::addColumn<bool>("kept");
        QTest::newRow("refused by the service drops it") << true << false;
        QTest::newRow("no network keeps it") << false << true;
    }

    void startupRefreshOutcomes()
    {
        QFETCH(bool, backendUp);
        QFETCH(bool, kept);
        startBackend();
        // Read while the backend still runs, because the client needs the address after the stop
        // too.
        const QString url = m_backend.url();
        if (!backendUp)
            m_backend.stop();
        // An expiry of 1000 lies in 1970, so a refresh is due at once. The refresh token was never
        // issued, so a running service refuses it, while a stopped one gives no verdict at all.
        const QJsonObject stale{
            {u"access_token"_s, u"x.y.z"_s},
            {u"refresh_token"_s, u"never-issued"_s},
            {u"expires_at"_s, 1000},
            {u"user"_s, QJsonObject{{u"id"_s, u"4b5d0c8e-0000-4000-8000-000000000001"_s}}}};
        QDir().mkpath(QFileInfo(sessionFile()).path());
        writeJson(sessionFile(), stale);

        auto client = makeClient(url, 3000);
        QVERIFY(client->initialize().isFinished());
        // The user is known from the file alone, even with an expired token; whether it stays so
        // is settled by the refresh below.
        QVERIFY(client->currentUserId());
        QTRY_VERIFY_WITH_TIMEOUT(client->startupRefresh().isFinished(), kWait);
        QCOMPARE(client->currentUserId().has_value(), kept);
        QCOMPARE(QFile::exists(sessionFile()), kept);
    }

    void unreadableSessionFileIsDropped()
    {
        QDir().mkpath(QFileInfo(sessionFile()).path());
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // JSON that breaks off after a key. The file is closed before the client is made, so the
        // text is on disk when initialize() reads it.
        file.write("{\"access_token\":");
        file.close();
        auto client = makeClient(u"https://abcdefghijklmnopqrst.supabase.co"_s);
        QVERIFY(client->initialize().isFinished());
        QCOMPARE(client->currentUserId(), std::nullopt);
        // The broken file has to go, so that the next start does not meet it again.
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void signOutForgetsAtOnceAndEndsTheSessionOnTheServer()
    {
        startBackend();
        auto client = makeClient();
        QVERIFY(signInDemo(*client));
        // Read before the sign-out, which removes the file.
        const QString refreshToken = readJson(sessionFile()).value(u"refresh_token"_s).toString();
        auto signOut = client->signOut();
        QVERIFY(signOut.isFinished());
        QCOMPARE(failureText(signOut), QString());
        QCOMPARE(client->currentUserId(), std::nullopt);
        QVERIFY(!QFile::exists(sessionFile()));
        // The sign-out is finished for the caller before the service need have heard of it, so the
        // token is tried repeatedly until it is refused.
        QTRY_COMPARE_WITH_TIMEOUT(rawRefresh(refreshToken), 400, kWait);
        // Signing out twice is harmless.
        QVERIFY(client->signOut().isFinished());
    }

    void signOutWorksWithoutNetwork()
    {
        startBackend();
        auto client = makeClient();
        QVERIFY(signInDemo(*client));
        m_backend.stop();
        // The stopped backend cannot be told, yet the future must be finished at once and carry no
        // failure, with the user and the file gone.
        auto signOut = client->signOut();
        QVERIFY(signOut.isFinished());
        QCOMPARE(failureText(signOut), QString());
        QCOMPARE(client->currentUserId(), std::nullopt);
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void resetRequest()
    {
        startBackend();
        auto client = makeClient();
        // A known and an unknown address must both succeed, so the caller cannot tell them apart.
        // The difference shows only in the backend: a recovery link for the first, no mail for the
        // second.
        for (const QString &email : {u"pemilik@warmika.test"_s, u"siapa@warmika.test"_s}) {
            auto future = client->resetPasswordForEmail(email);
            QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), kWait);
            QCOMPARE(failureText(future), QString());
        }
        QVERIFY(!m_backend.latestLink(u"pemilik@warmika.test"_s, u"recovery"_s).isEmpty());
        QVERIFY(!m_backend.log().contains(u"e-mail to siapa@warmika.test"_s));
    }

    void tableRead()
    {
        startBackend({u"--latest-version"_s, u"1.4.0"_s});
        auto client = makeClient();
        // Two keys are asked for but only the version was set at the start, so one row is
        // expected: a key without a row is left out and is no error.
        auto rows = client->selectWhereIn(u"app_config"_s, {u"key"_s, u"value"_s}, u"key"_s,
                                          {u"latest_version"_s, u"latest_download_url"_s});
        QTRY_VERIFY_WITH_TIMEOUT(rows.isFinished(), kWait);
        QCOMPARE(failureText(rows), QString());
        const QJsonArray expected{
            QJsonObject{{u"key"_s, u"latest_version"_s}, {u"value"_s, u"1.4.0"_s}}};
        QCOMPARE(rows.result(), expected);

        auto missing = client->selectWhereIn(u"no_such_table"_s, {u"key"_s}, u"key"_s, {u"a"_s});
        QTRY_VERIFY_WITH_TIMEOUT(missing.isFinished(), kWait);
        // A failed table read is a backend failure and not one of signing in, and it carries the
        // text of the service.
        QVERIFY(failsWith<BackendException>(missing));
        QVERIFY(!failsWith<AuthException>(missing));
        QVERIFY(failureText(missing).contains(u"Could not find the table"_s));
    }

    void stoppedBackendFailsQuickly()
    {
        startBackend();
        const QString url = m_backend.url();
        m_backend.stop();
        // The address was kept before the stop, so the client calls a port where nothing listens
        // any more.
        auto client = makeClient(url);
        auto future = client->signInWithPassword(u"pemilik@warmika.test"_s, u"rahasia123"_s);
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), kWait);
        QVERIFY(failsWith<BackendException>(future));
        QVERIFY(!failsWith<AuthException>(future));
        // The refusal itself, not a time limit, ended it.
        QCOMPARE(failureText(future),
                 u"Tidak dapat terhubung ke server. Periksa koneksi internet."_s);
    }
};

// Runs without a GUI application, so no display is needed; there is still an event loop for the
// network and the waits.
QTEST_GUILESS_MAIN(TestBackendClient)
#include "tst_backend_client.moc"
