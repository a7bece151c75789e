// The migrations on an empty PostgreSQL, proved with two shops' accounts: what
// each may read and write, what nobody may change, and how positions are
// handed out. Every statement runs the way the REST layer runs a request: one
// transaction with the role and the token's claims set for it.

#include "support/pg_cluster.h"

#include "core/ids.h"
#include "data/db/schema.h"
#include "data/db/tables/cash_movements_table.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/drawer_openings_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/refund_items_table.h"
#include "data/db/tables/refunds_table.h"
#include "data/db/tables/sale_voids_table.h"
#include "data/db/tables/shifts_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/db/tables/z_reports_table.h"
#include "ledger_schema.h"
#include "pg_connection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using warmika::devbackend::PgConnection;
using warmika::devbackend::PgError;
using warmika::devbackend::PgResult;
using warmika::devbackend::PgTransaction;
using warmika::test::PgCluster;

namespace {

// Who a request speaks for: a shop's account, or nobody (the public key).
struct Who
{
    QString shop; // empty: anon
};

// The empty shop is what marks a request without an account: actAs reads it as the role anon and
// leaves the account out of the claims.
Who anon()
{
    return {};
}

// Must run inside an open transaction. The third argument of set_config makes both settings local
// to it, so the role and the claims fall away when it ends and one connection can speak for shop
// A, then B, then nobody. Outside a transaction they would be gone before the next statement ran.
void actAs(PgConnection &db, const Who &who)
{
    const QString role = who.shop.isEmpty() ? u"anon"_s : u"authenticated"_s;
    QJsonObject claims{{u"role"_s, role}};
    // The account's id travels as the token's subject, which auth.uid() hands to the shop_id
    // default and to row-level security. A request with the public key carries no subject at all.
    if (!who.shop.isEmpty())
        claims.insert(u"sub"_s, who.shop);
    db.exec(u"SELECT set_config('role', $1, true), set_config('request.jwt.claims', $2, true)"_s,
            {role.toUtf8(), QJsonDocument(claims).toJson(QJsonDocument::Compact)});
}

// One statement in a transaction of its own, as `who`.
PgResult runAs(PgConnection &db, const Who &who, const QString &sql,
               const PgConnection::Params &params = {})
{
    // The transaction has to be open before actAs, whose settings live just as long as it does.
    // When the statement throws, commit is not reached and the error goes on to the caller, mostly
    // failureOf.
    PgTransaction transaction(db);
    actAs(db, who);
    PgResult result = db.exec(sql, params);
    transaction.commit();
    return result;
}

// The SQLSTATE `work` fails with, or empty when it succeeds.
QString failureOf(const std::function<void()> &work)
{
    // Only a PgError is turned into an answer; another exception passes through. Tests compare the
    // answer with an empty text for "taken" or with a code such as 42501 for "not permitted" and
    // P0001 for an error raised by the server's own functions.
    try {
        work();
    } catch (const PgError &e) {
        // An error without an SQLSTATE, such as a lost connection, must not come back empty,
        // because empty means success here. The prefix keeps the two apart and puts the message
        // into the test's report.
        return e.sqlState().isEmpty() ? u"(connection) "_s + e.message() : e.sqlState();
    }
    return {};
}

// Decides which tests a table takes part in: InPlace rows are updated by their own shop, while
// WrittenOnce rows must refuse update, delete and truncate, even from the owner of the project.
enum class Kind { InPlace, WrittenOnce };

// What the generic tests need to know to write, find and upsert a row of a table without code of
// its own for it.
struct SharedTable
{
    const char *name;
    Kind kind;
    const char *key;  // the column a client names a row by
    // When true, two shops may hold the same key, so an upsert has to name (shop_id, key) as its
    // conflict target and a lookup needs the shop as well as the key.
    bool keyedByShop; // the key is unique per shop, not across shops
};

// The data functions loop over this list, so a table added here joins the generic tests at once.
// It then needs a column in changeOf too, unless it has a text column called name. Of the 18
// tables, 7 are InPlace and 11 WrittenOnce.
const QList<SharedTable> &sharedTables()
{
    static const QList<SharedTable> tables{
        {"categories", Kind::InPlace, "id", false},
        {"products", Kind::InPlace, "id", false},
        {"product_variants", Kind::InPlace, "id", false},
        {"customers", Kind::InPlace, "id", false},
        {"cashiers", Kind::InPlace, "id", false},
        {"shop_settings", Kind::InPlace, "key", true},
        {"devices", Kind::InPlace, "id", true},
        {"transactions", Kind::WrittenOnce, "id", false},
        {"transaction_items", Kind::WrittenOnce, "id", false},
        {"stock_movements", Kind::WrittenOnce, "id", false},
        {"customer_debt_payments", Kind::WrittenOnce, "id", false},
        {"drawer_openings", Kind::WrittenOnce, "id", false},
        {"shifts", Kind::WrittenOnce, "id", false},
        {"cash_movements", Kind::WrittenOnce, "id", false},
        {"z_reports", Kind::WrittenOnce, "id", false},
        {"sale_voids", Kind::WrittenOnce, "id", false},
        {"refunds", Kind::WrittenOnce, "id", false},
        {"refund_items", Kind::WrittenOnce, "id", false},
    };
    return tables;
}

// A name outside the list is a mistake in the test itself, so it aborts the run; qFatal does not
// return, which is why no value follows it.
SharedTable tableNamed(const QByteArray &name)
{
    for (const SharedTable &table : sharedTables()) {
        if (name == table.name)
            return table;
    }
    qFatal("no shared table %s", name.constData());
}

// A column as information_schema describes it, with the type in PostgreSQL's long form and the
// default as SQL text, empty when there is none.
struct ServerColumn
{
    QString name;
    QString type;
    bool notNull = false;
    QString defaultValue;
};

// The order of the result matters: everyTableHasTheTillsColumns compares by position, and
// ordinal_position is the order in which the columns came into the table. Booleans arrive as the
// text t or f.
QList<ServerColumn> serverColumns(PgConnection &admin, const QString &table)
{
    const PgResult result = admin.exec(
        u"SELECT column_name, data_type, is_nullable = 'NO', coalesce(column_default, '') "
        "FROM information_schema.columns WHERE table_schema = 'public' AND table_name = $1 "
        "ORDER BY ordinal_position"_s,
        {table.toUtf8()});
    QList<ServerColumn> columns;
    for (int row = 0; row < result.rows(); ++row) {
        columns.append({result.text(row, 0), result.text(row, 1), result.text(row, 2) == u"t"_s,
                        result.text(row, 3)});
    }
    return columns;
}

using Extras = QList<QPair<QString, QByteArray>>;

// The SQL of an insert of a row with every column a client must give, keyed
// `key`, and the `extras` given too, written with a placeholder per value.
QPair<QString, PgConnection::Params> sampleInsert(PgConnection &admin, const SharedTable &table,
                                                  const QString &key, const Extras &extras = {})
{
    // The three lists grow together, one entry per column. A placeholder takes its number from the
    // parameter list just after the value went in: with server_seq as the single extra it becomes
    // $1, and the first column from the loop below becomes $2.
    QStringList names;
    QStringList placeholders;
    PgConnection::Params params;
    for (const auto &[name, value] : extras) {
        names.append(name);
        params.append(value);
        placeholders.append(u'$' + QString::number(params.size()));
    }
    for (const ServerColumn &column : serverColumns(admin, QString::fromLatin1(table.name))) {
        // The server fills these two itself, so a normal sample leaves them out. A test that wants
        // to send one passes it in `extras`, and skipping it here also keeps the column from being
        // named twice.
        if (column.name == u"shop_id"_s || column.name == u"server_seq"_s)
            continue;
        // What may be null or has a default is left to the server, so the sample is the smallest
        // row it accepts. The key column goes in whatever its definition says, since the caller
        // has to find the row by it.
        if (column.name != QLatin1String(table.key) &&
            (!column.notNull || !column.defaultValue.isEmpty()))
            continue;
        names.append(column.name);
        // Texts of their own, so no two sample rows name the same sale; a
        // refund of no lines, which the server takes without any.
        params.append(column.name == QLatin1String(table.key) ? key.toUtf8()
                      : column.name == u"line_count"_s        ? QByteArray("0")
                      : column.type == u"bigint"_s            ? QByteArray("1")
                                                              : warmika::newId().toUtf8());
        placeholders.append(u'$' + QString::number(params.size()));
    }
    // The table and column names come from the fixed list and the catalogue, and are put into the
    // text because SQL takes no placeholders for names. The values stay parameters.
    return {u"INSERT INTO public.%1 (%2) VALUES (%3)"_s.arg(
                QString::fromLatin1(table.name), names.join(u", "_s), placeholders.join(u", "_s)),
            params};
}

// A row as the owner sees it (past row-level security), or empty.
QString storedRow(PgConnection &admin, const SharedTable &table, const QString &shop,
                  const QString &key)
{
    // Both conditions are needed: for a setting or a computer, two shops may hold the same key.
    // The whole row comes back as one JSON text, so comparing it before and after a statement
    // covers every column, the position included.
    const PgResult result = admin.exec(
        u"SELECT row_to_json(t)::text FROM public.%1 t WHERE %2 = $1 AND shop_id = $2"_s.arg(
            QString::fromLatin1(table.name), QString::fromLatin1(table.key)),
        {key.toUtf8(), shop.toUtf8()});
    return result.rows() == 0 ? QString() : result.text(0, 0);
}

// A second writer of the shop, on a thread of its own, while `held` (the
// first writer's open transaction) still holds the shop: `whileWaiting` runs
// once it is seen waiting for a lock; then the first commits. Answers what
// the second's `write` answered, or "<did not wait>". However it ends, the
// first lets go and the second is waited for.
QString secondWriterWaitsForTheFirst(PgConnection &admin, PgConnection &second,
                                     std::optional<PgTransaction> &held,
                                     const std::function<QString()> &write,
                                     const std::function<void()> &whileWaiting = {})
{
    // Read before the thread starts, because from then on the second connection belongs to that
    // thread. The pid is how the admin connection recognises its session in pg_stat_activity.
    const int secondPid = second.backendPid();
    std::atomic<bool> secondDone = false;
    QString secondAnswer;
    // The answer is written before the flag is raised, and it is read only after the join, so the
    // two threads do not touch the text at the same time.
    std::thread secondWriter([&] {
        secondAnswer = write();
        secondDone = true;
    });
    // Covers the early return and a throw. The order inside matters: the first transaction must
    // end before the join, or the second writer would go on waiting for its lock and the join
    // would not return. A thread still joinable at its destruction would end the program.
    auto release = qScopeGuard([&] {
        held.reset();
        secondWriter.join();
    });
    // Stops as soon as one of two things is seen: the second writer is finished, or its session
    // waits for a lock. Looking at the server's own view avoids guessing with a pause how long the
    // writer needs to get there.
    const bool waited = QTest::qWaitFor(
        [&] {
            return secondDone ||
                   admin.exec(u"SELECT count(*) FROM pg_stat_activity WHERE pid = $1 AND "
                              "wait_event_type = 'Lock'"_s,
                              {QByteArray::number(secondPid)})
                           .text(0, 0) == u"1"_s;
        },
        20000);
    // Three cases end here: 20 seconds went by, the writer finished without waiting, or it was
    // finished by the time of this check. The text matches neither an empty answer nor an
    // SQLSTATE, so the caller's comparison fails.
    if (!waited || secondDone)
        return u"<did not wait>"_s;
    if (whileWaiting)
        whileWaiting();
    // The guard is dismissed only after the commit, so a commit that throws still lets go of the
    // lock and joins the thread.
    held->commit();
    release.dismiss();
    // Done by hand instead of by the guard, since a guard runs after the return value has been
    // copied, and the answer is complete only once the thread has been joined.
    held.reset();
    secondWriter.join();
    return secondAnswer;
}

// What a till sends of its sales and undoes, one request (one transaction)
// per table as the sync sends them, each insert ignoring a row the server
// has (the REST layer's ignore-duplicates).
struct UndoTill
{
    // Borrowed, not owned: the connection must outlive the till. Two tills on two connections can
    // thus work for the same shop at once.
    PgConnection &db;
    Who shop;

    // Answers empty when the row was stored and also when its id was already there and the insert
    // was ignored; otherwise the SQLSTATE. Columns and values are matched by position, so both
    // lists must have the same length and order.
    QString insert(const QString &table, const QStringList &columns,
                   const PgConnection::Params &values) const
    {
        QStringList placeholders;
        for (int i = 1; i <= columns.size(); ++i)
            placeholders << u'$' + QString::number(i);
        return failureOf([&] {
            runAs(db, shop,
                  u"INSERT INTO public.%1 (%2) VALUES (%3) ON CONFLICT (id) DO NOTHING"_s.arg(
                      table, columns.join(u", "_s), placeholders.join(u", "_s)),
                  values);
        });
    }

    // A sale of one line of `qty` units on credit; answers the line's id.
    QString sale(const QString &saleId, qint64 qty) const
    {
        // Unit price 1000, so appending three zeros multiplies: for 3 units the total is 3000,
        // paid is 0 and change is -3000, the part left as debt. The sale goes before its line, in
        // two requests.
        const QByteArray q = QByteArray::number(qty);
        insert(u"transactions"_s,
               {u"id"_s, u"invoice_no"_s, u"subtotal"_s, u"discount"_s, u"tax"_s, u"rounding"_s,
                u"total"_s, u"paid"_s, u"change"_s, u"payment_method"_s, u"status"_s,
                u"created_at"_s, u"updated_at"_s, u"device_id"_s},
               {saleId.toUtf8(), "INV-1", q + "000", "0", "0", "0", q + "000", "0", "-" + q + "000",
                "credit", "completed", "1", "1", "till-1"});
        const QString line = warmika::newId();
        insert(u"transaction_items"_s,
               {u"id"_s, u"transaction_id"_s, u"product_id"_s, u"name_snapshot"_s,
                u"price_snapshot"_s, u"cost_snapshot"_s, u"qty"_s, u"discount"_s, u"line_total"_s},
               {line.toUtf8(), saleId.toUtf8(), "teh", "Teh", "1000", "600", q, "0", q + "000"});
        return line;
    }

    // The answer to each request of one undo, empty when the server took it. A void has no lines
    // of its own, so `lines` stays empty for it.
    struct Sent
    {
        QString lines, header, movement, debt;
    };

    // A refund of `qty` units of `line`, back into stock, off the debt.
    Sent refund(const QString &saleId, const QString &line, qint64 qty,
                const QString &refundId = warmika::newId()) const
    {
        // The lines must go first, because the server refuses a header whose lines are not all
        // there. The movement and the debt entry come after it, since they are taken only for an
        // undo that was taken. A refusal does not stop the sequence, so a test can check that the
        // later requests are refused as well.
        const QByteArray q = QByteArray::number(qty);
        Sent sent;
        sent.lines = insert(u"refund_items"_s,
                            {u"id"_s, u"refund_id"_s, u"transaction_id"_s, u"transaction_item_id"_s,
                             u"product_id"_s, u"name_snapshot"_s, u"price_snapshot"_s,
                             u"cost_snapshot"_s, u"qty"_s, u"line_total"_s, u"restock"_s},
                            {warmika::newId().toUtf8(), refundId.toUtf8(), saleId.toUtf8(),
                             line.toUtf8(), "teh", "Teh", "1000", "600", q, q + "000", "1"});
        sent.header = header(saleId, refundId, qty);
        sent.movement = movement(u"refund"_s, refundId, qty);
        sent.debt = debt(saleId, refundId, qty * 1000);
        return sent;
    }

    // Apart from refund so that a test can send a header with no lines behind it, or the same one
    // twice. The whole amount goes off the debt and none in cash: 2 units give a total of 2000 and
    // a debt amount of 2000.
    QString header(const QString &saleId, const QString &refundId, qint64 qty,
                   qint64 lineCount = 1) const
    {
        const QByteArray total = QByteArray::number(qty * 1000);
        return insert(u"refunds"_s,
                      {u"id"_s, u"refund_no"_s, u"transaction_id"_s, u"line_count"_s, u"subtotal"_s,
                       u"tax"_s, u"total"_s, u"cash_amount"_s, u"debt_amount"_s, u"points_taken"_s,
                       u"reason"_s, u"owner_approved"_s, u"created_at"_s, u"device_id"_s},
                      {refundId.toUtf8(), "RTR-" + refundId.left(8).toUtf8(), saleId.toUtf8(),
                       QByteArray::number(lineCount), total, "0", total, "0", total, "0", "Rusak",
                       "1", "2", "till-1"});
    }

    // `qty` is the quantity of the whole sale, as a void takes back everything. It sends the
    // header first and then what follows from it, with the new void's id tying the movement and
    // the debt entry to it.
    Sent voidSale(const QString &saleId, qint64 qty) const
    {
        const QString voidId = warmika::newId();
        Sent sent;
        sent.header =
            insert(u"sale_voids"_s,
                   {u"id"_s, u"transaction_id"_s, u"reason"_s, u"cash_amount"_s, u"debt_amount"_s,
                    u"points_taken"_s, u"owner_approved"_s, u"created_at"_s, u"device_id"_s},
                   {voidId.toUtf8(), saleId.toUtf8(), "Transaksi ganda", "0",
                    QByteArray::number(qty * 1000), "0", "1", "2", "till-1"});
        sent.movement = movement(u"sale_void"_s, voidId, qty);
        sent.debt = debt(saleId, voidId, qty * 1000);
        return sent;
    }

    // Points to its undo through ref_type and ref_id, while its own id is new on each call.
    // Calling it twice therefore sends two rows, unlike debt, where the second would be ignored.
    QString movement(const QString &refType, const QString &undoId, qint64 qty) const
    {
        return insert(u"stock_movements"_s,
                      {u"id"_s, u"product_id"_s, u"qty_change"_s, u"type"_s, u"ref_type"_s,
                       u"ref_id"_s, u"created_at"_s, u"device_id"_s},
                      {warmika::newId().toUtf8(), "teh", QByteArray::number(qty), "return",
                       refType.toUtf8(), undoId.toUtf8(), "2", "till-1"});
    }

    // The debt an undo takes off carries the undo's id.
    QString debt(const QString &saleId, const QString &entryId, qint64 amount) const
    {
        // The amount is passed in as a positive number and stored negated, so 2000 becomes -2000.
        // As the entry takes the undo's id for its own, sending it again meets the same id and is
        // ignored.
        return insert(u"customer_debt_payments"_s,
                      {u"id"_s, u"customer_id"_s, u"transaction_id"_s, u"amount"_s, u"created_at"_s,
                       u"device_id"_s},
                      {entryId.toUtf8(), "rina", saleId.toUtf8(), QByteArray::number(-amount), "2",
                       "till-1"});
    }
};

} // namespace

// Most tests share one database and leave their rows in it, so they use fresh ids and count by key
// or sale where earlier rows could get in the way. The admin connection acts as the owner and
// looks past row-level security to see what was really stored; the other one speaks for the shops.
class TestShopLedgerServer : public QObject
{
    Q_OBJECT

private:
    // The cluster's shared instance, which this class does not own.
    PgCluster *m_cluster = nullptr;
    // Kept for tests that need further connections to the same database, one per writer.
    QString m_url;
    // Used without actAs, so its statements run as the owner of the project: it reads the truth
    // for comparisons and tries the changes that even the owner must not make.
    std::unique_ptr<PgConnection> m_admin;
    // Takes its role from runAs, one transaction at a time, and goes back to the login role after
    // each.
    std::unique_ptr<PgConnection> m_db;
    Who m_shopA;
    Who m_shopB;

    // A row of shop A in the table named by the test's data, as stored.
    struct RowOfA
    {
        // The row's JSON from before the test touched it, to be compared with the row afterwards.
        SharedTable table;
        QString key;
        QString stored;
    };

    RowOfA rowOfA(const QByteArray &table)
    {
        const SharedTable shared = tableNamed(table);
        const QString key = insertForA(shared);
        return {shared, key, storedRow(*m_admin, shared, m_shopA.shop, key)};
    }

    // A row of shop A in `table`, its key returned.
    QString insertForA(const SharedTable &table)
    {
        // The new id serves as the key in every table, also where the key is the name of a
        // setting. A refused insert throws instead of returning a key, so a test does not go on
        // with a row that is not there.
        const QString key = warmika::newId();
        const auto [sql, params] = sampleInsert(*m_admin, table, key);
        runAs(*m_db, m_shopA, sql, params);
        return key;
    }

    // A column of the table whose change a test can see, and its new value.
    struct Change
    {
        // Both parts are put into the SQL text as they are, without escaping, so they must stay
        // plain words and numbers from changeOf.
        QString column;
        QString value;
        // The quotes suit both column types: PostgreSQL reads an untyped '99' as a bigint when the
        // column is one.
        QString sql() const { return u"%1 = '%2'"_s.arg(column, value); }
        bool shownIn(const QString &rowJson) const
        {
            // row_to_json writes a bigint as a JSON number and a text as a JSON string, so a
            // number is turned into text before it is compared: 99 becomes "99". An empty row has
            // no such column and does not match.
            const QJsonValue stored =
                QJsonDocument::fromJson(rowJson.toUtf8()).object().value(column);
            return stored.isString() ? stored.toString() == value
                                     : QString::number(stored.toInteger()) == value;
        }
    };

    // The new value must differ from what sampleInsert stores, or an update that did nothing would
    // look like one that worked: numbers start as 1 and become 99, texts start as a fresh id and
    // become a fixed word. Tables not listed fall through to the name column.
    static Change changeOf(const SharedTable &table)
    {
        const QString name = QString::fromLatin1(table.name);
        if (name == u"shop_settings"_s)
            return {u"value"_s, u"changed"_s};
        if (name == u"devices"_s)
            return {u"rows_waiting"_s, u"99"_s};
        if (name == u"transaction_items"_s)
            return {u"qty"_s, u"99"_s};
        if (name == u"drawer_openings"_s || name == u"shifts"_s)
            return {u"cashier_name"_s, u"changed"_s};
        if (name == u"cash_movements"_s)
            return {u"reason"_s, u"changed"_s};
        if (name == u"z_reports"_s)
            return {u"lines"_s, u"changed"_s};
        if (name == u"stock_movements"_s)
            return {u"qty_change"_s, u"99"_s};
        if (name == u"customer_debt_payments"_s)
            return {u"amount"_s, u"99"_s};
        if (name == u"transactions"_s)
            return {u"status"_s, u"void"_s};
        if (name == u"sale_voids"_s || name == u"refunds"_s)
            return {u"reason"_s, u"changed"_s};
        if (name == u"refund_items"_s)
            return {u"qty"_s, u"99"_s};
        return {u"name"_s, u"changed"_s};
    }

    // `which` picks the tables for a test. The table's name is also the name of the data row, so a
    // failure tells which table it was and a single one can be run alone.
    static void addTableRows(const std::function<bool(const SharedTable &)> &which)
    {
        QTest::addColumn<QByteArray>("table");
        for (const SharedTable &table : sharedTables()) {
            if (which(table))
                QTest::newRow(table.name) << QByteArray(table.name);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests. When a check here fails, Qt Test does not run the test
        // functions, so they can use both connections without looking for null.
        m_cluster = &PgCluster::shared();
        QVERIFY2(m_cluster->isRunning(), qPrintable(m_cluster->errorText()));
        m_url = m_cluster->createLedgerDatabase();
        QVERIFY2(!m_url.isEmpty(), qPrintable(m_cluster->errorText()));
        m_admin = std::make_unique<PgConnection>(m_url);
        // A connection of its own, because the admin one must be able to look at the rows while
        // this one is inside a shop's request.
        m_db = std::make_unique<PgConnection>(m_url);
        // Fresh accounts for this run; nothing but their id tells the two shops apart.
        m_shopA = {warmika::newId()};
        m_shopB = {warmika::newId()};
    }

    void theMigrationsApplyOnceAndAgainAsANoOp()
    {
        // A database with no migrations applied yet, unlike the one from initTestCase, since the
        // first application is what is tested.
        const QString url = m_cluster->createDatabase();
        QVERIFY2(!url.isEmpty(), qPrintable(m_cluster->errorText()));
        PgConnection db(url);
        const auto schema =
            warmika::devbackend::LedgerSchema::fromFolder(PgCluster::supabaseFolder());
        QStringList names;
        for (const auto &migration : schema.migrations)
            names.append(migration.name);
        // applyTo answers the names of the migrations it applied. The first call must give the
        // full list in the folder's order, the second an empty one.
        QCOMPARE(schema.applyTo(db), names);
        QCOMPARE(schema.applyTo(db), QStringList());
        // Applied by the project's owner, who is no superuser: nothing in them
        // needs more than a hosted project gives.
        QCOMPARE(db.exec(u"SELECT rolsuper, rolbypassrls FROM pg_roles WHERE rolname = "
                         "current_user"_s)
                     .text(0, 0),
                 u"f"_s);
        // A table that belonged to another role would be out of reach for the owner, so the count
        // of such tables must be zero.
        QCOMPARE(db.exec(u"SELECT count(*) FROM pg_tables WHERE schemaname = 'public' AND "
                         "tableowner <> 'postgres'"_s)
                     .text(0, 0),
                 u"0"_s);
    }

    // The server keeps the till's columns, in its order and with its
    // constraints, so a row travels both ways unchanged.
    void everyTableHasTheTillsColumns_data()
    {
        QTest::addColumn<QByteArray>("createSql");
        QTest::addColumn<QByteArray>("table");
        // The 16 tables whose definition comes from the till's own schema. The server's
        // shop_settings and devices are not in this list and so are not compared with the till.
        for (const warmika::TableInfo *info :
             {&warmika::CategoriesTable::info(), &warmika::ProductsTable::info(),
              &warmika::ProductVariantsTable::info(), &warmika::CustomersTable::info(),
              &warmika::CashiersTable::info(), &warmika::TransactionsTable::info(),
              &warmika::TransactionItemsTable::info(), &warmika::StockMovementsTable::info(),
              &warmika::CustomerDebtPaymentsTable::info(), &warmika::DrawerOpeningsTable::info(),
              &warmika::ShiftsTable::info(), &warmika::CashMovementsTable::info(),
              &warmika::ZReportsTable::info(), &warmika::SaleVoidsTable::info(),
              &warmika::RefundsTable::info(), &warmika::RefundItemsTable::info()}) {
            QTest::newRow(info->name) << QByteArray(info->createSql) << QByteArray(info->name);
        }
    }

    void everyTableHasTheTillsColumns()
    {
        QFETCH(QByteArray, createSql);
        QFETCH(QByteArray, table);
        // The table as the till has it once opened: created, then the
        // columns it adds when missing, which come after the shop and the
        // position on the server.
        SQLite::Database local(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        local.exec(createSql.constData());
        int added = 0;
        for (const warmika::schema::AddedColumn &column : warmika::schema::addedColumns()) {
            // addedColumns lists the additions of all tables together; only those of the table
            // under test count.
            if (table != column.table)
                continue;
            // Added as nullable, so the comparison below also demands that the server's later
            // columns may be null.
            local.exec(std::string("ALTER TABLE \"") + column.table + "\" ADD COLUMN \"" +
                       column.column + "\" " + column.type + " NULL");
            ++added;
        }
        // Lists the columns in table order with the added ones at the end, the order the server's
        // list is brought into below.
        SQLite::Statement info(local, "SELECT name, type, \"notnull\", coalesce(dflt_value, '') "
                                      "FROM pragma_table_info(?)");
        info.bind(1, table.constData());

        // The server's order is the created columns, shop_id, server_seq, then the later
        // additions. With 10 created and 1 added there are 13: the last one is set aside,
        // server_seq and shop_id are taken off the end, and putting the late one back leaves 11,
        // matching the till one to one.
        QList<ServerColumn> server = serverColumns(*m_admin, QString::fromLatin1(table));
        // Keeps the cuts below in range: shop_id, server_seq and the added columns must at least
        // be there.
        QVERIFY(server.size() >= 2 + added);
        const QList<ServerColumn> later = server.mid(server.size() - added);
        server = server.mid(0, server.size() - added);
        // The position is last once the later columns are gone, so it has to be taken before the
        // shop.
        const ServerColumn position = server.takeLast();
        const ServerColumn shop = server.takeLast();
        server += later;
        QCOMPARE(shop.name, u"shop_id"_s);
        QCOMPARE(shop.defaultValue, u"auth.uid()"_s);
        QCOMPARE(position.name, u"server_seq"_s);
        QVERIFY(shop.notNull && position.notNull);

        int index = 0;
        while (info.executeStep()) {
            // Checked before the list is indexed. It fails with the column's name when the till
            // has a column more than the server; the comparison after the loop catches the
            // opposite case.
            QVERIFY2(index < server.size(), info.getColumn(0).getText());
            const ServerColumn &column = server[index++];
            QCOMPARE(column.name, QString::fromUtf8(info.getColumn(0).getText()));
            const QString localType = QString::fromUtf8(info.getColumn(1).getText());
            // Two types are enough: INTEGER on the till must be bigint on the server, and whatever
            // else the till declares must be text.
            QCOMPARE(column.type, localType == u"INTEGER"_s ? u"bigint"_s : u"text"_s);
            QCOMPARE(column.notNull, info.getColumn(2).getInt() == 1);
            // PostgreSQL reports a text default with its cast, as in 'cash'::text, where SQLite
            // keeps just 'cash'. Without the cast both read the same, quotes included.
            QString serverDefault = column.defaultValue;
            serverDefault.remove(u"::text"_s);
            QCOMPARE(serverDefault, QString::fromUtf8(info.getColumn(3).getText()));
        }
        QCOMPARE(index, server.size());
    }

    // A row gets its shop from the signed-in account and its position from the
    // server, whatever the client sent.
    void aRowTakesTheWritersShopAndAServerPosition_data()
    {
        addTableRows([](const SharedTable &) { return true; });
    }

    void aRowTakesTheWritersShopAndAServerPosition()
    {
        QFETCH(QByteArray, table);
        const SharedTable shared = tableNamed(table);
        const QString key = insertForA(shared);
        const QJsonObject row =
            QJsonDocument::fromJson(storedRow(*m_admin, shared, m_shopA.shop, key).toUtf8())
                .object();
        QCOMPARE(row.value(u"shop_id"_s).toString(), m_shopA.shop);
        // The insert named neither column, so both values can only have come from the server.
        QVERIFY(row.value(u"server_seq"_s).toInteger() > 0);

        // A position sent by the client is replaced; a shop named by the client
        // must be the writer's own.
        const QString second = warmika::newId();
        const auto [withSeq, seqParams] =
            sampleInsert(*m_admin, shared, second, {{u"server_seq"_s, "-5"}});
        runAs(*m_db, m_shopA, withSeq, seqParams);
        const QJsonObject sent =
            QJsonDocument::fromJson(storedRow(*m_admin, shared, m_shopA.shop, second).toUtf8())
                .object();
        // Proves that -5 was not stored and also that the later insert got the higher position.
        QVERIFY(sent.value(u"server_seq"_s).toInteger() > row.value(u"server_seq"_s).toInteger());

        // Signed in as A while the row names B. The server must refuse it, not quietly put A's id
        // in place of B's; 42501 is also the code PostgreSQL gives for a new row that breaks a
        // row-level security policy.
        const auto [asB, paramsB] = sampleInsert(*m_admin, shared, warmika::newId(),
                                                 {{u"shop_id"_s, m_shopB.shop.toUtf8()}});
        QCOMPARE(failureOf([&] { runAs(*m_db, m_shopA, asB, paramsB); }), u"42501"_s);
    }

    void anotherShopSeesAndChangesNothing_data()
    {
        addTableRows([](const SharedTable &) { return true; });
    }

    void anotherShopSeesAndChangesNothing()
    {
        QFETCH(QByteArray, table);
        const auto [shared, key, before] = rowOfA(table);

        const QString name = QString::fromLatin1(shared.name);
        const QString keyColumn = QString::fromLatin1(shared.key);
        // The counterpart to the zero below: the owner of the row can read it, so B's empty answer
        // comes from who is asking and not from a missing row.
        QCOMPARE(runAs(*m_db, m_shopA,
                       u"SELECT count(*) FROM public.%1 WHERE %2 = $1"_s.arg(name, keyColumn),
                       {key.toUtf8()})
                     .text(0, 0),
                 u"1"_s);
        // Counts the whole table, so B must not own a row in it yet. Qt Test runs the functions in
        // the order they are declared, and the tests that store rows for B come after this one;
        // moving one of them ahead would break this count.
        QCOMPARE(runAs(*m_db, m_shopB, u"SELECT count(*) FROM public.%1"_s.arg(name)).text(0, 0),
                 u"0"_s);
        // The update raises no error, it just matches no row, so its proof is the comparison at
        // the end. Updates of written-once rows are refused outright and have their own test.
        if (shared.kind == Kind::InPlace) {
            // Row-level security hides the row from B's update: nothing changes.
            runAs(*m_db, m_shopB,
                  u"UPDATE public.%1 SET %2 WHERE %3 = $1"_s.arg(name, changeOf(shared).sql(),
                                                                 keyColumn),
                  {key.toUtf8()});
        }
        // Expects an error, not zero deleted rows. If the role were allowed to delete, row-level
        // security would only hide A's row and the statement would succeed, so the code shows that
        // deleting itself is not permitted, for in-place tables too.
        QCOMPARE(failureOf([&] {
                     runAs(*m_db, m_shopB,
                           u"DELETE FROM public.%1 WHERE %2 = $1"_s.arg(name, keyColumn),
                           {key.toUtf8()});
                 }),
                 u"42501"_s);
        QCOMPARE(storedRow(*m_admin, shared, m_shopA.shop, key), before);
    }

    // An upsert of another shop's id fails, both ways the tills send them, and
    // leaves that shop's row as it was. Where the key is the shop's own (a
    // setting, a computer), the same key makes a row of the writer's shop.
    void anUpsertNeverTakesAnotherShopsRow_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("resolution");
        // In-place tables are tried both ways and written-once tables with DO NOTHING alone, which
        // makes 7 × 2 + 11 = 25 data rows.
        for (const SharedTable &table : sharedTables()) {
            for (const QString &resolution : {u"DO NOTHING"_s, u"DO UPDATE"_s}) {
                if (table.kind == Kind::WrittenOnce && resolution == u"DO UPDATE"_s)
                    continue;
                QTest::addRow("%s %s", table.name, qPrintable(resolution))
                    << QByteArray(table.name) << resolution;
            }
        }
    }

    void anUpsertNeverTakesAnotherShopsRow()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, resolution);
        const auto [shared, key, before] = rowOfA(table);

        // The key is the one A already uses, and no shop is named, so the server fills in B.
        const auto [sql, params] = sampleInsert(*m_admin, shared, key);
        // PostgreSQL accepts a conflict target only when a unique index covers exactly those
        // columns; a wrong one would fail with another code than the test expects.
        const QString conflict = shared.keyedByShop
                                     ? u"shop_id, %1"_s.arg(QString::fromLatin1(shared.key))
                                     : QString::fromLatin1(shared.key);
        const QString action = resolution == u"DO NOTHING"_s
                                   ? resolution
                                   : u"DO UPDATE SET "_s + changeOf(shared).sql();
        // The conflict clause is appended without placeholders of its own, so the parameters of
        // the plain insert still fit.
        const QString upsert = sql + u" ON CONFLICT (%1) %2"_s.arg(conflict, action);
        const QString failure = failureOf([&] { runAs(*m_db, m_shopB, upsert, params); });

        QCOMPARE(storedRow(*m_admin, shared, m_shopA.shop, key), before);
        // A key that is unique per shop does not collide with A's row, so B simply gets a row of
        // its own under the same key.
        if (shared.keyedByShop) {
            QCOMPARE(failure, QString());
            QVERIFY(!storedRow(*m_admin, shared, m_shopB.shop, key).isEmpty());
        } else {
            // Expected for DO NOTHING as well: a silent skip would look to the till as if its row
            // had been stored, although the id belongs to another shop.
            QCOMPARE(failure, u"42501"_s);
            QVERIFY(storedRow(*m_admin, shared, m_shopB.shop, key).isEmpty());
        }
    }

    void aRowNeverMovesToAnotherShop_data()
    {
        addTableRows([](const SharedTable &table) { return table.kind == Kind::InPlace; });
    }

    void aRowNeverMovesToAnotherShop()
    {
        QFETCH(QByteArray, table);
        const SharedTable shared = tableNamed(table);
        const QString key = insertForA(shared);
        const QString move = u"UPDATE public.%1 SET shop_id = $1 WHERE %2 = $2"_s.arg(
            QString::fromLatin1(shared.name), QString::fromLatin1(shared.key));
        // The target shop comes first and the key second, as $1 and $2 stand in the statement.
        const PgConnection::Params params{m_shopB.shop.toUtf8(), key.toUtf8()};

        // A may update this row, so what is refused here is the new shop_id and not the update as
        // such; the change at the end of the test confirms it.
        QCOMPARE(failureOf([&] { runAs(*m_db, m_shopA, move, params); }), u"42501"_s);
        // Not even the project's owner, who passes row-level security.
        QCOMPARE(failureOf([&] { m_admin->exec(move, params); }), u"42501"_s);
        QVERIFY(!storedRow(*m_admin, shared, m_shopA.shop, key).isEmpty());

        // The shop's own change goes through.
        runAs(*m_db, m_shopA,
              u"UPDATE public.%1 SET %2 WHERE %3 = $1"_s.arg(QString::fromLatin1(shared.name),
                                                             changeOf(shared).sql(),
                                                             QString::fromLatin1(shared.key)),
              {key.toUtf8()});
        QVERIFY(changeOf(shared).shownIn(storedRow(*m_admin, shared, m_shopA.shop, key)));
    }

    // Sales, their lines, movements, debt entries and drawer openings are
    // written once: their own shop cannot change or remove them, and neither
    // can the owner of the project.
    void writtenOnceRowsNeverChange_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("change");
        for (const SharedTable &table : sharedTables()) {
            if (table.kind != Kind::WrittenOnce)
                continue;
            // Three ways to lose or alter a row for each of the 11 written-once tables, 33 data
            // rows.
            for (const QString &change : {u"update"_s, u"delete"_s, u"truncate"_s})
                QTest::addRow("%s %s", table.name, qPrintable(change))
                    << QByteArray(table.name) << change;
        }
    }

    void writtenOnceRowsNeverChange()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, change);
        const auto [shared, key, before] = rowOfA(table);
        const QString name = QString::fromLatin1(shared.name);
        QString sql;
        PgConnection::Params params;
        if (change == u"update"_s) {
            // The key column can be written as id here because each written-once table is keyed by
            // it.
            sql = u"UPDATE public.%1 SET %2 WHERE id = $1"_s.arg(name, changeOf(shared).sql());
            params = {key.toUtf8()};
        } else if (change == u"delete"_s) {
            sql = u"DELETE FROM public.%1 WHERE id = $1"_s.arg(name);
            params = {key.toUtf8()};
        } else {
            // Names no row and takes no parameters. It needs a check of its own, since row-level
            // security does not apply to TRUNCATE.
            sql = u"TRUNCATE public.%1"_s.arg(name);
        }

        QCOMPARE(failureOf([&] { runAs(*m_db, m_shopA, sql, params); }), u"42501"_s);
        // Tried again as the owner, whom row-level security does not hold back, so this refusal
        // has to come from something that binds the owner too.
        QCOMPARE(failureOf([&] { m_admin->exec(sql, params); }), u"42501"_s);
        QCOMPARE(storedRow(*m_admin, shared, m_shopA.shop, key), before);
    }

    // The public key reads the published version and nothing of any shop.
    void anonReadsOnlyThePublishedVersion_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("statement");
        for (const SharedTable &table : sharedTables()) {
            QTest::addRow("%s read", table.name) << QByteArray(table.name) << u"select"_s;
            QTest::addRow("%s write", table.name) << QByteArray(table.name) << u"insert"_s;
        }
    }

    void anonReadsOnlyThePublishedVersion()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, statement);
        const SharedTable shared = tableNamed(table);
        // Gives the table at least one row, so that the public key is refused something that
        // really exists.
        insertForA(shared);
        if (statement == u"select"_s) {
            // The read must fail with an error. A count of zero would mean that the role may query
            // the table and is only shown nothing.
            QCOMPARE(failureOf([&] {
                         runAs(*m_db, anon(),
                               u"SELECT count(*) FROM public.%1"_s.arg(
                                   QString::fromLatin1(shared.name)));
                     }),
                     u"42501"_s);
        } else {
            const auto [sql, params] = sampleInsert(*m_admin, shared, warmika::newId());
            QCOMPARE(failureOf([&] { runAs(*m_db, anon(), sql, params); }), u"42501"_s);
        }

        // Written by the owner. The conflict clause lets each data row of this test run it again
        // on the same database.
        m_admin->exec(u"INSERT INTO public.app_config (key, value) VALUES ('latest_version', "
                      "'2.0.0') ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value"_s);
        // Both the public key and a signed-in shop can read the version, and neither can change
        // it.
        for (const Who &who : {anon(), m_shopA}) {
            QCOMPARE(runAs(*m_db, who,
                           u"SELECT value FROM public.app_config WHERE key = 'latest_version'"_s)
                         .text(0, 0),
                     u"2.0.0"_s);
            QCOMPARE(failureOf([&] {
                         runAs(*m_db, who,
                               u"UPDATE public.app_config SET value = 'x' WHERE true"_s);
                     }),
                     u"42501"_s);
        }
    }

    // Every insert and every update takes the next position of one sequence
    // shared by all tables.
    void everyWriteTakesTheNextPosition()
    {
        // Two different tables, because a sequence per table would also rise within each one; only
        // comparing across them shows that they share it.
        const SharedTable products = tableNamed("products");
        const SharedTable settings = tableNamed("shop_settings");
        const auto position = [&](const SharedTable &table, const QString &key) {
            return QJsonDocument::fromJson(storedRow(*m_admin, table, m_shopA.shop, key).toUtf8())
                .object()
                .value(u"server_seq"_s)
                .toInteger();
        };
        const QString product = insertForA(products);
        const qint64 first = position(products, product);
        const QString setting = insertForA(settings);
        const qint64 second = position(settings, setting);
        QVERIFY(second > first);

        // An update has to move the row past the setting written in between, or a computer that
        // had already read beyond the row's old position would not hear of the change.
        runAs(*m_db, m_shopA, u"UPDATE public.products SET name = 'Teh botol' WHERE id = $1"_s,
              {product.toUtf8()});
        const qint64 third = position(products, product);
        QVERIFY(third > second);

        // An upsert that merges moves the row to the end as well.
        const auto [sql, params] = sampleInsert(*m_admin, settings, setting);
        runAs(*m_db, m_shopA, sql + u" ON CONFLICT (shop_id, key) DO UPDATE SET value = 'baru'"_s,
              params);
        // The upsert met an existing row, so it ended as an update and still got a new position.
        QVERIFY(position(settings, setting) > third);
    }

    void aComputersLastContactIsTheServersClock()
    {
        // The server's clock is asked before and after, so a wrong clock on the test's machine
        // does not matter. Rounding down here and up afterwards keeps the stored whole second
        // between the two, whichever way the server rounds it.
        const qint64 before =
            m_admin->exec(u"SELECT floor(extract(epoch from now()))"_s).text(0, 0).toLongLong();
        const QString device = warmika::newId();
        // Sends 86400 for both times: the server must replace last_seen_at with its own clock but
        // keep updated_at and rows_waiting as sent.
        runAs(*m_db, m_shopA,
              u"INSERT INTO public.devices (id, name, last_seen_at, rows_waiting, updated_at) "
              "VALUES ($1, 'Kasir 1', 86400, 3, 86400)"_s,
              {device.toUtf8()});
        const qint64 after =
            m_admin->exec(u"SELECT ceil(extract(epoch from now()))"_s).text(0, 0).toLongLong();
        const QJsonObject row =
            QJsonDocument::fromJson(
                storedRow(*m_admin, tableNamed("devices"), m_shopA.shop, device).toUtf8())
                .object();
        const qint64 seen = row.value(u"last_seen_at"_s).toInteger();
        QVERIFY2(seen >= before && seen <= after, qPrintable(QString::number(seen)));
        QCOMPARE(row.value(u"rows_waiting"_s).toInteger(), 3);
        QCOMPARE(row.value(u"updated_at"_s).toInteger(), 86400);
    }

    // A second writer of the same shop waits for its position until the first
    // has committed, so the reader that saw the second's row has also seen the
    // first's. Another shop's writer does not wait.
    void aSecondWriterOfTheShopWaitsForTheFirstsCommit()
    {
        // Three sessions, since a lock is held by a session's transaction: one writer holds it,
        // one waits for it, and one of another shop passes by.
        PgConnection first(m_url);
        PgConnection second(m_url);
        PgConnection other(m_url);
        const SharedTable movements = tableNamed("stock_movements");
        const QString firstKey = warmika::newId();
        const QString secondKey = warmika::newId();

        // Optional so that secondWriterWaitsForTheFirst can commit and then destroy it while this
        // function is still running.
        std::optional<PgTransaction> firstTransaction(std::in_place, first);
        actAs(first, m_shopA);
        const auto [firstSql, firstParams] = sampleInsert(*m_admin, movements, firstKey);
        // Takes the shop's lock and a position but stays uncommitted until the helper lets it go.
        first.exec(firstSql, firstParams);

        // Another shop is not held up by it.
        const auto [otherSql, otherParams] = sampleInsert(*m_admin, movements, warmika::newId());
        // Runs on this thread while the first writer is still open. If shops shared one lock, it
        // would wait here for a commit that comes later in this same function, and the test would
        // hang.
        runAs(other, m_shopB, otherSql, otherParams);

        const auto [secondSql, secondParams] = sampleInsert(*m_admin, movements, secondKey);
        // While the second writer waits, its row must not be visible to others yet. Its answer is
        // empty once it got through after the first one's commit.
        const QString secondFailure = secondWriterWaitsForTheFirst(
            *m_admin, second, firstTransaction,
            [&] { return failureOf([&] { runAs(second, m_shopA, secondSql, secondParams); }); },
            [&] { QVERIFY(storedRow(*m_admin, movements, m_shopA.shop, secondKey).isEmpty()); });
        QCOMPARE(secondFailure, QString());
        const auto position = [&](const QString &key) {
            return QJsonDocument::fromJson(
                       storedRow(*m_admin, movements, m_shopA.shop, key).toUtf8())
                .object()
                .value(u"server_seq"_s)
                .toInteger();
        };
        // The waiting writer got its position after the first one, so positions follow the order
        // of the commits within a shop.
        QVERIFY(position(secondKey) > position(firstKey));
    }

    // Writers that commit in any order, and a reader that asks again and again
    // for what came after the largest position it has seen: it ends with every
    // row exactly once.
    void aReaderFollowingThePositionsMissesNoRow()
    {
        // A database of its own, so the four writers' load stays away from the rows of the other
        // tests.
        const QString url = m_cluster->createLedgerDatabase();
        QVERIFY2(!url.isEmpty(), qPrintable(m_cluster->errorText()));
        const Who shop{warmika::newId()};
        constexpr int kWriters = 4;
        constexpr int kTransactions = 40;

        std::atomic<int> writersLeft = kWriters;
        // One slot per writer, sized before the threads start, so no two threads write to the same
        // text and no lock is needed.
        std::vector<QString> failures(kWriters);
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            // `w` is captured by value because the loop goes on changing it; the rest is shared by
            // reference and outlives the threads, which are joined below.
            writers.emplace_back([&, w] {
                failures[w] = failureOf([&] {
                    PgConnection db(url);
                    for (int t = 0; t < kTransactions; ++t) {
                        PgTransaction transaction(db);
                        actAs(db, shop);
                        // Between one and three rows per transaction, so commits bring differing
                        // runs of positions. Over 40 transactions each, the four writers store 79,
                        // 80, 81 and 79 rows, 319 in all.
                        for (int row = 0; row < 1 + (t + w) % 3; ++row) {
                            db.exec(u"INSERT INTO public.stock_movements (id, product_id, "
                                    "qty_change, type, created_at, device_id) VALUES ($1, 'p', "
                                    "-1, 'sale', 1, $2)"_s,
                                    {warmika::newId().toUtf8(), QByteArray::number(w)});
                        }
                        // Commits land in another order than positions were asked for.
                        if ((t + w) % 4 == 0)
                            db.exec(u"SELECT pg_sleep(0.002)"_s);
                        transaction.commit();
                    }
                });
                // Outside failureOf, so a writer that failed is counted off too. Otherwise the
                // reader's loop would wait for it without end.
                --writersLeft;
            });
        }

        PgConnection reader(url);
        QSet<QString> seen;
        qint64 last = 0;
        int duplicates = 0;
        bool finalPass = false;
        while (true) {
            // Read before the query on purpose. Read after it, the last writer could commit
            // between an empty page and this check, and the loop would stop without its rows.
            finalPass = writersLeft == 0;
            // Pages of 25 are smaller than the total, so the reader has to continue from its last
            // position many times, often while writers are still busy.
            const PgResult page =
                runAs(reader, shop,
                      u"SELECT id, server_seq FROM public.stock_movements WHERE server_seq > $1 "
                      "ORDER BY server_seq LIMIT 25"_s,
                      {QByteArray::number(last)});
            for (int row = 0; row < page.rows(); ++row) {
                if (seen.contains(page.text(row, 0)))
                    ++duplicates;
                seen.insert(page.text(row, 0));
                // Moving on to the largest position seen works only because a shop's writers take
                // turns. If one held position 7 uncommitted while another committed 8, the reader
                // would go on from 8 and never ask for 7 again.
                last = page.text(row, 1).toLongLong();
            }
            // Ends on an empty page that was asked for after the writers were done. A last page
            // with rows in it leads to another round.
            if (finalPass && page.rows() == 0)
                break;
        }
        // Joined before the first comparison, because a failing QCOMPARE returns from the function
        // and destroying a running thread would end the program.
        for (std::thread &writer : writers)
            writer.join();
        for (const QString &failure : std::as_const(failures))
            QCOMPARE(failure, QString());

        const qint64 stored = runAs(reader, shop, u"SELECT count(*) FROM public.stock_movements"_s)
                                  .text(0, 0)
                                  .toLongLong();
        QCOMPARE(duplicates, 0);
        // A missed row would leave fewer ids seen than stored. The set ignores repeats, so
        // duplicates are counted apart.
        QCOMPARE(qint64(seen.size()), stored);
    }

    // Two tills apart can each undo the same goods of a sale: the first to
    // reach the server is taken, the second refused whole (its movement and
    // debt entry too), so the shop's books never give back more than was sold.
    void theSecondUndoOfTheSameGoodsIsRefusedWhole_data()
    {
        // `undoes` and `taken` go by position: the n-th undo is expected to be accepted when the
        // n-th flag is true.
        QTest::addColumn<qint64>("sold");
        QTest::addColumn<QStringList>("undoes"); // "refund N" or "void"
        QTest::addColumn<QList<bool>>("taken");
        // Sold 1: the first refund makes 1 of 1 returned, the second would make 2 of 1 and is
        // refused.
        QTest::newRow("one unit returned on two tills")
            << qint64(1) << QStringList{u"refund 1"_s, u"refund 1"_s} << QList<bool>{true, false};
        QTest::newRow("two halves of one line")
            << qint64(2) << QStringList{u"refund 1"_s, u"refund 1"_s} << QList<bool>{true, true};
        // Two refunds reach 2 of 2, and the third would make 3 of 2. It shows that earlier refunds
        // are added up, not just compared one by one with the quantity sold.
        QTest::newRow("a third unit of two")
            << qint64(2) << QStringList{u"refund 1"_s, u"refund 1"_s, u"refund 1"_s}
            << QList<bool>{true, true, false};
        // A void takes back both units although one has already come back, so it would return 3 of
        // 2.
        QTest::newRow("a void after a refund")
            << qint64(2) << QStringList{u"refund 1"_s, u"void"_s} << QList<bool>{true, false};
        QTest::newRow("a refund after a void")
            << qint64(2) << QStringList{u"void"_s, u"refund 1"_s} << QList<bool>{true, false};
        QTest::newRow("two voids")
            << qint64(2) << QStringList{u"void"_s, u"void"_s} << QList<bool>{true, false};
    }

    void theSecondUndoOfTheSameGoodsIsRefusedWhole()
    {
        QFETCH(qint64, sold);
        QFETCH(QStringList, undoes);
        QFETCH(QList<bool>, taken);
        const UndoTill till{*m_db, m_shopA};
        const QString saleId = warmika::newId();
        const QString line = till.sale(saleId, sold);
        for (qsizetype i = 0; i < undoes.size(); ++i) {
            const bool isVoid = undoes.at(i) == u"void"_s;
            // A void always covers the quantity sold; for a refund the number after the blank is
            // used, so "refund 1" gives 1.
            const UndoTill::Sent sent =
                isVoid ? till.voidSale(saleId, sold)
                       : till.refund(saleId, line, undoes.at(i).section(u' ', 1).toLongLong());
            QCOMPARE(sent.lines, QString()); // lines alone are inert
            // P0001 is the code of an exception raised in a PL/pgSQL function without a code of
            // its own, which sets this refusal apart from a missing permission.
            const QString expected = taken.at(i) ? QString() : u"P0001"_s;
            QCOMPARE(sent.header, expected);
            // The movement and the debt entry are requests of their own, so the server must refuse
            // them separately; a stored one would change stock or debt for an undo that does not
            // exist.
            QCOMPARE(sent.movement, expected);
            QCOMPARE(sent.debt, expected);
        }
        // What the shop's other computers will read: only what was taken.
        const auto count = [&](const QString &sql) {
            return m_admin->exec(sql, {saleId.toUtf8(), m_shopA.shop.toUtf8()}).text(0, 0);
        };
        const qint64 takenCount = std::count(taken.cbegin(), taken.cend(), true);
        // Refunds and voids are added together, since a case may mix the two. Lines of a refused
        // refund are not counted, as they may stay behind without effect.
        QCOMPARE(count(u"SELECT (SELECT count(*) FROM public.refunds WHERE transaction_id = $1 "
                       "AND shop_id = $2) + (SELECT count(*) FROM public.sale_voids WHERE "
                       "transaction_id = $1 AND shop_id = $2)"_s),
                 QString::number(takenCount));
        // UndoTill::sale sends no debt entry, so the entries that name this sale are exactly those
        // of the undoes that were taken.
        QCOMPARE(count(u"SELECT count(*) FROM public.customer_debt_payments WHERE transaction_id "
                       "= $1 AND shop_id = $2"_s),
                 QString::number(takenCount));
    }

    // A refund is taken only once all of its lines are there; sent again after
    // a lost reply it is ignored, not refused.
    void aRefundWaitsForItsLinesAndIsSentAgainHarmlessly()
    {
        const UndoTill till{*m_db, m_shopA};
        const QString saleId = warmika::newId();
        const QString line = till.sale(saleId, 3);
        const QString early = warmika::newId();
        // Claims one line while none has been sent under this id, so it is refused although 3
        // units were sold and none returned.
        QCOMPARE(till.header(saleId, early, 1), u"P0001"_s);

        const QString refundId = warmika::newId();
        const UndoTill::Sent sent = till.refund(saleId, line, 2, refundId);
        QCOMPARE(sent.header, QString());
        // Same id as before, so the insert is ignored. Counted as a new refund it would make 4
        // returned of 3 sold and be refused.
        QCOMPARE(till.header(saleId, refundId, 2), QString());
        QCOMPARE(till.debt(saleId, refundId, 2000), QString());
        QCOMPARE(
            m_admin
                ->exec(u"SELECT count(*) FROM public.refunds WHERE id = $1"_s, {refundId.toUtf8()})
                .text(0, 0),
            u"1"_s);
        // A repayment names no sale, a sale's debt is positive: neither is an undo.
        QCOMPARE(
            till.insert(u"customer_debt_payments"_s,
                        {u"id"_s, u"customer_id"_s, u"amount"_s, u"created_at"_s, u"device_id"_s},
                        {warmika::newId().toUtf8(), "rina", "-5000", "3", "till-1"}),
            QString());
        // A negative amount that names a sale, under an id that no refund or void has, is refused.
        QCOMPARE(till.debt(saleId, warmika::newId(), 1000), u"P0001"_s);
        // The refusal says what happened, in the owner's words.
        const QString second = warmika::newId();
        // Only the answer for the lines is checked here. The header sent in the same call is over
        // the limit and not stored, so the insert below meets the same refusal again.
        QCOMPARE(till.refund(saleId, line, 2, second).lines, QString());
        QString message;
        // Caught by hand because failureOf keeps just the code, and the text is what is tested.
        // Should the insert succeed, the message stays empty and the check below fails.
        try {
            runAs(*m_db, m_shopA,
                  u"INSERT INTO public.refunds (id, refund_no, transaction_id, line_count, "
                  "subtotal, tax, total, cash_amount, debt_amount, points_taken, reason, "
                  "owner_approved, created_at, device_id) VALUES ($1, 'RTR-2', $2, 1, 2000, 0, "
                  "2000, 2000, 0, 0, 'Rusak', 1, 2, 'till-2')"_s,
                  {second.toUtf8(), saleId.toUtf8()});
        } catch (const PgError &e) {
            message = e.message();
        }
        // The numbers in the text are 3 sold and 4 returned: the 2 units already taken back plus
        // the 2 of this refund.
        QVERIFY2(message.contains(u"Retur ditolak: Teh sudah diretur di komputer lain (terjual 3, "
                                  u"diretur 4)."_s),
                 qPrintable(message));
    }

    // Two tills sending a refund of the same unit at the same moment take
    // turns: the second reads the first's after its commit and is refused.
    void twoRefundsOfOneUnitAtOnceTakeTurns()
    {
        PgConnection first(m_url);
        PgConnection second(m_url);
        const UndoTill till{*m_db, m_shopA};
        const QString saleId = warmika::newId();
        const QString line = till.sale(saleId, 1);
        const UndoTill firstTill{first, m_shopA};
        const UndoTill secondTill{second, m_shopA};

        // Each till's lines are in; the first's refund is held open.
        const QString firstId = warmika::newId();
        const QString secondId = warmika::newId();
        // Both refunds have their line stored before either header arrives. The first header must
        // still go through, so a line without its header does not count as returned; otherwise the
        // server would find 2 of 1.
        for (const QString &refundId : {firstId, secondId}) {
            runAs(*m_db, m_shopA,
                  u"INSERT INTO public.refund_items (id, refund_id, transaction_id, "
                  "transaction_item_id, product_id, name_snapshot, price_snapshot, cost_snapshot, "
                  "qty, line_total, restock) VALUES ($1, $2, $3, $4, 'teh', 'Teh', 1000, 600, 1, "
                  "1000, 1)"_s,
                  {warmika::newId().toUtf8(), refundId.toUtf8(), saleId.toUtf8(), line.toUtf8()});
        }
        std::optional<PgTransaction> held(std::in_place, first);
        actAs(first, m_shopA);
        // Written out instead of using UndoTill, whose insert commits its own transaction; here
        // the header has to stay uncommitted so that it holds up the second till.
        first.exec(u"INSERT INTO public.refunds (id, refund_no, transaction_id, line_count, "
                   "subtotal, tax, total, cash_amount, debt_amount, points_taken, reason, "
                   "owner_approved, created_at, device_id) VALUES ($1, 'RTR-1', $2, 1, 1000, 0, "
                   "1000, 1000, 0, 0, 'Rusak', 1, 2, 'till-1')"_s,
                   {firstId.toUtf8(), saleId.toUtf8()});

        const QString secondFailure = secondWriterWaitsForTheFirst(
            *m_admin, second, held, [&] { return secondTill.header(saleId, secondId, 1); });
        // After the first commit the second header finds 1 unit returned already and would make it
        // 2 of 1. Had it checked before waiting, it would have found none and been taken.
        QCOMPARE(secondFailure, u"P0001"_s);
        QCOMPARE(m_admin
                     ->exec(u"SELECT count(*) FROM public.refunds WHERE transaction_id = $1"_s,
                            {saleId.toUtf8()})
                     .text(0, 0),
                 u"1"_s);
        Q_UNUSED(firstTill);
    }
};

// Qt Test without a GUI application, as only databases are involved. The .moc include after it is
// needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestShopLedgerServer)
#include "tst_shop_ledger_server.moc"
