// Backups over real files: a copy taken while sales run, a restore, the
// files that are refused, the copies the retention keeps, and what a stopped
// or failed backup leaves behind (nothing).
#include "data/db/app_database.h"
#include "data/db/backup_file_check.h"
#include "data/db/schema.h"
#include "data/db/shared_tables.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/stock_balances_table.h"
#include "data/repositories/backup_repository.h"
#include "data/repositories/backup_retention.h"
#include "data/repositories/refund_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_repository.h"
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
void stockTheShop(AppDatabase &db, int from = 0, int to = kProducts)
{
    await(db.transaction([from, to](SQLite::Database &c) {
        SQLite::Statement st(c, "INSERT INTO products (id, name, sku, cost_price, sell_price, "
                                "created_at, updated_at) VALUES (?, ?, ?, 1000, 1500, 0, 0)");
        for (int i = from; i < to; ++i) {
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

    // A backup of an earlier version is upgraded as it is put in place, and
    // gets the stock balances and the search index it was made without.
    void restoreOfAnOlderVersionIsUpgraded()
    {
        sell(1, 2);
        const BackupEntry backup = await(m_backups->backUp());
        {
            SQLite::Database old(backup.path.toStdString(), SQLite::OPEN_READWRITE);
            schema::dropDerivedData(old);
            sharedtables::dropOutboxTriggers(old); // an older program made none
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
        QVERIFY(await(db().run([](SQLite::Database &c) {
            return schema::derivedDataInPlace(c) && StockBalancesTable::wrongRows(c) == 0 &&
                   c.execAndGet("SELECT SUM(qty) FROM stock_balances").getInt64() ==
                       c.execAndGet("SELECT SUM(qty_change) FROM stock_movements").getInt64();
        })));
    }

    // A backup is put back with its voids and refunds; one made before the
    // program kept them (or by an older program) has none and gets the
    // tables, empty, as it is opened. Either way the shop goes on returning.
    void restoreWithAndWithoutTheUndoes_data()
    {
        QTest::addColumn<bool>("madeWithout");
        QTest::newRow("with a void and a refund") << false;
        QTest::newRow("made without the tables") << true;
    }

    void restoreWithAndWithoutTheUndoes()
    {
        QFETCH(bool, madeWithout);
        RefundRepository refunds(db());
        sell(1, 3);
        const QList<Transaction> sales = await(m_sales->getRecentTransactions());
        const auto refundOf = [this](const Transaction &sale) {
            const QList<TransactionItem> lines = await(m_sales->getTransactionItems(sale.id));
            return RefundRepository::RefundRequest{
                sale.id, {{lines.first().id, 1, true}}, u"Rusak"_s, {}, {}};
        };
        if (!madeWithout) {
            await(refunds.voidSale({sales.at(0).id, u"Transaksi ganda"_s, {}, {}}));
            await(refunds.createRefund(refundOf(sales.at(1))));
        }
        const BackupEntry backup = await(m_backups->backUp());
        if (madeWithout) {
            SQLite::Database old(backup.path.toStdString(), SQLite::OPEN_READWRITE);
            for (const char *table : {"refund_items", "refunds", "sale_voids"})
                old.exec(std::string("DROP TABLE ") + table);
        }
        QCOMPARE(BackupFileCheck::verify(backup.path), AppDatabase::kSchemaVersion);
        await(refunds.createRefund(refundOf(sales.at(2))));

        (void)await(m_backups->restore(backup.path));
        const auto rows = [this](const char *table) {
            return await(db().run([table](SQLite::Database &c) {
                return c.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt();
            }));
        };
        QCOMPARE(rows("sale_voids"), madeWithout ? 0 : 1);
        QCOMPARE(rows("refunds"), madeWithout ? 0 : 1);
        QCOMPARE(rows("refund_items"), madeWithout ? 0 : 1);
        await(refunds.createRefund(refundOf(sales.at(2))));
        QCOMPARE(rows("refunds"), madeWithout ? 1 : 2);
    }

    // A backup holds the shifts and their Z reports, and comes back with
    // them; one from before shifts existed comes back without, and the
    // restored file takes shifts from its first opening.
    void restoreWithAndWithoutTheShifts_data()
    {
        QTest::addColumn<bool>("withShifts");
        QTest::newRow("a backup with shifts") << true;
        QTest::newRow("a backup from before shifts") << false;
    }

    void restoreWithAndWithoutTheShifts()
    {
        QFETCH(bool, withShifts);
        ShiftRepository shifts(db());
        await(shifts.openShift({50000, std::nullopt, std::nullopt}));
        sell(1, 2);
        const ShiftReport z = await(shifts.closeShift({50000, std::nullopt, std::nullopt}));
        const BackupEntry backup = await(m_backups->backUp());
        if (!withShifts) {
            SQLite::Database old(backup.path.toStdString(), SQLite::OPEN_READWRITE);
            for (const char *index : {"idx_transactions_shift", "idx_customer_debt_payments_shift",
                                      "idx_drawer_openings_shift"})
                old.exec(std::string("DROP INDEX ") + index);
            for (const schema::AddedColumn &added : schema::addedColumns())
                old.exec(std::string("ALTER TABLE ") + added.table + " DROP COLUMN " +
                         added.column);
            for (const char *table : {"shifts", "cash_movements", "z_reports"})
                old.exec(std::string("DROP TABLE ") + table);
        }
        await(shifts.openShift({1000, std::nullopt, std::nullopt}));
        sell(3, 3);

        (void)await(m_backups->restore(backup.path));
        QCOMPARE(salesIn(m_db->filePath()), invoices(1, 2));
        QCOMPARE(await(shifts.getOpenShift()), std::nullopt);
        const auto zReports = await(shifts.getZReports());
        QCOMPARE(zReports.size(), withShifts ? 1 : 0);
        if (withShifts)
            QCOMPARE(await(shifts.getZReport(z.zReportId)), z);
        await(shifts.openShift({2000, std::nullopt, std::nullopt}));
        sell(4, 4);
        QCOMPARE(await(shifts.getCurrentReport()).salesCount, 1);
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
        QTest::newRow("a stock trigger that does something else")
            << u"changed trigger"_s << BackupFileCheck::notABackupMessage();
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
                // Another program's file: without the outbox's triggers, which
                // would hold on to the columns the statements take away.
                sharedtables::dropOutboxTriggers(crafted);
                crafted.exec("CREATE TRIGGER quiet_loss AFTER INSERT ON transactions BEGIN "
                             "DELETE FROM stock_movements; END");
            } else if (kind == u"changed trigger"_s) {
                // The program's own name does not make a trigger the program's.
                SQLite::Database crafted(chosen.toStdString(), SQLite::OPEN_READWRITE);
                // Another program's file: without the outbox's triggers, which
                // would hold on to the columns the statements take away.
                sharedtables::dropOutboxTriggers(crafted);
                crafted.exec("DROP TRIGGER stock_balances_movement_insert");
                crafted.exec("CREATE TRIGGER stock_balances_movement_insert AFTER INSERT ON "
                             "stock_movements BEGIN DELETE FROM transactions; END");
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

    // A backup whose tables are not the program's, or whose values it cannot
    // use, is refused with the reason before anything is replaced: the data
    // file, the backup folder and the data folder stay as they were, and the
    // shop goes on selling.
    void refusedWithTheReason_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("says");
        const auto mismatch = [](const QString &reason) {
            return BackupFileCheck::mismatchMessage(reason);
        };
        const auto unusable = [](const QString &reason) {
            return BackupFileCheck::unusableMessage(reason);
        };
        // Another definition of a table, emptied of its rows.
        const auto redefine = [](const QString &table, const QString &columns) {
            return QStringList{u"DROP TABLE \"%1\""_s.arg(table),
                               u"CREATE TABLE \"%1\" (%2)"_s.arg(table, columns)};
        };
        const QString products =
            u"id TEXT NOT NULL, name TEXT NOT NULL, sku TEXT NULL, category_id TEXT NULL, unit "
            u"TEXT NOT NULL DEFAULT 'pcs', cost_price INTEGER NOT NULL, sell_price %1 NOT NULL, "
            u"discount_price INTEGER NULL, has_variants INTEGER NOT NULL DEFAULT 0, image_path "
            u"TEXT NULL, is_active INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT NULL, "
            u"updated_at INTEGER NOT NULL, deleted_at INTEGER NULL%2, PRIMARY KEY (id)"_s;
        const int current = AppDatabase::kSchemaVersion;

        QTest::newRow("products without a selling price")
            << current << QStringList{u"ALTER TABLE products DROP COLUMN sell_price"_s}
            << mismatch(u"tabel \"products\" tidak punya kolom \"sell_price\""_s);
        QTest::newRow("sales with a column renamed")
            << current << QStringList{u"ALTER TABLE transactions RENAME COLUMN paid TO dibayar"_s}
            << mismatch(u"tabel \"transactions\" tidak punya kolom \"paid\""_s);
        QTest::newRow("sales with a column of their own")
            << current
            << redefine(u"transactions"_s,
                        u"id TEXT NOT NULL, invoice_no TEXT NOT NULL, cashier_id TEXT NULL, "
                        u"customer_id TEXT NULL, subtotal INTEGER NOT NULL, discount INTEGER NOT "
                        u"NULL, tax INTEGER NOT NULL, rounding INTEGER NOT NULL, total INTEGER NOT "
                        u"NULL, paid INTEGER NOT NULL, change INTEGER NOT NULL, payment_method "
                        u"TEXT NOT NULL, status TEXT NOT NULL, note TEXT NULL, created_at INTEGER "
                        u"NOT NULL, updated_at INTEGER NOT NULL, device_id TEXT NOT NULL, "
                        u"synced_at INTEGER NULL, shift TEXT NOT NULL, PRIMARY KEY (id)"_s)
            << mismatch(
                   u"tabel \"transactions\" punya kolom wajib \"shift\" yang tidak dikenal program"_s);
        QTest::newRow("a price held as text")
            << current << redefine(u"products"_s, products.arg(u"TEXT"_s, QString()))
            << mismatch(u"kolom \"sell_price\" di tabel \"products\" bertipe TEXT, seharusnya "
                        u"INTEGER"_s);
        QString noDefaultUnit = products.arg(u"INTEGER"_s, QString());
        noDefaultUnit.replace(u"unit TEXT NOT NULL DEFAULT 'pcs'"_s, u"unit TEXT NOT NULL"_s);
        QTest::newRow("a unit without its default")
            << current << redefine(u"products"_s, noDefaultUnit)
            << mismatch(u"kolom \"unit\" di tabel \"products\" tidak punya nilai bawaan"_s);
        QTest::newRow("a rule of its own")
            << current
            << redefine(u"products"_s, products.arg(u"INTEGER"_s, u", CHECK (sell_price > 0)"_s))
            << mismatch(u"tabel \"products\" punya aturan yang tidak dikenal program: CHECK "
                        u"(sell_price>0)"_s);
        QTest::newRow("a unique name")
            << current << QStringList{u"CREATE UNIQUE INDEX nama_unik ON products (name)"_s}
            << mismatch(u"tabel \"products\" punya indeks unik \"nama_unik\" yang tidak dikenal "
                        u"program"_s);
        QTest::newRow("no primary key")
            << current
            << redefine(u"categories"_s,
                        u"id TEXT NOT NULL, name TEXT NOT NULL, sort_order INTEGER NOT NULL "
                        u"DEFAULT 0, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
                        u"deleted_at INTEGER NULL"_s)
            << mismatch(u"kunci utama tabel \"categories\" berbeda"_s);
        QTest::newRow("a setting that may be empty")
            << current
            << redefine(u"settings"_s, u"key TEXT NOT NULL, value TEXT NULL, PRIMARY KEY (key)"_s)
            << mismatch(
                   u"kolom \"value\" di tabel \"settings\" boleh kosong, seharusnya wajib diisi"_s);
        QTest::newRow("the record of drawer openings of another shape")
            << current
            << redefine(u"drawer_openings"_s,
                        u"id TEXT NOT NULL, opened_at TEXT NOT NULL, PRIMARY KEY (id)"_s)
            << mismatch(u"kolom \"opened_at\" di tabel \"drawer_openings\" bertipe TEXT, "
                        u"seharusnya INTEGER"_s);
        // The upgrade adds the discount: a file of version 4 that has it
        // already could not be upgraded.
        QTest::newRow("version 4 with the discount already")
            << 4 << QStringList()
            << mismatch(u"kolom \"discount_price\" di tabel \"products\" sudah ada, padahal "
                        u"berkas versi 4 belum memilikinya"_s);
        // A version-1 file with a table of a later version in another shape:
        // the upgrade keeps a table that is there.
        QTest::newRow("version 1 with cashiers of its own")
            << 1
            << QStringList{u"DROP TABLE customer_debt_payments"_s, u"DROP TABLE customers"_s,
                           u"ALTER TABLE products DROP COLUMN discount_price"_s,
                           u"ALTER TABLE cashiers DROP COLUMN pin_hash"_s}
            << mismatch(u"tabel \"cashiers\" tidak punya kolom \"pin_hash\""_s);
        QTest::newRow("a name of 300 characters")
            << current
            << QStringList{u"UPDATE products SET name = printf('%.300c', 'x') WHERE id = 'p7'"_s}
            << unusable(u"kolom \"name\" di tabel \"products\" berisi teks lebih dari 200 "
                        u"karakter"_s);
        QTest::newRow("a price in words")
            << current
            << QStringList{u"UPDATE products SET sell_price = 'seribu' WHERE id = 'p9'"_s}
            << unusable(
                   u"kolom \"sell_price\" di tabel \"products\" berisi nilai yang bukan angka bulat"_s);
        QTest::newRow("a payment method the program does not know")
            << current << QStringList{u"UPDATE transactions SET payment_method = 'emas'"_s}
            << unusable(u"kolom \"payment_method\" di tabel \"transactions\" berisi nilai yang "
                        u"tidak dikenal program"_s);
    }

    void refusedWithTheReason()
    {
        QFETCH(int, version);
        QFETCH(QStringList, statements);
        QFETCH(QString, says);
        sell(1, 3);
        const BackupEntry good = await(m_backups->backUp());
        const QString chosen = QDir(folder()).filePath(u"warmika-2024-07-01.sqlite"_s);
        QVERIFY(QFile::copy(good.path, chosen));
        {
            SQLite::Database crafted(chosen.toStdString(), SQLite::OPEN_READWRITE);
            // Another program's file: without the outbox's triggers, which
            // would hold on to the columns the statements take away.
            sharedtables::dropOutboxTriggers(crafted);
            for (const QString &statement : statements)
                crafted.exec(statement.toStdString());
            crafted.exec(u"PRAGMA user_version = %1"_s.arg(version).toStdString());
        }
        QVERIFY(settle(db()));
        const QByteArray dataBefore = bytesOf(m_db->filePath());
        const QMap<QString, QByteArray> folderBefore = folderBytes(folder());
        const QStringList dataFolderBefore = namesIn(m_db->dir.path());

        QCOMPARE(failureOf(m_backups->restore(chosen)), says);

        QCOMPARE(bytesOf(m_db->filePath()), dataBefore);
        QCOMPARE(folderBytes(folder()), folderBefore);
        QCOMPARE(namesIn(m_db->dir.path()), dataFolderBefore);
        sell(4, 4);
        QCOMPARE(salesIn(m_db->filePath()), invoices(1, 4));
    }

    // A backup another program still has open, with rows in its "-wal"
    // (copied as it was, without its "-shm"): refused before SQLite opens it,
    // so nothing appears beside it, and nothing of it is half restored.
    void backupWithALiveWalIsRefused()
    {
        sell(1, 2);
        const BackupEntry good = await(m_backups->backUp());
        const QString chosen = QDir(folder()).filePath(u"warmika-2024-07-01.sqlite"_s);
        copyWithALiveWal(good.path, chosen);
        QVERIFY(settle(db()));
        const QByteArray dataBefore = bytesOf(m_db->filePath());
        const QMap<QString, QByteArray> folderBefore = folderBytes(folder());
        const QStringList dataFolderBefore = namesIn(m_db->dir.path());

        QCOMPARE(failureOf(m_backups->restore(chosen)),
                 BackupFileCheck::liveJournalMessage(u"warmika-2024-07-01.sqlite-wal"_s));
        QCOMPARE(folderBytes(folder()), folderBefore); // no "-shm" beside it either
        QCOMPARE(bytesOf(m_db->filePath()), dataBefore);
        QCOMPARE(namesIn(m_db->dir.path()), dataFolderBefore);
    }

    // A backup that was written in WAL mode by another program (its journal
    // folded in): restored whole, and the shop's file stays in the program's
    // own rollback journal, so no "-wal" or "-shm" appears beside it or
    // beside the backups made after.
    void backupInWalModeKeepsTheShopsJournal()
    {
        sell(1, 2);
        const BackupEntry good = await(m_backups->backUp());
        const QString chosen = QDir(folder()).filePath(u"warmika-2024-07-01.sqlite"_s);
        QVERIFY(QFile::copy(good.path, chosen));
        {
            SQLite::Database wal(chosen.toStdString(), SQLite::OPEN_READWRITE);
            wal.exec("PRAGMA journal_mode = WAL");
            wal.exec("DELETE FROM transaction_items WHERE transaction_id IN (SELECT id FROM "
                     "transactions WHERE invoice_no = 'INV-0002')");
            wal.exec("DELETE FROM stock_movements WHERE ref_id IN (SELECT id FROM transactions "
                     "WHERE invoice_no = 'INV-0002')");
            wal.exec("DELETE FROM transactions WHERE invoice_no = 'INV-0002'");
        }
        QVERIFY(!QFile::exists(chosen + u"-wal"_s));
        const QByteArray chosenBytes = bytesOf(chosen);

        (void)await(m_backups->restore(chosen));
        QCOMPARE(salesIn(m_db->filePath()), invoices(1, 1));
        QCOMPARE(await(db().run([](SQLite::Database &c) {
                     return QString::fromStdString(c.execAndGet("PRAGMA journal_mode").getString());
                 })),
                 u"delete"_s);
        sell(3, 3);
        m_clock.setDay(QDate(2024, 8, 6));
        const BackupEntry next = await(m_backups->backUp());
        QCOMPARE(salesIn(next.path), QStringList(invoices(1, 1) << invoices(3, 3)));
        QVERIFY(settle(db()));
        for (const QString &folderPath : {m_db->dir.path(), folder()}) {
            const QStringList names = namesIn(folderPath);
            QVERIFY2(names.filter(u"-wal"_s).isEmpty() && names.filter(u"-shm"_s).isEmpty() &&
                         names.filter(u".part"_s).isEmpty() &&
                         names.filter(u".pulihkan"_s).isEmpty(),
                     qPrintable(names.join(u' ')));
        }
        QCOMPARE(bytesOf(chosen), chosenBytes);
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
        // The close is queued just after the hold lets go, while the copy is
        // under way: a file of over a thousand pages copied one page a step
        // outlasts the main thread being put off the processor for a while.
        stockTheShop(db(), kProducts, 12 * kProducts);
        WorkerHold hold(db());
        const QFuture<BackupEntry> backup = m_backups->backUp(1);
        const std::unique_ptr<TempDatabase> closed = std::move(m_db);
        // The next check's fixture is in place whatever this test finds.
        m_db = std::make_unique<TempDatabase>();
        const QString dataFolder = closed->dir.path();
        m_backups.reset();
        m_sales.reset();
        m_settings.reset();
        hold.release();
        closed->db.reset();
        QVERIFY(waitFor(backup));
        QVERIFY(!failureOf(backup).isEmpty());
        QVERIFY(namesIn(dataFolder).filter(u".backup-"_s).isEmpty());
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
