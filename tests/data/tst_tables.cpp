/*
 * Writes rows through the table definitions and the SQL helpers into a temporary database and
 * checks what comes back. A test fills a companion with the columns it cares about, hands it to
 * sql::insert inside a job given to run, and reads the row again as a record through readOne, so
 * columns left unset show their defaults. Jobs hand back futures, so await or failureOf has to
 * stand between a write and the check that depends on it. The tests of the enum texts need no
 * database and call the conversions directly.
 */
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/enums.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/transactions_table.h"
#include "support/await_future.h"
#include "support/temp_database.h"

#include <QTest>
#include <QTimeZone>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// A whole number of seconds, so it compares equal after storage, which drops milliseconds.
const QDateTime kT0 = QDateTime::fromSecsSinceEpoch(1717200000, Qt::UTC);

// Leaves unit, has_variants, is_active and the optional columns unset. productDefaults relies on
// that: a value given here would be compared in place of the default.
ProductsCompanion minimalProduct(const QString &id)
{
    ProductsCompanion p;
    p.id = id;
    p.name = u"Kopi"_s;
    p.costPrice = qint64(1000);
    p.sellPrice = qint64(1500);
    p.createdAt = kT0;
    p.updatedAt = kT0;
    return p;
}

// Selects the row by id and lets Record::fromRow read the statement's current row. The job
// captures table by reference, which holds because await returns only once the job is done.
template <typename Record>
Record readOne(AppDatabase &db, const TableInfo &table, const QString &id)
{
    return await(db.run([&table, id](SQLite::Database &c) {
        SQLite::Statement st =
            sql::prepare(c, u"SELECT "_s + selectList(table) + u" FROM \""_s +
                                QLatin1String(table.name) + u"\" WHERE id = ?"_s);
        // SQLite counts bound parameters from 1.
        sql::bind(st, 1, id);
        // Without a row there is nothing for fromRow to read, so an unknown id ends in an
        // exception and not in an empty record.
        if (!st.executeStep())
            throw std::runtime_error("missing row");
        return Record::fromRow(st);
    }));
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productDefaults()
    {
        TempDatabase t;
        await(t->run([](SQLite::Database &db) {
            sql::insert(db, ProductsTable::info(), minimalProduct(u"p"_s));
        }));
        const Product p = readOne<Product>(*t, ProductsTable::info(), u"p"_s);
        QCOMPARE(p.unit, u"pcs"_s);
        QCOMPARE(p.hasVariants, false);
        QCOMPARE(p.isActive, true);
        // For an optional, ! asks whether a value is present, so an empty text stored in place of
        // NULL would fail here.
        QVERIFY(!p.discountPrice && !p.sku && !p.categoryId && !p.imagePath && !p.deletedAt);
        QCOMPARE(p.createdAt, kT0);
    }

    void otherDefaults()
    {
        TempDatabase t;
        await(t->run([](SQLite::Database &db) {
            CategoriesCompanion c;
            c.id = u"c"_s;
            c.name = u"Minuman"_s;
            c.createdAt = kT0;
            c.updatedAt = kT0;
            sql::insert(db, CategoriesTable::info(), c);
            CustomersCompanion u;
            u.id = u"u"_s;
            u.name = u"Budi"_s;
            u.createdAt = kT0;
            u.updatedAt = kT0;
            sql::insert(db, CustomersTable::info(), u);
            CashiersCompanion k;
            k.id = u"k"_s;
            k.name = u"Ani"_s;
            k.pinHash = u"h"_s;
            k.createdAt = kT0;
            k.updatedAt = kT0;
            sql::insert(db, CashiersTable::info(), k);
        }));
        // sortOrder, points and active were not set on the companions above, so these values can
        // only be defaults.
        QCOMPARE(readOne<Category>(*t, CategoriesTable::info(), u"c"_s).sortOrder, qint64(0));
        QCOMPARE(readOne<Customer>(*t, CustomersTable::info(), u"u"_s).points, qint64(0));
        QCOMPARE(readOne<Cashier>(*t, CashiersTable::info(), u"k"_s).active, true);
    }

    void missingRequiredColumnFailsBeforeSql()
    {
        TempDatabase t;
        ProductsCompanion p = minimalProduct(u"p"_s);
        // Takes back the value minimalProduct gave, so just this one column is absent.
        p.sellPrice = Value<qint64>::absent();
        const QString error = failureOf(
            t->run([p](SQLite::Database &db) { sql::insert(db, ProductsTable::info(), p); }));
        // The error has to name the column as the database spells it, sell_price, not the field
        // sellPrice.
        QVERIFY2(error.contains(u"sell_price"_s), qPrintable(error));
        QCOMPARE(await(t->run([](SQLite::Database &db) {
                     return db.execAndGet("SELECT COUNT(*) FROM products").getInt();
                 })),
                 0);
    }

    void yesNoChecksRejectOtherValues_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("has_variants") << u"UPDATE products SET has_variants = 2"_s;
        QTest::newRow("is_active") << u"UPDATE products SET is_active = -1"_s;
        // Without a column list the values go in by position, and 5 lands in active. A column
        // added to cashiers would make this statement fail over the number of values, without the
        // word CHECK that the test looks for.
        QTest::newRow("cashier active")
            << u"INSERT INTO cashiers VALUES ('k', 'A', 'h', 5, 0, 0, NULL)"_s;
    }

    void yesNoChecksRejectOtherValues()
    {
        QFETCH(QString, statement);
        TempDatabase t;
        // The UPDATE statements need a row to act on: SQLite tests a CHECK only for rows it
        // writes, so on an empty table they would succeed.
        await(t->run([](SQLite::Database &db) {
            sql::insert(db, ProductsTable::info(), minimalProduct(u"p"_s));
        }));
        const QString error = failureOf(
            t->run([statement](SQLite::Database &db) { db.exec(statement.toStdString()); }));
        QVERIFY2(error.contains(u"CHECK"_s), qPrintable(error));
    }

    void timesKeepWholeSecondsAndForeignKeysAreOff()
    {
        TempDatabase t;
        // Rounding would turn 14:05:07.999 into 14:05:08. The expected 14:05:07 shows that the
        // fraction is cut off.
        const QDateTime precise(QDate(2024, 6, 1), QTime(14, 5, 7, 999), Qt::UTC);
        await(t->run([precise](SQLite::Database &db) {
            StockMovementsCompanion m;
            m.id = u"m"_s;
            // No such product exists in the fresh database, so the insert goes through only while
            // foreign keys are not enforced.
            m.productId = u"no-such-product"_s;
            m.qtyChange = qint64(3);
            m.type = StockMovementType::returnStock;
            m.createdAt = precise;
            m.deviceId = u"d"_s;
            sql::insert(db, StockMovementsTable::info(), m);
        }));
        const StockMovement m = readOne<StockMovement>(*t, StockMovementsTable::info(), u"m"_s);
        QCOMPARE(m.createdAt, QDateTime(QDate(2024, 6, 1), QTime(14, 5, 7), Qt::UTC));
        // QDateTime compares instants, so the check above passes whatever the time spec. That the
        // record carries local time needs its own check.
        QCOMPARE(m.createdAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(m.type, StockMovementType::returnStock);
        // Reads the raw text past the enum conversion, which would hide a wrong spelling that it
        // both writes and reads.
        const QString stored = await(t->run([](SQLite::Database &db) {
            return QString::fromStdString(
                db.execAndGet("SELECT type FROM stock_movements").getString());
        }));
        QCOMPARE(stored, u"return"_s);
    }

    void enumTexts()
    {
        QCOMPARE(stockMovementTypeFromStored(u"transfer_in"_s), StockMovementType::transferIn);
        QCOMPARE(stockMovementTypeFromStored(u"transfer_out"_s), StockMovementType::transferOut);
        // return and void are C++ keywords and cannot name enumerators, so here the enumerator and
        // the stored text differ.
        QCOMPARE(toStored(StockMovementType::returnStock), u"return"_s);
        QCOMPARE(toStored(TransactionStatus::voidStatus), u"void"_s);
        QCOMPARE(transactionStatusFromStored(u"refunded"_s), TransactionStatus::refunded);
        QCOMPARE(paymentMethodFromStored(u"edc"_s), PaymentMethod::edc);
        QCOMPARE(toStored(PaymentMethod::credit), u"credit"_s);
    }

    // The enumerator's name is not a second spelling of the stored text: "return" is known,
    // "returnStock" is refused.
    void unknownEnumTextsFail()
    {
        try {
            stockMovementTypeFromStored(u"returnStock"_s);
            QFAIL("accepted an unknown movement type");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     u"Tipe movement stok tidak dikenal: returnStock"_s);
        }
        try {
            transactionStatusFromStored(u"voidStatus"_s);
            QFAIL("accepted an unknown status");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), u"Status transaksi tidak dikenal: voidStatus"_s);
        }
        // Payment methods report an unknown text with NoSuchElementError, where the two
        // conversions above throw std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(NoSuchElementError, paymentMethodFromStored(u"CASH"_s));
    }

    void transactionRecordRoundTrip()
    {
        TempDatabase t;
        TransactionsCompanion c;
        c.id = u"t"_s;
        c.invoiceNo = u"INV-1"_s;
        c.subtotal = qint64(10000);
        c.discount = qint64(0);
        c.tax = qint64(1100);
        c.rounding = qint64(0);
        c.total = qint64(11100);
        c.paid = qint64(5000);
        // A credit sale paid in part: 10000 + 1100 tax gives a total of 11100, and 5000 paid
        // leaves 5000 - 11100 = -6100. The column has to keep the sign.
        c.change = qint64(-6100);
        c.paymentMethod = PaymentMethod::credit;
        c.status = TransactionStatus::completed;
        // Set to NULL on purpose, while syncedAt and cashierId are left unset. Both ways must read
        // back as empty.
        c.note = std::optional<QString>();
        c.createdAt = kT0;
        c.updatedAt = kT0;
        c.deviceId = u"d"_s;
        await(t->run([c](SQLite::Database &db) { sql::insert(db, TransactionsTable::info(), c); }));
        const Transaction tr = readOne<Transaction>(*t, TransactionsTable::info(), u"t"_s);
        QCOMPARE(tr.change, qint64(-6100));
        QCOMPARE(tr.paymentMethod, PaymentMethod::credit);
        QVERIFY(!tr.note && !tr.syncedAt && !tr.cashierId);
    }
};

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
