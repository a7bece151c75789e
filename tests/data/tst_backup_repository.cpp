// Backups over real files: a copy taken while sales run, a restore, the
// files that are refused, the copies the retention keeps, and what a stopped
// or failed backup leaves behind (nothing).
#include "data/db/app_database.h"
#include "data/db/backup_file_check.h"
#include "data/db/tables/setting_keys.h"
#include "data/repositories/backup_repository.h"
#include "data/repositories/backup_retention.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/damaged_files.h"
#include "support/temp_database.h"
#include "support/worker_hold.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

constexpr int kProducts = 1500;

// Enough products that a copy of two pages per step takes a few hundred steps.
void stockTheShop(AppDatabase &db)
{
    await(db.transaction([](SQLite::Database &c) {
        SQLite::Statement st(c, "INSERT INTO products (id, name, sku, cost_price, sell_price, "
                                "created_at, updated_at) VALUES (?, ?, ?, 1000, 1500, 0, 0)");
        for (int i = 0; i < kProducts; ++i) {
            st.bind(1, u"p%1"_s.arg(i).toStdString());
            st.bind(2, u"Produk dengan nama yang cukup panjang nomor %1"_s.arg(i).toStdString());
            st.bind(3, u"SKU%1"_s.arg(i).toStdString());
            st.exec();
            st.reset();
        }
    }));
}

SaleRepository::NewSale saleNumber(int n)
{
    SaleRepository::NewSale sale;
    sale.invoiceNo = u"INV-%1"_s.arg(n, 4, 10, QLatin1Char('0'));
    const int lines = 1 + n % 3;
    qint64 total = 0;
    for (int l = 0; l < lines; ++l) {
        const QString product = u"p%1"_s.arg((n * 7 + l) % kProducts);
        sale.items.append({.productId = product,
                           .name = u"Produk "_s + product,
                           .price = 1500,
                           .costPrice = 1000,
                           .qty = 1 + l});
        total += 1500 * (1 + l);
    }
    sale.paid = total;
    return sale;
}

// What a file holds of the sales, checked for consistency on the way: every
// sale has its lines and one sale movement per line, the lines add up.
QStringList salesIn(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    if (db.execAndGet("PRAGMA integrity_check").getString() != "ok")
        return {u"<integrity_check failed>"_s};
    const int broken =
        db.execAndGet("SELECT COUNT(*) FROM transactions t WHERE t.subtotal <> "
                      "(SELECT COALESCE(SUM(line_total), 0) FROM transaction_items i "
                      "WHERE i.transaction_id = t.id) OR (SELECT COUNT(*) FROM "
                      "transaction_items i WHERE i.transaction_id = t.id) = 0 OR "
                      "(SELECT COUNT(*) FROM transaction_items i WHERE i.transaction_id = "
                      "t.id) <> (SELECT COUNT(*) FROM stock_movements m WHERE m.ref_id = "
                      "t.id AND m.type = 'sale')")
            .getInt();
    if (broken != 0)
        return {u"<%1 incomplete sales>"_s.arg(broken)};
    QStringList invoices;
    SQLite::Statement st(db, "SELECT invoice_no FROM transactions ORDER BY invoice_no");
    while (st.executeStep())
        invoices << QString::fromStdString(st.getColumn(0).getString());
    return invoices;
}

QStringList invoices(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << saleNumber(n).invoiceNo;
    return out;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderBytes(const QString &path)
{
    QMap<QString, QByteArray> out;
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        out.insert(file.fileName(), bytesOf(file.absoluteFilePath()));
    return out;
}

QStringList namesIn(const QString &path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A clock the test moves.
struct TestClock
{
    std::shared_ptr<QDateTime> now =
        std::make_shared<QDateTime>(QDate(2024, 8, 5), QTime(8, 0), Qt::LocalTime);

    Clock clock() const
    {
        return [now = now] { return now->toUTC(); };
    }
    void setDay(QDate day) { *now = QDateTime(day, QTime(8, 0), Qt::LocalTime); }
};

// Another program's SQLite file, and a file of the program of a later version.
void writeForeignFile(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE songs (id INTEGER PRIMARY KEY, title TEXT)");
    db.exec("INSERT INTO songs (title) VALUES ('Bengawan Solo')");
    db.exec("PRAGMA user_version = 3");
}

} // namespace

class TestBackupRepository : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    TestClock m_clock;
    std::unique_ptr<BackupRepository> m_backups;
    std::unique_ptr<SaleRepository> m_sales;
    std::unique_ptr<SettingsRepository> m_settings;

    AppDatabase &db() { return **m_db; }
    QString folder() const { return m_db->dir.filePath(BackupRepository::kDefaultFolderName); }

    void sell(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            (void)await(m_sales->createSale(saleNumber(n)));
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_clock = TestClock{};
        m_backups = std::make_unique<BackupRepository>(db(), m_clock.clock());
        m_sales = std::make_unique<SaleRepository>(db());
        m_settings = std::make_unique<SettingsRepository>(db());
        stockTheShop(db());
    }

    void cleanup()
    {
        QVERIFY(settle(db()));
        m_settings.reset();
        m_sales.reset();
        m_backups.reset();
        m_db.reset();
    }

    // The copy runs in steps with other jobs in between: sales sent during it
    // are served before it ends, and the finished copy is a consistent file
    // with every sale committed before its last step. Sales sent later are
    // not in it, and none is ever half in it.
    void backupTakenWhileSelling()
    {
        sell(1, 5);
        WorkerHold hold(db());
        const QFuture<BackupEntry> backup = m_backups->backUp(2);
        // Sent while the first step waits behind the hold, so they run between
        // the first step and the second.
        QList<QFuture<Receipt>> sales;
        for (int n = 6; n <= 25; ++n)
            sales << m_sales->createSale(saleNumber(n));
        const QString dataFolder = m_db->dir.path();
        const QFuture<bool> midway = db().run([backup, dataFolder](SQLite::Database &) {
            const bool copying =
                !QDir(dataFolder)
                     .entryList({AppDatabase::kFileName + u".backup-*"_s}, QDir::Files)
                     .isEmpty();
            return copying && !backup.isFinished();
        });
        hold.release();
        QVERIFY2(await(midway), "the sales were not served while the copy was under way");
        for (const auto &sale : sales)
            QVERIFY(!await(sale).saleId.isEmpty());
        // Sent as the copy goes on: each one waits its turn between two steps.
        for (int n = 26; n <= 40; ++n)
            (void)m_sales->createSale(saleNumber(n));
        const BackupEntry entry = await(backup);

        QCOMPARE(entry.path, QDir(folder()).filePath(u"warmika-2024-08-05.sqlite"_s));
        QCOMPARE(entry.day, QDate(2024, 8, 5));
        QCOMPARE(entry.kind, BackupEntry::Kind::Daily);
        QCOMPARE(entry.size, QFileInfo(entry.path).size());
        const QStringList inCopy = salesIn(entry.path);
        QVERIFY2(inCopy.size() >= 25, qPrintable(inCopy.join(u' ')));
        // In the order they were committed, with no gap and no stranger.
        QCOMPARE(inCopy, invoices(1, int(inCopy.size())));
        QVERIFY(settle(db()));
        QCOMPARE(salesIn(m_db->filePath()), invoices(1, 40));
        // Nothing of the work stays behind: no temporary copy anywhere.
        QCOMPARE(namesIn(folder()), QStringList{u"warmika-2024-08-05.sqlite"_s});
        QVERIFY(namesIn(m_db->dir.path()).filter(u".backup-"_s).isEmpty());
    }

    // A restore brings back exactly the sales of the backup; what was sold
    // after it is in the copy made just before the restore. The chosen folder
    // stays, and the lists hear that every table changed.
    void restoreBringsBackTheBackedUpSales()
    {
        sell(1, 6);
        const BackupEntry backup = await(m_backups->backUp());
        sell(7, 9);
        await(m_settings->set(SettingKeys::kStoreName, u"Toko Baru"_s));
        QTemporaryDir stick;
        await(m_backups->setFolder(stick.path()));
        m_clock.now->setTime(QTime(14, 3, 12));

        QSignalSpy opened(&db(), &AppDatabase::opened);
        QSignalSpy changed(&db(), &AppDatabase::tablesChanged);
        const BackupEntry before = await(m_backups->restore(backup.path));
        QCOMPARE(before.kind, BackupEntry::Kind::BeforeRestore);
        QCOMPARE(
            before.path,
            QDir(stick.path()).filePath(u"warmika-2024-08-05-140312-sebelum-pulihkan.sqlite"_s));
        QCOMPARE(salesIn(before.path), invoices(1, 9));

        QCOMPARE(salesIn(m_db->filePath()), invoices(1, 6));
        QCOMPARE(await(m_settings->get(SettingKeys::kStoreName)), std::optional<QString>());
        // The folder is this computer's choice, not the backup's.
        QCOMPARE(await(m_settings->get(SettingKeys::kBackupFolder)),
                 std::optional<QString>(stick.path()));
        // The connection works on the restored file, and writes go on.
        sell(10, 10);
        QCOMPARE(salesIn(m_db->filePath()), QStringList(invoices(1, 6) << invoices(10, 10)));
        QTRY_COMPARE(opened.size(), 1);
        QTRY_VERIFY(std::any_of(changed.cbegin(), changed.cend(), [](const QList<QVariant> &args) {
            return args.first().value<TableSet>() == AppDatabase::allTables();
        }));
        // The chosen backup itself is left as it was.
        QCOMPARE(salesIn(backup.path), invoices(1, 6));
        QVERIFY(namesIn(m_db->dir.path()).filter(u".pulihkan"_s).isEmpty());
    }

    // A backup of an earlier version is upgraded as it is put in place.
    void restoreOfAnOlderVersionIsUpgraded()
    {
        sell(1, 2);
        const BackupEntry backup = await(m_backups->backUp());
        {
            SQLite::Database old(backup.path.toStdString(), SQLite::OPEN_READWRITE);
            // An older program made none of today's triggers.
            std::vector<std::string> triggers;
            SQLite::Statement named(old, "SELECT name FROM sqlite_master WHERE type = 'trigger'");
            while (named.executeStep())
                triggers.push_back(named.getColumn(0).getString());
            for (const std::string &name : triggers)
                old.exec("DROP TRIGGER \"" + name + "\"");
            old.exec("DROP TABLE customer_debt_payments");
            old.exec("ALTER TABLE products DROP COLUMN discount_price");
            old.exec("PRAGMA user_version = 3");
        }
        (void)await(m_backups->restore(backup.path));
        QCOMPARE(await(db().run([](SQLite::Database &c) {
                     return c.execAndGet("PRAGMA user_version").getInt();
                 })),
                 AppDatabase::kSchemaVersion);
        QCOMPARE(salesIn(m_db->filePath()), invoices(1, 2));
    }

    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("another program's file")
            << u"foreign"_s << BackupFileCheck::notABackupMessage();
        QTest::newRow("random bytes") << u"random"_s << BackupFileCheck::notABackupMessage();
        QTest::newRow("a text file") << u"text"_s << BackupFileCheck::notABackupMessage();
        QTest::newRow("an empty file") << u"empty"_s << BackupFileCheck::notABackupMessage();
        QTest::newRow("a page overwritten") << u"damaged"_s << BackupFileCheck::damagedMessage();
        QTest::newRow("cut in half") << u"cut"_s << BackupFileCheck::damagedMessage();
        QTest::newRow("a newer version") << u"newer"_s << BackupFileCheck::newerVersionMessage();
        QTest::newRow("a trigger of its own")
            << u"trigger"_s << BackupFileCheck::notABackupMessage();
    }

    // Refused with a message before anything is written: the data file, the
    // backup folder and the chosen file stay byte for byte as they were, and
    // the shop goes on working.
    void refusedFileChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        sell(1, 3);
        const BackupEntry good = await(m_backups->backUp());
        const QString chosen = QDir(folder()).filePath(u"warmika-2024-07-01.sqlite"_s);
        if (kind == u"foreign"_s) {
            writeForeignFile(chosen);
        } else if (kind == u"random"_s) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(randomBytes(64 * 1024, 3));
        } else if (kind == u"text"_s) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Daftar belanja: gula, kopi, teh\n");
        } else if (kind == u"empty"_s) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QFile::copy(good.path, chosen));
            if (kind == u"damaged"_s) {
                overwriteMiddlePage(chosen, 11);
            } else if (kind == u"cut"_s) {
                QFile file(chosen);
                QVERIFY(file.resize(file.size() / 2));
            } else if (kind == u"trigger"_s) {
                SQLite::Database crafted(chosen.toStdString(), SQLite::OPEN_READWRITE);
                crafted.exec("CREATE TRIGGER quiet_loss AFTER INSERT ON transactions BEGIN "
                             "DELETE FROM stock_movements; END");
            } else {
                SQLite::Database newer(chosen.toStdString(), SQLite::OPEN_READWRITE);
                newer.exec("PRAGMA user_version = 6");
            }
        }
        QVERIFY(settle(db()));
        const QByteArray dataBefore = bytesOf(m_db->filePath());
        const QMap<QString, QByteArray> folderBefore = folderBytes(folder());
        const QStringList dataFolderBefore = namesIn(m_db->dir.path());

        const QString failure = failureOf(m_backups->restore(chosen));
        QCOMPARE(failure, says);

        QCOMPARE(bytesOf(m_db->filePath()), dataBefore);
        QCOMPARE(folderBytes(folder()), folderBefore);
        QCOMPARE(namesIn(m_db->dir.path()), dataFolderBefore);
        sell(4, 4);
        QCOMPARE(salesIn(m_db->filePath()), invoices(1, 4));
    }

    // Day after day for more than a year (the test's clock moved forward):
    // the 14 newest daily copies stay, and the first copy of each of the 12
    // newest months; a copy made before a restore is never removed.
    void retentionKeepsDailyAndMonthlyCopies()
    {
        const QDate first(2023, 6, 10);
        const QDate last = first.addDays(420);
        m_clock.setDay(first.addDays(-1));
        (void)await(m_backups->backUp());
        const BackupEntry keep = await(m_backups->restore(
            QDir(folder()).filePath(BackupEntry::dailyFileName(first.addDays(-1)))));
        QCOMPARE(keep.kind, BackupEntry::Kind::BeforeRestore);
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            m_clock.setDay(day);
            (void)await(m_backups->backUp());
        }

        QStringList expected{keep.fileName()};
        for (int i = 0; i < BackupRetention::kDailyCopies; ++i)
            expected << BackupEntry::dailyFileName(last.addDays(-i));
        QDate month(last.year(), last.month(), 1);
        for (int i = 0; i < BackupRetention::kMonthlyCopies; ++i) {
            expected << BackupEntry::dailyFileName(month < first ? first : month);
            month = month.addMonths(-1);
        }
        expected.removeDuplicates();
        expected.sort();
        QCOMPARE(namesIn(folder()), expected);
        QCOMPARE(await(m_backups->listBackups()).entries.size(), expected.size());
    }

    void retentionChoosesByCopiesNotByDate_data()
    {
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<QList<QDate>>("removed");
        const QDate d(2024, 3, 1);
        QList<QDate> twoWeeks;
        for (int i = 0; i < 14; ++i)
            twoWeeks << d.addDays(i);
        QTest::newRow("fourteen copies: all stay") << twoWeeks << QList<QDate>{};
        // Closed for the rainy season: the old copies are the only ones
        // there are, and they stay however long ago they were made.
        QList<QDate> season{QDate(2022, 1, 3), QDate(2022, 1, 4), QDate(2022, 2, 7)};
        for (int i = 0; i < 14; ++i)
            season << d.addDays(i);
        QTest::newRow("a long pause") << season << QList<QDate>{QDate(2022, 1, 4)};
        // A clock that once jumped ahead: that copy takes one of the
        // fourteen places, and the rest goes on as before.
        QList<QDate> jumped{QDate(2031, 1, 1)};
        QList<QDate> pushedOut;
        for (int i = 0; i < 20; ++i) {
            jumped << d.addDays(i);
            if (i >= 1 && i <= 6)
                pushedOut << d.addDays(i);
        }
        QTest::newRow("a copy from the future") << jumped << pushedOut;
        QList<QDate> thirteenMonths;
        for (int m = 0; m < 13; ++m)
            thirteenMonths << d.addMonths(-m);
        QTest::newRow("one copy a month") << thirteenMonths << QList<QDate>{};
        QList<QDate> daily;
        for (int i = 0; i < 60; ++i)
            daily << QDate(2024, 5, 1).addDays(i);
        QList<QDate> gone;
        for (int i = 1; i < 46; ++i) {
            const QDate day = QDate(2024, 5, 1).addDays(i);
            if (day != QDate(2024, 6, 1))
                gone << day;
        }
        QTest::newRow("two months of days") << daily << gone;
    }

    void retentionChoosesByCopiesNotByDate()
    {
        QFETCH(QList<QDate>, days);
        QFETCH(QList<QDate>, removed);
        QList<BackupEntry> entries;
        for (const QDate &day : days)
            entries << BackupEntry{.path = BackupEntry::dailyFileName(day), .day = day};
        entries << BackupEntry{.path = u"before"_s,
                               .day = QDate(2019, 1, 1),
                               .kind = BackupEntry::Kind::BeforeRestore};
        QList<QDate> got;
        for (const BackupEntry &entry : BackupRetention::toRemove(entries))
            got << entry.day;
        std::sort(got.begin(), got.end());
        std::sort(removed.begin(), removed.end());
        QCOMPARE(got, removed);
    }

    // The day's copy is replaced by a later backup of the same day; files
    // that are not finished backups are never listed.
    void oneCopyPerDayAndOnlyFinishedOnesListed()
    {
        sell(1, 1);
        (void)await(m_backups->backUp());
        sell(2, 3);
        const BackupEntry second = await(m_backups->backUp());
        QCOMPARE(salesIn(second.path), invoices(1, 3));
        for (const QString &name :
             {u"warmika-2024-08-04.sqlite.part"_s, u"catatan.txt"_s, u"warmika-kemarin.sqlite"_s}) {
            QFile file(QDir(folder()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const BackupListing listing = await(m_backups->listBackups());
        QVERIFY(listing.folder.isDefault);
        QCOMPARE(listing.folder.path, folder());
        QCOMPARE(listing.entries.size(), 1);
        QCOMPARE(listing.entries.first(), second);
    }

    // A chosen folder that has gone (the flashdisk is not plugged in): the
    // backup fails in the owner's words and writes nothing, not even on the
    // computer's own disk under the flashdisk's path.
    void missingChosenFolderIsSaid()
    {
        QTemporaryDir stick;
        const QString path = stick.filePath(u"Cadangan"_s);
        QVERIFY(QDir().mkpath(path));
        await(m_backups->setFolder(path));
        QVERIFY(QDir(path).removeRecursively());

        const QString failure = failureOf(m_backups->backUp());
        QVERIFY2(failure.startsWith(u"Folder tidak ditemukan: "_s + path), qPrintable(failure));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(failureOf(m_backups->listBackups()).startsWith(u"Folder tidak ditemukan"_s));
        QVERIFY(namesIn(m_db->dir.path()).filter(u".backup-"_s).isEmpty());
        // Choosing it again is refused the same way; an empty choice is the default.
        QVERIFY(failureOf(m_backups->setFolder(path)).startsWith(u"Folder tidak ditemukan"_s));
        await(m_backups->setFolder(QString()));
        QCOMPARE(await(m_backups->folder()), (BackupFolder{folder(), true}));
        QVERIFY(await(m_backups->listBackups()).entries.isEmpty());
    }

    // Stopped half-way (the bound at closing): no copy appears, the older
    // copy stays, and nothing temporary is left.
    void cancelledBackupLeavesNothing()
    {
        sell(1, 1);
        const BackupEntry older = await(m_backups->backUp());
        const QByteArray olderBytes = bytesOf(older.path);
        sell(2, 2);
        WorkerHold hold(db());
        QFuture<BackupEntry> backup = m_backups->backUp(1);
        backup.cancel();
        hold.release();
        QVERIFY(waitFor(backup));
        QVERIFY(backup.isCanceled());
        QVERIFY(settle(db()));
        QCOMPARE(namesIn(folder()), QStringList{older.fileName()});
        QCOMPARE(bytesOf(older.path), olderBytes);
        QVERIFY(namesIn(m_db->dir.path()).filter(u".backup-"_s).isEmpty());
    }

    // When the connection closes under a copy that is not done, the copy
    // lets go and fails: the database closes without waiting for it.
    void closingTheDatabaseStopsACopy()
    {
        WorkerHold hold(db());
        const QFuture<BackupEntry> backup = m_backups->backUp(1);
        const QString dataFolder = m_db->dir.path();
        m_backups.reset();
        m_sales.reset();
        m_settings.reset();
        hold.release();
        m_db->db.reset();
        QVERIFY(waitFor(backup));
        QVERIFY(!failureOf(backup).isEmpty());
        QVERIFY(namesIn(dataFolder).filter(u".backup-"_s).isEmpty());
        m_db = std::make_unique<TempDatabase>();
    }

    // The worker's own steps: a job sent during a step runs before the next.
    void stepsGiveWayToOtherJobs()
    {
        auto log = std::make_shared<QStringList>();
        auto firstStep = std::make_shared<QSemaphore>();
        int steps = 0;
        const QFuture<void> stepped = db().runInSteps([log, firstStep, &steps](SQLite::Database &) {
            if (steps == 0)
                firstStep->acquire();
            *log << u"step"_s;
            return ++steps < 3;
        });
        const QFuture<void> job = db().run([log](SQLite::Database &) { *log << u"sale"_s; });
        firstStep->release();
        await(stepped);
        await(job);
        QCOMPARE(*log, (QStringList{u"step"_s, u"sale"_s, u"step"_s, u"step"_s}));
    }
};

QTEST_GUILESS_MAIN(TestBackupRepository)
#include "tst_backup_repository.moc"
