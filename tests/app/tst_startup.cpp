/*
 * Checks how the app starts: when the start sequence reports ready, and what the main window shows
 * first. The timing cases give StartupSequence a clock moved by hand, which supplies both its
 * delay and its pieces of work, so seconds of start-up pass without real waiting. One case uses
 * the real timer instead. The window cases build a WarmikaApp on a registry fixture and look at
 * the AuthGate it lands on. The screenshot cases hold back the documents folder, so that the gate
 * can be pictured while it still waits.
 */
#include "app/first_screens.h"
#include "app/splash_picture.h"
#include "app/startup_sequence.h"
#include "app/warmika_app.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "features/auth/auth_gate.h"
#include "platform/testing/test_platform.h"
#include "support/registry_fixture.h"
#include "support/screen_settle.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// A clock the test moves by hand; timers and pieces of work finish when it
// passes their time.
class FakeClock
{
public:
    qint64 now = 0;
    QStringList log;

    // Returns an unfinished future and queues its promise under now + ms, so a call at 500 with
    // 1500 comes due at 2000. Nothing finishes it but runUntil(); with `fail` set it ends in an
    // exception.
    QFuture<void> after(qint64 ms, bool fail = false)
    {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        m_pending.append({now + ms, fail, promise});
        return promise->future();
    }

    StartupSequence::Delay delay()
    {
        // The function keeps a pointer to this clock, so the clock has to outlive the sequence
        // that holds it.
        return [this](std::chrono::milliseconds ms) {
            log.append(u"timer %1"_s.arg(ms.count()));
            return after(ms.count());
        };
    }

    StartupSequence::Step work(const QString &name, qint64 ms, bool fail = false)
    {
        return [this, name, ms, fail] {
            log.append(name);
            return after(ms, fail);
        };
    }

    // Moves on in 10 ms steps until `done` or the limit.
    void runUntil(const std::function<bool()> &done, qint64 limit = 5000)
    {
        while (!done() && now < limit) {
            now += 10;
            for (int i = 0; i < m_pending.size();) {
                if (m_pending[i].due > now) {
                    ++i;
                    continue;
                }
                // The job leaves the list before its promise finishes, because finishing can start
                // a step that calls after() and appends to this same list. The index stays put, as
                // the next job has moved into this place.
                Pending job = m_pending.takeAt(i);
                if (job.fail) {
                    job.promise->setException(
                        std::make_exception_ptr(std::runtime_error("tidak tersambung")));
                }
                job.promise->finish();
            }
            // Several rounds also deliver events posted by earlier handlers, so follow-up work can
            // start at the current time and not a step later.
            for (int pass = 0; pass < 4; ++pass)
                QCoreApplication::processEvents();
        }
    }

private:
    struct Pending
    {
        qint64 due;
        bool fail;
        std::shared_ptr<QPromise<void>> promise;
    };
    QList<Pending> m_pending;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void firstScreenWaitsForTimerAndWork_data();
    void firstScreenWaitsForTimerAndWork();
    void realTimerHoldsAtLeastTheMinimum();
    void windowIsTitledAndStartsAtTheGate();
    void screenshots_data();
    void screenshots();

private:
    QDir m_out;
};

void TestStartup::initTestCase()
{
    AppTheme::applyLight(*qApp);
    m_out = QDir(QString::fromUtf8(WARMIKA_SCREENSHOT_DIR));
    QVERIFY(m_out.mkpath(u"."_s));
}

void TestStartup::firstScreenWaitsForTimerAndWork_data()
{
    QTest::addColumn<qint64>("localeMs");
    QTest::addColumn<bool>("localeFails");
    QTest::addColumn<qint64>("backendMs"); // -1: a build without backend
    QTest::addColumn<bool>("backendFails");
    QTest::addColumn<qint64>("readyAt");

    // The expected time is the larger of 900 and the sum of the work: here 50 + 50 = 100, so the
    // timer decides.
    QTest::newRow("100 ms of work waits for the timer") << 50ll << false << 50ll << false << 900ll;
    // The steps run one after the other: 500 + 1500 = 2000 is past the timer, so ready comes as
    // soon as the work ends.
    QTest::newRow("2 s of work is not padded") << 500ll << false << 1500ll << false << 2000ll;
    QTest::newRow("no backend") << 100ll << false << -1ll << false << 900ll;
    QTest::newRow("backend fails quickly") << 50ll << false << 50ll << true << 900ll;
    QTest::newRow("backend fails late") << 50ll << false << 1950ll << true << 2000ll;
    // A failed locale load still lets the backend step run, and it must not count as a backend
    // failure.
    QTest::newRow("locale data fails") << 50ll << true << 50ll << false << 900ll;
    // 400 + 500 = 900, so the work and the timer end in the same clock step.
    QTest::newRow("work ends with the timer") << 400ll << false << 500ll << false << 900ll;
}

void TestStartup::firstScreenWaitsForTimerAndWork()
{
    QFETCH(qint64, localeMs);
    QFETCH(bool, localeFails);
    QFETCH(qint64, backendMs);
    QFETCH(bool, backendFails);
    QFETCH(qint64, readyAt);

    FakeClock clock;
    StartupSequence::Steps steps;
    steps.loadLocaleData = clock.work(u"locale"_s, localeMs, localeFails);
    // Left unset for -1, so the sequence has no backend step and the log must stay without one.
    if (backendMs >= 0)
        steps.initBackend = clock.work(u"backend"_s, backendMs, backendFails);
    StartupSequence startup(std::move(steps), clock.delay());
    qint64 shownAt = -1;
    connect(&startup, &StartupSequence::ready, this, [&] { shownAt = clock.now; });

    startup.start();
    // The timer runs from the start, alongside the work; the backend waits for
    // the locale data.
    QStringList expected{u"timer 900"_s, u"locale"_s};
    QCOMPARE(clock.log, expected);
    // The clock moves by 10, so the times in the table are multiples of 10 and can be compared
    // exactly.
    clock.runUntil([&] { return shownAt >= 0; });
    QCOMPARE(shownAt, readyAt);
    QVERIFY(startup.isReady());
    QCOMPARE(startup.backendFailed(), backendFails);
    if (backendMs >= 0)
        expected.append(u"backend"_s);
    QCOMPARE(clock.log, expected);
}

void TestStartup::realTimerHoldsAtLeastTheMinimum()
{
    // No delay is passed, so the sequence uses its own; the empty second step is the case without
    // a backend.
    StartupSequence startup({&StartupSequence::loadLocaleData, {}});
    QElapsedTimer elapsed;
    elapsed.start();
    startup.start();
    QTRY_VERIFY_WITH_TIMEOUT(startup.isReady(), 5000);
    // The 5 ms of slack allow for a timer that fires slightly early.
    QVERIFY(elapsed.elapsed() >= StartupSequence::kMinimumSplash.count() - 5);
}

void TestStartup::windowIsTitledAndStartsAtTheGate()
{
    test::RegistryFixture shop({.supabaseConfigured = false});
    AppContext &context = *shop.context;
    int homes = 0;
    WarmikaApp window([&](Navigator &navigator) {
        ++homes;
        return makeHome(context, navigator);
    });
    QCOMPARE(window.windowTitle(), u"Warmika"_s);
    QCOMPARE(window.centralWidget(), &window.navigator());
    auto *gate = qobject_cast<AuthGate *>(window.navigator().currentScreen());
    QVERIFY(gate);
    QCOMPARE(gate->outcome(), AuthGate::Outcome::NotConfigured);
    QCOMPARE(homes, 1);

    // A plain widget on top gives resetToHome() something to remove. It must build the home anew,
    // which the second count shows, and leave a single route.
    window.navigator().push(new QWidget);
    window.navigator().resetToHome();
    QCOMPARE(homes, 2);
    QCOMPARE(window.navigator().routeCount(), 1);
    QVERIFY(qobject_cast<AuthGate *>(window.navigator().currentScreen()));
    // Starting without a configured backend must not create the database file.
    QVERIFY(!QFile::exists(
        QDir(shop.platform.directories->documentsDir()).filePath(AppDatabase::kFileName)));
}

void TestStartup::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("configured");
    for (const int width : {1280, 480}) {
        QTest::addRow("not configured %d", width) << width << false;
        QTest::addRow("splash %d", width) << width << true;
    }
}

void TestStartup::screenshots()
{
    QFETCH(int, width);
    QFETCH(bool, configured);
    // A disk that answers only once the picture is taken keeps the gate on
    // its spinner.
    auto disk = std::make_shared<QSemaphore>();
    const auto answerDisk = qScopeGuard([disk] { disk->release(1000); });
    // The path is known only once the registry exists, yet the registry needs the function first.
    // The shared string is filled right after, and the function reads it only after acquire(),
    // which gets no permit before that.
    auto documents = std::make_shared<QString>();
    test::RegistryFixture shop(
        {.supabaseConfigured = configured, .documentsDir = [documents, disk] {
             disk->acquire();
             return *documents;
         }});
    *documents = shop.platform.directories->documentsDir();
    AppContext &context = *shop.context;
    WarmikaApp window([&](Navigator &navigator) { return makeHome(context, navigator); });
    window.resize(width, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(test::settleScreen(&window));
    auto *gate = qobject_cast<AuthGate *>(window.navigator().currentScreen());
    // The gate that is not configured has to reach its outcome while the disk is still held back.
    QCOMPARE(gate->outcome(),
             configured ? AuthGate::Outcome::Splash : AuthGate::Outcome::NotConfigured);
    const QImage picture = window.grab().toImage();
    // The image size counts device pixels, so this holds at a pixel ratio of 1.
    QCOMPARE(picture.size(), QSize(width, 800));
    QVERIFY(picture.save(m_out.filePath(
        u"%1_%2.png"_s.arg(configured ? u"splash"_s : u"not_configured"_s).arg(width))));
    // Both rows of width 1280 come here and write the same file, as the picture does not depend on
    // the row.
    if (width == 1280)
        QVERIFY(splashPicture(u"1.0.0"_s).save(m_out.filePath(u"launch_splash.png"_s)));
    // Let the slow read finish before the registry goes.
    disk->release();
    // The row that is not configured passes at the first check; the other has to leave the splash
    // once its read is answered.
    QTRY_VERIFY_WITH_TIMEOUT(!configured || gate->outcome() != AuthGate::Outcome::Splash, 5000);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
