// The owner's sign-in through the real login screen while the backend fails
// the way weak links and broken proxies do: every attempt ends in a short
// Indonesian message within the client's deadlines and leaves the computer as
// it was; a rate-limited refresh at start-up neither delays the first screen
// nor drops the kept sign-in.
#include "backend/backend_client.h"
#include "backend/fault_server.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"
#include "features/auth/auth_gate.h"
#include "features/auth/login_screen.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/screen_settle.h"
#include "support/window_fixture.h"
#include "ui/app_theme.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using warmika::test::FaultServer;

namespace {

constexpr int kHangGuard = 20000;
// The expected messages in this file name these limits as 1 and 2 seconds and have to change with
// them.
const BackendClient::Timeouts kShortTimeouts{.silenceMs = 1000, .totalMs = 2000};
const QString kAnonKey = u"public-key-7f3a9c"_s;
const QString kPassword = u"rahasia-toko-51"_s;
const QString kUserId = u"4b5d0c8e-0000-4000-8000-000000000001"_s;
// The login screen puts "Gagal masuk: " before the client's own text. This one is shared because a
// slow name lookup can end in it as well as the trickling server.
const QString kDeadlineMessage =
    u"Gagal masuk: Tidak dapat terhubung ke server: tidak selesai dalam 2 detik. Coba lagi."_s;

// Ends a little above 5 KB: the 70-byte start and 73 paragraphs of 70 bytes make 5180, and the
// closing tags bring it to 5194.
QByteArray proxyPage()
{
    QByteArray page = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>";
    while (page.size() < 5 * 1024)
        page += "<p>The proxy received an invalid response from an upstream server.</p>";
    return page + "</body></html>";
}

} // namespace

// Each data row starts the whole program anew on an empty directory, so no screen, setting or
// session carries over.
class TestLoginUnderFaults : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<test::WindowFixture> m_shop;
    // Borrowed from m_shop, which owns the navigator; valid only while the fixture lives.
    Navigator *m_navigator = nullptr;
    // Set when the navigator runs the home factory, so it is null until then and is replaced if
    // home is built again.
    AuthGate *m_gate = nullptr;

    // Lies directly in the temporary directory, so keepSession() has no folder to create.
    QString sessionFile() const { return m_config->filePath(u"session.json"_s); }

    // A start of the program against `url`; `setUp` marks the computer set up first.
    void openProgram(const QString &url, BackendClient::Timeouts timeouts, bool setUp = false)
    {
        m_shop = std::make_unique<test::WindowFixture>(test::WindowFixture::Options{
            .registry = {.backend =
                             [this, url, timeouts](const testing::TestPlatform &) {
                                 // `url` and `timeouts` are captured by value, so this factory
                                 // does not depend on the arguments of openProgram() still being
                                 // there.
                                 auto client =
                                     std::make_shared<BackendClient>(BackendClient::Options{
                                         url, kAnonKey, sessionFile(), timeouts});
                                 // Done before the client is handed over, so that the stored user
                                 // is already known when the first screen is chosen.
                                 client->initialize();
                                 return client;
                             }},
            .home = false});
        // Awaited before home is built, because the gate's choice of first screen must see the
        // computer as set up.
        if (setUp)
            test::await(m_shop->context->settingsRepository().markDeviceSetup());

        m_navigator = m_shop->navigator.get();
        // The fixture is told not to open a home of its own; the factory has to be in place before
        // resetToHome() asks for one.
        m_navigator->setHomeFactory([this] {
            AuthGate::Screens screens;
            screens.login = [this] { return new LoginScreen(*m_shop->context, *m_navigator); };
            m_gate = new AuthGate(*m_shop->context, screens);
            return m_gate;
        });
        m_navigator->resetToHome();
    }

    // The gate decides after some event loop turns, so this waits for its outcome first. Returns
    // null on a timeout or another outcome, which the caller has to check.
    LoginScreen *loginScreen()
    {
        if (!QTest::qWaitFor(
                [this] { return m_gate && m_gate->outcome() == AuthGate::Outcome::Login; },
                kHangGuard))
            return nullptr;
        return m_navigator->findChild<LoginScreen *>();
    }

    // Needs openProgram() to have run. An empty text means that no message has been shown.
    QString message() const
    {
        return m_navigator->findChild<FloatingMessage *>(u"floatingMessage"_s)->text();
    }

    // Has to be called before openProgram(), which reads the file while it builds the client.
    void keepSession(qint64 secondsLeft)
    {
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{u"access_token"_s, u"access-token-c0ffee"_s},
                                             {u"refresh_token"_s, u"refresh-token-d00d"_s},
                                             {u"expires_at"_s,
                                              QDateTime::currentSecsSinceEpoch() + secondsLeft},
                                             {u"user"_s, QJsonObject{{u"id"_s, kUserId}}}})
                       .toJson());
    }

    // Types the owner's address and password and presses Enter, as the owner does.
    void signInByKeyboard(LoginScreen *login)
    {
        QTest::keyClicks(login->findChild<QLineEdit *>(u"emailField"_s), u"pemilik@warmika.test"_s);
        // Enter goes to the password field, so the test also covers the field's own way of
        // submitting, without touching the button.
        auto *password = login->findChild<QLineEdit *>(u"passwordField"_s);
        QTest::keyClicks(password, kPassword);
        QTest::keyClick(password, Qt::Key_Return);
    }

    // The folder comes from the build as a macro. A picture that cannot be written fails the test.
    void saveScreenshot(const QString &name)
    {
        const QString dir = QString::fromUtf8(WARMIKA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QVERIFY(m_navigator->grab().save(dir + u'/' + name));
    }

private Q_SLOTS:
    // The theme applies to the whole application, so setting it once before the first window is
    // enough.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void init() { m_config = std::make_unique<QTemporaryDir>(); }

    // The borrowed pointers go first, then the program, and the directory last, so the client is
    // not left running on a session file whose folder is gone.
    void cleanup()
    {
        m_navigator = nullptr;
        m_gate = nullptr;
        m_shop.reset();
        m_config.reset();
    }

    // The same faults as seen by the owner: each text is the client's message behind the screen's
    // prefix.
    void signInFailureIsShortAndClear_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        using Mode = FaultServer::Mode;
        QTest::newRow("accepts and stays silent")
            << int(Mode::Silent) << 0 << QByteArray()
            << u"Gagal masuk: Server tidak menjawab dalam 1 detik. Coba lagi."_s;
        QTest::newRow("headers, then a byte at a time")
            << int(Mode::Trickle) << 0 << QByteArray() << kDeadlineMessage;
        // Runs with the short limits, yet the size limit has to win: the body must pass it before
        // the 2 second deadline.
        QTest::newRow("200 with an endless body")
            << int(Mode::Endless) << 0 << QByteArray()
            << u"Gagal masuk: Balasan server terlalu besar (200)."_s;
        QTest::newRow("502 with a proxy's HTML page")
            << int(Mode::Reply) << 502 << proxyPage()
            << u"Gagal masuk: Server sedang bermasalah (502). Coba lagi nanti."_s;
        QTest::newRow("500 with an empty body")
            << int(Mode::Reply) << 500 << QByteArray()
            << u"Gagal masuk: Server sedang bermasalah (500). Coba lagi nanti."_s;
        QTest::newRow("200 that is not JSON")
            << int(Mode::Reply) << 200 << QByteArray("<html><body>It works!</body></html>")
            << u"Gagal masuk: Balasan server tidak dapat dibaca (200)."_s;
        QTest::newRow("307 to another listener")
            << int(Mode::Reply) << 307 << QByteArray()
            << u"Gagal masuk: Server mengalihkan ke alamat lain (307). Permintaan tidak diteruskan."_s;
        QTest::newRow("connection reset after the headers")
            << int(Mode::ResetAfterHeaders) << 0 << QByteArray()
            << u"Gagal masuk: Koneksi ke server terputus. Coba lagi."_s;
        // -1 is no FaultServer mode; it tells the test to use an unresolvable address instead of
        // the server.
        QTest::newRow("host name that does not resolve")
            << -1 << 0 << QByteArray()
            << u"Gagal masuk: Server tidak ditemukan. Periksa koneksi internet."_s;
    }

    void signInFailureIsShortAndClear()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        FaultServer elsewhere;
        QVERIFY(elsewhere.listen());
        // The enum has no value for -1, so a silent server takes its place and is never contacted
        // in that row.
        FaultServer server(mode < 0 ? FaultServer::Mode::Silent : FaultServer::Mode(mode));
        // Every row sends the Location header, but only the 307 gives it a meaning.
        server.setReply(status, body,
                        {{"Content-Type", "text/html"}, {"Location", elsewhere.url().toUtf8()}});
        // A byte every 250 ms stays well inside the 1000 ms silence limit, which leaves the total
        // deadline to end the call.
        server.setTrickleInterval(kShortTimeouts.silenceMs / 4);
        QVERIFY(server.listen());
        openProgram(mode < 0 ? u"https://warmika-backend.invalid"_s : server.url(), kShortTimeouts);
        LoginScreen *login = loginScreen();
        QVERIFY(login);

        signInByKeyboard(login);
        // Checked straight after the key press: the screen must be busy at once, before any answer
        // can arrive.
        QVERIFY(login->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!message().isEmpty(), kHangGuard);
        // A slow resolver meets the deadline instead of its own failure.
        if (mode < 0 && message() == kDeadlineMessage)
            expected = kDeadlineMessage;
        QCOMPARE(message(), expected);
        // No angle bracket means that no piece of a proxy's page got into the text.
        QVERIFY(!message().contains(u'<'));
        // Waits instead of checking once, since the message may appear before the screen is
        // released for another try.
        QTRY_VERIFY(!login->isBusy());
        QCOMPARE(login->findChild<PrimaryButton *>(u"signInButton"_s)->label(), u"Masuk"_s);
        QCOMPARE(m_gate->outcome(), AuthGate::Outcome::Login);
        // The failed attempt must not mark the computer as set up, or the next start would skip
        // this login.
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), std::nullopt);
        QCOMPARE(m_shop->client->currentUserId(), std::nullopt);
        QVERIFY(!QFile::exists(sessionFile()));
        QCOMPARE(elsewhere.connectionCount(), 0);
        QVERIFY(!elsewhere.received().contains(kPassword.toUtf8()));
        QVERIFY(!elsewhere.received().contains(kAnonKey.toUtf8()));

        // Pictures of a short and of the longest message, wide and narrow.
        const QByteArray tag = QTest::currentDataTag();
        if (tag.startsWith("502") || tag.startsWith("307")) {
            // The first three characters of the row name become the file name: "502 with a proxy's
            // HTML page" gives login-fault-502.png and login-fault-502-narrow.png.
            const QString name = u"login-fault-"_s + QString::fromLatin1(tag.left(3));
            QVERIFY(warmika::test::settleScreen(m_navigator)); // past the gate's fade
            saveScreenshot(name + u".png"_s);
            m_navigator->resize(480, 800);
            // The layout needs time to follow the new size; grabbing at once could show the old
            // one.
            QVERIFY(warmika::test::settleScreen(m_navigator));
            saveScreenshot(name + u"-narrow.png"_s);
        }
    }

    // Runs the start with a kept sign-in about to expire on a computer already set up, and holds
    // the refresh open to prove that the first screen does not wait for it.
    void rateLimitedRefreshKeepsTheSignIn()
    {
        FaultServer server(FaultServer::Mode::Hold);
        server.setReply(
            429,
            QByteArray(
                R"({"code":"over_request_rate_limit","message":"Request rate limit reached"})"),
            {{"Content-Type", "application/json"}, {"x-sb-error-code", "over_request_rate_limit"}});
        QVERIFY(server.listen());
        keepSession(30);

        // The production limits: only the release below ends the held refresh.
        openProgram(server.url(), BackendClient::Timeouts{}, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_gate->outcome(), AuthGate::Outcome::UserSelection, kHangGuard);
        // The first screen is up while the refresh still waits for its answer.
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), 1, kHangGuard);
        // Checked after the request has arrived, so unfinished here means unanswered and not
        // unsent.
        QVERIFY(!m_shop->client->startupRefresh().isFinished());
        QCOMPARE(m_shop->client->currentUserId(), kUserId);

        // From here the 429 reaches the client. User, file and screen must stay as they were.
        server.release();
        QTRY_VERIFY_WITH_TIMEOUT(m_shop->client->startupRefresh().isFinished(), kHangGuard);
        QCOMPARE(m_shop->client->currentUserId(), kUserId);
        QVERIFY(QFile::exists(sessionFile()));
        QCOMPARE(m_gate->outcome(), AuthGate::Outcome::UserSelection);
        // The owner did not ask for this refresh, so its failure must not show a message.
        QVERIFY(message().isEmpty());
    }
};

// Widgets need a full QApplication, unlike the client's own tests.
QTEST_MAIN(TestLoginUnderFaults)
#include "tst_login_under_faults.moc"
