#include "data/db/app_database.h"
#include "data/db/live_query.h"
#include "data/db/schema.h"
#include "data/db/sql.h"
#include "data/db/tables/products_table.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/old_schema.h"
#include "support/temp_database.h"

#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Sorted by name, so a test can compare the whole list with a literal one and notice an extra
// table as well as a missing one.
QStringList tableNames(SQLite::Database &db)
{
    QStringList out;
    SQLite::Statement st(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (st.executeStep())
        out << QString::fromStdString(st.getColumn(0).getString());
    return out;
}

QStringList columnsOf(SQLite::Database &db, const char *table)
{
    QStringList out;
    SQLite::Statement st(db, std::string("PRAGMA table_info(\"") + table + "\")");
    while (st.executeStep())
        out << QString::fromStdString(st.getColumn(1).getString());
    return out;
}

int userVersion(const QString &path)
{
    // A second, read-only connection reads the version from the file itself, not through
    // AppDatabase, and it can neither create nor alter that file. It throws if the file does not
    // exist.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA user_version").getInt();
}

qint64 countRows(AppDatabase &db, const QString &table)
{
    return await(db.run([table](SQLite::Database &c) {
        return c.execAndGet(QString(u"SELECT COUNT(*) FROM \""_s + table + u"\""_s).toStdString())
            .getInt64();
    }));
}

// The version-1 shape: the seven original tables, products without discount_price.
void writeVersion1File(const QString &path, int version)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    createOldTables(db, 1, 1);
    db.exec("INSERT INTO products (id, name, cost_price, sell_price, created_at, updated_at) "
            "VALUES ('p1', 'Teh', 1000, 2000, 0, 0)");
    db.exec("INSERT INTO settings VALUES ('store_name', 'Toko Lama')");
    createOldTables(db, 2, version);
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

// A file at the current version written before the speed indexes existed.
void writeOldFile(const QString &path, int version)
{
    // Version 5 is built in two stages: min(5, 4) writes a version 4 file, then the block below
    // adds discount_price and raises the number to 5. Versions 1 to 4 pass through unchanged.
    writeVersion1File(path, std::min(version, 4));
    if (version == 5) {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        // ALTER TABLE appends the column at the end, whereas a newly created file has it eighth,
        // after sell_price. Code reading such a file must not depend on column positions.
        db.exec("ALTER TABLE products ADD COLUMN discount_price INTEGER NULL");
        db.exec("PRAGMA user_version = 5");
    }
}

QStringList indexNames(SQLite::Database &db)
{
    QStringList out;
    // SQLite makes an sqlite_autoindex entry for each TEXT primary key. Those are filtered out,
    // which leaves the indexes made by an explicit CREATE INDEX.
    SQLite::Statement st(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT "
                             "LIKE 'sqlite_autoindex%' ORDER BY name");
    while (st.executeStep())
        out << QString::fromStdString(st.getColumn(0).getString());
    return out;
}

// Gives an empty array when the file cannot be opened, with no error of its own.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills just the columns that are NOT NULL and have no default, the least an insert into products
// needs. The other fields of the companion stay unset.
ProductsCompanion requiredProduct(const QString &id)
{
    ProductsCompanion p;
    p.id = id;
    p.name = u"Kopi"_s;
    p.costPrice = qint64(1000);
    p.sellPrice = qint64(1500);
    p.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    p.updatedAt = QDateTime::fromSecsSinceEpoch(1700000000);
    return p;
}

// Must be called inside a run() or transaction() job, which supplies the connection. A second call
// with the same id breaks the primary key and throws, and the rollback test relies on that.
void insertProduct(SQLite::Database &db, const QString &id)
{
    sql::insert(db, ProductsTable::info(), requiredProduct(id));
}

} // namespace

class TestAppDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creationIsLazyAndMakesVersion5()
    {
        TempDatabase t;
        drainEvents();
        QVERIFY2(!QFile::exists(t.filePath()), "nothing touches the disk before a statement");

        const QStringList tables =
            await(t->run([](SQLite::Database &db) { return tableNames(db); }));
        // The schema's tables, the record of drawer openings, the shifts'
        // three, the voids and refunds with their lines, what the triggers keep
        // (the stock balances and the search index, FTS5 keeping its index in
        // three tables of its own), the sharing's side tables and SQLite's own
        // record of the outbox's numbers (AUTOINCREMENT).
        QCOMPARE(tables, QStringList({u"cash_movements"_s,
                                      u"cashiers"_s,
                                      u"categories"_s,
                                      u"customer_debt_payments"_s,
                                      u"customers"_s,
                                      u"drawer_openings"_s,
                                      u"product_search"_s,
                                      u"product_search_config"_s,
                                      u"product_search_data"_s,
                                      u"product_search_idx"_s,
                                      u"product_variants"_s,
                                      u"products"_s,
                                      u"refund_items"_s,
                                      u"refunds"_s,
                                      u"sale_voids"_s,
                                      u"settings"_s,
                                      u"shifts"_s,
                                      u"sqlite_sequence"_s,
                                      u"stock_balances"_s,
                                      u"stock_movements"_s,
                                      u"sync_devices"_s,
                                      u"sync_outbox"_s,
                                      u"sync_positions"_s,
                                      u"sync_refusals"_s,
                                      u"sync_state"_s,
                                      u"transaction_items"_s,
                                      u"transactions"_s,
                                      u"z_reports"_s}));
        QCOMPARE(userVersion(t.filePath()), 5);

        const QString indexSql = await(t->run([](SQLite::Database &db) {
            return QString::fromStdString(
                db.execAndGet("SELECT sql FROM sqlite_master WHERE name = 'idx_products_sku'")
                    .getString());
        }));
        QCOMPARE(indexSql, u"CREATE INDEX idx_products_sku ON products (sku)"_s);

        const QStringList productColumns =
            await(t->run([](SQLite::Database &db) { return columnsOf(db, "products"); }));
        QCOMPARE(
            productColumns,
            QStringList({u"id"_s, u"name"_s, u"sku"_s, u"category_id"_s, u"unit"_s, u"cost_price"_s,
                         u"sell_price"_s, u"discount_price"_s, u"has_variants"_s, u"image_path"_s,
                         u"is_active"_s, u"created_at"_s, u"updated_at"_s, u"deleted_at"_s}));
    }

    // QTest runs upgrades() once for each row, with init and cleanup around it, so each starting
    // version gets its own temporary file.
    void upgrades_data()
    {
        QTest::addColumn<int>("fromVersion");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
        QTest::newRow("version 4") << 4;
    }

    void upgrades()
    {
        QFETCH(int, fromVersion);
        TempDatabase t;
        writeVersion1File(t.filePath(), fromVersion);

        const QStringList tables =
            await(t->run([](SQLite::Database &db) { return tableNames(db); }));
        for (const char *name : {"cashiers", "customers", "customer_debt_payments"})
            QVERIFY2(tables.contains(QLatin1String(name)), name);
        QCOMPARE(userVersion(t.filePath()), 5);

        // Existing rows survive; the new column is NULL in them.
        const bool discountIsNull = await(t->run([](SQLite::Database &db) {
            return db.execAndGet("SELECT discount_price IS NULL FROM products WHERE id = 'p1'")
                       .getInt() == 1;
        }));
        QVERIFY(discountIsNull);
        const QStringList customerColumns =
            await(t->run([](SQLite::Database &db) { return columnsOf(db, "customers"); }));
        QCOMPARE(customerColumns.size(), 8);
        QCOMPARE(countRows(*t, u"settings"_s), qint64(1));
    }

    void speedIndexesOnEveryOpen_data()
    {
        // Zero stands for no file at all, so AppDatabase creates one. Other numbers are passed to
        // writeOldFile().
        QTest::addColumn<int>("fromVersion");
        QTest::newRow("new file") << 0;
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 5 without them") << 5;
    }

    // Every file gets the speed indexes when it is opened, whatever wrote it,
    // and nothing else changes: the version stays 5 and the rows stay. A
    // second opening finds them and leaves the file as it was.
    void speedIndexesOnEveryOpen()
    {
        QFETCH(int, fromVersion);
        QStringList expected;
        for (const schema::SpeedIndex &index : schema::speedIndexes())
            expected << QString::fromLatin1(index.name);
        // The side tables' own, made with them, and the stock balances'.
        expected << u"idx_cash_movements_shift"_s << u"idx_customer_debt_payments_shift"_s
                 << u"idx_drawer_openings_shift"_s << u"idx_transactions_shift"_s
                 << u"idx_z_reports_number"_s << u"idx_z_reports_shift"_s
                 << u"idx_stock_balances_key"_s << u"idx_sync_outbox_changed"_s;
        expected.sort();
        QVERIFY(expected.contains(u"idx_stock_movements_key"_s));

        TempDatabase t;
        if (fromVersion > 0)
            writeOldFile(t.filePath(), fromVersion);
        const QStringList indexes =
            await(t->run([](SQLite::Database &db) { return indexNames(db); }));
        QCOMPARE(indexes, expected);
        QCOMPARE(userVersion(t.filePath()), 5);
        if (fromVersion > 0) {
            QCOMPARE(countRows(*t, u"products"_s), qint64(1));
            QCOMPARE(countRows(*t, u"settings"_s), qint64(1));
        }

        // The stock sum of one product is read from the index alone.
        const QString plan = await(t->run([](SQLite::Database &db) {
            SQLite::Statement st(db, "EXPLAIN QUERY PLAN SELECT COALESCE(SUM(qty_change), 0) "
                                     "FROM stock_movements WHERE product_id = ? AND variant_id "
                                     "IS NULL");
            st.executeStep();
            return QString::fromStdString(st.getColumn(3).getString());
        }));
        QVERIFY2(plan.contains(u"COVERING INDEX idx_stock_movements_key"_s), qPrintable(plan));
        // So is every customer's debt in the grouped pass of who owes what.
        const QString ledgerPlan = await(t->run([](SQLite::Database &db) {
            SQLite::Statement st(db, "EXPLAIN QUERY PLAN SELECT customer_id, SUM(amount) FROM "
                                     "customer_debt_payments GROUP BY customer_id");
            st.executeStep();
            return QString::fromStdString(st.getColumn(3).getString());
        }));
        QVERIFY2(
            ledgerPlan.contains(u"COVERING INDEX idx_customer_debt_payments_customer_amount"_s),
            qPrintable(ledgerPlan));

        t.db.reset();
        const QByteArray before = fileBytes(t.filePath());
        AppDatabase again([dir = t.dir.path()] { return dir; });
        QCOMPARE(await(again.run([](SQLite::Database &db) { return indexNames(db); })), expected);
        QCOMPARE(fileBytes(t.filePath()), before);
    }

    void newerFileIsRefusedUntouched()
    {
        TempDatabase t;
        writeVersion1File(t.filePath(), 4);
        {
            // Raises the number one past the current version 5. The inner scope closes this
            // connection before the bytes are read below.
            SQLite::Database db(t.filePath().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("PRAGMA user_version = 6");
        }
        QFile before(t.filePath());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        const QString error = failureOf(t->run([](SQLite::Database &) { return 1; }));
        // The text is Indonesian for "newer". Matching it shows that the version check refused the
        // file, and not some other failure to open it.
        QVERIFY2(error.contains(u"lebih baru"_s), qPrintable(error));
        // Every later statement fails the same way, and the file stays as it was.
        QVERIFY(!failureOf(t->run([](SQLite::Database &) { return 1; })).isEmpty());
        // Destroys the AppDatabase first, so that anything it might still write while closing
        // would be part of the comparison.
        t.db.reset();
        QFile after(t.filePath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        QCOMPARE(userVersion(t.filePath()), 6);
    }

    void unopenableDirectoryFailsEveryStatement()
    {
        QTemporaryDir dir;
        // An ordinary file takes the place of the parent directory, so "not-a-dir/inside" can be
        // neither found nor created.
        QFile blocker(dir.filePath(u"not-a-dir"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath(u"not-a-dir/inside"_s);
        AppDatabase db([path] { return path; });
        QVERIFY(!failureOf(db.run([](SQLite::Database &) { return 1; })).isEmpty());
        // The second call shows that the failure is reported again, and that a later statement
        // does not hang or pass after a failed open.
        QVERIFY(!failureOf(db.run([](SQLite::Database &) { return 2; })).isEmpty());
    }

    void wipeEmptiesBusinessTablesAndKeepsSettings()
    {
        TempDatabase t;
        await(t->run([](SQLite::Database &db) {
            insertProduct(db, u"p1"_s);
            for (const char *stmt : {
                     "INSERT INTO categories VALUES ('c', 'A', 0, 0, 0, NULL)",
                     "INSERT INTO product_variants VALUES ('v', 'p1', 'L', NULL, 1, 2, 0, 0, NULL)",
                     "INSERT INTO stock_movements VALUES ('m', 'p1', NULL, 3, 'initial', NULL, "
                     "NULL, NULL, 0, 'd')",
                     "INSERT INTO transactions VALUES ('t', 'INV', NULL, NULL, 1, 0, 0, 0, 1, 1, "
                     "0, 'cash', 'completed', NULL, 0, 0, 'd', NULL, NULL)",
                     "INSERT INTO transaction_items VALUES ('i', 't', 'p1', NULL, 'Kopi', NULL, 1, "
                     "1, 1, 0, 1)",
                     "INSERT INTO cashiers VALUES ('k', 'Ani', 'h', 1, 0, 0, NULL)",
                     "INSERT INTO customers VALUES ('u', 'Budi', NULL, NULL, 0, 0, 0, NULL)",
                     "INSERT INTO customer_debt_payments VALUES ('d', 'u', 't', 5, NULL, 0, 'd', "
                     "'s')",
                     "INSERT INTO shifts VALUES ('s', 'd', NULL, NULL, 0, NULL, 0, NULL)",
                     "INSERT INTO cash_movements VALUES ('c', 's', 'd', 'in', 5, 'x', NULL, NULL, "
                     "0)",
                     "INSERT INTO z_reports VALUES ('z', 's', 'd', 1, 0, NULL, NULL, 0, 0, 0, "
                     "NULL, 0, 0, NULL, NULL, '[]')",
                     "INSERT INTO settings VALUES ('store_name', 'Toko')",
                     "INSERT INTO settings VALUES ('device_id', 'dev')",
                 })
                db.exec(stmt);
        }));
        QVERIFY(settle(*t)); // let the set-up's own change notice arrive first
        QSignalSpy changed(t.db.get(), &AppDatabase::tablesChanged);
        await(t->wipeBusinessData());
        for (const char *table :
             {"stock_movements", "transaction_items", "transactions", "product_variants",
              "products", "categories", "customer_debt_payments", "customers", "cashiers", "shifts",
              "cash_movements", "z_reports"})
            QCOMPARE(countRows(*t, QLatin1String(table)), qint64(0));
        QCOMPARE(countRows(*t, u"settings"_s), qint64(2));
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(changed.at(0).at(0).value<TableSet>().contains(u"products"_s));
    }

    void failedWipeLeavesEverything()
    {
        TempDatabase t;
        await(t->run([](SQLite::Database &db) {
            insertProduct(db, u"p1"_s);
            db.exec("INSERT INTO customers VALUES ('u', 'Budi', NULL, NULL, 0, 0, 0, NULL)");
            // Makes the delete of one table in the middle of the wipe fail.
            db.exec("CREATE TRIGGER no_wipe BEFORE DELETE ON categories "
                    "BEGIN SELECT RAISE(ABORT, 'blocked'); END");
            db.exec("INSERT INTO categories VALUES ('c', 'A', 0, 0, 0, NULL)");
        }));
        QVERIFY(settle(*t));
        QSignalSpy changed(t.db.get(), &AppDatabase::tablesChanged);
        QVERIFY(failureOf(t->wipeBusinessData()).contains(u"blocked"_s));
        QCOMPARE(countRows(*t, u"products"_s), qint64(1));
        QCOMPARE(countRows(*t, u"customers"_s), qint64(1));
        QCOMPARE(countRows(*t, u"categories"_s), qint64(1));
        QVERIFY(settle(*t));
        QCOMPARE(changed.size(), 0);
    }

    void jobsRunInArrivalOrder()
    {
        TempDatabase t;
        QList<QFuture<void>> futures;
        // Each job holds a share of the list, and the list is read only after all the futures have
        // been awaited.
        auto order = std::make_shared<QList<int>>();
        for (int i = 0; i < 50; ++i) {
            futures << t->run([i, order](SQLite::Database &db) {
                // Even jobs run a statement and odd ones do not, so their durations differ. If
                // jobs could overtake each other, the quick odd ones would tend to show it.
                if (i % 2 == 0)
                    db.exec("SELECT 1");
                order->append(i);
            });
        }
        for (auto &f : futures)
            await(f);
        QList<int> expected;
        for (int i = 0; i < 50; ++i)
            expected << i;
        QCOMPARE(*order, expected);
    }

    void transactionRollsBackWholeAndReportsFailure()
    {
        TempDatabase t;
        const QString error = failureOf(t->transaction([](SQLite::Database &db) {
            insertProduct(db, u"p1"_s);
            // The first insert succeeds and the second throws out of the lambda. A count of zero
            // afterwards shows that the first row was undone too.
            insertProduct(db, u"p1"_s); // same primary key
        }));
        QVERIFY(!error.isEmpty());
        QCOMPARE(countRows(*t, u"products"_s), qint64(0));
    }

    void liveQueryFollowsCommittedWritesToItsTables()
    {
        TempDatabase t;
        LiveQuery<qint64> count(t.db.get(), {u"products"_s}, [](SQLite::Database &db) {
            return db.execAndGet("SELECT COUNT(*) FROM products").getInt64();
        });
        QSignalSpy changed(&count, &LiveQueryBase::changed);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(count.value(), qint64(0));

        // A committed write to its table: one re-run.
        await(t->run([](SQLite::Database &db) { insertProduct(db, u"a"_s); }));
        QTRY_COMPARE(changed.size(), 2);
        QCOMPARE(count.value(), qint64(1));

        // A write to another table: no re-run.
        await(t->run([](SQLite::Database &db) {
            db.exec("INSERT INTO customers VALUES ('u', 'Budi', NULL, NULL, 0, 0, 0, NULL)");
        }));
        // A rolled-back transaction on its table: no re-run.
        QVERIFY(!failureOf(t->transaction([](SQLite::Database &db) {
                     insertProduct(db, u"b"_s);
                     throw std::runtime_error("batal");
                 })).isEmpty());
        QVERIFY(settle(*t));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(count.value(), qint64(1));
    }

    void liveQueryCoalescesBurstsAndKeepsValue()
    {
        TempDatabase t;
        // Shared with the query function and atomic, so the count holds even if the function runs
        // on another thread.
        auto runs = std::make_shared<std::atomic<int>>(0);
        LiveQuery<qint64> count(t.db.get(), {u"products"_s}, [runs](SQLite::Database &db) {
            ++*runs;
            return db.execAndGet("SELECT COUNT(*) FROM products").getInt64();
        });
        QTRY_VERIFY(count.hasValue());
        QCOMPARE(*runs, 1);

        // Ten commits queued back to back: the query re-runs far fewer times and
        // ends on the final count, without going back to "loading".
        QList<QFuture<void>> writes;
        for (int i = 0; i < 10; ++i)
            writes << t->run([i](SQLite::Database &db) { insertProduct(db, u"p%1"_s.arg(i)); });
        for (auto &w : writes)
            await(w);
        QTRY_COMPARE(count.value(), qint64(10));
        // The value can reach 10 while one more run is still pending. The number of runs is final
        // once the query is idle.
        QTRY_VERIFY(!count.isRunning());
        // The limit includes the first load, so ten commits may cause at most three re-runs.
        QVERIFY2(*runs <= 4, qPrintable(QString::number(runs->load())));
        QCOMPARE(count.status(), LiveQueryBase::Status::Value);
    }

    // A screen that closes while its list is being read destroys the live query
    // with the read still on the worker: nothing may crash or assert, and the
    // late value or error reaches no one.
    void liveQueryDestroyedWhileItsReadRuns_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::newRow("value") << false;
        QTest::newRow("error") << true;
    }

    void liveQueryDestroyedWhileItsReadRuns()
    {
        QFETCH(bool, readFails);
        TempDatabase t;
        auto started = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        auto query = std::make_unique<LiveQuery<qint64>>(
            t.db.get(), TableSet{u"products"_s},
            [started, release, readFails](SQLite::Database &) -> qint64 {
                started->release();
                release->acquire();
                if (readFails)
                    throw std::runtime_error("late failure");
                return 42;
            });
        int delivered = 0;
        QObject listener;
        connect(query.get(), &LiveQueryBase::changed, &listener, [&delivered] { ++delivered; });
        QVERIFY(started->tryAcquire(1, 10000)); // the read is on the worker now
        query.reset();
        release->release();
        QVERIFY(settle(*t));
        QCOMPARE(delivered, 0);
    }

    void liveQueryReportsErrors()
    {
        TempDatabase t;
        LiveQuery<qint64> broken(t.db.get(), {u"products"_s}, [](SQLite::Database &db) {
            // SQLite puts the missing table's name in its message, so finding it in errorText()
            // shows that the original cause is passed on.
            return db.execAndGet("SELECT COUNT(*) FROM no_such_table").getInt64();
        });
        QTRY_VERIFY(broken.hasError());
        QVERIFY(broken.errorText().contains(u"no_such_table"_s));
    }
};

// Provides an event loop without a GUI. The signals and the QTRY macros above depend on that loop.
QTEST_GUILESS_MAIN(TestAppDatabase)
#include "tst_app_database.moc"
