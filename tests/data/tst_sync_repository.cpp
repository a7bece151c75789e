// The file's side of sharing with the shop's other computers: the outbox the
// triggers fill, the windows sent, the pages taken in, on a real SQLite file.
#include "data/db/app_database.h"
#include "data/db/backup_file_check.h"
#include "data/db/shared_tables.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/sync_repository.h"
#include "support/await_future.h"
#include "support/temp_database.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// The tests join kShop, and saleRow and customerRow stamp it on the rows they build. kOtherShop
// serves to show that a file already in one shop refuses to join another.
const QString kShop = u"9b2f2c4e-0000-4000-8000-00000000000a"_s;
const QString kOtherShop = u"9b2f2c4e-0000-4000-8000-00000000000b"_s;

// Reads the first column of the first row, so the query has to yield a row: execAndGet throws when
// there is none. A COUNT(*) meets that by itself; a plain SELECT, as in pointsOf, needs the record
// to exist.
qint64 count(AppDatabase &db, const QString &sql)
{
    return await(db.run(
        [sql](SQLite::Database &c) { return qint64(c.execAndGet(sql.toStdString()).getInt64()); }));
}

// Writes past the repositories, with plain SQL. An outbox entry that follows such a write
// therefore comes from the triggers in the file and not from repository code.
void exec(AppDatabase &db, const QString &sql)
{
    await(db.run([sql](SQLite::Database &c) { c.exec(sql.toStdString()); }));
}

// "table:row" of every outbox entry, oldest first.
QStringList outbox(AppDatabase &db)
{
    // Sorting by seq gives the order in which the entries were recorded. The tests compare whole
    // lists, so without it their result would hang on the order SQLite happens to return.
    return await(db.run([](SQLite::Database &c) {
        SQLite::Statement st(c, "SELECT table_name, row_id FROM sync_outbox ORDER BY seq");
        QStringList out;
        while (st.executeStep()) {
            out << QString::fromStdString(st.getColumn(0).getString()) + u':' +
                       QString::fromStdString(st.getColumn(1).getString());
        }
        return out;
    }));
}

QStringList tablesOf(const QStringList &entries)
{
    QStringList out;
    for (const QString &entry : entries)
        out << entry.section(u':', 0, 0);
    return out;
}

// Sells one unit of one product, paid exactly, so the price alone decides the sale's total and the
// points it earns. On a joined file such a sale records three outbox entries: the sale, its line
// and its stock movement.
QString sell(SaleRepository &sales, const QString &invoice, qint64 price,
             std::optional<QString> customer = std::nullopt)
{
    SaleRepository::NewSale sale;
    sale.invoiceNo = invoice;
    sale.customerId = customer;
    sale.items = {{.productId = u"p1"_s, .name = u"Teh"_s, .price = price, .qty = 1}};
    sale.paid = price;
    return await(sales.createSale(sale)).saleId;
}

// A sale as the server would deliver it. The invoice number is built from the id, so rows with
// different ids do not share one. With no discount, tax or rounding, subtotal, total and paid are
// the same amount.
QJsonObject saleRow(const QString &id, qint64 seq, qint64 total,
                    std::optional<QString> customer = std::nullopt)
{
    return QJsonObject{
        {u"id"_s, id},
        {u"invoice_no"_s, QString(u"INV-"_s + id)},
        {u"cashier_id"_s, QJsonValue::Null},
        {u"customer_id"_s, customer ? QJsonValue(*customer) : QJsonValue(QJsonValue::Null)},
        {u"subtotal"_s, total},
        {u"discount"_s, 0},
        {u"tax"_s, 0},
        {u"rounding"_s, 0},
        {u"total"_s, total},
        {u"paid"_s, total},
        {u"change"_s, 0},
        {u"payment_method"_s, u"cash"_s},
        {u"status"_s, u"completed"_s},
        {u"note"_s, QJsonValue::Null},
        {u"created_at"_s, 1700000000},
        {u"updated_at"_s, 1700000000},
        {u"device_id"_s, u"other-till"_s},
        {u"synced_at"_s, QJsonValue::Null},
        {u"shop_id"_s, kShop},
        {u"server_seq"_s, seq},
    };
}

// updated_at grows with seq, so a copy with a higher server_seq is also the later one by its
// clock. The points argument lets a test deliver another computer's counter and check that it is
// not taken over.
QJsonObject customerRow(const QString &id, const QString &name, qint64 seq, qint64 points = 0)
{
    return QJsonObject{
        {u"id"_s, id},
        {u"name"_s, name},
        {u"phone"_s, QJsonValue::Null},
        {u"note"_s, QJsonValue::Null},
        {u"points"_s, points},
        {u"created_at"_s, 1700000000},
        {u"updated_at"_s, 1700000000 + seq},
        {u"deleted_at"_s, QJsonValue::Null},
        {u"shop_id"_s, kShop},
        {u"server_seq"_s, seq},
    };
}

// The rows of one sale of another computer (35,000 in two lines, to Ani) and
// of its undoing there, by a short name.
QJsonObject undoingRow(const QString &name)
{
    // Every line belongs to sale s1 and has a quantity of one, so its price is its line_total. The
    // lines i1 and i2, at 20,000 and 15,000, add up to the 35,000 of the sale.
    const auto line = [](const QString &id, qint64 price) {
        return QJsonObject{{u"id"_s, id},
                           {u"transaction_id"_s, u"s1"_s},
                           {u"product_id"_s, QString(u"p-"_s + id)},
                           {u"variant_id"_s, QJsonValue::Null},
                           {u"name_snapshot"_s, id},
                           {u"sku_snapshot"_s, QJsonValue::Null},
                           {u"price_snapshot"_s, price},
                           {u"cost_snapshot"_s, price / 2},
                           {u"qty"_s, 1},
                           {u"discount"_s, 0},
                           {u"line_total"_s, price}};
    };
    // The item argument is the id of the sale line being returned, and the product id is derived
    // from it just as line does it. Both records thus name the same product, for example p-i1.
    const auto refundLine = [](const QString &id, const QString &refund, const QString &item,
                               qint64 price) {
        return QJsonObject{{u"id"_s, id},
                           {u"refund_id"_s, refund},
                           {u"transaction_id"_s, u"s1"_s},
                           {u"transaction_item_id"_s, item},
                           {u"product_id"_s, QString(u"p-"_s + item)},
                           {u"variant_id"_s, QJsonValue::Null},
                           {u"name_snapshot"_s, item},
                           {u"price_snapshot"_s, price},
                           {u"cost_snapshot"_s, price / 2},
                           {u"qty"_s, 1},
                           {u"line_total"_s, price},
                           {u"restock"_s, 1}};
    };
    // The columns a refund and a void have in common. The refund lambda copies this object and
    // adds its number and amounts; the void at the end of the function adds just an id.
    const QJsonObject undo{{u"transaction_id"_s, u"s1"_s},
                           {u"reason"_s, u"salah input"_s},
                           {u"cash_amount"_s, 0},
                           {u"debt_amount"_s, 0},
                           {u"points_taken"_s, 0},
                           {u"cashier_id"_s, QJsonValue::Null},
                           {u"cashier_name"_s, QJsonValue::Null},
                           {u"owner_approved"_s, 1},
                           {u"created_at"_s, 1700000500},
                           {u"device_id"_s, u"other-till"_s},
                           {u"shift_id"_s, QJsonValue::Null}};
    // The line count and total have to agree with the refund lines built below: r-all has two
    // lines worth 35,000, r-part one line worth 20,000.
    const auto refund = [&](const QString &id, qint64 lines, qint64 total) {
        QJsonObject row = undo;
        row.insert(u"id"_s, id);
        row.insert(u"refund_no"_s, QString(u"RTR-"_s + id));
        row.insert(u"line_count"_s, lines);
        row.insert(u"subtotal"_s, total);
        row.insert(u"tax"_s, 0);
        row.insert(u"total"_s, total);
        return row;
    };
    if (name == u"sale"_s || name == u"sale voided there"_s) {
        // The server_seq of 0 does not reach the repository: the test sets shop_id and server_seq
        // on the finished row, and QJsonObject::insert replaces a key that is already there.
        QJsonObject sale = saleRow(u"s1"_s, 0, 35000, u"c-ani"_s);
        if (name != u"sale"_s)
            sale.insert(u"status"_s, u"void"_s);
        return sale;
    }
    if (name == u"line 1"_s)
        return line(u"i1"_s, 20000);
    if (name == u"line 2"_s)
        return line(u"i2"_s, 15000);
    if (name == u"refund line 1"_s)
        return refundLine(u"ri1"_s, u"r-all"_s, u"i1"_s, 20000);
    if (name == u"refund line 2"_s)
        return refundLine(u"ri2"_s, u"r-all"_s, u"i2"_s, 15000);
    if (name == u"refund of all"_s)
        return refund(u"r-all"_s, 2, 35000);
    if (name == u"part line 1"_s)
        return refundLine(u"rp1"_s, u"r-part"_s, u"i1"_s, 20000);
    if (name == u"refund of line 1"_s)
        return refund(u"r-part"_s, 1, 20000);
    // What matches no name above ends here, "void" being the one the test uses. A new kind of row
    // therefore needs its own branch before this point, and one in tableOfUndoingRow.
    QJsonObject voided = undo;
    voided.insert(u"id"_s, u"v1"_s);
    return voided;
}

QString tableOfUndoingRow(const QString &name)
{
    if (name.startsWith(u"sale"_s))
        return u"transactions"_s;
    if (name.startsWith(u"line"_s))
        return u"transaction_items"_s;
    if (name.startsWith(u"refund line"_s) || name.startsWith(u"part line"_s))
        return u"refund_items"_s;
    if (name.startsWith(u"refund"_s))
        return u"refunds"_s;
    return u"sale_voids"_s;
}

// Builds the body applyPulled takes: a JSON array with the rows in the order given. The rows are
// not sorted by server_seq here, so a test that cares about order has to pass them that way.
QByteArray page(const QList<QJsonObject> &rows)
{
    QJsonArray array;
    for (const QJsonObject &row : rows)
        array.append(row);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The customer has to be in the file already; for a missing one the query has no row and count
// throws instead of giving 0.
qint64 pointsOf(AppDatabase &db, const QString &customer)
{
    return count(db, u"SELECT points FROM customers WHERE id = '%1'"_s.arg(customer));
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the function it is named after. Each test opens its own temporary database and joins it to
// kShop itself, so no test depends on what another left behind. Most of them then play the server:
// they take windows and acknowledge them, or hand in pages made by the helpers above.
class TestSyncRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outboxRecordsWritesOnlyOnceJoined()
    {
        TempDatabase db;
        SaleRepository sales(*db);
        CustomerRepository customers(*db);
        SyncRepository sync(*db);
        const Customer ani = await(customers.createCustomer(u"Ani"_s));
        sell(sales, u"INV-1"_s, 5000);
        // A file that shares nothing records nothing: a single till pays
        // nothing for the feature.
        QCOMPARE(outbox(*db), QStringList());
        // A file that belongs to no shop reports nothing waiting, though it already holds a
        // customer and a sale.
        QCOMPARE(await(sync.waiting()).rows, 0);

        await(sync.join(kShop, u"Kasir 1"_s, true));
        // What was there before joining goes from the tables themselves.
        QCOMPARE(outbox(*db), QStringList());
        QCOMPARE(await(sync.waiting()).rows, 4); // customer, sale, line, movement

        // One point is earned for each full 10,000, so 25,000 gives 2 and the remaining 5,000
        // gives nothing.
        const QString saleId = sell(sales, u"INV-2"_s, 25000, ani.id);
        QCOMPARE(pointsOf(*db, ani.id), 2);
        // Commit order; the points the sale added are no change of the customer.
        QCOMPARE(tablesOf(outbox(*db)),
                 (QStringList{u"transactions"_s, u"transaction_items"_s, u"stock_movements"_s}));
        // The sale has to come before its line and movement, which refer to it.
        QCOMPARE(outbox(*db).first(), u"transactions:"_s + saleId);

        // A record changed twice is sent once, as it stands after the last change.
        exec(*db, u"UPDATE customers SET name = 'Ani S' WHERE id = '%1'"_s.arg(ani.id));
        // The second change replaces the entry of the first instead of adding another, which is
        // why the count below is 1. The entry holds no name, just the table and row, so the name
        // is read when the window is built.
        exec(*db, u"UPDATE customers SET name = 'Ani Susanti' WHERE id = '%1'"_s.arg(ani.id));
        QCOMPARE(outbox(*db).last(), u"customers:"_s + ani.id);
        QCOMPARE(outbox(*db).count(u"customers:"_s + ani.id), 1);
        // Four rows from before joining, three of INV-2 and one entry for the renamed customer.
        // The customer counts twice, once as a row from before and once as a change.
        QCOMPARE(await(sync.waiting()).rows, 8);

        // Joining twice, or another shop on a file that has one, changes nothing.
        await(sync.join(kShop, u"Kasir 9"_s, true));
        QCOMPARE(await(sync.identity()).deviceName, u"Kasir 1"_s);
        QVERIFY_THROWS_EXCEPTION(SyncRepository::ShopMismatch,
                                 await(sync.join(kOtherShop, u"Kasir 1"_s, true)));
    }

    void windowsGoInTableOrderAndAcknowledgementsEmptyThem()
    {
        TempDatabase db;
        SaleRepository sales(*db);
        CustomerRepository customers(*db);
        SyncRepository sync(*db);
        sell(sales, u"INV-0"_s, 1000); // before joining: a backfilled row
        await(sync.join(kShop, u"Kasir 1"_s, true));
        const Customer budi = await(customers.createCustomer(u"Budi"_s));
        sell(sales, u"INV-1"_s, 12000, budi.id);

        // The limit of 100 is well above what waits, so this window holds everything: four rows
        // written since joining and three from INV-0.
        SyncRepository::OutWindow window = await(sync.nextWindow(kShop, 100));
        QStringList order;
        for (const auto &group : window.groups)
            order << group.table;
        // A sale after the customer it names, its lines after it.
        QCOMPARE(order, (QStringList{u"customers"_s, u"transactions"_s, u"transaction_items"_s,
                                     u"stock_movements"_s}));
        // The position in the list is the one checked just above; a change in table order moves
        // this index too.
        const auto &salesGroup = window.groups.at(1);
        QCOMPARE(salesGroup.rows.size(), 2); // the new sale, then the one from before
        QCOMPARE(salesGroup.rows.first().values[u"invoice_no"_s].toString(), u"INV-1"_s);
        // A row from before joining has no outbox entry, hence no seq to acknowledge. What marks
        // it as sent is the group's backfillTo, the point up to which the older rows of that table
        // are covered.
        QVERIFY(salesGroup.rows.last().seqs.isEmpty());
        QVERIFY(salesGroup.backfillTo > 0);
        // Only the columns that travel: the points stay on this computer.
        QVERIFY(!window.groups.first().rows.first().values.contains(u"points"_s));
        QCOMPARE(QJsonDocument::fromJson(salesGroup.body).array().size(), 2);

        // A window never holds more than asked for.
        QCOMPARE(await(sync.nextWindow(kShop, 2)).groups.size(), 2);

        // Both halves are needed: the seqs clear the outbox entries, and the position moves past
        // the rows from before joining. With the seqs alone, the sale, line and movement of INV-0
        // would still be waiting.
        for (const auto &group : window.groups)
            await(sync.acknowledge(kShop, group.seqs(), {{group.table, group.backfillTo}}));
        QCOMPARE(await(sync.waiting()).rows, 0);
        QVERIFY(await(sync.nextWindow(kShop, 100)).isEmpty());

        // A row the server refuses is set aside; the count says so.
        sell(sales, u"INV-2"_s, 2000);
        // No customer is waiting this time, so the first group is transactions and its first row
        // is the sale of INV-2.
        window = await(sync.nextWindow(kShop, 100));
        await(sync.setAside(kShop, u"transactions"_s, window.groups.first().rows.first(), 409,
                            u"23505"_s, u"duplicate key"_s));
        const SyncRepository::Waiting waiting = await(sync.waiting());
        // The sale's line and stock movement still wait; the refused sale is counted apart from
        // them. Trying again moves it back, so the count becomes 3 waiting and 0 refused.
        QCOMPARE(waiting.rows, 2);
        QCOMPARE(waiting.refused, 1);
        const QList<SyncRefusal> refused = await(sync.refusals());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().message, u"duplicate key"_s);
        // Tried again on the owner's word.
        QCOMPARE(await(sync.retryRefused(kShop)), 1);
        QCOMPARE(await(sync.waiting()), (SyncRepository::Waiting{3, 0}));
    }

    void pulledRowsAreTakenInOnceWithoutBeingSentBack()
    {
        TempDatabase db;
        SyncRepository sync(*db);
        await(sync.join(kShop, u"Kasir 1"_s, true));
        // The gap between 10 and 12 shows that the position kept is the highest server_seq of the
        // page and not a number of rows.
        const QByteArray rows = page({saleRow(u"s1"_s, 10, 5000), saleRow(u"s2"_s, 12, 7000)});
        const SyncRepository::Applied first =
            await(sync.applyPulled(kShop, u"transactions"_s, rows));
        QCOMPARE(first.inserted, 2);
        QCOMPARE(first.lastSeq, 12);
        // The triggers are in place, as the file has joined, yet rows taken in must leave no
        // entry. Otherwise each pulled row would be sent straight back to the server.
        QCOMPARE(outbox(*db), QStringList());
        QCOMPARE(await(sync.pulledPositions(kShop)).value(u"transactions"_s), 12);
        // Delivered twice: nothing is written twice.
        const SyncRepository::Applied again =
            await(sync.applyPulled(kShop, u"transactions"_s, rows));
        QCOMPARE(again.inserted, 0);
        QCOMPARE(again.skipped, 2);
        QCOMPARE(count(*db, u"SELECT COUNT(*) FROM transactions"_s), 2);
        // A write here afterwards is recorded again.
        exec(*db, u"INSERT INTO categories (id, name, created_at, updated_at) VALUES "
                  u"('c1', 'Minuman', 1, 1)"_s);
        QCOMPARE(outbox(*db), QStringList{u"categories:c1"_s});
    }

    void aChangeNotSentYetOutlivesTheServersOlderCopy()
    {
        TempDatabase db;
        SyncRepository sync(*db);
        CustomerRepository customers(*db);
        await(sync.join(kShop, u"Kasir 1"_s, true));
        // Creating the customer on a joined file leaves an outbox entry, and that unsent entry is
        // what protects the name when the server's copy arrives.
        const Customer ani = await(customers.createCustomer(u"Ani"_s));
        // The server still has the name another computer gave before.
        await(sync.applyPulled(kShop, u"customers"_s, page({customerRow(ani.id, u"Anita"_s, 20)})));
        QCOMPARE(await(customers.getById(ani.id))->name, u"Ani"_s);
        // Once this computer's row went out, the server's later changes count.
        SyncRepository::OutWindow window = await(sync.nextWindow(kShop, 10));
        // Acknowledging removes the entry, and with it the protection. The copy with server_seq 30
        // is then written, where the one with 20 had been held off.
        await(sync.acknowledge(kShop, window.groups.first().seqs()));
        await(sync.applyPulled(kShop, u"customers"_s, page({customerRow(ani.id, u"Anita"_s, 30)})));
        QCOMPARE(await(customers.getById(ani.id))->name, u"Anita"_s);
        QCOMPARE(outbox(*db), QStringList());
    }

    void pointsAreTheSumOfTheCustomersSales_data()
    {
        QTest::addColumn<bool>("customerFirst");
        QTest::newRow("customer, then the sale") << true;
        QTest::newRow("the sale, then the customer") << false;
    }

    // Two computers sold to one customer while apart: each adds the points
    // of the other's sale, and a customer arriving is given the points of
    // the sales already here, never the other computer's counter.
    void pointsAreTheSumOfTheCustomersSales()
    {
        QFETCH(bool, customerFirst);
        TempDatabase db;
        SyncRepository sync(*db);
        await(sync.join(kShop, u"Kasir 2"_s, false));
        const QString cust = u"c-ani"_s;
        // The 99 is the counter of the other computer. If it were copied, the total below would be
        // 99 or more instead of 3.
        const QByteArray customer = page({customerRow(cust, u"Ani"_s, 5, 99)});
        const QByteArray sale = page({saleRow(u"s1"_s, 6, 35000, cust)});
        if (customerFirst) {
            await(sync.applyPulled(kShop, u"customers"_s, customer));
            await(sync.applyPulled(kShop, u"transactions"_s, sale));
        } else {
            // The sale names a customer who is not in the file yet. It has to be accepted all the
            // same, and its points counted once the customer arrives.
            await(sync.applyPulled(kShop, u"transactions"_s, sale));
            await(sync.applyPulled(kShop, u"customers"_s, customer));
        }
        // 35,000 earns 3 points, in either order of arrival.
        QCOMPARE(pointsOf(*db, cust), 3);
        // This computer's own sale to them adds as always; the same sale
        // delivered again adds nothing.
        SaleRepository sales(*db);
        // 20,000 adds 2 to the 3 already there. Had the sale delivered again been counted a second
        // time, the result would be 8 instead of 5.
        sell(sales, u"INV-9"_s, 20000, cust);
        await(sync.applyPulled(kShop, u"transactions"_s, sale));
        QCOMPARE(pointsOf(*db, cust), 5);
    }

    void aSaleUndoneElsewhereEndsTheSameInAnyOrder_data()
    {
        QTest::addColumn<QStringList>("arriving");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("points");
        const QStringList sale{u"sale"_s, u"line 1"_s, u"line 2"_s};
        const QStringList all{u"refund line 1"_s, u"refund line 2"_s, u"refund of all"_s};
        const QStringList part{u"part line 1"_s, u"refund of line 1"_s};
        QTest::newRow("kept") << sale << u"completed"_s << qint64(3);
        QTest::newRow("returned in full after it came") << sale + all << u"refunded"_s << qint64(0);
        QTest::newRow("returned in full before it came")
            << all + sale << u"refunded"_s << qint64(0);
        // What is left of the sale is 35,000 less 20,000, so 15,000, which earns 1 point. A sale
        // returned in part keeps the status completed.
        QTest::newRow("one line returned") << sale + part << u"completed"_s << qint64(1);
        // When the refund arrives, the returned line is the only line of the sale in the file.
        // That must not end as a full return, since the second line is still to come.
        QTest::newRow("one line returned before the other line came")
            << QStringList{u"sale"_s, u"line 1"_s} + part + QStringList{u"line 2"_s}
            << u"completed"_s << qint64(1);
        QTest::newRow("voided after it came")
            << sale + QStringList{u"void"_s} << u"void"_s << qint64(0);
        QTest::newRow("voided before it came")
            << QStringList{u"void"_s} + sale << u"void"_s << qint64(0);
        // The sale arrives already marked void and its void record follows. The points have to
        // stay at 0 and not be taken off for a sale that earned none here.
        QTest::newRow("voided before it left")
            << QStringList{u"sale voided there"_s, u"line 1"_s, u"line 2"_s, u"void"_s} << u"void"_s
            << qint64(0);
    }

    // Another computer sold to Ani and undid the sale, wholly or in part: the
    // sale's status and Ani's points here end as they are there, whatever
    // order the rows come in and however often.
    void aSaleUndoneElsewhereEndsTheSameInAnyOrder()
    {
        QFETCH(QStringList, arriving);
        QFETCH(QString, status);
        QFETCH(qint64, points);
        TempDatabase db;
        SyncRepository sync(*db);
        await(sync.join(kShop, u"Kasir 2"_s, false));
        qint64 seq = 1;
        await(sync.applyPulled(kShop, u"customers"_s,
                               page({customerRow(u"c-ani"_s, u"Ani"_s, seq++)})));
        // The second round delivers the same records under new, higher server_seq values. They
        // cannot be dismissed as old by their position, so it is the ids that have to keep a
        // refund or void from counting twice.
        for (int round = 0; round < 2; ++round) {
            for (const QString &name : arriving) {
                QJsonObject row = undoingRow(name);
                row.insert(u"shop_id"_s, kShop);
                row.insert(u"server_seq"_s, seq++);
                // One row to a page, so the sale's status and the points are worked out again from
                // an incomplete set of records at each step. A refund line that comes before its
                // sale must not be refused either, as the next check shows.
                const SyncRepository::Applied applied =
                    await(sync.applyPulled(kShop, tableOfUndoingRow(name), page({row})));
                QCOMPARE(applied.refused, 0);
            }
        }
        // Asking for the id and the status together gives 1 just when the sale is there and ended
        // in the expected state; a missing sale and a wrong status both give 0.
        QCOMPARE(
            count(*db, u"SELECT COUNT(*) FROM transactions WHERE id = 's1' AND status = '%1'"_s.arg(
                           status)),
            1);
        QCOMPARE(pointsOf(*db, u"c-ani"_s), points);
        // Nothing of it goes back to the server.
        QCOMPARE(await(sync.waiting()).rows, 0);
    }

    void aRowTheFileCannotTakeIsSetAsideAndThePageGoesOn()
    {
        TempDatabase db;
        SyncRepository sync(*db);
        await(sync.join(kShop, u"Kasir 1"_s, true));
        // The row without a name stands between two good ones, so the test shows both that the
        // rows before it are kept and that those after it are still read.
        QJsonObject broken = customerRow(u"c2"_s, u"X"_s, 8);
        broken.remove(u"name"_s);
        const SyncRepository::Applied applied = await(sync.applyPulled(
            kShop, u"customers"_s,
            page({customerRow(u"c1"_s, u"Ani"_s, 7), broken, customerRow(u"c3"_s, u"Cici"_s, 9)})));
        QCOMPARE(applied.inserted, 2);
        QCOMPARE(applied.refused, 1);
        QCOMPARE(count(*db, u"SELECT COUNT(*) FROM customers"_s), 2);
        // The position moves past the refused row's 8 to the end of the page. One bad row
        // therefore does not hold up the table; it stays on record among the refusals.
        QCOMPARE(await(sync.pulledPositions(kShop)).value(u"customers"_s), 9);
        const QList<SyncRefusal> refused = await(sync.refusals());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().direction, u"pull"_s);
        QCOMPARE(refused.first().rowId, u"c2"_s);
        // Not one of this computer's rows to send again.
        QCOMPARE(await(sync.waiting()).refused, 0);
        // An unreadable page changes nothing.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 await(sync.applyPulled(kShop, u"customers"_s, "<html>")));
    }

    void afterAWipeNothingOfTheOldShopIsSentOrTakenIn()
    {
        TempDatabase db;
        SaleRepository sales(*db);
        SyncRepository sync(*db);
        await(sync.join(kShop, u"Kasir 1"_s, true));
        sell(sales, u"INV-1"_s, 5000);
        // Read while the file still belongs to the shop, to be sure there was something to send
        // before the wipe.
        const SyncRepository::OutWindow window = await(sync.nextWindow(kShop, 10));
        QVERIFY(!window.isEmpty());

        await(db->wipeBusinessData());
        // The wipe has to clear the sharing tables along with the business data. A leftover
        // position or identity would tie the next owner's file to the old shop.
        for (const char *table :
             {"sync_outbox", "sync_positions", "sync_state", "sync_devices", "sync_refusals"})
            QCOMPARE(count(*db, u"SELECT COUNT(*) FROM "_s + QLatin1String(table)), 0);
        // A window read before the wipe, or a page pulled for the old shop,
        // finds the file belonging to no shop.
        QVERIFY_THROWS_EXCEPTION(SyncRepository::ShopMismatch, await(sync.nextWindow(kShop, 10)));
        QVERIFY_THROWS_EXCEPTION(
            SyncRepository::ShopMismatch,
            await(sync.applyPulled(kShop, u"transactions"_s, page({saleRow(u"s9"_s, 3, 1)}))));
        QCOMPARE(count(*db, u"SELECT COUNT(*) FROM transactions"_s), 0);
        // And the new owner's sales wait for the file to join that shop.
        sell(sales, u"INV-2"_s, 5000);
        QCOMPARE(outbox(*db), QStringList());
    }

    // The shop-wide settings travel, a picture as its bytes; this computer's
    // own never leave, and never arrive either.
    void onlyTheShopWideSettingsAreShared()
    {
        TempDatabase db;
        SyncRepository sync(*db);
        await(sync.join(kShop, u"Kasir 1"_s, true));
        QImage qris(8, 8, QImage::Format_RGB32);
        qris.fill(Qt::black);
        // The setting holds a path on this computer, which would mean nothing on another. The row
        // sent carries the picture itself as a data URL, as checked further down.
        const QString qrisPath = db.dir.filePath(u"qris.png"_s);
        QVERIFY(qris.save(qrisPath));
        exec(*db, u"INSERT INTO settings (key, value) VALUES ('store_name', 'Toko Sari'), "
                  u"('printer_host', '10.0.0.9'), ('backup_folder', '/media/usb'), "
                  u"('store_qris_image', '%1')"_s.arg(qrisPath));
        // Four settings were written and two are recorded; the printer's address and the backup
        // folder belong to this computer. The entries use the shared name shop_settings, while the
        // table in the file is settings.
        QCOMPARE(outbox(*db),
                 (QStringList{u"shop_settings:store_name"_s, u"shop_settings:store_qris_image"_s}));
        const SyncRepository::OutWindow window = await(sync.nextWindow(kShop, 10));
        QCOMPARE(window.groups.size(), 1);
        const QList<SyncRepository::OutRow> rows = window.groups.first().rows;
        QCOMPARE(rows.first().values[u"value"_s].toString(), u"Toko Sari"_s);
        // The insert above gave no updated_at, yet the row sent has to carry a time.
        QVERIFY(rows.first().values[u"updated_at"_s].toInteger() > 0);
        QVERIFY(rows.last().values[u"value"_s].toString().startsWith(u"data:image/png;base64,"_s));

        const auto setting = [](const QString &key, const QString &value, qint64 seq) {
            return QJsonObject{{u"key"_s, key},
                               {u"value"_s, value},
                               {u"updated_at"_s, 1},
                               {u"shop_id"_s, kShop},
                               {u"server_seq"_s, seq}};
        };
        // Clears the two entries recorded above, so that the empty outbox at the end speaks for
        // the pulled settings alone.
        await(sync.acknowledge(kShop, window.groups.first().seqs()));
        const SyncRepository::Applied applied = await(sync.applyPulled(
            kShop, u"shop_settings"_s,
            page({setting(u"tax_rate"_s, u"12"_s, 40), setting(u"device_id"_s, u"stolen"_s, 41),
                  setting(u"owner_pin_hash"_s, u"0000"_s, 42),
                  setting(u"store_logo"_s, rows.last().values[u"value"_s].toString(), 43),
                  setting(u"store_banner"_s, u"data:image/png;base64,PHNjcmlwdD4="_s, 44)})));
        // Of the five settings, tax_rate and store_logo are written, device_id and owner_pin_hash
        // are skipped as this computer's own, and store_banner is refused because its content is
        // no picture, whatever its prefix says.
        QCOMPARE(applied.inserted, 2);
        QCOMPARE(applied.skipped, 2);
        QCOMPARE(applied.refused, 1); // not a picture
        QCOMPARE(count(*db, u"SELECT COUNT(*) FROM settings WHERE key = 'tax_rate' AND value = "
                            u"'12'"_s),
                 1);
        QCOMPARE(count(*db, u"SELECT COUNT(*) FROM settings WHERE value = 'stolen'"_s), 0);
        QCOMPARE(count(*db, u"SELECT COUNT(*) FROM settings WHERE key = 'owner_pin_hash'"_s), 0);
        // The picture is a file of this computer's, under a name of the program's.
        const QString logo = await(db->run([](SQLite::Database &c) {
            return QString::fromStdString(
                c.execAndGet("SELECT value FROM settings WHERE key = 'store_logo'").getString());
        }));
        // The file's name comes from the setting's key, and the size shows that the bytes survived
        // the way out as text and back into a file.
        QCOMPARE(QFileInfo(logo).fileName(), u"store_logo.png"_s);
        QCOMPARE(QImage(logo).size(), QSize(8, 8));
        QCOMPARE(outbox(*db), QStringList());
    }

    // A computer joining a shop takes the shop's settings instead of sending
    // its own over them; the shop's first computer sends its own.
    void onlyTheFirstComputerSendsTheSettingsItHad_data()
    {
        QTest::addColumn<bool>("first");
        QTest::newRow("the shop's first computer") << true;
        QTest::newRow("one joining later") << false;
    }

    void onlyTheFirstComputerSendsTheSettingsItHad()
    {
        QFETCH(bool, first);
        TempDatabase db;
        SyncRepository sync(*db);
        // Written before joining, so there is no outbox entry for it. If it counts as waiting
        // afterwards, that is because joining as the first computer includes the settings already
        // there.
        exec(*db, u"INSERT INTO settings (key, value) VALUES ('tax_rate', '12')"_s);
        await(sync.join(kShop, u"Kasir 1"_s, first));
        QCOMPARE(await(sync.waiting()).rows, first ? 1 : 0);
    }

    // The entry of a record changed in place is found through the outbox's
    // index (folding a second change, taking in the server's copy), however
    // long the outbox has grown; a file with the older index of every entry,
    // sales' too, has it replaced on opening.
    void entriesOfChangedRecordsAreFoundThroughTheirIndex()
    {
        TempDatabase db;
        await(SyncRepository(*db).join(kShop, u"Kasir 1"_s, true));
        // Puts the file back into its older state, with the old index in place of the new one, so
        // that opening it again has something to replace.
        exec(*db, u"DROP INDEX idx_sync_outbox_changed"_s);
        exec(*db, u"CREATE INDEX idx_sync_outbox_row ON sync_outbox (table_name, row_id)"_s);
        // The first connection is closed before the second opens the same folder. The folder
        // itself belongs to db.dir and outlives the reset.
        db.db.reset(); // and opened again, as at the next start
        const QString folder = db.dir.path();
        db.db = std::make_unique<AppDatabase>([folder] { return folder; });
        const auto plans = await(db->run([](SQLite::Database &c) {
            QStringList out;
            for (const SharedTable &t : sharedtables::all()) {
                if (t.kind != SharedTable::Kind::ChangedInPlace)
                    continue;
                const QString quoted = u"'"_s + t.server + u"'"_s;
                // The two ways an entry is looked up. The table's name is part of the SQL text, so
                // SQLite knows it when it chooses an index; the row id stays a parameter.
                const QStringList lookups{sharedtables::pendingEntrySql(t),
                                          u"DELETE FROM sync_outbox WHERE table_name = "_s +
                                              quoted + u" AND row_id = ?"_s};
                for (const QString &sql : lookups) {
                    // EXPLAIN QUERY PLAN describes the statement without running it, so the DELETE
                    // removes nothing and the row id can stay unbound. Column 3 of the result is
                    // the readable description, which names the index used.
                    SQLite::Statement st(c, QString(u"EXPLAIN QUERY PLAN "_s + sql).toStdString());
                    st.executeStep();
                    out << t.server + u": "_s + QString::fromStdString(st.getColumn(3).getString());
                }
            }
            // Index names go into the same list as the plans, marked with "index " so that the
            // loop at the end can tell them apart.
            SQLite::Statement names(c, "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                       "tbl_name = 'sync_outbox' ORDER BY name");
            while (names.executeStep())
                out << u"index "_s + QString::fromStdString(names.getColumn(0).getString());
            return out;
        }));
        QVERIFY(plans.contains(u"index idx_sync_outbox_changed"_s));
        QVERIFY(!plans.contains(u"index idx_sync_outbox_row"_s));
        // Guards against a loop below that checks nothing. A single table changed in place gives
        // two plans, and with the name of the index that makes three entries.
        QVERIFY(plans.size() > 2);
        for (const QString &plan : plans) {
            if (!plan.startsWith(u"index "_s))
                QVERIFY2(plan.contains(u"idx_sync_outbox_changed"_s), qPrintable(plan));
        }
    }

    void aBackupWithTheOutboxTriggersIsTheProgramsOwn()
    {
        TempDatabase db;
        SyncRepository sync(*db);
        await(sync.join(kShop, u"Kasir 1"_s, true));
        // Without triggers in the list, the check that follows would pass without showing anything
        // about them.
        QVERIFY(!sharedtables::outboxTriggers().empty());
        db.db.reset(); // closed, so the file can be checked as a backup is
        QCOMPARE(BackupFileCheck::verify(db.filePath()), 5);
        {
            // Opened directly, past AppDatabase, to add one trigger the program did not create.
            // The inner block closes this connection before the file is checked again, and without
            // OPEN_CREATE a missing file is an error instead of a new empty database.
            SQLite::Database raw(db.filePath().toStdString(), SQLite::OPEN_READWRITE);
            raw.exec("CREATE TRIGGER sync_outbox_products_insert2 AFTER INSERT ON products "
                     "BEGIN DELETE FROM stock_movements; END");
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, BackupFileCheck::verify(db.filePath()));
    }
};

// The test class is declared in this source file, so the generated moc file has to be included
// after it for the class's meta-object to be compiled in.
QTEST_MAIN(TestSyncRepository)
#include "tst_sync_repository.moc"
