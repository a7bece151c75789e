// The program under real faults, run as a child process through warmika-driver:
// killed in the middle of sales and of an upgrade, started on damaged files,
// started twice, run on a full and on a read-only disk. After each scenario the
// stored shop is checked with SQL (sale_invariants.h). Nothing here is timed
// for speed; the waits are deadlines for what must happen.

#include "data/db/app_database.h"
#include "data/db/backup_file_check.h"
#include "data/db/schema.h"
#include "data/db/shared_tables.h"
#include "data/providers/app_context.h"
#include "data/repositories/backup_entry.h"
#include "data/repositories/backup_repository.h"
#include "data/repositories/product_repository.h"
#include "reliability/counter_script.h"
#include "reliability/driver_process.h"
#include "reliability/old_shop_file.h"
#include "reliability/sale_invariants.h"
#include "reliability/scratch_mount.h"
#include "reliability/shift_invariants.h"
#include "reliability/shop_seed.h"
#include "support/await_future.h"
#include "support/damaged_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

QString dataFile(const QString &dir)
{
    return QDir(dir).filePath(AppDatabase::kFileName);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

// Whether a user other than the owner may run the program at `path`: the file
// and every folder above it let others in.
bool othersMayRun(const QString &path)
{
    QFileInfo info(path);
    if (!info.permission(QFileDevice::ExeOther))
        return false;
    for (QDir dir = info.absoluteDir(); !dir.isRoot(); dir.cdUp()) {
        if (!QFileInfo(dir.absolutePath()).permission(QFileDevice::ExeOther))
            return false;
    }
    return true;
}

// Busy-waits a few milliseconds: when the kill lands, not a wait before a check.
void pauseMicroseconds(qint64 micros)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.nsecsElapsed() < micros * 1000) {
    }
}

// What a kill round left in the file's copy, each named with its round: the
// broken rules, and the confirmed rows (`what`: "sale", "refund") it lacks.
void noteRound(QStringList &violations, int round, const InvariantReport &report,
               const QStringList &missing, const QString &what)
{
    for (const QString &v : report.violations)
        violations << u"round %1: %2"_s.arg(round).arg(v);
    for (const QString &row : missing)
        violations << u"round %1: confirmed %2 missing: %3"_s.arg(round).arg(what, row);
}

// Kills the driver after its save began: right away a quarter of the time,
// else within the save's few milliseconds. True when the receipt that
// `shown` starts had not shown yet.
bool killDuringTheSave(DriverProcess &driver, QRandomGenerator &rng, int saving,
                       const QString &shown)
{
    if (rng.bounded(4) != 0)
        pauseMicroseconds(qint64(rng.bounded(40000)));
    driver.kill();
    return driver.waitForPrefix(shown, 0, saving) < 0;
}

// From the counter to the import preview of `path`, chosen in the desktop's
// file dialog as the owner does.
QStringList importFrom(const QString &path)
{
    return {u"click drawerButton"_s,   u"click drawerProducts"_s, u"wait productListScreen"_s,
            u"click importProducts"_s, u"wait fileNameEdit"_s,    u"click fileNameEdit"_s,
            u"paste "_s + path,        u"key Return"_s,           u"wait productImportScreen"_s};
}

// From the counter to the list of backups in the store settings.
const QStringList kBackupList = {u"click drawerButton"_s, u"click drawerStoreSettings"_s,
                                 u"wait backupSection"_s, u"wait backupRows"_s};

QString backupFolderOf(const QString &dataDir)
{
    return QDir(dataDir).filePath(BackupRepository::kDefaultFolderName);
}

// Today's backup: the program makes none of its own while it is there.
QString todaysBackupIn(const QString &dataDir)
{
    return QDir(backupFolderOf(dataDir)).filePath(BackupEntry::dailyFileName(QDate::currentDate()));
}

// Every row of every table, as text: what "nothing changed" is checked against.
QStringList rowsOf(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    QStringList rows;
    // The shop's own rows: what triggers derive from them (the stock balances,
    // the search index and its tables) follow every sale.
    SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                 "<> 'stock_balances' AND name NOT LIKE 'product\\_search%' "
                                 "ESCAPE '\\' ORDER BY name");
    while (tables.executeStep()) {
        const std::string table = tables.getColumn(0).getString();
        SQLite::Statement st(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
        while (st.executeStep()) {
            QStringList cells{QString::fromStdString(table)};
            for (int i = 0; i < st.getColumnCount(); ++i)
                cells << QString::fromStdString(st.getColumn(i).getString());
            rows << cells.join(u'|');
        }
    }
    return rows;
}

QString settingIn(const QString &path, const char *key)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement st(db, "SELECT value FROM settings WHERE key = ?");
    st.bind(1, key);
    return st.executeStep() ? QString::fromStdString(st.getColumn(0).getString()) : QString();
}

// The files of a folder whose names match, with their sizes.
qint64 bytesOfFiles(const QString &folder, const QStringList &patterns, QStringList *names)
{
    qint64 total = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden)) {
        total += file.size();
        if (names)
            *names << file.fileName();
    }
    return total;
}

// What a killed restore or backup may leave beside the data file and in the
// backup folder.
const QStringList kDataFolderLeftovers = {u"warmika.sqlite.pulihkan*"_s,
                                          u"warmika.sqlite.backup-*"_s};
const QStringList kBackupFolderLeftovers = {u"*.part"_s};

// How much of them is there now; their names go to `names`.
qint64 leftoverBytes(const QString &dataDir, QStringList *names = nullptr)
{
    return bytesOfFiles(dataDir, kDataFolderLeftovers, names) +
           bytesOfFiles(backupFolderOf(dataDir), kBackupFolderLeftovers, names);
}

// The next start after a kill: once its window shows, what the kill left
// must go at once. Returns how long that took, or -1 with a failed test.
qint64 startAndSweep(DriverProcess &next, const QString &dataDir, const QStringList &left)
{
    if (!next.start(dataDir) || next.waitForPrefix(u"WINDOW"_s) < 0) {
        QTest::qFail("the next start shows no window", __FILE__, __LINE__);
        return -1;
    }
    QElapsedTimer sweep;
    sweep.start();
    if (!QTest::qWaitFor([&] { return leftoverBytes(dataDir) == 0; }, 10000)) {
        QTest::qFail(qPrintable(u"left after the next start: "_s + left.join(u' ')), __FILE__,
                     __LINE__);
        return -1;
    }
    return sweep.elapsed();
}

// A large shop of an older version, set up for the counter and opened once
// (upgraded, indexed), with its name.
bool largeShopAt(const QString &dataDir, const QString &storeName)
{
    writeVersion1Shop(dataFile(dataDir), 15000);
    if (!setUpTheComputer(dataDir))
        return false;
    SQLite::Database db(dataFile(dataDir).toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement st(db, "UPDATE settings SET value = ? WHERE key = 'store_name'");
    st.bind(1, storeName.toStdString());
    st.exec();
    return true;
}

enum class BadFile {
    Empty,
    RandomBytes,
    CutInHalf,
    PageOverwritten,
    Folder,
    NewerVersion,
    Unreadable
};

} // namespace

Q_DECLARE_METATYPE(BadFile)

class TestReliability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void killDuringSales();
    void killDuringRefunds();
    void killDuringUpgrade();
    void badFilesAtStart_data();
    void badFilesAtStart();
    void twoCopiesOnOneFolder();
    void diskFullDuringASale();
    void indexesOnAFullDisk();
    void readOnlyBeforeStart();
    void readOnlyDuringASession();
    void driverHoldsTheWorker();
    void exactlyOnceWhileSaving();
    void fullDiskAtTheFirstOpen();
    void limitsAtTheCounter();
    void fileCutUnderTheRunningProgram_data();
    void fileCutUnderTheRunningProgram();
    void killDuringABackup();
    void closingMakesTheDaysBackup();
    void noBackupOnANearlyFullDisk();
    void restoreInTheProgram();
    void killDuringShiftClosing();
    void importedAmountsAndLongNames();
    void catalogFileThatNeverEnds_data();
    void catalogFileThatNeverEnds();
    void restoreRefusedWithItsReason_data();
    void restoreRefusedWithItsReason();
    void killDuringARestore();
    void killDuringTheClosingBackup();

private:
    // Starts the driver on a seeded shop and logs in; false with a failed test.
    bool startAtCounter(DriverProcess &driver, const QString &dir);
    // Rings up one sale and presses Return on the sheet; returns the index of
    // the SAVING line, or -1.
    int ringUp(DriverProcess &driver, const QStringList &script);
    // The same, until the sale's receipt shows; false with a failed test.
    bool sell(DriverProcess &driver, const QStringList &script);
    // The next open after the last kill: the program starts, reaches the
    // counter and quits; then the file as it left it. None with a failed test.
    std::optional<InvariantReport> reopenAfterTheKills(const QString &dir);
    // From the counter to a sale's return screen with `units` presses on its
    // first line's "+" and a reason typed, then Return; the index of the
    // SAVING line, or -1.
    int startRefund(DriverProcess &driver, const QString &invoice, int units, bool damaged);

    SeededShop m_shop;
};

void TestReliability::initTestCase()
{
    QVERIFY2(QFile::exists(DriverProcess::executable()), qPrintable(DriverProcess::executable()));
}

bool TestReliability::startAtCounter(DriverProcess &driver, const QString &dir)
{
    if (!driver.start(dir)) {
        QTest::qFail("the driver does not start", __FILE__, __LINE__);
        return false;
    }
    if (!driver.run(kLogIn)) {
        // When the data file's own screen stands there, what it says.
        driver.run({u"text dataFileReason"_s, u"text dataFileDetail"_s}, 2000);
        QTest::qFail(qPrintable(u"no counter: "_s + driver.lastFailure() + u"\n"_s +
                                driver.lines().join(u'\n') + u"\n"_s +
                                driver.standardError().right(2000)),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

int TestReliability::ringUp(DriverProcess &driver, const QStringList &script)
{
    if (!driver.run(script)) {
        QTest::qFail(qPrintable(u"ringing up failed: "_s + driver.lastFailure()), __FILE__,
                     __LINE__);
        return -1;
    }
    const int from = int(driver.lines().size());
    driver.send(u"key Return"_s);
    return driver.waitForPrefix(u"SAVING"_s, 10000, from);
}

bool TestReliability::sell(DriverProcess &driver, const QStringList &script)
{
    const int saving = ringUp(driver, script);
    if (saving < 0)
        return false;
    if (driver.waitForPrefix(u"CONFIRMED "_s, 20000, saving) >= 0)
        return true;
    QTest::qFail(qPrintable(u"no receipt:\n"_s + driver.lines().join(u'\n') +
                            driver.standardError().right(2000)),
                 __FILE__, __LINE__);
    return false;
}

// Rounds of random sales, each round ending with SIGKILL at a random moment
// after "Selesai". After every kill the file's copy holds together and has
// every confirmed sale; the next start opens it (the stale lock and the
// journal of the killed program are dealt with) and goes on selling.
void TestReliability::killDuringSales()
{
    const int rounds = envNumber("WARMIKA_KILL_ROUNDS", 4);
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    QVERIFY(!m_shop.items.isEmpty());
    QRandomGenerator rng(envNumber("WARMIKA_KILL_SEED", 20240601));

    QStringList confirmed;
    QStringList violations;
    int killedBeforeReceipt = 0;
    for (int round = 1; round <= rounds; ++round) {
        DriverProcess driver;
        if (!startAtCounter(driver, dir.path()))
            return;
        const int sales = 1 + int(rng.bounded(3));
        for (int sale = 1; sale <= sales; ++sale) {
            QStringList codes;
            const int lines = 1 + int(rng.bounded(10));
            for (int line = 0; line < lines; ++line) {
                const QString code = m_shop.items.at(int(rng.bounded(m_shop.items.size()))).code;
                for (int times = 1 + int(rng.bounded(3)); times > 0; --times)
                    codes << code;
            }
            const auto method = Method(rng.bounded(3));
            const QString customer = m_shop.customers.at(int(rng.bounded(m_shop.customers.size())));
            const qint64 paidNow = qint64(rng.bounded(3)) * 5000;
            const int saving =
                ringUp(driver, cartAndPay(codes) + choose(method, customer, paidNow));
            QVERIFY2(saving >= 0, qPrintable(driver.lines().join(u'\n')));
            if (sale == sales) {
                if (killDuringTheSave(driver, rng, saving, u"CONFIRMED "_s))
                    ++killedBeforeReceipt;
                break;
            }
            QVERIFY2(driver.waitForPrefix(u"CONFIRMED "_s, 20000, saving) >= 0,
                     qPrintable(driver.lines().join(u'\n')));
            const int from = int(driver.lines().size());
            driver.send(u"key Escape"_s);
            QVERIFY(driver.waitForPrefix(u"SCREEN cashierScreen"_s, 10000, from) >= 0);
        }
        confirmed << driver.confirmedInvoices();
        const InvariantReport report = checkCopyOfDataFile(dir.path());
        noteRound(violations, round, report, report.missing(confirmed), u"sale"_s);
    }

    // The next open after the last kill: the program starts and closes.
    const std::optional<InvariantReport> reopened = reopenAfterTheKills(dir.path());
    if (!reopened)
        return;
    const InvariantReport &final = *reopened;
    violations << final.violations;
    for (const QString &invoice : final.missing(confirmed))
        violations << u"confirmed sale missing after the last open: "_s + invoice;

    // A killed sale is stored or not; one stored before its receipt showed
    // counts in "found" but not in "confirmed".
    qInfo("rounds %d, sales confirmed %d, sales found %d (killed before the receipt %d, of them "
          "stored %d), violations %d",
          rounds, int(confirmed.size()), final.sales, killedBeforeReceipt,
          final.sales - int(confirmed.size()), int(violations.size()));
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
    QVERIFY(final.sales >= confirmed.size());
}

std::optional<InvariantReport> TestReliability::reopenAfterTheKills(const QString &dir)
{
    DriverProcess last;
    if (!startAtCounter(last, dir))
        return std::nullopt;
    if (const int code = last.quit(); code != 0) {
        QTest::qFail(qPrintable(u"the program ended with %1"_s.arg(code)), __FILE__, __LINE__);
        return std::nullopt;
    }
    return checkSaleInvariants(dataFile(dir));
}

int TestReliability::startRefund(DriverProcess &driver, const QString &invoice, int units,
                                 bool damaged)
{
    QStringList script{
        u"key Ctrl+R"_s, u"wait historySearch"_s, u"paste "_s + invoice, u"key Return"_s,
        u"settle"_s,     u"key Down"_s,           u"key Return"_s,       u"wait returnSale"_s,
        u"key Ctrl+R"_s, u"wait returnScreen"_s,  u"settle"_s,           u"wait returnLine"_s};
    for (int i = 0; i < units; ++i)
        script << u"key Space"_s;
    // From the "+" back over the "−" to the line's "Kembali ke stok".
    if (damaged)
        script << u"key Shift+Tab"_s << u"key Shift+Tab"_s << u"key Space"_s;
    script << u"click reasonChip=Lainnya"_s << u"type rusak"_s;
    if (!driver.run(script)) {
        QTest::qFail(qPrintable(u"the return screen was not reached: "_s + driver.lastFailure() +
                                u"\n"_s + driver.lines().join(u'\n')),
                     __FILE__, __LINE__);
        return -1;
    }
    const int from = int(driver.lines().size());
    driver.send(u"key Return"_s);
    return driver.waitForPrefix(u"SAVING"_s, 10000, from);
}

// Rounds of refunds made by keys on the return screen, each round ending with
// SIGKILL at a random moment after the Return that stores one. After every
// kill the file's copy holds together: every refund whole (lines, movements,
// debt entry, points, the sale's status) or absent, never more back than was
// sold, every refund whose receipt showed is there; the next start opens it.
void TestReliability::killDuringRefunds()
{
    const int rounds = envNumber("WARMIKA_REFUND_KILLS", 4);
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    QVERIFY(!m_shop.items.isEmpty());
    const quint32 seed = quint32(envNumber("WARMIKA_KILL_SEED", 20240601));
    QVERIFY(!seedSales(dir.path(), 3 + rounds, seed).isEmpty());
    QRandomGenerator rng(seed + 2);

    QStringList confirmed;
    QStringList violations;
    int killedBeforeReceipt = 0;
    int refundsTried = 0;
    QStringList left = checkCopyOfDataFile(dir.path()).returnable;
    for (int round = 1; round <= rounds && !left.isEmpty(); ++round) {
        DriverProcess driver;
        if (!startAtCounter(driver, dir.path()))
            return;
        const int refunds = 1 + int(rng.bounded(2));
        for (int refund = 1; refund <= refunds && !left.isEmpty(); ++refund) {
            const QString invoice = left.at(int(rng.bounded(qsizetype(left.size()))));
            ++refundsTried;
            const int saving =
                startRefund(driver, invoice, 1 + int(rng.bounded(3)), rng.bounded(3) == 0);
            QVERIFY2(saving >= 0, qPrintable(driver.lines().join(u'\n')));
            if (refund == refunds) {
                if (killDuringTheSave(driver, rng, saving, u"REFUNDED "_s))
                    ++killedBeforeReceipt;
                break;
            }
            QVERIFY2(driver.waitForPrefix(u"REFUNDED "_s, 20000, saving) >= 0,
                     qPrintable(driver.lines().join(u'\n')));
            // Back from the refund's receipt (to the sale's, which the driver
            // confirms again), the sale's and the history.
            for (const QString &under :
                 {u"CONFIRMED "_s, u"SCREEN salesHistoryScreen"_s, u"SCREEN cashierScreen"_s}) {
                const int from = int(driver.lines().size());
                driver.send(u"key Escape"_s);
                QVERIFY2(driver.waitForPrefix(under, 10000, from) >= 0,
                         qPrintable(driver.lines().join(u'\n')));
            }
            left = checkCopyOfDataFile(dir.path()).returnable;
        }
        confirmed << driver.confirmedRefunds();
        const InvariantReport report = checkCopyOfDataFile(dir.path());
        noteRound(violations, round, report, report.missingRefunds(confirmed), u"refund"_s);
        left = report.returnable;
    }

    const std::optional<InvariantReport> reopened = reopenAfterTheKills(dir.path());
    if (!reopened)
        return;
    const InvariantReport &final = *reopened;
    violations << final.violations;
    for (const QString &number : final.missingRefunds(confirmed))
        violations << u"confirmed refund missing after the last open: "_s + number;
    qInfo("refund rounds %d, refunds tried %d, confirmed %d, found %d (killed before the receipt "
          "%d, of them stored %d), violations %d",
          rounds, refundsTried, int(confirmed.size()), final.refunds, killedBeforeReceipt,
          final.refunds - int(confirmed.size()), int(violations.size()));
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
    QVERIFY(final.refunds >= confirmed.size());
}

// A kill while an old file is upgraded (and its indexes built) leaves it
// either untouched or fully upgraded, with every old row; the next start
// finishes the job.
void TestReliability::killDuringUpgrade()
{
    const int kills = envNumber("WARMIKA_UPGRADE_KILLS", 2);
    QRandomGenerator rng(envNumber("WARMIKA_KILL_SEED", 20240601) + 1);
    int untouched = 0;
    int upgraded = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        QTemporaryDir dir;
        writeVersion1Shop(dataFile(dir.path()), 15000);
        const QByteArray digest = version1Digest(dataFile(dir.path()));

        DriverProcess driver;
        QVERIFY(driver.start(dir.path()));
        QVERIFY(driver.waitForPrefix(u"WINDOW"_s) >= 0);
        // The opening starts as the window shows: every other kill aims at its
        // first moments (the checks and the upgrade), the others anywhere in
        // it (the index build, or after).
        pauseMicroseconds(qint64(rng.bounded(kill % 2 == 1 ? 60000 : 600000)));
        driver.kill();

        QTemporaryDir scratch;
        const QString copy = scratch.filePath(u"warmika.sqlite"_s);
        QVERIFY(QFile::copy(dataFile(dir.path()), copy));
        if (QFile::exists(dataFile(dir.path()) + u"-journal"_s))
            QVERIFY(QFile::copy(dataFile(dir.path()) + u"-journal"_s, copy + u"-journal"_s));
        const int state = upgradeState(copy);
        QVERIFY2(state == 1 || state == 5, "half upgraded");
        (state == 1 ? untouched : upgraded)++;
        QCOMPARE(version1Digest(copy), digest);
        if (state == 5)
            QCOMPARE(checkSaleInvariants(copy).violations, QStringList());
        else
            QCOMPARE(integrityOf(copy), u"ok"_s);

        DriverProcess next;
        QVERIFY(next.start(dir.path()));
        QVERIFY2(next.run({u"wait authGate"_s, u"quit"_s}), qPrintable(next.lastFailure()));
        QCOMPARE(next.waitForExit(), 0);
        QCOMPARE(upgradeState(dataFile(dir.path())), 5);
        QCOMPARE(version1Digest(dataFile(dir.path())), digest);
        QCOMPARE(checkSaleInvariants(dataFile(dir.path())).violations, QStringList());
    }
    qInfo("upgrade kills %d: untouched %d, fully upgraded %d", kills, untouched, upgraded);
}

void TestReliability::badFilesAtStart_data()
{
    QTest::addColumn<BadFile>("bad");
    QTest::addColumn<QString>("reason");
    QTest::newRow("0 bytes") << BadFile::Empty << QString();
    QTest::newRow("random bytes") << BadFile::RandomBytes
                                  << u"Berkas ini bukan berkas data Warmika."_s;
    QTest::newRow("a shop cut to half") << BadFile::CutInHalf << u"Berkas data rusak."_s;
    QTest::newRow("one page overwritten") << BadFile::PageOverwritten << u"Berkas data rusak."_s;
    QTest::newRow("a folder named like the file")
        << BadFile::Folder << u"Di tempat berkas data ada sebuah folder, bukan berkas."_s;
    QTest::newRow("version 6") << BadFile::NewerVersion
                               << u"Berkas database dibuat oleh versi program yang lebih baru "
                                  u"(skema 6); versi ini hanya mengenal skema 5."_s;
    QTest::newRow("no read permission")
        << BadFile::Unreadable << u"Tidak ada izin untuk membuka berkas data."_s;
}

// The program stays up, names the file and what is wrong with it on its own
// screen (no sign-in needed), and leaves the file byte for byte as it was.
void TestReliability::badFilesAtStart()
{
    QFETCH(BadFile, bad);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dataFile(dir.path());
    DriverProcess driver;
    switch (bad) {
    case BadFile::Empty:
        writeBytes(path, {});
        break;
    case BadFile::RandomBytes:
        writeBytes(path, randomBytes(48 * 1024, 11));
        break;
    case BadFile::CutInHalf:
        seedShop(dir.path());
        QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        break;
    case BadFile::PageOverwritten: {
        seedShop(dir.path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / 4096;
        QVERIFY(pages > 4);
        QVERIFY(file.seek((pages / 2) * 4096));
        file.write(randomBytes(4096, 12));
        break;
    }
    case BadFile::Folder:
        QVERIFY(QDir(dir.path()).mkpath(AppDatabase::kFileName));
        writeBytes(path + u"/inside.txt"_s, "catatan");
        break;
    case BadFile::NewerVersion: {
        seedShop(dir.path());
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA user_version = 6");
        break;
    }
    case BadFile::Unreadable:
        seedShop(dir.path());
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (::geteuid() == 0) {
            // Root reads any file: the program runs as "nobody" instead, in a
            // folder it may enter but a file it may not read.
            if (QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
                QSKIP("running as root and setpriv is missing: a file cannot be made unreadable");
            if (!othersMayRun(DriverProcess::executable()))
                QSKIP("running as root and the driver cannot be run by others (a private build "
                      "folder): a file cannot be made unreadable to it");
            QVERIFY(QFile::setPermissions(dir.path(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
            driver.setRunAsNobody(true);
        } else {
            QVERIFY(QFile::setPermissions(path, {}));
        }
        break;
    }
    const QByteArray before = bad == BadFile::Folder ? QByteArray() : fileBytes(path);

    QVERIFY(driver.start(dir.path()));
    if (bad == BadFile::Empty) {
        // A new shop: its first screen, the owner's login.
        QVERIFY2(driver.run({u"wait authGate"_s}), qPrintable(driver.lastFailure()));
        QCOMPARE(driver.quit(), 0);
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), AppDatabase::kSchemaVersion);
        return;
    }
    QVERIFY2(driver.run({u"wait dataFileScreen"_s, u"text dataFileReason"_s, u"text dataFilePath"_s,
                         u"echo still here"_s},
                        10000),
             qPrintable(driver.lastFailure() + u"\n"_s + driver.lines().join(u'\n') +
                        driver.standardError()));
    QVERIFY(driver.lines().contains(u"TEXT dataFileReason "_s + reason));
    const int pathLine = driver.waitForPrefix(u"TEXT dataFilePath "_s, 0);
    QVERIFY(pathLine >= 0);
    QCOMPARE(driver.lines().at(pathLine).mid(18).remove(QChar(0x200B)),
             u"Berkas: "_s + QDir::toNativeSeparators(path));
    // Never the login: the file's screen is the first thing shown.
    QVERIFY(!driver.lines().contains(u"SCREEN authGate"_s));
    QVERIFY(driver.isRunning());

    // "Coba lagi" on a file still broken gives the same answer, and changes nothing.
    const int retried = int(driver.lines().size());
    QVERIFY(driver.run({u"key Return"_s, u"wait dataFileRetry"_s, u"text dataFileReason"_s}));
    const int again = driver.waitForPrefix(u"TEXT dataFileReason "_s, 0, retried);
    QVERIFY(again >= 0);
    QCOMPARE(driver.lines().at(again), u"TEXT dataFileReason "_s + reason);
    driver.kill();

    if (bad == BadFile::Folder) {
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QDir(path).entryList(QDir::Files), QStringList{u"inside.txt"_s});
    } else {
        QCOMPARE(fileBytes(path), before);
    }
    QVERIFY(!QFile::exists(path + u"-journal"_s));
}

// A second start on the same folder is refused at once with a message of its
// own, and the first copy goes on selling; once it has closed, a new start
// works.
void TestReliability::twoCopiesOnOneFolder()
{
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    DriverProcess first;
    if (!startAtCounter(first, dir.path()))
        return;

    DriverProcess second;
    QVERIFY(second.start(dir.path()));
    second.send(u"wait alreadyRunning"_s);
    QVERIFY2(second.waitForPrefix(u"OK 1"_s, 2000) >= 0, qPrintable(second.lines().join(u'\n')));
    QVERIFY(!second.lines().contains(u"WINDOW"_s));
    QVERIFY(second.standardError().contains(u"Warmika sudah berjalan di komputer ini."_s));
    second.send(u"key Return"_s);
    QCOMPARE(second.waitForExit(), 1);

    QVERIFY(sell(first, cartAndPay({m_shop.items.at(0).code})));
    QCOMPARE(first.quit(), 0);

    DriverProcess again;
    if (!startAtCounter(again, dir.path()))
        return;
    QCOMPARE(again.quit(), 0);
    const InvariantReport report = checkSaleInvariants(dataFile(dir.path()));
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.sales, 1);
}

// The disk fills up under a sale: the failure is shown at once, the cart and
// the file stay as they were, and once space is freed the same sheet completes
// the sale exactly once.
void TestReliability::diskFullDuringASale()
{
    ScratchMount disk(4 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString dir = disk.dataDir();
    QVERIFY(!dir.isEmpty());
    m_shop = seedShop(dir);
    DriverProcess driver;
    if (!startAtCounter(driver, dir))
        return;
    const QStringList codes = {m_shop.items.at(1).code, m_shop.items.at(2).code,
                               m_shop.items.at(2).code, m_shop.items.at(7).code};
    QVERIFY(driver.run(cartAndPay(codes)));

    QVERIFY(disk.fill(8 * 1024));
    const QByteArray before = fileBytes(dataFile(dir));
    const int from = int(driver.lines().size());
    driver.send(u"key Return"_s);
    const int saving = driver.waitForPrefix(u"SAVING"_s, 5000, from);
    QVERIFY(saving >= 0);
    const int message = driver.waitForPrefix(u"MESSAGE "_s, 2000, saving);
    QVERIFY2(message >= 0, qPrintable(driver.lines().join(u'\n')));
    QCOMPARE(driver.lines().at(message),
             u"MESSAGE Gagal menyimpan transaksi: Ruang disk penuh. Kosongkan sebagian ruang "
             u"disk, lalu coba lagi."_s);
    QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 0, saving) < 0);
    // Still on the sheet, nothing written.
    QVERIFY(driver.run({u"settle"_s, u"wait finishButton"_s}));
    QCOMPARE(fileBytes(dataFile(dir)), before);
    QVERIFY(!QFile::exists(dataFile(dir) + u"-journal"_s));

    QVERIFY(disk.freeSpace());
    QVERIFY(sell(driver, {u"wait paymentSheet"_s}));
    QCOMPARE(driver.quit(), 0);

    const InvariantReport report = checkSaleInvariants(dataFile(dir));
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.sales, 1);
    SQLite::Database db(dataFile(dir).toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(db.execAndGet("SELECT SUM(qty) FROM transaction_items").getInt(), 4);
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM transaction_items").getInt(), 3);
}

// The speed indexes of a large file are built on its first open; on a full
// disk they cannot be, and the shop opens all the same.
void TestReliability::indexesOnAFullDisk()
{
    ScratchMount disk(4 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString dir = disk.dataDir();
    QVERIFY(!dir.isEmpty());
    seedShop(dir);
    {
        SQLite::Database db(dataFile(dir).toStdString(), SQLite::OPEN_READWRITE);
        for (const schema::SpeedIndex &index : schema::speedIndexes())
            db.exec(std::string("DROP INDEX ") + index.name);
    }
    QVERIFY(disk.fill(0));
    DriverProcess driver;
    if (!startAtCounter(driver, dir))
        return;
    QVERIFY(!driver.lines().contains(u"SCREEN dataFileGate"_s) ||
            driver.lines().contains(u"SCREEN authGate"_s));
    QCOMPARE(driver.quit(), 0);
    disk.freeSpace();
    QCOMPARE(checkSaleInvariants(dataFile(dir)).violations, QStringList());
}

// Started on a read-only disk: the counter works, every sale fails with a
// message and keeps its cart; once the disk takes writes again the same sheet
// stores the sale.
void TestReliability::readOnlyBeforeStart()
{
    ScratchMount disk(4 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString dir = disk.dataDir();
    QVERIFY(!dir.isEmpty());
    m_shop = seedShop(dir);
    QVERIFY(disk.setReadOnly(true));

    DriverProcess driver;
    if (!startAtCounter(driver, dir))
        return;
    const QByteArray before = fileBytes(dataFile(dir));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int saving = ringUp(driver, attempt == 0 ? cartAndPay({m_shop.items.at(3).code})
                                                       : QStringList{u"wait paymentSheet"_s});
        QVERIFY(saving >= 0);
        const int message =
            driver.waitForPrefix(u"MESSAGE Gagal menyimpan transaksi: "_s, 2000, saving);
        QVERIFY2(message >= 0, qPrintable(driver.lines().join(u'\n')));
        QVERIFY2(driver.lines().at(message).contains(u"hanya-baca"_s),
                 qPrintable(driver.lines().at(message)));
        QVERIFY(driver.run({u"settle"_s, u"wait finishButton"_s}));
        QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 0, saving) < 0);
    }
    QCOMPARE(fileBytes(dataFile(dir)), before);

    QVERIFY(disk.setReadOnly(false));
    QVERIFY(sell(driver, {u"wait paymentSheet"_s}));
    QCOMPARE(driver.quit(), 0);
    const InvariantReport report = checkSaleInvariants(dataFile(dir));
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.sales, 1);
}

// The data folder stops taking writes while the program runs (the immutable
// flag, which stops root too): the sale fails with a message and keeps its
// cart; when writes are back, the same sheet stores it.
void TestReliability::readOnlyDuringASession()
{
    ScratchMount disk(4 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString dir = disk.dataDir();
    QVERIFY(!dir.isEmpty());
    m_shop = seedShop(dir);
    DriverProcess driver;
    if (!startAtCounter(driver, dir))
        return;
    QVERIFY(sell(driver, cartAndPay({m_shop.items.at(4).code})));
    int from = int(driver.lines().size());
    driver.send(u"key Escape"_s);
    QVERIFY(driver.waitForPrefix(u"SCREEN cashierScreen"_s, 10000, from) >= 0);

    QString error;
    if (!ScratchMount::setImmutable(dir, true, &error))
        QSKIP(qPrintable(u"the folder cannot be made immutable: "_s + error));
    QVERIFY(ScratchMount::setImmutable(dataFile(dir), true, &error));
    const QByteArray before = fileBytes(dataFile(dir));
    const int saving =
        ringUp(driver, cartAndPay({m_shop.items.at(5).code, m_shop.items.at(6).code}));
    QVERIFY(saving >= 0);
    const int message =
        driver.waitForPrefix(u"MESSAGE Gagal menyimpan transaksi: "_s, 2000, saving);
    QVERIFY2(message >= 0, qPrintable(driver.lines().join(u'\n')));
    QVERIFY2(driver.lines().at(message).contains(u"tidak bisa ditulis"_s),
             qPrintable(driver.lines().at(message)));
    QVERIFY(driver.run({u"settle"_s, u"wait finishButton"_s}));
    QCOMPARE(fileBytes(dataFile(dir)), before);

    QVERIFY(ScratchMount::setImmutable(dataFile(dir), false));
    QVERIFY(ScratchMount::setImmutable(dir, false));
    QVERIFY(sell(driver, {u"wait paymentSheet"_s}));
    QCOMPARE(driver.quit(), 0);
    const InvariantReport report = checkSaleInvariants(dataFile(dir));
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.sales, 2);
}

// The driver's "hold": a job on the database worker that waits until
// "release", so what the screens send meanwhile queues behind it (a slow job
// ahead of a save, for scenarios that act while a save is under way).
void TestReliability::driverHoldsTheWorker()
{
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    QVERIFY(driver.run({u"scan "_s + m_shop.items.at(0).code, u"settle"_s, u"hold"_s, u"key F2"_s,
                        u"wait paymentLoading"_s}));
    QVERIFY(driver.run({u"release"_s, u"wait paymentBody"_s, u"hold"_s, u"quit"_s}));
    QCOMPARE(driver.waitForExit(), 0);
}

// A slow job ahead of the save, and everything a hurried cashier might press
// while it waits: the sale is stored once, with the lines the sheet showed; a
// held cart keeps its own lines; a scan on the open sheet never pays.
void TestReliability::exactlyOnceWhileSaving()
{
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    const QString held = m_shop.items.at(0).code;
    const QStringList sold = {m_shop.items.at(1).code, m_shop.items.at(2).code};
    QVERIFY(driver.run({u"scan "_s + held, u"settle"_s, u"key F9"_s}));
    QVERIFY(driver.run(cartAndPay(sold)));

    // A scanner's code on the open sheet: a message, no sale.
    int from = int(driver.lines().size());
    QVERIFY(driver.run({u"scan 8991234567890"_s, u"settle"_s, u"wait paymentBody"_s}));
    QVERIFY(driver.waitForPrefix(u"MESSAGE Selesaikan pembayaran"_s, 5000, from) >= 0);
    QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 0, from) < 0);

    from = int(driver.lines().size());
    QVERIFY(driver.run({u"hold"_s, u"key Return"_s, u"key Escape"_s, u"key F2"_s, u"key F9"_s,
                        u"key F4"_s, u"scan "_s + held, u"key Return"_s, u"wait paymentSheet"_s}));
    QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 0, from) < 0);
    QVERIFY(driver.run({u"release"_s, u"settle"_s}));
    const int confirmed = driver.waitForPrefix(u"CONFIRMED "_s, 20000, from);
    QVERIFY2(confirmed >= 0, qPrintable(driver.lines().join(u'\n')));
    QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 0, confirmed + 1) < 0);

    // The held cart comes back with only its own line and sells on its own.
    QVERIFY(
        driver.run({u"key Escape"_s, u"wait cashierScreen"_s, u"key F4"_s, u"wait heldCartsSheet"_s,
                    u"key Return"_s, u"settle"_s, u"key F2"_s, u"wait paymentBody"_s}));
    from = int(driver.lines().size());
    driver.send(u"key Return"_s);
    QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 20000, from) >= 0);
    QCOMPARE(driver.quit(), 0);

    const InvariantReport report = checkSaleInvariants(dataFile(dir.path()));
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.sales, 2);
    SQLite::Database db(dataFile(dir.path()).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement lines(db, "SELECT p.sku, i.qty FROM transactions t"
                                " JOIN transaction_items i ON i.transaction_id = t.id"
                                " JOIN products p ON p.id = i.product_id"
                                " ORDER BY t.created_at, t.rowid, i.rowid");
    QStringList seen;
    while (lines.executeStep())
        seen << QString::fromStdString(lines.getColumn(0).getString()) + u'x' +
                    QString::number(lines.getColumn(1).getInt64());
    QCOMPARE(seen, (QStringList{sold.at(0) + u"x1"_s, sold.at(1) + u"x1"_s, held + u"x1"_s}));
}

// A new shop on a disk with no room left: the file's screen says so, and once
// there is room again "Coba lagi" opens the new shop without a restart.
void TestReliability::fullDiskAtTheFirstOpen()
{
    ScratchMount disk(2 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString dir = disk.dataDir();
    QVERIFY(!dir.isEmpty());
    QVERIFY(disk.fill(0));
    DriverProcess driver;
    QVERIFY(driver.start(dir));
    QVERIFY2(driver.run({u"wait dataFileScreen"_s, u"text dataFileReason"_s}, 10000),
             qPrintable(driver.lastFailure() + u"\n"_s + driver.lines().join(u'\n')));
    const int reason = driver.waitForPrefix(u"TEXT dataFileReason "_s, 0);
    QVERIFY(reason >= 0);
    QVERIFY2(driver.lines().at(reason).contains(u"Ruang disk penuh"_s),
             qPrintable(driver.lines().at(reason)));
    QVERIFY(!driver.lines().contains(u"SCREEN authGate"_s));

    QVERIFY(disk.freeSpace());
    QVERIFY(driver.run({u"key Return"_s, u"wait authGate"_s}));
    QCOMPARE(driver.quit(), 0);
    SQLite::Database db(dataFile(dir).toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), AppDatabase::kSchemaVersion);
}

// The largest amounts and the longest texts a cashier can give the counter:
// each limit is told in a message, nothing wraps, and the program lives on.
// Built with WARMIKA_SANITIZE=ON (tests/reliability/README.md) the same steps
// run under the address and undefined-behaviour checkers.
void TestReliability::limitsAtTheCounter()
{
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    {
        AppContext::Options options;
        options.documentsDir = [d = dir.path()] { return d; };
        AppContext context(std::move(options));
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        await(context.productRepository().createProduct(
            {.name = u"Emas Batangan"_s, .sku = u"EMAS"_s, .unit = u"pcs"_s, .sellPrice = max}));
        await(context.productRepository().createProduct({.name = u"Diskon 50%_Akhir Tahun"_s,
                                                         .sku = u"DSK"_s,
                                                         .unit = u"pcs"_s,
                                                         .sellPrice = 5000}));
    }
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;

    // The largest price twice: the second is refused with a message.
    int from = int(driver.lines().size());
    QVERIFY(driver.run({u"scan EMAS"_s, u"settle"_s, u"scan EMAS"_s, u"settle"_s}));
    QVERIFY2(driver.waitForPrefix(u"MESSAGE Jumlah transaksi terlalu besar"_s, 5000, from) >= 0,
             qPrintable(driver.lines().join(u'\n')));
    // With tax on top it cannot be paid: the sheet says so and Enter does nothing.
    from = int(driver.lines().size());
    QVERIFY(driver.run({u"key F2"_s, u"wait totalTooLarge"_s, u"key Return"_s, u"settle"_s,
                        u"wait paymentSheet"_s, u"key Escape"_s, u"wait cashierScreen"_s,
                        u"key F9"_s}));
    QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 0, from) < 0);

    // A 25-digit amount: the field keeps the last number that fitted.
    from = int(driver.lines().size());
    QVERIFY(driver.run(cartAndPay({m_shop.items.at(0).code})));
    QVERIFY(driver.run({u"click amountField"_s, u"key Ctrl+A"_s, u"type "_s + QString(25, u'9'),
                        u"text amountField"_s}));
    QVERIFY(driver.waitForPrefix(u"MESSAGE Jumlah uang terlalu besar"_s, 5000, from) >= 0);
    QVERIFY(driver.lines().contains(u"TEXT amountField "_s + QString(18, u'9')));
    driver.send(u"key Return"_s);
    QVERIFY(driver.waitForPrefix(u"CONFIRMED "_s, 20000, from) >= 0);

    // A 60,000-character search, then the LIKE wildcards as text.
    QVERIFY2(driver.run({u"key Escape"_s, u"wait cashierScreen"_s, u"key F3"_s,
                         u"paste %_"_s + QString(60000, u'x'), u"settle"_s,
                         u"wait gridMessage=Produk tidak ditemukan."_s, u"key Escape"_s,
                         u"type 50%_"_s, u"settle"_s, u"wait productTile"_s, u"key Escape"_s,
                         u"type %"_s, u"settle"_s, u"wait productTile"_s}),
             qPrintable(driver.lastFailure() + u"\n"_s + driver.lines().mid(from).join(u'\n')));
    QCOMPARE(driver.quit(), 0);
    QVERIFY2(!driver.standardError().contains(u"runtime error"_s) &&
                 !driver.standardError().contains(u"Sanitizer"_s),
             qPrintable(driver.standardError().right(4000)));

    const InvariantReport report = checkSaleInvariants(dataFile(dir.path()));
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.sales, 1);
}

// Killed while the day's backup is being written: a file under a finished
// backup's name is always a whole, checked copy of the shop, never a piece of
// one (the copy under way has a name of its own); the data file is untouched,
// and the next start makes the day's backup.
void TestReliability::killDuringABackup()
{
    const int kills = envNumber("WARMIKA_BACKUP_KILLS", 3);
    QRandomGenerator rng(envNumber("WARMIKA_KILL_SEED", 20240601) + 2);
    int beforeTheCopy = 0;
    int midCopy = 0;
    int afterTheCopy = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        QTemporaryDir dir;
        writeVersion1Shop(dataFile(dir.path()), 15000);
        {
            // Upgraded and indexed beforehand: the kill aims at the backup.
            AppDatabase db([d = dir.path()] { return d; });
            QVERIFY(!await(db.open()));
        }
        const QByteArray digest = version1Digest(dataFile(dir.path()));
        const QDir folder(QDir(dir.path()).filePath(BackupRepository::kDefaultFolderName));
        const QString daily = folder.filePath(BackupEntry::dailyFileName(QDate::currentDate()));

        DriverProcess driver;
        QVERIFY(driver.start(dir.path()));
        QVERIFY(driver.waitForPrefix(u"WINDOW"_s) >= 0);
        pauseMicroseconds(qint64(rng.bounded(kill % 2 == 1 ? 120000 : 300000)));
        driver.kill();

        for (const QString &name : folder.entryList(QDir::Files)) {
            if (!BackupEntry::fromFileName(name))
                continue;
            const QString path = folder.filePath(name);
            QCOMPARE(BackupFileCheck::verify(path), AppDatabase::kSchemaVersion);
            QCOMPARE(version1Digest(path), digest);
        }
        if (QFile::exists(daily))
            ++afterTheCopy;
        else if (!QDir(dir.path()).entryList({u"*.backup-*"_s}, QDir::Files).isEmpty() ||
                 !folder.entryList({u"*.part"_s}, QDir::Files).isEmpty())
            ++midCopy;
        else
            ++beforeTheCopy;
        QCOMPARE(version1Digest(dataFile(dir.path())), digest);
        QCOMPARE(integrityOf(dataFile(dir.path())), u"ok"_s);

        DriverProcess next;
        QVERIFY(next.start(dir.path()));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(daily); }, 30000));
        QVERIFY(next.run({u"settle"_s, u"quit"_s}));
        QCOMPARE(next.waitForExit(), 0);
        QCOMPARE(BackupFileCheck::verify(daily), AppDatabase::kSchemaVersion);
        QCOMPARE(version1Digest(daily), digest);
    }
    qInfo("backup kills %d: before the copy began %d, in the middle of it %d, after it %d", kills,
          beforeTheCopy, midCopy, afterTheCopy);
}

// Closing the window makes the day's backup with what was sold, then the
// program ends normally.
void TestReliability::closingMakesTheDaysBackup()
{
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    QVERIFY(sell(driver, cartAndPay({m_shop.items.at(0).code})));
    driver.send(u"close"_s);
    QCOMPARE(driver.waitForExit(30000), 0);
    const QString daily = QDir(dir.path())
                              .filePath(BackupRepository::kDefaultFolderName + u"/"_s +
                                        BackupEntry::dailyFileName(QDate::currentDate()));
    QCOMPARE(BackupFileCheck::verify(daily), AppDatabase::kSchemaVersion);
    const InvariantReport report = checkSaleInvariants(daily);
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.missing(driver.confirmedInvoices()), QStringList());
    QCOMPARE(report.sales, 1);
}

// On a disk the copy would leave nearly full, the day's backup is not made:
// the sales keep the room, and the owner is told why on the drawer.
void TestReliability::noBackupOnANearlyFullDisk()
{
    ScratchMount disk(8 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString dir = disk.dataDir();
    QVERIFY(!dir.isEmpty());
    m_shop = seedShop(dir);
    DriverProcess driver;
    if (!startAtCounter(driver, dir))
        return;
    QVERIFY(sell(driver, cartAndPay({m_shop.items.at(0).code})));
    QVERIFY(driver.run({u"settle"_s, u"quit"_s}));
    QCOMPARE(driver.waitForExit(), 0);

    SQLite::Database db(dataFile(dir).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement st(db, "SELECT value FROM settings WHERE key = 'backup_failure'");
    QVERIFY(st.executeStep());
    const QString failure = QString::fromStdString(st.getColumn(0).getString());
    QVERIFY2(failure.startsWith(u"Pencadangan otomatis "_s) &&
                 failure.contains(u"Ruang disk tidak cukup untuk membuat cadangan"_s),
             qPrintable(failure));
    QVERIFY(QDir(dir).entryList({u"*.backup-*"_s}, QDir::Files).isEmpty());
    QCOMPARE(checkSaleInvariants(dataFile(dir)).sales, 1);
}

// "Pulihkan" in the real program: the owner backs up, sells once more,
// restores the backup and lands on the first screen; the file holds the sales
// of the backup, and the copy made before the restore holds both.
void TestReliability::restoreInTheProgram()
{
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    const auto sellItem = [&](int item) {
        QVERIFY(sell(driver, cartAndPay({m_shop.items.at(item).code})));
        QVERIFY(driver.run({u"key Escape"_s, u"wait cashierScreen"_s}));
    };
    const QStringList settings{u"click drawerButton"_s, u"click drawerStoreSettings"_s,
                               u"wait backupSection"_s, u"wait backupRows"_s};
    sellItem(0);
    QVERIFY2(driver.run(settings + QStringList{u"click backUpNow"_s, u"wait backupRows"_s}),
             qPrintable(driver.lastFailure()));
    // The section tells the backup's end only while it is open: leave it after that.
    QVERIFY(driver.waitForPrefix(u"MESSAGE Data berhasil dicadangkan"_s) >= 0);
    QVERIFY2(driver.run({u"key Escape"_s, u"wait cashierScreen"_s}),
             qPrintable(driver.lastFailure()));
    sellItem(1);
    QVERIFY2(driver.run(settings + QStringList{u"click restoreBackup"_s, u"click confirmAction"_s,
                                               u"wait userSelectionScreen"_s}),
             qPrintable(driver.lastFailure() + u"\n"_s + driver.lines().join(u'\n')));
    QVERIFY(driver.waitForPrefix(u"MESSAGE Data berhasil dipulihkan dari cadangan "_s) >= 0);
    QCOMPARE(driver.quit(), 0);

    const QStringList sold = driver.confirmedInvoices();
    QCOMPARE(sold.size(), 2);
    const InvariantReport now = checkSaleInvariants(dataFile(dir.path()));
    QCOMPARE(now.violations, QStringList());
    QCOMPARE(now.sales, 1);
    QVERIFY(now.invoices.contains(sold.at(0)));
    const QDir folder(QDir(dir.path()).filePath(BackupRepository::kDefaultFolderName));
    const QStringList before = folder.entryList({u"*-sebelum-pulihkan.sqlite"_s}, QDir::Files);
    QCOMPARE(before.size(), 1);
    const InvariantReport kept = checkSaleInvariants(folder.filePath(before.first()));
    QCOMPARE(kept.sales, 2);
    QCOMPARE(kept.missing(sold), QStringList());
}

// A catalog file as spreadsheets write it: prices with a sign and as
// "Rp 1.000" are imported as those amounts (never as 0), a name of 10 MB and
// a decimal price are refused with their reasons, and the counter goes on
// selling what was imported at its usual pace.
void TestReliability::importedAmountsAndLongNames()
{
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    QTemporaryDir files;
    const QString csv = files.filePath(u"katalog.csv"_s);
    const QByteArray longName(10 * 1024 * 1024, 'N');
    writeBytes(csv, "Nama;SKU;Kategori;Satuan;Harga Modal;Harga Jual;Harga Diskon;Stok\n"
                    "Kopi Plus;PLUS1;Minuman;pcs;+2000;+5000;+4500;12\n"
                    "Barang 1;BRG01;;pcs;Rp 1.000;Rp 3.000;;\n" +
                        longName +
                        ";LONG1;;pcs;1000;2000;;\n"
                        "Kopi Setengah;HALF1;;pcs;1000;12,5;;\n");
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    QElapsedTimer preview;
    preview.start();
    QVERIFY2(driver.run(importFrom(csv) + QStringList{u"wait importButton"_s, u"text importAdded"_s,
                                                      u"text importUpdated"_s,
                                                      u"text importUnreadable"_s}),
             qPrintable(driver.lastFailure() + u"\n"_s + driver.lines().join(u'\n')));
    const qint64 previewMs = preview.elapsed();
    QVERIFY(driver.lines().contains(u"TEXT importAdded 1"_s));
    QVERIFY(driver.lines().contains(u"TEXT importUpdated 1"_s));
    QVERIFY(driver.lines().contains(u"TEXT importUnreadable 2"_s));
    const int from = int(driver.lines().size());
    QVERIFY(driver.run({u"click importButton"_s, u"wait productListScreen"_s, u"key Escape"_s,
                        u"wait cashierScreen"_s}));
    QVERIFY(driver.waitForPrefix(u"MESSAGE Impor selesai: 1 produk ditambahkan, 1 diperbarui."_s,
                                 10000, from) >= 0);
    QElapsedTimer sale;
    sale.start();
    const bool sold = sell(driver, cartAndPay({u"PLUS1"_s, u"BRG01"_s}));
    QVERIFY2(sold, qPrintable(driver.lines().mid(from).join(u'\n')));
    const qint64 saleMs = sale.elapsed();
    const qint64 peakKib = driver.peakMemoryKib();
    QCOMPARE(driver.quit(), 0);

    SQLite::Database db(dataFile(dir.path()).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement st(db, "SELECT sku, cost_price, sell_price, discount_price, length(name) "
                             "FROM products WHERE sku IN ('PLUS1', 'BRG01', 'LONG1', 'HALF1') "
                             "ORDER BY sku");
    QStringList stored;
    while (st.executeStep()) {
        stored << QStringList{QString::fromStdString(st.getColumn(0).getString()),
                              QString::number(st.getColumn(1).getInt64()),
                              QString::number(st.getColumn(2).getInt64()),
                              QString::fromStdString(st.getColumn(3).getString()),
                              QString::number(st.getColumn(4).getInt())}
                      .join(u' ');
    }
    QCOMPARE(stored, (QStringList{u"BRG01 1000 3000  8"_s, u"PLUS1 2000 5000 4500 9"_s}));
    const InvariantReport report = checkSaleInvariants(dataFile(dir.path()));
    QCOMPARE(report.violations, QStringList());
    QCOMPARE(report.sales, 1);
    qInfo("import of a 10 MB file: preview shown %lld ms after the start of the steps, the sale "
          "%lld ms, the program's peak memory %lld MiB",
          previewMs, saleMs, peakKib / 1024);
}

void TestReliability::catalogFileThatNeverEnds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe nobody writes") << u"fifo"_s;
    QTest::newRow("/dev/zero") << u"zero"_s;
}

// A "catalog" that never ends, chosen in the file dialog: refused at once
// with its reason, the counter sells meanwhile, and the program does not grow.
void TestReliability::catalogFileThatNeverEnds()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    QTemporaryDir files;
    QString path = u"/dev/zero"_s;
    if (kind == u"fifo"_s) {
        path = files.filePath(u"katalog.csv"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    QElapsedTimer refused;
    refused.start();
    const bool told =
        driver.run(importFrom(path) + QStringList{u"wait importState"_s, u"text importState"_s});
    const qint64 refusedMs = refused.elapsed();
    // A reader still waiting in the pipe is let go, so the test ends whatever happened.
    if (kind == u"fifo"_s) {
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    QVERIFY2(told, qPrintable(driver.lastFailure() + u"\n"_s + driver.lines().join(u'\n')));
    QVERIFY2(driver.lines().contains(u"TEXT importState Gagal membaca file: Yang dipilih bukan "
                                     u"file biasa (mis. perangkat atau pipa), jadi tidak bisa "
                                     u"dibaca sebagai daftar produk."_s),
             qPrintable(driver.lines().join(u'\n')));
    QVERIFY(driver.run(
        {u"key Escape"_s, u"wait productListScreen"_s, u"key Escape"_s, u"wait cashierScreen"_s}));
    QVERIFY(sell(driver, cartAndPay({m_shop.items.at(3).code})));
    const qint64 peakKib = driver.peakMemoryKib();
    QCOMPARE(driver.quit(), 0);
    QVERIFY2(peakKib < 512 * 1024, qPrintable(QString::number(peakKib)));
    QCOMPARE(checkSaleInvariants(dataFile(dir.path())).sales, 1);
    qInfo("%s: refused %lld ms after the steps began, the program's peak memory %lld MiB",
          qPrintable(kind), refusedMs, peakKib / 1024);
}

void TestReliability::restoreRefusedWithItsReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("products without a selling price")
        << u"no price"_s
        << BackupFileCheck::mismatchMessage(
               u"tabel \"products\" tidak punya kolom \"sell_price\""_s);
    QTest::newRow("sales with a column of their own")
        << u"other columns"_s
        << BackupFileCheck::mismatchMessage(
               u"tabel \"transactions\" punya kolom wajib \"shift\" yang tidak dikenal program"_s);
    QTest::newRow("a live -wal beside it")
        << u"wal"_s
        << BackupFileCheck::liveJournalMessage(BackupEntry::dailyFileName(QDate::currentDate()) +
                                               u"-wal"_s);
}

// "Pulihkan" on a backup the program could not work with: refused in the
// owner's words, the shop's data and the backup folder as they were (no
// "-shm" beside the backup), and the counter sells on.
void TestReliability::restoreRefusedWithItsReason()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    const QString backup = todaysBackupIn(dir.path());
    QVERIFY(QDir().mkpath(backupFolderOf(dir.path())));
    if (kind == u"wal"_s) {
        copyWithALiveWal(dataFile(dir.path()), backup);
    } else {
        QVERIFY(QFile::copy(dataFile(dir.path()), backup));
        SQLite::Database crafted(backup.toStdString(), SQLite::OPEN_READWRITE);
        // Another program's file: none of the outbox's triggers, which would
        // hold on to the columns taken away.
        sharedtables::dropOutboxTriggers(crafted);
        if (kind == u"no price"_s) {
            crafted.exec("ALTER TABLE products DROP COLUMN sell_price");
        } else {
            crafted.exec("DROP TABLE transactions");
            crafted.exec("CREATE TABLE transactions (id TEXT NOT NULL, invoice_no TEXT NOT NULL, "
                         "cashier_id TEXT NULL, customer_id TEXT NULL, subtotal INTEGER NOT NULL, "
                         "discount INTEGER NOT NULL, tax INTEGER NOT NULL, rounding INTEGER NOT "
                         "NULL, total INTEGER NOT NULL, paid INTEGER NOT NULL, change INTEGER NOT "
                         "NULL, payment_method TEXT NOT NULL, status TEXT NOT NULL, note TEXT "
                         "NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
                         "device_id TEXT NOT NULL, synced_at INTEGER NULL, shift TEXT NOT NULL, "
                         "PRIMARY KEY (id))");
        }
    }
    const QStringList rowsBefore = rowsOf(dataFile(dir.path()));
    const QStringList folderBefore =
        QDir(backupFolderOf(dir.path())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QByteArray backupBytes = fileBytes(backup);

    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    const int from = int(driver.lines().size());
    QVERIFY2(
        driver.run(kBackupList + QStringList{u"click restoreBackup"_s, u"click confirmAction"_s,
                                             u"settle"_s, u"wait backupRows"_s}),
        qPrintable(driver.lastFailure() + u"\n"_s + driver.lines().join(u'\n')));
    QVERIFY2(driver.waitForPrefix(u"MESSAGE Gagal memulihkan: "_s + says, 10000, from) >= 0,
             qPrintable(driver.lines().mid(from).join(u'\n')));
    QVERIFY(!driver.lines().mid(from).contains(u"SCREEN userSelectionScreen"_s));
    // While the program runs on: the backup and its folder as they were.
    QCOMPARE(QDir(backupFolderOf(dir.path())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             folderBefore);
    QCOMPARE(fileBytes(backup), backupBytes);
    QCOMPARE(QDir(dir.path()).entryList({u"*.pulihkan*"_s}, QDir::Files | QDir::Hidden),
             QStringList());
    QVERIFY(driver.run({u"key Escape"_s, u"wait cashierScreen"_s}));
    QVERIFY(sell(driver, cartAndPay({m_shop.items.at(2).code})));
    QCOMPARE(driver.quit(), 0);

    // The shop's rows as they were, and the sale made after the refusal.
    const QStringList rowsAfter = rowsOf(dataFile(dir.path()));
    for (const QString &row : rowsBefore)
        QVERIFY2(rowsAfter.contains(row), qPrintable(row.left(200)));
    QCOMPARE(checkSaleInvariants(dataFile(dir.path())).sales, 1);
    QCOMPARE(settingIn(dataFile(dir.path()), "backup_failure"), QString());
}

// Killed while a backup of a large shop is restored: the data file is the
// old one or the restored one, whole; what the kill left beside it (the
// restore's copy and journal, a copy half written into the backup folder)
// is gone as soon as the next start has opened the file.
void TestReliability::killDuringARestore()
{
    const int kills = envNumber("WARMIKA_RESTORE_KILLS", 3);
    QRandomGenerator rng(envNumber("WARMIKA_KILL_SEED", 20240601) + 3);
    int oldFile = 0;
    int restored = 0;
    qint64 largestLeftover = 0;
    qint64 slowestSweepMs = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        QTemporaryDir dir;
        QVERIFY(largeShopAt(dir.path(), u"Toko Sebelum"_s));
        {
            // Upgraded and indexed beforehand; its copy is today's backup.
            AppDatabase db([d = dir.path()] { return d; });
            QVERIFY(!await(db.open()));
        }
        QVERIFY(QDir().mkpath(backupFolderOf(dir.path())));
        const QString backup = todaysBackupIn(dir.path());
        QVERIFY(QFile::copy(dataFile(dir.path()), backup));
        {
            SQLite::Database db(backup.toStdString(), SQLite::OPEN_READWRITE);
            db.exec("UPDATE settings SET value = 'Toko Cadangan' WHERE key = 'store_name'");
        }

        DriverProcess driver;
        if (!startAtCounter(driver, dir.path()))
            return;
        QVERIFY(driver.run(kBackupList + QStringList{u"click restoreBackup"_s}));
        driver.send(u"click confirmAction"_s);
        QVERIFY(driver.waitForPrefix(
                    u"OK "_s + QString::number(int(kLogIn.size()) + int(kBackupList.size()) + 2),
                    10000) >= 0);
        // The restore of this shop takes about 150 ms (Debug build).
        pauseMicroseconds(qint64(rng.bounded(200000)));
        driver.kill();

        QStringList left;
        largestLeftover = std::max(largestLeftover, leftoverBytes(dir.path(), &left));
        const InvariantReport report = checkCopyOfDataFile(dir.path());
        QCOMPARE(report.violations, QStringList());
        QCOMPARE(report.sales, 15000);

        DriverProcess next;
        const qint64 sweptMs = startAndSweep(next, dir.path(), left);
        if (sweptMs < 0)
            return;
        slowestSweepMs = std::max(slowestSweepMs, sweptMs);
        QVERIFY(next.run({u"settle"_s, u"quit"_s}));
        QCOMPARE(next.waitForExit(), 0);
        const QString name = settingIn(dataFile(dir.path()), "store_name");
        QVERIFY2(name == u"Toko Sebelum"_s || name == u"Toko Cadangan"_s, qPrintable(name));
        (name == u"Toko Sebelum"_s ? oldFile : restored)++;
        QCOMPARE(checkSaleInvariants(dataFile(dir.path())).sales, 15000);
        QCOMPARE(QDir(dir.path()).entryList({u"*-wal"_s, u"*-shm"_s}, QDir::Files), QStringList());
    }
    qInfo("restore kills %d: the old file %d, the restored one %d; left by a kill at most %lld "
          "MiB, gone %lld ms after the next start's window showed",
          kills, oldFile, restored, largestLeftover / (1024 * 1024), slowestSweepMs);
}

// Killed while the closing backup of a large shop is written: the partial
// copy beside the data file (or in the backup folder) is gone as soon as the
// next start has opened the file, and the day's backup is whole.
void TestReliability::killDuringTheClosingBackup()
{
    const int kills = envNumber("WARMIKA_CLOSING_KILLS", 3);
    QRandomGenerator rng(envNumber("WARMIKA_KILL_SEED", 20240601) + 4);
    qint64 largestLeftover = 0;
    qint64 slowestSweepMs = 0;
    int leftSomething = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        QTemporaryDir dir;
        QVERIFY(largeShopAt(dir.path(), u"Toko Besar"_s));
        const QString daily = todaysBackupIn(dir.path());
        DriverProcess driver;
        if (!startAtCounter(driver, dir.path()))
            return;
        // The day's own backup first, then a sale that the closing must save.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(daily); }, 60000));
        QVERIFY(driver.run({u"settle"_s}));
        QVERIFY(sell(driver, cartAndPay({u"SKU7"_s})));
        QVERIFY(driver.run({u"key Escape"_s, u"wait cashierScreen"_s}));
        // From the close on: the check of what changed, the copy beside the
        // data file (about the first 20 ms here, Debug build), the copy in
        // the folder (until about 45 ms).
        QVERIFY(driver.run({u"close"_s}));
        pauseMicroseconds(qint64(rng.bounded(60000)));
        driver.kill();

        QStringList left;
        largestLeftover = std::max(largestLeftover, leftoverBytes(dir.path(), &left));
        leftSomething += left.isEmpty() ? 0 : 1;
        QCOMPARE(checkCopyOfDataFile(dir.path()).violations, QStringList());

        DriverProcess next;
        const qint64 sweptMs = startAndSweep(next, dir.path(), left);
        if (sweptMs < 0)
            return;
        slowestSweepMs = std::max(slowestSweepMs, sweptMs);
        QVERIFY(next.run({u"settle"_s, u"quit"_s}));
        QCOMPARE(next.waitForExit(), 0);
        QCOMPARE(BackupFileCheck::verify(daily), AppDatabase::kSchemaVersion);
        QCOMPARE(checkSaleInvariants(dataFile(dir.path())).sales, 15001);
    }
    qInfo("closing backup kills %d: %d left a partial copy, at most %lld MiB, gone %lld ms "
          "after the next start's window showed",
          kills, leftSomething, largestLeftover / (1024 * 1024), slowestSweepMs);
}

void TestReliability::fileCutUnderTheRunningProgram_data()
{
    QTest::addColumn<double>("keep"); // the share of the file left
    QTest::newRow("cut to half") << 0.5;
    QTest::newRow("cut to nothing") << 0.0;
}

// Another program cuts the data file while the counter is open: the next
// reads fail with a message on the counter and on the report, and the
// program lives on (no signal from a mapped page that has gone).
void TestReliability::fileCutUnderTheRunningProgram()
{
    QFETCH(double, keep);
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    {
        // Enough rows that the cut takes pages the program has not read yet.
        SQLite::Database db(dataFile(dir.path()).toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Transaction tx(db);
        for (int i = 0; i < 3000; ++i) {
            SQLite::Statement add(db, "INSERT INTO products (id, name, sku, unit, cost_price,"
                                      " sell_price, created_at, updated_at)"
                                      " VALUES (?, ?, ?, 'pcs', 100, 200, 0, 0)");
            add.bind(1, "fill-" + std::to_string(i));
            add.bind(2, "Isi " + std::to_string(i) + std::string(200, 'x'));
            add.bind(3, "ISI" + std::to_string(i));
            add.exec();
        }
        tx.commit();
    }
    DriverProcess driver;
    if (!startAtCounter(driver, dir.path()))
        return;
    QVERIFY(driver.run({u"settle"_s}));

    const QString path = dataFile(dir.path());
    QVERIFY(QFile::resize(path, qint64(QFileInfo(path).size() * keep)));
    const int from = int(driver.lines().size());
    // A lookup, a search over the whole catalog and the day's report.
    driver.send({u"scan ISI2999"_s, u"settle"_s, u"key F3"_s, u"type Isi 29"_s, u"settle"_s,
                 u"key Escape"_s, u"key F10"_s, u"click drawerReports"_s,
                 u"wait dashboardMessage"_s, u"text dashboardMessage"_s, u"echo still here"_s});
    QVERIFY2(driver.waitForPrefix(u"ECHO still here"_s, 30000, from) >= 0,
             qPrintable(driver.lines().mid(from).join(u'\n') + driver.standardError().right(2000)));
    QVERIFY(driver.isRunning());
    const int error =
        driver.waitForPrefix(u"TEXT dashboardMessage Gagal memuat dashboard: "_s, 0, from);
    QVERIFY2(error >= 0, qPrintable(driver.lines().mid(from).join(u'\n')));
    driver.send(u"quit"_s);
    QCOMPARE(driver.waitForExit(), 0);
}

// Rounds of shifts, each round's closing killed at a random moment after its
// confirmation: a shift is then either still open or closed with its whole Z
// report, never half; the next start goes on from there (closes the open one
// in the next round, or opens a new one).
void TestReliability::killDuringShiftClosing()
{
    const int rounds = envNumber("WARMIKA_SHIFT_KILLS", 4);
    QTemporaryDir dir;
    m_shop = seedShop(dir.path());
    QVERIFY(!m_shop.items.isEmpty());
    QRandomGenerator rng(envNumber("WARMIKA_KILL_SEED", 20240601) + 2);

    QStringList violations;
    int closedByTheKilled = 0;
    int leftOpen = 0;
    int shown = 0;
    // Always read from a copy: the file stays as the kill left it for the
    // next start to deal with.
    ShiftInvariantReport before = checkShiftsInCopyOfDataFile(dir.path());
    for (int round = 1; round <= rounds; ++round) {
        const bool open = before.shifts > before.closed;
        DriverProcess driver;
        if (!startAtCounter(driver, dir.path()))
            return;
        if (!open) {
            QVERIFY2(driver.run({u"key F11"_s, u"click openShiftEntry"_s, u"wait openShiftDialog"_s,
                                 u"type "_s + QString::number(50000 * (1 + rng.bounded(4))),
                                 u"key Return"_s, u"wait shiftMenuButton"_s, u"settle"_s}),
                     qPrintable(driver.lastFailure()));
        }
        for (int sale = int(rng.bounded(3)); sale > 0; --sale) {
            const QString code = m_shop.items.at(int(rng.bounded(m_shop.items.size()))).code;
            const auto method = Method(rng.bounded(3));
            const QString customer = m_shop.customers.at(int(rng.bounded(m_shop.customers.size())));
            QVERIFY(sell(driver, cartAndPay({code, code}) +
                                     choose(method, customer, qint64(rng.bounded(3)) * 5000)));
            const int from = int(driver.lines().size());
            driver.send(u"key Escape"_s);
            QVERIFY(driver.waitForPrefix(u"SCREEN cashierScreen"_s, 10000, from) >= 0);
        }
        if (rng.bounded(2) == 0) {
            QVERIFY2(driver.run({u"key F11"_s, u"click cashInEntry"_s, u"wait cashMovementDialog"_s,
                                 u"type 20000"_s, u"key Tab"_s, u"type Kembalian"_s,
                                 u"key Return"_s, u"settle"_s}),
                     qPrintable(driver.lastFailure()));
        }
        QVERIFY2(driver.run({u"key F11"_s, u"click closeShiftEntry"_s, u"wait closeShiftScreen"_s,
                             u"wait line_expected"_s,
                             u"type "_s + QString::number(10000 * rng.bounded(40)),
                             u"click closeShiftButton"_s, u"wait confirmAction"_s}),
                 qPrintable(driver.lastFailure()));
        const int from = int(driver.lines().size());
        driver.send(u"click confirmAction"_s);
        QVERIFY(driver.waitForPrefix(u"OK "_s, 10000, from) >= 0);
        // Right away a quarter of the time, else within the closing's few
        // milliseconds.
        if (rng.bounded(4) != 0)
            pauseMicroseconds(qint64(rng.bounded(40000)));
        driver.kill();
        const bool reportShown = driver.waitForPrefix(u"SCREEN shiftReportScreen"_s, 0, from) >= 0;

        const ShiftInvariantReport after = checkShiftsInCopyOfDataFile(dir.path());
        for (const QString &v : after.violations)
            violations << u"round %1: %2"_s.arg(round).arg(v);
        const bool closed = after.closed == before.closed + 1;
        if (!closed && after.closed != before.closed)
            violations << u"round %1: %2 closings stored at once"_s.arg(round).arg(after.closed -
                                                                                   before.closed);
        if (reportShown && !closed)
            violations << u"round %1: the Z report showed but is not in the file"_s.arg(round);
        (closed ? closedByTheKilled : leftOpen)++;
        shown += reportShown ? 1 : 0;
        before = after;
    }

    // The next start after the last kill opens the file and closes normally.
    DriverProcess last;
    if (!startAtCounter(last, dir.path()))
        return;
    QCOMPARE(last.quit(), 0);
    const ShiftInvariantReport final = checkShiftInvariants(dataFile(dir.path()));
    violations << final.violations;
    QCOMPARE(final.closed, before.closed);

    qInfo("closing kills %d: closed with their Z report %d (the report shown before the kill "
          "%d), left open %d, violations %d",
          rounds, closedByTheKilled, shown, leftOpen, int(violations.size()));
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestReliability)
#include "tst_reliability.moc"
