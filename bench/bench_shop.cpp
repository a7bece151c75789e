/*
 * Opens one generated shop through the program's own context and again through a plain connection,
 * and gives the benchmarks the products, customers and sales they run on. The constructor works in
 * a fixed order: the program opens the file first, then the requested indexes are dropped, then
 * the catalog is read into memory. The two fixture writers look for their row before adding it, so
 * a second run on the same file reuses it, and each writes inside one transaction on the plain
 * connection. Sales are only put together here from the items in memory; the caller records them.
 */
#include "bench_shop.h"

#include "event_spin.h"
#include "shop_generator.h"

#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/schema.h"
#include "data/db/sql.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"
#include "shop_generator.h"

#include <QDir>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika::bench {

BenchShop::BenchShop(const QString &dir, const QStringList &dropIndexes)
    : m_dir(dir)
{
    // Checked before the context is made, so a wrong directory ends with this message instead of
    // an error from somewhere inside the opening.
    if (!QFile::exists(filePath()))
        throw std::runtime_error("no shop at " + filePath().toStdString());

    AppContext::Options options;
    options.documentsDir = [dir] { return dir; };
    options.supabaseConfigured = false;
    m_context = std::make_unique<AppContext>(std::move(options));
    // The program's first statement opens the file and builds missing indexes.
    m_deviceId = await(m_context->settingsRepository().get(u"device_id"_s)).value_or(u"bench"_s);

    m_bare = std::make_unique<SQLite::Database>(filePath().toStdString(), SQLite::OPEN_READWRITE);
    // Goes through the schema's indexes and not the requested names, so the text joined into DROP
    // INDEX comes from the schema. A requested index counts as dropped even if IF EXISTS found
    // nothing to remove.
    for (const schema::SpeedIndex &index : schema::speedIndexes()) {
        const QString name = QString::fromLatin1(index.name);
        if (dropIndexes.contains(u"all"_s) || dropIndexes.contains(name)) {
            m_bare->exec(std::string("DROP INDEX IF EXISTS ") + index.name);
            m_dropped << name;
        }
    }
    // A name that matched no speed index stops the run, so a typing error cannot pass for a run
    // without that index. The word "all" is no index name and is let through.
    for (const QString &name : dropIndexes) {
        if (name != u"all"_s && !m_dropped.contains(name))
            throw std::runtime_error("no speed index named " + name.toStdString());
    }

    {
        SQLite::Statement st(*m_bare, "SELECT id FROM products WHERE deleted_at IS NULL AND "
                                      "is_active = 1 ORDER BY rowid LIMIT 36");
        while (st.executeStep())
            m_listed << QString::fromStdString(st.getColumn(0).getString());
    }
    {
        // Only products without variants, so a sale line made from one needs no variant id.
        SQLite::Statement st(*m_bare,
                             "SELECT id, name, sku, sell_price, cost_price FROM products WHERE "
                             "deleted_at IS NULL AND is_active = 1 AND has_variants = 0 "
                             "ORDER BY rowid");
        while (st.executeStep()) {
            SaleItemInput item;
            item.productId = QString::fromStdString(st.getColumn(0).getString());
            item.name = QString::fromStdString(st.getColumn(1).getString());
            item.sku = QString::fromStdString(st.getColumn(2).getString());
            item.price = st.getColumn(3).getInt64();
            item.costPrice = st.getColumn(4).getInt64();
            // Only a starting value: saleOf sets its own quantity on each copy it takes.
            item.qty = 1;
            m_plainItems.push_back(item);
        }
    }
    {
        SQLite::Statement st(*m_bare, "SELECT id FROM customers ORDER BY rowid");
        while (st.executeStep())
            m_customerIds << QString::fromStdString(st.getColumn(0).getString());
    }
    // The cases rely on these sizes: they take remainders by the number of plain items and of
    // customers, which must not be zero, and index a few items directly.
    if (m_listed.size() < 36 || m_plainItems.size() < 100 || m_customerIds.isEmpty())
        throw std::runtime_error("the shop is too small for the benchmarks");
}

// Defined here because the header only forward-declares AppContext, and unique_ptr needs the full
// type to delete it. Members go in reverse order, so the plain connection closes before the
// program's context.
BenchShop::~BenchShop() = default;

QString BenchShop::filePath() const
{
    return QDir(m_dir).filePath(AppDatabase::kFileName);
}

QString BenchShop::productWithMovements(int movements)
{
    // The requested count is part of the code, so 10000 looks for BENCH-CARD-10000 and each size
    // has its own product.
    const std::string sku = "BENCH-CARD-" + std::to_string(movements);
    {
        SQLite::Statement st(*m_bare, "SELECT p.id, (SELECT COUNT(*) FROM stock_movements m "
                                      "WHERE m.product_id = p.id AND m.variant_id IS NULL) "
                                      "FROM products p WHERE p.sku = ?");
        st.bind(1, sku);
        // More movements than asked for are accepted, since later sales of the product may have
        // added some. The block ends the read statement before the write transaction starts.
        if (st.executeStep() && st.getColumn(1).getInt() >= movements)
            return QString::fromStdString(st.getColumn(0).getString());
    }
    const std::string id = newId().toStdString();
    const int64_t end = shopEnd().toSecsSinceEpoch();
    const int64_t start = end - int64_t(3) * 365 * 24 * 3600;
    // One transaction for the product and its movements: a run that stops halfway rolls back and
    // leaves no short card behind.
    SQLite::Transaction tx(*m_bare);
    SQLite::Statement product(*m_bare,
                              "INSERT INTO products (id, name, sku, unit, cost_price, sell_price, "
                              "has_variants, created_at, updated_at) VALUES (?, ?, ?, 'pcs', "
                              "2500, 3500, 0, ?, ?)");
    product.bind(1, id);
    product.bind(2, "Air Mineral Kemasan 600 ml (kartu stok)");
    product.bind(3, sku);
    product.bind(4, start);
    product.bind(5, start);
    product.exec();
    SQLite::Statement movement(*m_bare,
                               "INSERT INTO stock_movements (id, product_id, variant_id, "
                               "qty_change, type, ref_type, ref_id, note, created_at, device_id) "
                               "VALUES (?, ?, NULL, ?, ?, NULL, NULL, NULL, ?, ?)");
    for (int i = 0; i < movements; ++i) {
        // A delivery of 48 every tenth movement, sales of one to three between.
        const bool delivery = i % 10 == 0;
        movement.bind(1, newId().toStdString());
        movement.bind(2, id);
        // Minus two, three, one, two and so on: nine sales take 18 from each delivery of 48. Every
        // block of ten therefore adds 30, the balance never goes below zero, and 10,000 movements
        // end at 30,000.
        movement.bind(3, int64_t(delivery ? 48 : -(1 + i % 3)));
        movement.bind(4, delivery ? (i == 0 ? "initial" : "purchase") : "sale");
        // Multiplied before dividing to keep the spacing even. Three years are 94,608,000 seconds,
        // so with 10,000 movements number 1 falls 9,460 seconds after the start; the product needs
        // the 64 bits that start and end bring.
        movement.bind(5, start + (end - start) * i / movements);
        movement.bind(6, m_deviceId.toStdString());
        movement.exec();
        movement.reset();
    }
    tx.commit();
    return QString::fromStdString(id);
}

namespace {

// Writes one mark per column in the order of the table's own list, so callers must bind their
// values in that order.
std::string insertOf(const TableInfo &info)
{
    std::string marks;
    for (size_t i = 0; i < info.columns.size(); ++i)
        marks += i ? ", ?" : "?";
    return "INSERT INTO \"" + std::string(info.name) + "\" (" + selectList(info).toStdString() +
           ") VALUES (" + marks + ")";
}

} // namespace

QString BenchShop::regularCustomer(int purchases)
{
    const QString id = u"bench-regular-%1"_s.arg(purchases);
    {
        SQLite::Statement st(*m_bare, "SELECT COUNT(*) FROM customers WHERE id = ?");
        st.bind(1, id.toStdString());
        // COUNT gives one row even when nothing matches, so the result of the step needs no check.
        st.executeStep();
        if (st.getColumn(0).getInt() > 0)
            return id;
    }
    const qint64 end = shopEnd().toSecsSinceEpoch();
    const qint64 span = qint64(3) * 365 * 86400;
    // The customer and the sales commit together, which is why finding the customer alone is
    // enough above.
    SQLite::Transaction tx(*m_bare);
    SQLite::Statement customer(*m_bare, insertOf(CustomersTable::info()));
    sql::bindAll(customer,
                 {id, u"Langganan %1 Belanja"_s.arg(purchases), u"081299990000"_s, SqlValue{},
                  qint64(purchases / 10), end - span, end - span, SqlValue{}});
    customer.exec();
    SQLite::Statement sale(*m_bare, insertOf(TransactionsTable::info()));
    SQLite::Statement debt(*m_bare, insertOf(CustomerDebtPaymentsTable::info()));
    for (int i = 0; i < purchases; ++i) {
        const QString saleId = newId();
        const qint64 at = end - span + span * i / purchases;
        // Totals run from 15,000 to 55,000 in steps of 2,500 and repeat every 17 sales.
        const qint64 total = 15000 + qint64(i % 17) * 2500;
        const bool credit = i % 3 == 0;
        // A credit sale pays nothing, so its paid - total below is the whole amount as a negative
        // number; for a cash sale it is 0.
        const qint64 paid = credit ? 0 : total;
        sql::bindAll(sale, {saleId, u"REG-%1"_s.arg(i), SqlValue{}, id, total, qint64(0), qint64(0),
                            qint64(0), total, paid, paid - total, credit ? u"credit"_s : u"cash"_s,
                            u"completed"_s, SqlValue{}, at, at, m_deviceId, SqlValue{}});
        sale.exec();
        sale.reset();
        if (credit) {
            // The debt is a positive row tied to the sale, the repayment a negative one a day
            // later tied to none. Sale 0 of 15,000 writes +15,000 and -7,500 and leaves 7,500
            // owed.
            sql::bindAll(debt, {newId(), id, saleId, total, SqlValue{}, at, m_deviceId});
            debt.exec();
            debt.reset();
            sql::bindAll(debt,
                         {newId(), id, SqlValue{}, -total / 2, SqlValue{}, at + 86400, m_deviceId});
            debt.exec();
            debt.reset();
        }
    }
    tx.commit();
    return id;
}

// The same lines and n give the same products and quantities again, so runs can be compared. n
// must not be negative, or the remainders below would no longer give valid quantities.
SaleRepository::NewSale BenchShop::saleOf(int lines, int n) const
{
    SaleRepository::NewSale sale;
    sale.deviceId = m_deviceId;
    sale.invoiceNo = u"BENCH-%1-%2"_s.arg(lines).arg(n);
    sale.paymentMethod = PaymentMethod::cash;
    const size_t count = m_plainItems.size();
    for (int l = 0; l < lines; ++l) {
        // A stride through the catalog that is coprime with its size in practice.
        SaleItemInput item = m_plainItems[(size_t(n) * 7919 + size_t(l) * 104729) % count];
        // Quantities go round from 1 to 3: sale 0 has 1, 2, 3, 1 and so on. paid grows with the
        // lines and ends at exactly their sum.
        item.qty = 1 + (n + l) % 3;
        sale.paid += item.price * item.qty;
        sale.items.append(item);
    }
    return sale;
}

} // namespace warmika::bench
