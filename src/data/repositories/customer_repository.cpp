/*
 * Lists, adds and looks up customers, and works out what they owe by summing signed ledger rows,
 * in which repayments are negative. The one-off methods hand a lambda to the database object as a
 * job, while the two watch methods wrap a static reader in a live query, so the SQL runs on the
 * connection passed in. balanceOn and historyOn hold the reads that several methods share, which
 * keeps a customer's page and the single-figure calls in agreement. No balance is written here: a
 * repayment only adds a ledger row, and the next sum reflects it.
 */
#include "data/repositories/customer_repository.h"

#include "core/clock.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_ledger.h"

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

const QString kCustomers = QLatin1String(CustomersTable::kName);
const QString kDebts = QLatin1String(CustomerDebtPaymentsTable::kName);

// Makes an empty text and an omitted one the same stored value. Nothing is trimmed, so a text of
// blanks is kept as it is.
std::optional<QString> noneWhenEmpty(std::optional<QString> text)
{
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

qint64 balanceOn(SQLite::Database &db, const QString &customerId)
{
    // An aggregate without GROUP BY gives exactly one row, even for an unknown customer, so the
    // result of the step needs no check. SUM over no rows is NULL, which COALESCE turns into 0. A
    // debt of 80000 and a repayment of -30000 give 50000.
    SQLite::Statement st(db, "SELECT COALESCE(SUM(\"amount\"), 0) FROM "
                             "\"customer_debt_payments\" WHERE \"customer_id\" = ?");
    sql::bind(st, 1, customerId);
    st.executeStep();
    return readInt(st, 0);
}

QList<Transaction> historyOn(SQLite::Database &db, const QString &customerId)
{
    // The rowid settles the order of sales with the same created_at, so that repeated reads list
    // them alike.
    SQLite::Statement st = sql::prepare(db, u"SELECT "_s + selectList(TransactionsTable::info()) +
                                                u" FROM \"transactions\" WHERE \"customer_id\" = ? "
                                                u"ORDER BY \"created_at\" DESC, rowid DESC"_s);
    sql::bind(st, 1, customerId);
    return readRecords<Transaction>(st);
}

} // namespace

LiveQuery<CustomerRepository::CustomerList>::Reader
CustomerRepository::customerListReader(std::optional<QString> searchQuery)
{
    // The reader owns its copy of the text, since it is run after this call has returned.
    return [searchQuery = std::move(searchQuery)](SQLite::Database &db) {
        // No text and an empty text both mean the whole list. The same flag picks the SQL and the
        // binding below, which keeps the placeholders and the bound values equal in number.
        const bool bySearch = searchQuery.has_value() && !searchQuery->isEmpty();
        // The text is bound as a LIKE pattern: "%" and "_" typed by the user stay
        // wildcards, but nothing typed reaches the statement itself.
        SQLite::Statement st = sql::prepare(
            db, u"SELECT "_s + selectList(CustomersTable::info()) +
                    u" FROM \"customers\" WHERE \"deleted_at\" IS NULL"_s +
                    (bySearch ? u" AND (\"name\" LIKE ? OR \"phone\" LIKE ?)"_s : QString()) +
                    u" ORDER BY \"name\" ASC, rowid"_s);
        if (bySearch) {
            // Each plain placeholder takes its own value, hence the pattern twice. A customer
            // without a phone can still match by name, because true OR NULL is true in SQL.
            const QString pattern = u'%' + *searchQuery + u'%';
            sql::bindAll(st, {pattern, pattern});
        }
        return readRecords<Customer>(st);
    };
}

std::unique_ptr<LiveQuery<CustomerRepository::CustomerList>>
CustomerRepository::watchCustomers(std::optional<QString> searchQuery)
{
    return std::make_unique<LiveQuery<CustomerList>>(&m_db, TableSet{kCustomers},
                                                     customerListReader(std::move(searchQuery)));
}

// The ledger is summed per customer before the join, so a debtor comes as one row with a finished
// balance. The inner join drops sums that have no customer row. The balance test drops settled and
// overpaid customers, so credit held by one does not lower the total: balances of 30000 and -5000
// give 30000, not 25000.
LiveQuery<Receivables>::Reader
CustomerRepository::receivablesReader(std::optional<QString> searchQuery)
{
    return [searchQuery = std::move(searchQuery)](SQLite::Database &db) {
        const bool bySearch = searchQuery.has_value() && !searchQuery->isEmpty();
        // One pass over the ledger, grouped by customer. Every debtor is read so
        // the total stays the shop's; the search is a column beside each row
        // (the same LIKE as the customer list), so only matching rows become
        // records.
        SQLite::Statement st = sql::prepare(
            db, u"SELECT "_s + selectList(CustomersTable::info(), u"c"_s) + u", d.\"balance\", "_s +
                    (bySearch ? u"(c.\"name\" LIKE ?1 OR c.\"phone\" LIKE ?1)"_s : u"1"_s) +
                    u" FROM (SELECT \"customer_id\", SUM(\"amount\") AS \"balance\" FROM "
                    u"\"customer_debt_payments\" GROUP BY \"customer_id\") AS d "
                    u"JOIN \"customers\" AS c ON c.\"id\" = d.\"customer_id\" "
                    u"WHERE d.\"balance\" > 0 AND c.\"deleted_at\" IS NULL "
                    u"ORDER BY d.\"balance\" DESC, c.\"name\" ASC, c.rowid"_s);
        // Both LIKEs refer to ?1, so one bind serves them. Without a search the statement has no
        // parameter at all.
        if (bySearch)
            sql::bind(st, 1, u'%' + *searchQuery + u'%');
        // The customer's own columns come first in the SELECT. With n of them, the balance is at
        // index n and the match flag at n + 1, so a column added to the SELECT has to go after
        // these two or shift both indexes.
        const int balanceColumn = int(CustomersTable::info().columns.size());
        Receivables out;
        while (st.executeStep()) {
            const qint64 balance = readInt(st, balanceColumn);
            // The total and the count are raised before the match flag is looked at. With debts of
            // 50000 and 20000 and a search that fits only the first, the total is 70000, the count
            // 2, and the list holds one debtor.
            out.total += balance;
            ++out.debtorCount;
            if (readInt(st, balanceColumn + 1) != 0)
                out.debtors.append({Customer::fromRow(st), balance});
        }
        return out;
    };
}

std::unique_ptr<LiveQuery<Receivables>>
CustomerRepository::watchReceivables(std::optional<QString> searchQuery)
{
    // The ledger is named beside the customers because the balances come from it: a repayment
    // changes this result without touching a customer row.
    return std::make_unique<LiveQuery<Receivables>>(&m_db, TableSet{kCustomers, kDebts},
                                                    receivablesReader(std::move(searchQuery)));
}

QFuture<Customer> CustomerRepository::createCustomer(const QString &name,
                                                     std::optional<QString> phone,
                                                     std::optional<QString> note)
{
    return m_db.run([name, phone = noneWhenEmpty(std::move(phone)),
                     note = noneWhenEmpty(std::move(note))](SQLite::Database &db) {
        // One reading of the clock serves both stamps, so a new customer has equal creation and
        // update times.
        const QDateTime now = nowUtc();
        const QString id = newId();
        CustomersCompanion row;
        row.id = id;
        row.name = name;
        row.phone = phone;
        row.note = note;
        row.createdAt = now;
        row.updatedAt = now;
        sql::insert(db, CustomersTable::info(), row);
        return readBackCreated<Customer>(db, CustomersTable::info(), id);
    });
}

QFuture<std::optional<Customer>> CustomerRepository::getById(const QString &id)
{
    return m_db.run([id](SQLite::Database &db) {
        SQLite::Statement st = sql::prepare(db, u"SELECT "_s + selectList(CustomersTable::info()) +
                                                    u" FROM \"customers\" WHERE \"id\" = ?"_s);
        sql::bind(st, 1, id);
        return readFirstRecord<Customer>(st);
    });
}

QFuture<std::optional<CustomerDetail>> CustomerRepository::getCustomerDetail(const QString &id)
{
    return m_db.run([id](SQLite::Database &db) -> std::optional<CustomerDetail> {
        // An unknown id has to end here: the reads below would give it an empty history and a debt
        // of 0, just like a real customer who never bought anything.
        std::optional<Customer> customer = readById<Customer>(db, CustomersTable::info(), id);
        if (!customer)
            return std::nullopt;
        CustomerDetail detail;
        detail.customer = std::move(*customer);
        detail.history = historyOn(db, id);
        detail.outstandingDebt = balanceOn(db, id);
        // A name never set and one of blanks both come out empty.
        detail.storeName =
            SettingsRepository::read<StoreIdentity>(db).name.value_or(QString()).trimmed();
        return detail;
    });
}

QFuture<qint64> CustomerRepository::outstandingDebt(const QString &customerId)
{
    return m_db.run([customerId](SQLite::Database &db) { return balanceOn(db, customerId); });
}

QFuture<QList<Transaction>> CustomerRepository::transactionHistory(const QString &customerId)
{
    return m_db.run([customerId](SQLite::Database &db) { return historyOn(db, customerId); });
}

// The sign of the amount does not matter: 50000 and -50000 both store -50000 and take a balance of
// 80000 to 30000. An amount of 0 still adds a row.
QFuture<qint64> CustomerRepository::recordDebtPayment(qint64 amount, const QString &customerId,
                                                      const QString &deviceId)
{
    // Minus the absolute value, computed so that no amount can overflow.
    const qint64 stored = amount < 0 ? amount : -amount;
    // The write and the balance after it are one transaction: nothing else
    // runs on the connection between them.
    return m_db.transaction([stored, customerId, deviceId](SQLite::Database &db) {
        CustomerDebtPaymentsCompanion row;
        row.id = newId();
        row.customerId = customerId;
        // A repayment settles the ledger as a whole, so it names no sale.
        row.transactionId = std::optional<QString>();
        row.amount = stored;
        row.note = std::optional<QString>();
        row.createdAt = nowUtc();
        // This has to be settled before the shift lookup, which takes the row's device id and not
        // the argument, as that may be empty.
        row.deviceId = deviceId.isEmpty() ? deviceIdOn(db) : deviceId;
        // Repaid in cash into the drawer of the shift open on its computer.
        if (const std::optional<Shift> shift = shiftledger::shiftToStamp(db, row.deviceId.get()))
            row.shiftId = std::optional<QString>(shift->id);
        // The insert comes before the sum, so the balance returned already includes this
        // repayment.
        sql::insert(db, CustomerDebtPaymentsTable::info(), row);
        return balanceOn(db, customerId);
    });
}

} // namespace warmika
