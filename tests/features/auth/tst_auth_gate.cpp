/*
 * Checks which screen the gate shows first and what makes it move on, along with the flag that
 * drives it. The gate follows the context's deviceSetup flag, which is computed from a stored
 * setting, so a test writes the setting before it builds the gate, or writes it later and then
 * calls markStale. Fixture hands the gate plain labels as screens and counts how often they are
 * built. The joining test also sets sync states by hand, and the flag tests run ComputedFlag
 * alone, most of them with promises they answer in an order of their own.
 */
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/providers/sync_status.h"
#include "data/repositories/settings_repository.h"
#include "features/auth/auth_gate.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include "support/await_future.h"
#include "support/barrier.h"
#include "support/registry_fixture.h"
#include "support/std_metatypes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;

// Lets an Outcome travel in a QVariant, both as a column of test data and as the argument a signal
// spy has recorded.
Q_DECLARE_METATYPE(warmika::AuthGate::Outcome)

namespace {

// The registry plus counting screen factories. The factories capture this, so a fixture has to
// outlive its gate, which is why the tests declare it first.
struct Fixture : test::RegistryFixture
{
    int loginsBuilt = 0;
    int selectionsBuilt = 0;

    explicit Fixture(bool configured, std::function<QString()> documentsDir = {})
        : RegistryFixture({.supabaseConfigured = configured, .documentsDir = documentsDir})
    {
    }

    AuthGate::Screens screens()
    {
        // The aggregate is filled by position: login first, user selection second. The labels are
        // made without a parent, so whoever calls a factory has to take them over.
        return {[this] {
                    ++loginsBuilt;
                    auto *login = new QLabel(u"Masuk"_s);
                    login->setObjectName(u"loginScreen"_s);
                    return static_cast<QWidget *>(login);
                },
                [this] {
                    ++selectionsBuilt;
                    auto *selection = new QLabel(u"Pilih Pengguna"_s);
                    selection->setObjectName(u"userSelectionScreen"_s);
                    return static_cast<QWidget *>(selection);
                }};
    }

    QString databaseFile() const
    {
        // Only builds the path, so asking for it does not create the file whose absence a test
        // checks.
        return QDir(platform.directories->documentsDir()).filePath(AppDatabase::kFileName);
    }
};

// A settable computation for the flag tests.
struct ManualCompute
{
    // One entry per started run, in order of starting, and the index is the number answer takes.
    // QPromise cannot be copied, hence the shared pointers.
    QList<std::shared_ptr<QPromise<bool>>> runs;

    ComputedFlag::Compute fn()
    {
        // The returned function appends to this object, so it must outlive the flag that holds the
        // function.
        return [this] {
            auto promise = std::make_shared<QPromise<bool>>();
            promise->start();
            runs.append(promise);
            return promise->future();
        };
    }
    void answer(int run, bool value)
    {
        // The result has to go in before finish, since a finished promise takes no more results.
        // The run must already have been started, as the index is not checked here.
        runs[run]->addResult(value);
        runs[run]->finish();
    }
};

} // namespace

class TestAuthGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<AuthGate::Outcome>();
        AppTheme::applyLight(*qApp);
    }

    void firstScreenFollowsTheStore_data();
    void firstScreenFollowsTheStore();
    void unreadableDatabaseLeadsToLogin();
    void unconfiguredBuildShowsOnlyTheNotice();
    void staleFlagKeepsTheScreenUntilTheNewValue();
    void emptyFactoriesShowStandIns();
    void aJoiningComputerWaitsForTheShopsData();

    void flagComputesOnFirstUseOnly();
    void flagKeepsValueWhileRecomputing();
    void flagIgnoresOvertakenRuns();
    void flagReportsFailure();
};

void TestAuthGate::firstScreenFollowsTheStore_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<AuthGate::Outcome>("expected");

    // No value at all: the test then writes nothing, and the setting stays as a new database has
    // it.
    QTest::newRow("new installation") << std::optional<QString>() << AuthGate::Outcome::Login;
    QTest::newRow("false") << std::optional<QString>(u"false"_s) << AuthGate::Outcome::Login;
    QTest::newRow("TRUE is not true")
        << std::optional<QString>(u"TRUE"_s) << AuthGate::Outcome::Login;
    QTest::newRow("empty") << std::optional<QString>(u""_s) << AuthGate::Outcome::Login;
    QTest::newRow("true") << std::optional<QString>(u"true"_s) << AuthGate::Outcome::UserSelection;
}

void TestAuthGate::firstScreenFollowsTheStore()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(AuthGate::Outcome, expected);

    Fixture fixture(true);
    // Written before the gate exists, so its first read already sees the value.
    if (stored) {
        test::await(fixture.context->settingsRepository().set(SettingsRepository::kHasDeviceSetup,
                                                              *stored));
    }
    AuthGate gate(*fixture.context, fixture.screens());
    // The flag is read on the database worker: the first frame is the spinner.
    QCOMPARE(gate.outcome(), AuthGate::Outcome::Splash);
    QCOMPARE(gate.currentScreen()->objectName(), u"splashScreen"_s);
    QSignalSpy changes(&gate, &AuthGate::outcomeChanged);

    QTRY_COMPARE(gate.outcome(), expected);
    // The spy started while the spinner was up, so a single change means the gate went straight to
    // its final screen with no stop in between.
    QCOMPARE(changes.size(), 1);
    const bool login = expected == AuthGate::Outcome::Login;
    QCOMPARE(gate.currentScreen()->objectName(),
             login ? u"loginScreen"_s : u"userSelectionScreen"_s);
    // The factory of the other screen must not have been called, not even for a widget that is
    // never shown.
    QCOMPARE(fixture.loginsBuilt, login ? 1 : 0);
    QCOMPARE(fixture.selectionsBuilt, login ? 0 : 1);
}

void TestAuthGate::unreadableDatabaseLeadsToLogin()
{
    // The documents folder would have to live inside a plain file.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(u"not-a-folder"_s));
    // Opening for writing creates the file. A folder below a plain file cannot be made, so the
    // database has nowhere to go.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString impossible = dir.filePath(u"not-a-folder/Documents"_s);

    Fixture fixture(true, [impossible] { return impossible; });
    AuthGate gate(*fixture.context, fixture.screens());
    QTRY_COMPARE(gate.outcome(), AuthGate::Outcome::Login);
    // A failed read settles the flag too. Were the gate to wait for a value, it would stay on the
    // spinner for good.
    QVERIFY(fixture.context->deviceSetup().failed());
    QVERIFY(!fixture.context->deviceSetup().error().isEmpty());
    QCOMPARE(gate.currentScreen()->objectName(), u"loginScreen"_s);
}

void TestAuthGate::unconfiguredBuildShowsOnlyTheNotice()
{
    Fixture fixture(false);
    AuthGate gate(*fixture.context, fixture.screens());
    QCOMPARE(gate.outcome(), AuthGate::Outcome::NotConfigured);
    QWidget *notice = gate.currentScreen();
    QCOMPARE(notice->objectName(), u"notConfiguredScreen"_s);
    QCOMPARE(notice->findChild<QLabel *>(u"notConfiguredTitle"_s)->text(),
             u"Supabase belum dikonfigurasi."_s);
    const QString hint = notice->findChild<QLabel *>(u"notConfiguredHint"_s)->text();
    QVERIFY(hint.startsWith(u"Jalankan app dengan "_s));
    QVERIFY(hint.contains(u"WARMIKA_ENV_FILE"_s));
    QVERIFY(hint.contains(u"env.json"_s));
    QVERIFY(notice->findChild<QLabel *>(u"notConfiguredIcon"_s));
    // With no button and no input field the notice offers no way on to a login that could not
    // work.
    QVERIFY(notice->findChildren<QAbstractButton *>().isEmpty());
    QVERIFY(notice->findChildren<QLineEdit *>().isEmpty());

    // Nothing was read, so nothing was opened.
    test::drainEvents();
    // Draining first gives a queued change its chance to arrive, without which this check would
    // prove little.
    QCOMPARE(gate.outcome(), AuthGate::Outcome::NotConfigured);
    QVERIFY(!QFile::exists(fixture.databaseFile()));
    QCOMPARE(fixture.loginsBuilt + fixture.selectionsBuilt, 0);
    // And no read was on its way: once every job sent so far is done, the
    // flag has still seen no answer.
    QVERIFY(test::settle(fixture.context->database()));
    QVERIFY(!fixture.context->deviceSetup().hasSettled());
}

void TestAuthGate::staleFlagKeepsTheScreenUntilTheNewValue()
{
    Fixture fixture(true);
    AuthGate gate(*fixture.context, fixture.screens());
    QTRY_COMPARE(gate.outcome(), AuthGate::Outcome::Login);
    // Created after the first change to Login, so it records just the changes that follow.
    QSignalSpy changes(&gate, &AuthGate::outcomeChanged);
    ComputedFlag &flag = fixture.context->deviceSetup();
    SettingsRepository &settings = fixture.context->settingsRepository();

    // Recomputing to the same answer keeps the very same screen.
    QPointer<QWidget> login = gate.currentScreen();
    flag.markStale();
    QVERIFY(flag.isComputing());
    QTRY_VERIFY(!flag.isComputing());
    QCOMPARE(gate.currentScreen(), login.data());
    QCOMPARE(fixture.loginsBuilt, 1);

    // A login marks the computer set up: the gate moves on by itself, without
    // the spinner in between.
    test::await(settings.markDeviceSetup());
    // The two checks that follow run before the event loop turns, while the new answer cannot have
    // arrived yet. They show that the old screen stays during the read.
    flag.markStale();
    QCOMPARE(gate.outcome(), AuthGate::Outcome::Login);
    QCOMPARE(gate.currentScreen(), login.data());
    QTRY_COMPARE(gate.outcome(), AuthGate::Outcome::UserSelection);
    // The old screen may be deleted some time after the outcome has changed, so this waits.
    QTRY_VERIFY(login.isNull());

    test::await(settings.clearDeviceSetup());
    flag.markStale();
    QCOMPARE(gate.outcome(), AuthGate::Outcome::UserSelection);
    QTRY_COMPARE(gate.outcome(), AuthGate::Outcome::Login);

    QList<AuthGate::Outcome> seen;
    for (const auto &change : changes)
        seen.append(change.at(0).value<AuthGate::Outcome>());
    // Two entries for three recomputations: the one with the same answer sent no signal, and
    // Splash does not appear in between.
    QCOMPARE(seen, (QList<AuthGate::Outcome>{AuthGate::Outcome::UserSelection,
                                             AuthGate::Outcome::Login}));
}

void TestAuthGate::emptyFactoriesShowStandIns()
{
    Fixture fixture(true);
    test::await(fixture.context->settingsRepository().markDeviceSetup());
    // Both factories are empty here, so the gate has to put up a widget of its own in place of
    // calling them.
    AuthGate gate(*fixture.context, {});
    QTRY_COMPARE(gate.outcome(), AuthGate::Outcome::UserSelection);
    QCOMPARE(gate.currentScreen()->objectName(), u"userSelectionStandIn"_s);
}

// A new computer of a shop with data: the gate holds the user selection back
// while the sharing reads the file, then while the shop's data arrives, with
// its progress; offline, the owner may open the counter without waiting.
void TestAuthGate::aJoiningComputerWaitsForTheShopsData()
{
    using Phase = SyncState::Phase;
    Fixture fixture(true);
    test::await(fixture.context->settingsRepository().markDeviceSetup());
    SyncStatus &status = fixture.context->syncStatus();
    // One state is changed step by step and set again, so firstJoin and the counts carry over into
    // the later phases.
    SyncState state;
    state.phase = Phase::Starting;
    status.set(state);
    Navigator navigator;
    navigator.resize(800, 600);
    auto *gate = new AuthGate(*fixture.context, fixture.screens());
    // The navigator takes the gate. It is declared after the fixture, so the gate goes while the
    // registry it uses still lives.
    navigator.resetTo(gate);
    navigator.show();
    QVERIFY(test::settle(fixture.context->database()));
    // The flag has been read by now and says the computer is set up, so it is the Starting phase
    // that holds the user selection back.
    QCOMPARE(gate->outcome(), AuthGate::Outcome::Splash);

    state.phase = Phase::Joining;
    state.firstJoin = true;
    state.joinDone = 40;
    state.joinTotal = 100;
    status.set(state);
    QCOMPARE(gate->outcome(), AuthGate::Outcome::JoiningShop);
    QWidget *join = gate->currentScreen();
    QCOMPARE(join->objectName(), u"joinShopScreen"_s);
    auto *progress = join->findChild<QProgressBar *>(u"joinProgress"_s);
    // The bar need not count to 100, so its position is turned into a percentage: 40 of 100 rows
    // has to give 40.
    QCOMPARE(progress->value() * 100 / progress->maximum(), 40);
    QCOMPARE(join->findChild<QLabel *>(u"joinProgressText"_s)->text(),
             u"Mengambil data toko… 40 dari 100"_s);
    auto *skip = join->findChild<QAbstractButton *>(u"openWithoutWaiting"_s);
    // The button is there from the start but hidden. Its visibility is what changes when the
    // network goes.
    QVERIFY(!skip->isVisible());
    QCOMPARE(fixture.selectionsBuilt, 0);

    // The network goes: it says so, and Enter opens the counter all the same.
    state.phase = Phase::Offline;
    state.offlineSince = QDateTime::currentDateTimeUtc();
    status.set(state);
    QVERIFY(skip->isVisible());
    QVERIFY(join->findChild<QLabel *>(u"joinProblem"_s)->text().startsWith(u"Offline sejak "_s));
    QTest::keyClick(skip, Qt::Key_Return);
    QTRY_COMPARE(gate->outcome(), AuthGate::Outcome::UserSelection);
    QCOMPARE(fixture.selectionsBuilt, 1);
    // Chosen once, it is not asked again in this run.
    state.phase = Phase::Joining;
    // The same phase and counts brought up the joining screen before. Now the earlier choice
    // outweighs them.
    status.set(state);
    QCOMPARE(gate->outcome(), AuthGate::Outcome::UserSelection);
}

void TestAuthGate::flagComputesOnFirstUseOnly()
{
    ManualCompute compute;
    ComputedFlag flag(compute.fn());
    flag.markStale(); // never asked for: nothing to recompute
    QCOMPARE(compute.runs.size(), 0);
    QVERIFY(!flag.hasSettled());

    flag.ensureComputed();
    // A second request while the first run is under way must not start another.
    flag.ensureComputed();
    QCOMPARE(compute.runs.size(), 1);
    QVERIFY(flag.isComputing());
    compute.answer(0, true);
    QTRY_VERIFY(flag.hasSettled());
    QCOMPARE(flag.value(), std::optional<bool>(true));
    QVERIFY(!flag.isComputing());
    // Nor does asking start one once the answer is there. Only markStale makes a settled flag
    // compute again.
    flag.ensureComputed();
    QCOMPARE(compute.runs.size(), 1);
}

void TestAuthGate::flagKeepsValueWhileRecomputing()
{
    ManualCompute compute;
    ComputedFlag flag(compute.fn());
    flag.ensureComputed();
    compute.answer(0, false);
    QTRY_VERIFY(flag.hasSettled());

    // Created once the first answer is in, so it counts the signals of the recomputation alone.
    QSignalSpy changed(&flag, &ComputedFlag::changed);
    flag.markStale();
    QVERIFY(flag.isComputing());
    // hasSettled stays true during a recomputation, so a caller can go on using the old value and
    // isComputing tells that a newer one is coming.
    QVERIFY(flag.hasSettled());
    QCOMPARE(flag.value(), std::optional<bool>(false));
    compute.answer(1, true);
    QTRY_COMPARE(flag.value(), std::optional<bool>(true));
    QVERIFY(changed.size() >= 2); // computing, then the new value
}

void TestAuthGate::flagIgnoresOvertakenRuns()
{
    ManualCompute compute;
    ComputedFlag flag(compute.fn());
    flag.ensureComputed();
    flag.markStale(); // a write happened while the first read was running
    // markStale does not wait for the running read but starts a second one at once. The runs are
    // then answered in reverse: run 1 with true, run 0 with false.
    QCOMPARE(compute.runs.size(), 2);
    compute.answer(1, true);
    QTRY_VERIFY(flag.hasSettled());
    compute.answer(0, false); // the stale answer arrives late
    // Lets the late answer arrive. Without this the last check would pass even if the flag took
    // the stale value.
    test::drainEvents();
    QCOMPARE(flag.value(), std::optional<bool>(true));
}

void TestAuthGate::flagReportsFailure()
{
    int calls = 0;
    ComputedFlag flag([&calls]() -> QFuture<bool> {
        ++calls;
        // The first call throws before it returns a future, so the flag has to turn an exception
        // from the function itself into a failure.
        if (calls == 1)
            throw std::runtime_error("disk hilang");
        return QtFuture::makeReadyFuture(true);
    });
    flag.ensureComputed();
    QTRY_VERIFY(flag.hasSettled());
    QVERIFY(flag.failed());
    QCOMPARE(flag.error(), u"disk hilang"_s);
    QVERIFY(!flag.value());

    flag.markStale();
    QTRY_COMPARE(flag.value(), std::optional<bool>(true));
    // A later success has to clear both the failure and its text, or the flag would report a value
    // and an error together.
    QVERIFY(!flag.failed());
    QVERIFY(flag.error().isEmpty());
}

QTEST_MAIN(TestAuthGate)
#include "tst_auth_gate.moc"
