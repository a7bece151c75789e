// The client against a server that fails the way weak mobile links and broken
// proxies do: every failure ends in a short Indonesian message within the
// client's own deadlines, no secret follows a redirect, and a kept sign-in is
// dropped only when the service itself says it is no longer valid.
#include "backend/auth_exception.h"
#include "backend/backend_client.h"
#include "backend/backend_exception.h"
#include "backend/fault_server.h"
#include "tools/dev_backend_process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using warmika::AuthException;
using warmika::BackendClient;
using warmika::BackendException;
using warmika::test::exceptionOf;
using warmika::test::failureText;
using warmika::test::FaultServer;
using warmika::test::residentBytes;

namespace {

// Only a guard against a hang: the client's own deadlines end every case far sooner.
constexpr int kHangGuard = 20000;
// The expected texts below spell these limits out as 1 and 2 seconds, so a change here has to be
// made in kSilenceMessage and kDeadlineMessage too. The total must stay above the silence limit,
// or a mute server and a trickling one would end with the same message.
const BackendClient::Timeouts kShortTimeouts{.silenceMs = 1000, .totalMs = 2000};

// The redirect test searches the servers' received data for the key, the password and the tokens.
// They hold only letters, digits and hyphens, which JSON writes unescaped, so a plain contains()
// finds them.
const QString kAnonKey = u"public-key-7f3a9c"_s;
const QString kEmail = u"pemilik@warmika.test"_s;
const QString kPassword = u"rahasia-toko-51"_s;
const QString kAccessToken = u"access-token-c0ffee"_s;
const QString kRefreshToken = u"refresh-token-d00d"_s;
const QString kUserId = u"4b5d0c8e-0000-4000-8000-000000000001"_s;

const QString kSilenceMessage = u"Server tidak menjawab dalam 1 detik. Coba lagi."_s;
const QString kDeadlineMessage =
    u"Tidak dapat terhubung ke server: tidak selesai dalam 2 detik. Coba lagi."_s;

// Lets the language match the type by rethrowing the stored exception, so a class derived from E
// counts as E. A test that needs to tell two kinds of failure apart therefore has to assert both
// the match and the mismatch.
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

// The result is only near `size`: whole 21-byte paragraphs are added until fewer than 21 bytes are
// left, then 14 bytes of closing tags. For 512, the 136-byte start grows by 17 paragraphs to 493,
// and the page ends at 507 bytes.
QByteArray htmlPage(qsizetype size)
{
    QByteArray page = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>"
                      "<h1>Bad Gateway</h1><p>The proxy received an invalid response.</p>";
    while (page.size() < size - 20)
        page += "<p>upstream error</p>";
    return page + "</body></html>";
}

// A complete, valid sign-in reply. The redirect test serves it from the wrong server, so that
// following the redirect would end in a successful sign-in and not in some other failure.
QByteArray tokenResponse()
{
    return QJsonDocument(QJsonObject{{u"access_token"_s, kAccessToken},
                                     {u"refresh_token"_s, kRefreshToken},
                                     {u"token_type"_s, u"bearer"_s},
                                     {u"expires_in"_s, 3600},
                                     {u"user"_s, QJsonObject{{u"id"_s, kUserId}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Each test creates its client after its FaultServer, so the client is destroyed first and never
// outlives the server it talks to.
class TestBackendFaults : public QObject
{
    Q_OBJECT

private:
    // Replaced before and removed after each data row, so a session file written by one row cannot
    // sign in the client of the next.
    std::unique_ptr<QTemporaryDir> m_config;

    // The client gets this same path, which lets a test plant a session before start-up and look
    // at the file afterwards. The subdirectory is absent from a fresh temporary directory.
    QString sessionFile() const { return m_config->filePath(u"warmika/session.json"_s); }

    // Tests that must not be ended by the short deadlines pass a default-constructed Timeouts
    // instead.
    std::unique_ptr<BackendClient> makeClient(const QString &url,
                                              BackendClient::Timeouts timeouts = kShortTimeouts)
    {
        // The first three values are all strings given by position, so reordering the fields of
        // Options would still compile and mix them up here.
        return std::make_unique<BackendClient>(
            BackendClient::Options{url, kAnonKey, sessionFile(), timeouts});
    }

    // A sign-in kept from an earlier run, its access token valid for `secondsLeft`.
    void keepSession(qint64 secondsLeft)
    {
        // QFile does not create missing directories; without this the open below would fail.
        QDir().mkpath(QFileInfo(sessionFile()).path());
        QFile file(sessionFile());
        // A failed QVERIFY leaves only this helper. The test is marked as failed, but its caller
        // carries on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The expiry is stored as an absolute time in seconds: at clock time 1000, `secondsLeft`
        // 30 writes 1030. The file is flushed and closed when `file` goes out of scope, before the
        // caller builds its client.
        file.write(QJsonDocument(QJsonObject{{u"access_token"_s, kAccessToken},
                                             {u"refresh_token"_s, kRefreshToken},
                                             {u"expires_at"_s,
                                              QDateTime::currentSecsSinceEpoch() + secondsLeft},
                                             {u"user"_s, QJsonObject{{u"id"_s, kUserId}}}})
                       .toJson());
    }

    // Runs the event loop while it waits, which the client's network traffic needs; blocking on
    // the future would stall it. The result only says that the future ended, not how, and is false
    // once the guard time is over.
    template <typename T>
    static bool finishes(const QFuture<T> &future)
    {
        return QTest::qWaitFor([&] { return future.isFinished(); }, kHangGuard);
    }

private Q_SLOTS:
    void init() { m_config = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_config.reset(); }

    // `status` and `body` matter to the Reply rows; the others leave them at 0 and empty. The
    // expected texts hold at most a status number and nothing from the body.
    void signInFailsWithAShortMessage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        using Mode = FaultServer::Mode;
        // The silence limit ends a mute server; only the total deadline ends one
        // that keeps sending a byte now and then.
        QTest::newRow("accepts and stays silent")
            << int(Mode::Silent) << 0 << QByteArray() << kSilenceMessage;
        QTest::newRow("headers, then a byte at a time")
            << int(Mode::Trickle) << 0 << QByteArray() << kDeadlineMessage;
        // The page is several kilobytes of markup, so any part of it leaking into the message
        // would break the exact comparison.
        QTest::newRow("502 with a proxy's HTML page")
            << int(Mode::Reply) << 502 << htmlPage(5 * 1024)
            << u"Server sedang bermasalah (502). Coba lagi nanti."_s;
        QTest::newRow("500 with an empty body")
            << int(Mode::Reply) << 500 << QByteArray()
            << u"Server sedang bermasalah (500). Coba lagi nanti."_s;
        // Same text as for the empty body: with a 500, even a well-formed message from the service
        // is left out of what the user reads.
        QTest::newRow("500 with the service's own JSON")
            << int(Mode::Reply) << 500
            << QByteArray(
                   R"({"code":500,"error_code":"unexpected_failure","msg":"Unexpected failure, please check server logs"})")
            << u"Server sedang bermasalah (500). Coba lagi nanti."_s;
        // A success status alone does not make a sign-in; the body has to be readable as well.
        QTest::newRow("200 that is not JSON")
            << int(Mode::Reply) << 200 << QByteArray("<html><body>Welcome to nginx!</body></html>")
            << u"Balasan server tidak dapat dibaca (200)."_s;
        // A 429 has its own text, which asks the user to wait, even when the body is a proxy's
        // page and not the service's JSON.
        QTest::newRow("429 from a proxy")
            << int(Mode::Reply) << 429 << htmlPage(1024)
            << u"Terlalu banyak percobaan (429). Tunggu sebentar, lalu coba lagi."_s;
        QTest::newRow("404 HTML page")
            << int(Mode::Reply) << 404 << htmlPage(2048) << u"Server menolak permintaan (404)."_s;
        QTest::newRow("connection reset after the headers")
            << int(Mode::ResetAfterHeaders) << 0 << QByteArray()
            << u"Koneksi ke server terputus. Coba lagi."_s;
    }

    // Besides the text, checks the state left behind: one request, no user and no file.
    void signInFailsWithAShortMessage()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        FaultServer server{FaultServer::Mode(mode)};
        server.setReply(status, body, {{"Content-Type", "text/html"}});
        // A quarter of the silence limit, 250 ms, so about four bytes arrive within each second.
        // The silence limit is never reached, and the 2000 ms total has to end the call.
        server.setTrickleInterval(kShortTimeouts.silenceMs / 4);
        QVERIFY(server.listen());
        auto client = makeClient(server.url());

        auto future = client->signInWithPassword(kEmail, kPassword);
        QVERIFY(finishes(future));
        QVERIFY(failsWith<BackendException>(future));
        // AuthException is how a refusal by the service arrives, as the next test shows. A broken
        // server must not look like a wrong password.
        QVERIFY(!failsWith<AuthException>(future));
        QCOMPARE(failureText(future), message);
        // Exactly one request: a failed sign-in is reported, not repeated behind the user's back.
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(client->currentUserId(), std::nullopt);
        // The directory is new for this row, so a file here could only have been written by the
        // failed sign-in.
        QVERIFY(!QFile::exists(sessionFile()));
    }

    // A refusal in the service's own JSON is the case where its text does reach the user, so it
    // has to be made fit for one short line.
    void serviceRefusalKeepsItsMessageCut()
    {
        FaultServer server;
        // 4026 characters with a line break inside. The checks below expect the break turned into
        // a space and the text cut to at most 160 characters, ending in an ellipsis.
        const QString longMessage = u"Invalid login\ncredentials "_s + QString(4000, u'x');
        server.setReply(400,
                        QJsonDocument(QJsonObject{{u"code"_s, u"invalid_credentials"_s},
                                                  {u"message"_s, longMessage}})
                            .toJson(),
                        {{"Content-Type", "application/json"}});
        QVERIFY(server.listen());
        auto client = makeClient(server.url());
        auto future = client->signInWithPassword(kEmail, kPassword);
        QVERIFY(finishes(future));
        // Status 400 with a code and message in JSON gives the other exception type from the
        // failures above.
        QVERIFY(failsWith<AuthException>(future));
        const QString text = failureText(future);
        QVERIFY2(text.startsWith(u"Invalid login credentials xxx"_s), qPrintable(text));
        QVERIFY(text.endsWith(u'…'));
        QVERIFY(text.size() <= 160);
    }

    // Needs no server: the .invalid domain is reserved and never resolves in public DNS. What
    // varies between machines is how long the resolver takes to say so, hence the two accepted
    // messages.
    void unresolvableHostFailsQuickly()
    {
        auto client = makeClient(u"https://warmika-backend.invalid"_s);
        auto future = client->signInWithPassword(kEmail, kPassword);
        QVERIFY(finishes(future));
        QVERIFY(failsWith<BackendException>(future));
        // A resolver that takes its time is cut off by the deadline instead.
        const QString text = failureText(future);
        QVERIFY2(text == u"Server tidak ditemukan. Periksa koneksi internet."_s ||
                     text == kDeadlineMessage,
                 qPrintable(text));
    }

    // Checks the size limit from three sides: the message, the bytes the server got out and the
    // growth of this process.
    void endlessBodyIsCutOff()
    {
        FaultServer server(FaultServer::Mode::Endless);
        QVERIFY(server.listen());
        // Taken before the client exists, since only the growth from here on is judged, not the
        // absolute size of the process.
        const qint64 before = residentBytes();
        qint64 peak = before;
        // Samples memory while the body is streaming. A single measurement at the end could miss a
        // large buffer that had already been freed.
        connect(&server, &FaultServer::bytesSentChanged, this,
                [&peak] { peak = std::max(peak, residentBytes()); });
        // The production limits: without the size limit, their 15 s of streaming
        // would show in the bytes sent and in memory as well as in the message.
        auto client = makeClient(server.url(), BackendClient::Timeouts{});

        auto future = client->signInWithPassword(kEmail, kPassword);
        QVERIFY(finishes(future));
        // The status is 200 because the headers were fine; the message shows that size ended the
        // call and not a deadline.
        QCOMPARE(failureText(future), u"Balasan server terlalu besar (200)."_s);
        // The client hung up; what the server got out stays near the limit, far
        // below the 2 GB it would have sent.
        QTRY_COMPARE_WITH_TIMEOUT(server.closedByClient(), 1, kHangGuard);
        // The bound leaves room for data already written to socket buffers when the client hangs
        // up, so it must not be tightened to the client's exact limit.
        QVERIFY2(server.bytesSent() < 32LL * 1024 * 1024,
                 qPrintable(QString::number(server.bytesSent())));
        // A last sample, for growth after the final progress signal.
        peak = std::max(peak, residentBytes());
        QVERIFY2(peak - before < 50LL * 1024 * 1024, qPrintable(QString::number(peak - before)));
    }

    // Every kind of call that carries a credential is covered: password, refresh token, access
    // token and the bare key.
    void redirectCarriesNoSecret_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        // Under 307 and 308 a follower repeats the same method and body, so the password itself
        // would be sent on.
        QTest::newRow("sign-in, 307") << u"signIn"_s << 307;
        QTest::newRow("sign-in, 308") << u"signIn"_s << 308;
        // After a 302 clients commonly switch to GET and drop the body, but the request headers
        // could still travel.
        QTest::newRow("sign-in, 302") << u"signIn"_s << 302;
        QTest::newRow("start-up refresh, 307") << u"refresh"_s << 307;
        QTest::newRow("sign-out, 307") << u"signOut"_s << 307;
        QTest::newRow("table read, 301") << u"select"_s << 301;
    }

    void redirectCarriesNoSecret()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        // Where the redirect points: it would accept anything it got.
        FaultServer elsewhere;
        elsewhere.setReply(200, tokenResponse(), {{"Content-Type", "application/json"}});
        QVERIFY(elsewhere.listen());
        FaultServer server;
        // Points at the second listener with an absolute address, so following it would mean a new
        // connection there, which is what the test counts.
        server.setReply(status, QByteArray(),
                        {{"Location", (elsewhere.url() + u"/auth/v1/token"_s).toUtf8()}});
        QVERIFY(server.listen());

        QByteArray secret; // what the client did send to the server it was meant for
        if (call == u"signIn"_s) {
            auto client = makeClient(server.url());
            auto future = client->signInWithPassword(kEmail, kPassword);
            QVERIFY(finishes(future));
            QCOMPARE(failureText(future),
                     u"Server mengalihkan ke alamat lain (%1). Permintaan tidak diteruskan."_s.arg(
                         status));
            QCOMPARE(client->currentUserId(), std::nullopt);
            secret = kPassword.toUtf8();
        } else if (call == u"refresh"_s) {
            // With 30 seconds left the client refreshes at start-up. The redirect is no answer
            // about the token, so user and file must both survive.
            keepSession(30);
            auto client = makeClient(server.url());
            client->initialize();
            QVERIFY(finishes(client->startupRefresh()));
            QCOMPARE(client->currentUserId(), kUserId); // not the service's refusal
            QVERIFY(QFile::exists(sessionFile()));
            secret = kRefreshToken.toUtf8();
        } else if (call == u"signOut"_s) {
            // An hour left, so that no start-up refresh is on its way whose end could be taken for
            // that of the sign-out.
            keepSession(3600);
            auto client = makeClient(server.url());
            client->initialize();
            auto *network = client->findChild<QNetworkAccessManager *>();
            // The sign-out is followed through the network manager, a child object of the client.
            // The spy has to exist before signOut() so that the finished signal cannot be missed.
            QSignalSpy done(network, &QNetworkAccessManager::finished);
            client->signOut();
            QVERIFY(done.wait(kHangGuard));
            secret = kAccessToken.toUtf8();
        } else {
            // No session is planted here, so the key is the one secret this request can carry.
            auto client = makeClient(server.url());
            auto rows = client->selectWhereIn(u"app_config"_s, {u"key"_s, u"value"_s}, u"key"_s,
                                              {u"latest_version"_s});
            QVERIFY(finishes(rows));
            // The status is written out because a single row, with 301, reaches this branch.
            QVERIFY(failureText(rows).startsWith(u"Server mengalihkan ke alamat lain (301)"_s));
            secret = kAnonKey.toUtf8();
        }
        // The secrets went to the server the client was meant for, and nowhere else.
        QVERIFY(server.received().contains(secret));
        QVERIFY(server.received().contains(kAnonKey.toUtf8()));
        // Stricter than looking for secrets: not even a connection may be opened to the redirect's
        // target.
        QCOMPARE(elsewhere.connectionCount(), 0);
        for (const QString &value : {kAnonKey, kPassword, kAccessToken, kRefreshToken})
            QVERIFY(!elsewhere.received().contains(value.toUtf8()));
    }

    // `kept` is false only where the answer names the user's own session or refresh token as no
    // longer valid. The status code does not decide: 400 and 401 appear on both sides.
    void startupRefreshDropsOnlyARejectedSignIn_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("codeHeader");
        QTest::addColumn<bool>("kept");
        const int reply = int(FaultServer::Mode::Reply);
        QTest::newRow("429 rate limit")
            << reply << 429
            << QByteArray(
                   R"({"code":"over_request_rate_limit","message":"Request rate limit reached"})")
            << QByteArray("over_request_rate_limit") << true;
        QTest::newRow("429 from a proxy") << reply << 429 << htmlPage(512) << QByteArray() << true;
        QTest::newRow("408") << reply << 408 << QByteArray() << QByteArray() << true;
        QTest::newRow("500 with JSON")
            << reply << 500 << QByteArray(R"({"code":"unexpected_failure","message":"boom"})")
            << QByteArray("unexpected_failure") << true;
        QTest::newRow("502 HTML") << reply << 502 << htmlPage(5 * 1024) << QByteArray() << true;
        QTest::newRow("503 empty") << reply << 503 << QByteArray() << QByteArray() << true;
        // This 401 is about the program's key and carries no error code, so it says nothing about
        // the user's sign-in.
        QTest::newRow("401 from the gateway: invalid API key")
            << reply << 401 << QByteArray(R"({"message":"Invalid API key"})") << QByteArray()
            << true;
        QTest::newRow("400 HTML") << reply << 400 << htmlPage(512) << QByteArray() << true;
        // A proper error code from the service is still not enough; it has to be one that rejects
        // the token.
        QTest::newRow("400 validation failed")
            << reply << 400 << QByteArray(R"({"code":"validation_failed","message":"bad"})")
            << QByteArray("validation_failed") << true;
        QTest::newRow("403 firewall page") << reply << 403 << htmlPage(512) << QByteArray() << true;
        QTest::newRow("silent") << int(FaultServer::Mode::Silent) << 0 << QByteArray()
                                << QByteArray() << true;
        QTest::newRow("reset") << int(FaultServer::Mode::ResetAfterHeaders) << 0 << QByteArray()
                               << QByteArray() << true;
        QTest::newRow("400 refresh token not found")
            << reply << 400
            << QByteArray(
                   R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token: Refresh Token Not Found"})")
            << QByteArray("refresh_token_not_found") << false;
        // Here `code` is a number and the reason sits in `error_code`. With no header to help, the
        // client has to find it in the body.
        QTest::newRow("400 already used, older form, no header")
            << reply << 400
            << QByteArray(
                   R"({"code":400,"error_code":"refresh_token_already_used","msg":"Invalid Refresh Token: Already Used"})")
            << QByteArray() << false;
        // The OAuth error name invalid_grant counts as a rejection too, although the body has
        // neither `code` nor `error_code`.
        QTest::newRow("400 OAuth form")
            << reply << 400
            << QByteArray(
                   R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})")
            << QByteArray() << false;
        // The counterpart of the gateway's 401: same status and a body of the same shape, so the
        // header alone makes the difference.
        QTest::newRow("401 session expired")
            << reply << 401 << QByteArray(R"({"message":"Session expired"})")
            << QByteArray("session_expired") << false;
    }

    void startupRefreshDropsOnlyARejectedSignIn()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, codeHeader);
        QFETCH(bool, kept);
        FaultServer server{FaultServer::Mode(mode)};
        FaultServer::Headers headers{{"Content-Type", "application/json"}};
        // An empty column means that the header is left out, not sent blank.
        if (!codeHeader.isEmpty())
            headers.append({"x-sb-error-code", codeHeader});
        server.setReply(status, body, headers);
        QVERIFY(server.listen());
        // Has to come before initialize(), which reads the file.
        keepSession(30);

        auto client = makeClient(server.url());
        // Start-up is done at once with the stored user; the verdict on the token comes later
        // through startupRefresh().
        QVERIFY(client->initialize().isFinished());
        QCOMPARE(client->currentUserId(), kUserId);
        QVERIFY(finishes(client->startupRefresh()));
        QCOMPARE(server.requestCount(), 1);
        // Memory and disk must agree, otherwise a dropped sign-in would return at the next start
        // or a kept one would be lost.
        QCOMPARE(client->currentUserId().has_value(), kept);
        QCOMPARE(QFile::exists(sessionFile()), kept);
    }

    // Hold keeps the request unanswered until release(), so the state during a refresh can be
    // checked without racing a timer.
    void startupRefreshDoesNotHoldTheStart()
    {
        FaultServer server(FaultServer::Mode::Hold);
        server.setReply(
            429,
            QByteArray(
                R"({"code":"over_request_rate_limit","message":"Request rate limit reached"})"));
        QVERIFY(server.listen());
        keepSession(30);
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Kept to compare byte for byte at the end: a refresh that failed must leave the file
        // unchanged, not merely present.
        const QByteArray stored = file.readAll();
        file.close();

        // The production limits: only the release below ends the held refresh.
        // The production limits: without the size limit, their 15 s of streaming
        // would show in the bytes sent and in memory as well as in the message.
        auto client = makeClient(server.url(), BackendClient::Timeouts{});
        QVERIFY(client->initialize().isFinished());
        QCOMPARE(client->currentUserId(), kUserId);
        QSignalSpy asked(&server, &FaultServer::requestReceived);
        // Waits until the request has reached the server, so that the unfinished future below
        // means waiting for an answer and not a request still unsent.
        QVERIFY(asked.wait(kHangGuard));
        // The refresh is still out; the start went on without it.
        QVERIFY(!client->startupRefresh().isFinished());

        server.release();
        QVERIFY(finishes(client->startupRefresh()));
        QCOMPARE(client->currentUserId(), kUserId);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }
};

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestBackendFaults)
#include "tst_backend_faults.moc"
