#include "data/db/app_database.h"
#include "data/db/database_error.h"
#include "data/db/schema.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/shift_repository.h"
#include "support/await_future.h"
#include "support/damaged_files.h"
#include "support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

using Kind = DatabaseError::Kind;
Q_DECLARE_METATYPE(DatabaseError::Kind)

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A shop of a few dozen pages, made by the program itself and closed again.
void writeShop(const QString &dir, int products = 300)
{
    AppDatabase db([dir] { return dir; });
    await(db.transaction([products](SQLite::Database &c) {
        SQLite::Statement st(c, "INSERT INTO products (id, name, sku, cost_price, sell_price, "
                                "created_at, updated_at) VALUES (?, ?, ?, 1000, 1500, 0, 0)");
        for (int i = 0; i < products; ++i) {
            st.bind(1, QStringLiteral("p%1").arg(i).toStdString());
            st.bind(2, QStringLiteral("Produk dengan nama yang cukup panjang nomor %1")
                           .arg(i)
                           .toStdString());
            st.bind(3, QStringLiteral("SKU%1").arg(i).toStdString());
            st.exec();
            st.reset();
        }
    }));
}

// What becomes of the shop file before the program opens it.
enum class Damage { Empty, RandomBytes, CutInHalf, PageOverwritten, Folder, NewerVersion, Foreign };

void damage(const QString &dir, Damage how)
{
    const QString path = QDir(dir).filePath(AppDatabase::kFileName);
    switch (how) {
    case Damage::Empty:
        writeBytes(path, {});
        break;
    case Damage::RandomBytes:
        writeBytes(path, randomBytes(64 * 1024, 7));
        break;
    case Damage::CutInHalf: {
        writeShop(dir);
        QFile file(path);
        QVERIFY(file.resize(file.size() / 2));
        break;
    }
    case Damage::PageOverwritten:
        writeShop(dir);
        overwriteMiddlePage(path, 7);
        break;
    case Damage::Folder:
        QVERIFY(QDir(dir).mkpath(AppDatabase::kFileName));
        break;
    case Damage::NewerVersion: {
        writeShop(dir, 10);
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA user_version = 6");
        break;
    }
    case Damage::Foreign: {
        // Another program's SQLite file under our name.
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
        db.exec("INSERT INTO notes (body) VALUES ('belanja besok')");
        break;
    }
    }
}

} // namespace

class TestDataFileOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unusableFileIsNamedAndLeftAlone_data()
    {
        QTest::addColumn<Damage>("how");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("random bytes")
            << Damage::RandomBytes << Kind::NotADatabase << u"bukan berkas data"_s;
        QTest::newRow("cut in half") << Damage::CutInHalf << Kind::Corrupt << u"rusak"_s;
        QTest::newRow("a page overwritten")
            << Damage::PageOverwritten << Kind::Corrupt << u"rusak"_s;
        QTest::newRow("a folder") << Damage::Folder << Kind::IsFolder << u"folder"_s;
        QTest::newRow("newer version")
            << Damage::NewerVersion << Kind::NewerVersion << u"versi program yang lebih baru"_s;
        QTest::newRow("another program's database")
            << Damage::Foreign << Kind::NotADatabase << u"bukan berkas data"_s;
    }

    // The reason and the full path come back from open(); every job fails the
    // same way; not one byte of the file changes, and no journal is left.
    void unusableFileIsNamedAndLeftAlone()
    {
        QFETCH(Damage, how);
        QFETCH(Kind, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        damage(dir.path(), how);
        const QString path = QDir(dir.path()).filePath(AppDatabase::kFileName);
        const QByteArray before = fileBytes(path);

        AppDatabase db([d = dir.path()] { return d; });
        const std::optional<DatabaseError> problem = await(db.open());
        QVERIFY(problem);
        QCOMPARE(problem->kind(), kind);
        QCOMPARE(problem->path(), path);
        QVERIFY2(problem->message().contains(says), qPrintable(problem->message()));
        QVERIFY(!db.isOpen());
        QVERIFY(failureOf(db.run([](SQLite::Database &) { return 1; })).contains(says));

        QCOMPARE(fileBytes(path), before);
        QVERIFY(!QFile::exists(path + u"-journal"_s));
    }

    // "Coba lagi": once the file is put right, the same database opens without
    // a restart, and the jobs sent afterwards work.
    void reopenAfterTheFileIsPutRight()
    {
        QTemporaryDir dir;
        damage(dir.path(), Damage::Folder);
        AppDatabase db([d = dir.path()] { return d; });
        QCOMPARE(await(db.open())->kind(), Kind::IsFolder);
        // Asking again without a retry keeps the remembered failure.
        QVERIFY(QDir(dir.path()).rmdir(AppDatabase::kFileName));
        QCOMPARE(await(db.open())->kind(), Kind::IsFolder);

        QVERIFY(!await(db.reopen()));
        QVERIFY(db.isOpen());
        QCOMPARE(await(db.run([](SQLite::Database &c) {
                     return c.execAndGet("PRAGMA user_version").getInt();
                 })),
                 AppDatabase::kSchemaVersion);
    }

    void emptyFileBecomesANewShop()
    {
        QTemporaryDir dir;
        damage(dir.path(), Damage::Empty);
        AppDatabase db([d = dir.path()] { return d; });
        QVERIFY(!await(db.open()));
        QCOMPARE(await(db.run([](SQLite::Database &c) {
                     return c
                         .execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                     "'table'")
                         .getInt();
                 })),
                 28); // the schema's ten, the record of drawer openings, the shifts'
                      // three, the voids and refunds with their lines, the stock
                      // balances, the search index with its three tables, the
                      // sharing's five side tables and sqlite_sequence
    }

    // The indexes are a speed aid: when they cannot be built the file is used
    // all the same. Here a table holds the name one of them needs.
    void failedIndexBuildDoesNotFailTheOpen()
    {
        QTemporaryDir dir;
        writeShop(dir.path(), 10);
        const QString path = QDir(dir.path()).filePath(AppDatabase::kFileName);
        {
            SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
            raw.exec("DROP INDEX idx_transactions_created_at");
            raw.exec("CREATE TABLE idx_transactions_created_at (x)");
        }
        AppDatabase db([d = dir.path()] { return d; });
        QSignalSpy preparing(&db, &AppDatabase::preparingData);
        QVERIFY(!await(db.open()));
        QTRY_COMPARE(preparing.size(), 1);
        QCOMPARE(await(db.run([](SQLite::Database &c) {
                     return c.execAndGet("SELECT COUNT(*) FROM products").getInt();
                 })),
                 10);
    }

    // A file written before shifts existed gets their tables and the shift
    // columns on its next opening, its rows as they were; one that cannot
    // take them (here a table holds the name of one of their indexes) gets
    // none of it and still sells, outside any shift.
    void shiftsComeWithTheOpeningOrNotAtAll_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("an older file") << false;
        QTest::newRow("a file that cannot take them") << true;
    }

    void shiftsComeWithTheOpeningOrNotAtAll()
    {
        QFETCH(bool, blocked);
        QTemporaryDir dir;
        writeShop(dir.path(), 3);
        const QString path = QDir(dir.path()).filePath(AppDatabase::kFileName);
        {
            SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
            for (const char *index : {"idx_transactions_shift", "idx_customer_debt_payments_shift",
                                      "idx_drawer_openings_shift"})
                raw.exec(std::string("DROP INDEX ") + index);
            for (const schema::AddedColumn &added : schema::addedColumns()) {
                raw.exec(std::string("ALTER TABLE ") + added.table + " DROP COLUMN " +
                         added.column);
            }
            raw.exec("DROP TABLE shifts");
            raw.exec("DROP TABLE cash_movements");
            raw.exec("DROP TABLE z_reports");
            raw.exec("INSERT INTO transactions VALUES ('t', 'INV', NULL, NULL, 1, 0, 0, 0, 1, 1, "
                     "0, 'cash', 'completed', NULL, 0, 0, 'd', NULL)");
            if (blocked)
                raw.exec("CREATE TABLE idx_z_reports_shift (x)");
        }
        AppDatabase db([d = dir.path()] { return d; });
        QVERIFY(!await(db.open()));
        const auto has = [&db](const char *sql) {
            return await(db.run([sql](SQLite::Database &c) { return c.execAndGet(sql).getInt(); }));
        };
        const int shiftTables = has("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                    "('shifts', 'cash_movements', 'z_reports')");
        const int shiftColumns =
            has("SELECT (SELECT COUNT(*) FROM pragma_table_info('transactions') "
                "WHERE name = 'shift_id') + (SELECT COUNT(*) FROM "
                "pragma_table_info('customer_debt_payments') WHERE name = "
                "'shift_id') + (SELECT COUNT(*) FROM "
                "pragma_table_info('drawer_openings') WHERE name = 'shift_id')");
        QCOMPARE(shiftTables, blocked ? 0 : 3);
        QCOMPARE(shiftColumns, blocked ? 0 : 3);
        QCOMPARE(has("SELECT COUNT(*) FROM transactions"), 1);

        SaleRepository sales(db);
        await(sales.createSale(
            {.invoiceNo = u"INV-2"_s,
             .items = {{u"p1"_s, std::nullopt, u"Kopi"_s, std::nullopt, 5000, 3000, 1}},
             .paid = 5000}));
        QCOMPARE(has("SELECT COUNT(*) FROM transactions"), 2);
        ShiftRepository shifts(db);
        const QString opened = failureOf(shifts.openShift({0, std::nullopt, std::nullopt}));
        QCOMPARE(opened, blocked ? ShiftRepository::kNoShiftTables : QString());
    }

    // Missing indexes are announced once, while they are built; a file that
    // has them all is opened without a word.
    void preparingIsAnnouncedOnlyWhenIndexesAreBuilt()
    {
        QTemporaryDir dir;
        writeShop(dir.path(), 10);
        {
            AppDatabase db([d = dir.path()] { return d; });
            QSignalSpy preparing(&db, &AppDatabase::preparingData);
            QVERIFY(!await(db.open()));
            // A barrier: anything the opening queued for this thread is here by now.
            await(db.run([](SQLite::Database &) {}));
            QCoreApplication::processEvents();
            QCOMPARE(preparing.size(), 0);
        }
        {
            SQLite::Database raw(QDir(dir.path()).filePath(AppDatabase::kFileName).toStdString(),
                                 SQLite::OPEN_READWRITE);
            for (const schema::SpeedIndex &index : schema::speedIndexes())
                raw.exec(std::string("DROP INDEX IF EXISTS ") + index.name);
        }
        AppDatabase db([d = dir.path()] { return d; });
        QSignalSpy preparing(&db, &AppDatabase::preparingData);
        QVERIFY(!await(db.open()));
        QTRY_COMPARE(preparing.size(), 1);
        QCOMPARE(await(db.run([](SQLite::Database &c) { return schema::missingSpeedIndexes(c); })),
                 0);
    }

    // Another program reading the file (a backup tool) holds it for a moment:
    // a write waits for it instead of failing at once.
    void writeWaitsForAReaderElsewhere()
    {
        TempDatabase t;
        await(t->run([](SQLite::Database &) {}));
        SQLite::Database reader(t.filePath().toStdString(), SQLite::OPEN_READONLY);
        reader.exec("BEGIN");
        (void)reader.execAndGet("SELECT COUNT(*) FROM products").getInt();

        QFuture<void> write = t->transaction([](SQLite::Database &c) {
            c.exec("INSERT INTO settings VALUES ('store_name', 'Toko')");
        });
        // The writer has its journal out and waits for the reader to let go.
        QTRY_VERIFY(QFile::exists(t.filePath() + u"-journal"_s) || write.isFinished());
        QVERIFY(!write.isFinished());
        reader.exec("ROLLBACK");
        QCOMPARE(failureOf(write), QString());
    }

    // Conditions of the disk reach the caller in the user's words; faults of
    // the program keep SQLite's own text.
    void sqliteFailuresInTheUsersWords()
    {
        TempDatabase t;
        const QString readOnly = failureOf(t->run([](SQLite::Database &c) {
            c.exec("PRAGMA query_only = 1");
            try {
                c.exec("INSERT INTO settings VALUES ('a', 'b')");
            } catch (...) {
                c.exec("PRAGMA query_only = 0");
                throw;
            }
        }));
        QVERIFY2(readOnly.contains(u"hanya-baca"_s), qPrintable(readOnly));
        const QString constraint = failureOf(t->run([](SQLite::Database &c) {
            c.exec("INSERT INTO settings VALUES ('a', 'b')");
            c.exec("INSERT INTO settings VALUES ('a', 'c')");
        }));
        QVERIFY2(constraint.contains(u"UNIQUE"_s), qPrintable(constraint));
    }
};

QTEST_GUILESS_MAIN(TestDataFileOpen)
#include "tst_data_file_open.moc"
