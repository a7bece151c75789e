/*
 * Checks how versions are compared and how the update screen behaves against a running dev
 * backend. A screen test starts the backend with the version and link to publish, calls open() to
 * build a window on its address, waits for the check to end and then reads the widgets by object
 * name. Clicks on the download button end in the test platform's URL opener, which records the
 * address. The backend and the window are members shared by the tests, and cleanup() takes both
 * down after each one.
 */
#include "backend/backend_client.h"
#include "data/providers/app_context.h"
#include "data/repositories/latest_version_info.h"
#include "features/update/update_info_screen.h"
#include "features/update/update_status.h"
#include "platform/testing/test_platform.h"
#include "support/screen_settle.h"
#include "support/window_fixture.h"
#include "tools/dev_backend_process.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace warmika;
using warmika::test::DevBackendProcess;

class TestUpdate : public QObject
{
    Q_OBJECT

private:
    // One object serves all the tests. It can be started again after stop(), which
    // recheckAfterReconnecting() depends on.
    DevBackendProcess m_backend;
    std::unique_ptr<test::WindowFixture> m_window;
    // Set by open() and handed to the navigator of m_window, so it is good only from open() until
    // that window is reset.
    UpdateInfoScreen *m_screen = nullptr;

    // The version given here plays the installed one. The data rows count on the default: 1.4.0 is
    // an update because 1.2.0 is installed.
    void open(const QString &url, const QString &version = u"1.2.0"_s)
    {
        const QString key = m_backend.anonKey();
        m_window = std::make_unique<test::WindowFixture>(test::WindowFixture::Options{
            .size = {1000, 700},
            .registry = {.backend =
                             [url, key](const testing::TestPlatform &platform) {
                                 // The session file goes into the test platform's own temp folder,
                                 // apart from the session of an installed program. The address and
                                 // key are captured by value, so the function does not lean on the
                                 // arguments of open().
                                 return std::make_shared<BackendClient>(
                                     BackendClient::Options{url, key,
                                                            QDir(platform.directories->tempDir())
                                                                .filePath(u"session.json"_s),
                                                            3000});
                             }},
            .home = false});
        // The version is set before the screen is built, so the screen cannot read another one
        // first.
        m_window->platform.programVersion->setVersion(version);
        m_screen = new UpdateInfoScreen(*m_window->context, *m_window->navigator);
        m_window->navigator->resetTo(m_screen);
    }

    // True means only that the check has ended, not that it succeeded: a backend that is down ends
    // it too. The wait keeps the event loop running, without which no reply would arrive; after 15
    // seconds it gives up and returns false.
    bool waitForCheck()
    {
        return QTest::qWaitFor([this] { return !m_screen->isChecking(); }, 15000);
    }

    // These helpers search again on every call, so a test can read the card before and after a
    // second check even if the screen builds it anew.
    QWidget *statusCard() const { return m_screen->findChild<QWidget *>(u"statusCard"_s); }
    QString statusTitle() const { return m_screen->findChild<QLabel *>(u"statusTitle"_s)->text(); }
    // Null is a proper answer here: the screen has no such button when there is no update or the
    // check failed. Look before using it.
    QPushButton *downloadButton() const
    {
        return m_screen->findChild<QPushButton *>(u"downloadButton"_s);
    }

    void screenshot(const QString &name)
    {
        // A failed QVERIFY leaves only this helper. The test is marked as failed, but its function
        // carries on after the call.
        QVERIFY(test::settleScreen(m_window->navigator.get()));
        const QString dir = QString::fromUtf8(WARMIKA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QVERIFY(m_window->navigator->grab().save(dir + u"/update-"_s + name + u".png"_s));
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void cleanup()
    {
        // The window goes first, so the screen and its client are gone before the backend they
        // talk to stops.
        m_window.reset();
        m_backend.stop();
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("available");
        // Parts are compared as numbers, since 10 is more than 2. Compared as text, "1.10.0" would
        // sort before "1.2.0" and the update would be missed.
        QTest::newRow("10 > 2 as numbers") << u"1.2.0"_s << u"1.10.0"_s << true;
        QTest::newRow("missing third part") << u"1.2.0"_s << u"1.2"_s << false;
        QTest::newRow("fourth part ignored") << u"1.2.0"_s << u"1.2.0.5"_s << false;
        QTest::newRow("older") << u"1.2.0"_s << u"1.1.9"_s << false;
        // "v1" is not a plain number and counts as 0, so the version reads as 0.3.0, which is
        // below 1.2.0.
        QTest::newRow("leading v counts as 0") << u"1.2.0"_s << u"v1.3.0"_s << false;
        QTest::newRow("equal") << u"1.2.0"_s << u"1.2.0"_s << false;
        QTest::newRow("patch newer") << u"1.2.0"_s << u"1.2.1"_s << true;
        QTest::newRow("major only") << u"1.2.0"_s << u"2"_s << true;
        QTest::newRow("suffix counts as 0") << u"1.2.0"_s << u"1.2.0-beta"_s << false;
        // The empty middle part counts as 0: 1.0.3 is below 1.2.0. The signed part in the next row
        // is treated the same way and gives 1.0.0.
        QTest::newRow("empty part") << u"1.2.0"_s << u"1..3"_s << false;
        QTest::newRow("sign is not plain") << u"1.2.0"_s << u"1.+3.0"_s << false;
        // The rule holds for the installed version too: 1.x.0 reads as 1.0.0, so 1.1.0 is newer.
        QTest::newRow("odd current") << u"1.x.0"_s << u"1.1.0"_s << true;
        // 99999999999 does not fit in 32 bits. If it fell back to 0 like an unreadable part, this
        // would read as 1.0.0 and be no update.
        QTest::newRow("huge part") << u"1.2.0"_s << u"1.99999999999.0"_s << true;
        QTest::newRow("empty latest") << u"1.2.0"_s << QString() << false;
    }

    void compareVersions()
    {
        QFETCH(QString, current);
        QFETCH(QString, latest);
        QFETCH(bool, available);
        const UpdateStatus status{current, latest, std::nullopt};
        QCOMPARE(status.isUpdateAvailable(), available);
        // Nothing published is never an update.
        const UpdateStatus unknown{current, std::nullopt, std::nullopt};
        QVERIFY(!unknown.isUpdateAvailable());
    }

    void screenStates_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("backendUp");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("button"); // -1 none, 0 disabled, 1 enabled
        // A version is published here as well, so the unknown state can come only from the backend
        // being down.
        QTest::newRow("backend-down") << QStringList{u"--latest-version"_s, u"1.4.0"_s} << false
                                      << u"unknown"_s << u"Tidak bisa memeriksa pembaruan"_s << -1;
        QTest::newRow("nothing-published")
            << QStringList{} << true << u"unknown"_s << u"Tidak bisa memeriksa pembaruan"_s << -1;
        QTest::newRow("available")
            << QStringList{u"--latest-version"_s, u"1.4.0"_s, u"--download-url"_s,
                           u"https://example.com/juvra-1.4.0.exe"_s}
            << true << u"update"_s << u"Update Tersedia — v1.4.0"_s << 1;
        // Without a link the update is still announced; the button is there but disabled.
        QTest::newRow("available-no-link") << QStringList{u"--latest-version"_s, u"1.4.0"_s} << true
                                           << u"update"_s << u"Update Tersedia — v1.4.0"_s << 0;
        // A link is published, yet no button is expected, because the version equals the installed
        // 1.2.0.
        QTest::newRow("up-to-date")
            << QStringList{u"--latest-version"_s, u"1.2.0"_s, u"--download-url"_s,
                           u"https://example.com/juvra-1.2.0.exe"_s}
            << true << u"latest"_s << u"Sudah Versi Terbaru"_s << -1;
    }

    void screenStates()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, backendUp);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(int, button);
        // The backend is started even for the row that wants it down: that yields a real address,
        // which nobody answers once it is stopped.
        QVERIFY2(m_backend.start(args), qPrintable(m_backend.errorText()));
        const QString url = m_backend.url();
        if (!backendUp)
            m_backend.stop();
        open(url);
        // Looked at before waitForCheck() lets the answer in and ends the loading state.
        QVERIFY(m_screen->findChild<QWidget *>(u"updateLoading"_s)->isVisible());
        QVERIFY(waitForCheck());

        QCOMPARE(m_screen->findChild<QLabel *>(u"installedVersion"_s)->text(), u"Warmika 1.2.0"_s);
        QCOMPARE(statusCard()->property("status").toString(), kind);
        QCOMPARE(statusTitle(), title);
        // With -1 there must be no button at all; with 0 or 1 it must exist, and the value then
        // says whether it is enabled.
        QCOMPARE(downloadButton() != nullptr, button >= 0);
        if (downloadButton()) {
            QCOMPARE(downloadButton()->text(), u"Download Versi Terbaru"_s);
            QCOMPARE(downloadButton()->isEnabled(), button == 1);
        }
        screenshot(QString::fromLatin1(QTest::currentDataTag()));

        if (button == 1) {
            QTest::mouseClick(downloadButton(), Qt::LeftButton);
            // Comparing the whole list also proves that one click opened one address. Only the
            // "available" row has button 1, so the address can be fixed here.
            QCOMPARE(m_window->platform.urlOpener->opened,
                     QList<QUrl>{QUrl(u"https://example.com/juvra-1.4.0.exe"_s)});
        }
    }

    void onlyWebLinksAreOpened_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << u"https://example.com/a.exe"_s << true;
        QTest::newRow("http") << u"http://example.com/a.exe"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("custom scheme") << u"ms-settings:windowsupdate"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    }

    void onlyWebLinksAreOpened()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        // 9.0.0 is above the installed 1.2.0 in every row, so the button is there each time and
        // only the link makes the difference.
        QVERIFY(m_backend.start({u"--latest-version"_s, u"9.0.0"_s, u"--download-url"_s, link}));
        open(m_backend.url());
        QVERIFY(waitForCheck());
        QVERIFY(downloadButton());
        QTest::mouseClick(downloadButton(), Qt::LeftButton);
        QCOMPARE(m_window->platform.urlOpener->opened.size(), opened ? 1 : 0);
    }

    // The dev backend publishes a built package: the button's link fetches it.
    void downloadLinkFetchesThePackage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"warmika_1.4.0_amd64.deb"_s);
        // A .deb is an ar archive and starts like this. With the filler the package is 200024
        // bytes, and the comparison at the end shows any that are lost.
        QByteArray package("!<arch>\ndebian-binary   ");
        package.append(200000, 'x');
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(package);
        // QSaveFile puts the file at its path only on commit(), so the backend must be started
        // after this.
        QVERIFY(file.commit());
        QVERIFY2(m_backend.start({u"--latest-version"_s, u"1.4.0"_s, u"--package"_s, path}),
                 qPrintable(m_backend.errorText()));
        open(m_backend.url());
        QVERIFY(waitForCheck());
        QCOMPARE(statusTitle(), u"Update Tersedia — v1.4.0"_s);
        QVERIFY(downloadButton() && downloadButton()->isEnabled());
        QTest::mouseClick(downloadButton(), Qt::LeftButton);
        QCOMPARE(m_window->platform.urlOpener->opened.size(), 1);

        // What the browser would get from the opened address.
        QNetworkAccessManager network;
        QNetworkReply *reply =
            network.get(QNetworkRequest(m_window->platform.urlOpener->opened.first()));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // wait() sees only a signal that comes after it is called, so a reply that has already
        // finished is asked for first.
        QVERIFY(reply->isFinished() || finished.wait(10000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                 u"application/vnd.debian.binary-package"_s);
        QCOMPARE(reply->readAll(), package);
        reply->deleteLater();
    }

    void recheckAfterReconnecting()
    {
        QVERIFY(m_backend.start({}));
        // Data folder, port and address are noted before the stop. The screen keeps the address it
        // was opened with, so the second run has to come back there.
        const QString dir = m_backend.dataDir();
        const QString port = QString::number(QUrl(m_backend.url()).port());
        const QString url = m_backend.url();
        m_backend.stop();
        open(url);
        QVERIFY(waitForCheck());
        QCOMPARE(statusCard()->property("status").toString(), u"unknown"_s);

        // Back on the same address, with a newer version published.
        QVERIFY2(m_backend.start({u"--port"_s, port, u"--latest-version"_s, u"1.3.0"_s}, dir),
                 qPrintable(m_backend.errorText()));
        QCOMPARE(m_backend.url(), url);
        auto *refresh = m_screen->findChild<QToolButton *>(u"refreshButton"_s);
        QCOMPARE(refresh->toolTip(), u"Cek ulang"_s);
        // The click must set isChecking() at once. If it did so later, waitForCheck() below would
        // return immediately and the test would read the old result.
        QTest::mouseClick(refresh, Qt::LeftButton);
        // The old result stays on screen while the check runs.
        QVERIFY(m_screen->isChecking());
        QVERIFY(statusCard()->isVisible());
        QVERIFY(waitForCheck());
        QCOMPARE(statusCard()->property("status").toString(), u"update"_s);
        QCOMPARE(statusTitle(), u"Update Tersedia — v1.3.0"_s);
    }
};

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
