/*
 * Fills a new SQLite file with an invented shop for benchmarks, sized by a preset or by the
 * caller. generateShop has the schema code create the tables, removes what would slow the inserts,
 * writes the rows in one transaction, then rebuilds what it removed and times each stage. Rows
 * pass through one RowWriter per table, and the sellable items gathered while products are written
 * are what stock movements and sales draw from. Values and ids come from two seeded engines, so
 * adding or reordering a draw shifts the later results of that engine.
 */
#include "shop_generator.h"

#include "data/db/schema.h"
#include "data/db/sql.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/settings_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <random>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika::bench {

namespace {

struct Preset
{
    const char *name;
    ShopSize size;
};

// Fields a preset leaves out keep the defaults of ShopSize, so changing a default also changes the
// presets that rely on it. Movements add up from first stock, purchases, adjustments, stock takes
// and sale lines: for "minimarket" 120,000 + 450,000 + 150,000 + 80,000 + 1,200,000 = 2,000,000.
const Preset kPresets[] = {
    {"large", {}},
    {"small",
     {.products = 2000,
      .productsWithVariants = 200,
      .sales = 25000,
      .lines = 75000,
      .customers = 500,
      .purchases = 15000,
      .adjustments = 5000,
      .stockTakes = 2600}},
    {"minimarket",
     {.products = 100000,
      .productsWithVariants = 10000,
      .sales = 400000,
      .lines = 1200000,
      .customers = 10000,
      .purchases = 450000,
      .adjustments = 150000,
      .stockTakes = 80000}},
    {"decade",
     {.sales = 833000,
      .lines = 2500000,
      .purchases = 250000,
      .adjustments = 80000,
      .stockTakes = 46000,
      .years = 10}},
};

} // namespace

std::optional<ShopSize> ShopSize::preset(const QString &name)
{
    for (const Preset &preset : kPresets) {
        if (name == QLatin1String(preset.name))
            return preset.size;
    }
    return std::nullopt;
}

QStringList ShopSize::presetNames()
{
    QStringList names;
    for (const Preset &preset : kPresets)
        names << QLatin1String(preset.name);
    return names;
}

QDateTime shopEnd()
{
    // A fixed instant in UTC, so the generated times depend neither on the day of the run nor on
    // the machine's time zone.
    return QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
}

QString productSku(int index)
{
    // The index is padded with zeros to ten digits: 7 gives 8990000000007.
    return u"899%1"_s.arg(index, 10, 10, QLatin1Char('0'));
}

namespace {

// A prepared INSERT of every column of a table, reused for each row.
class RowWriter
{
public:
    // Values are bound by position, so a row must list them in the order in which selectList names
    // the columns. The database must outlive the writer.
    RowWriter(SQLite::Database &db, const TableInfo &table)
        : m_columns(int(table.columns.size()))
    {
        QStringList marks;
        for (int i = 0; i < m_columns; ++i)
            marks << u"?"_s;
        m_statement = std::make_unique<SQLite::Statement>(
            db, QString(u"INSERT INTO "_s + QLatin1String(table.name) + u" ("_s +
                        selectList(table) + u") VALUES ("_s + marks.join(u", "_s) + u')')
                    .toStdString());
    }

    void write(std::initializer_list<SqlValue> values)
    {
        // A column added to the schema stops the run here. Without the check a short row could
        // leave parameters unset or still holding the previous row's values, as a reset in SQLite
        // does not clear bindings.
        if (int(values.size()) != m_columns)
            throw std::logic_error("column count");
        sql::bindAll(*m_statement, values);
        m_statement->exec();
        // SQLite refuses new bindings on a statement that has run until it is reset, so the next
        // write depends on this.
        m_statement->reset();
    }

private:
    int m_columns;
    std::unique_ptr<SQLite::Statement> m_statement;
};

const QStringList kBrands = {u"Indo"_s,  u"Sari"_s,   u"Maju"_s,  u"Jaya"_s,  u"Sinar"_s,
                             u"Mekar"_s, u"Berkah"_s, u"Sehat"_s, u"Segar"_s, u"Prima"_s};
const QStringList kGoods = {u"Mie Goreng"_s, u"Kopi Susu"_s,   u"Teh Manis"_s,     u"Sabun Mandi"_s,
                            u"Beras"_s,      u"Gula Pasir"_s,  u"Minyak Goreng"_s, u"Susu UHT"_s,
                            u"Roti Tawar"_s, u"Kecap Manis"_s, u"Sambal"_s,        u"Air Mineral"_s,
                            u"Biskuit"_s,    u"Keripik"_s,     u"Shampo"_s,        u"Pasta Gigi"_s};
const QStringList kSizes = {u"Kecil"_s, u"Sedang"_s, u"Besar"_s};

// Version-4 UUIDs drawn from the generator's own seeded engine, so a preset is
// written byte for byte the same on every run.
class IdMaker
{
public:
    // The engine is borrowed, not copied: each id advances the caller's engine by two draws.
    explicit IdMaker(std::mt19937_64 &rng)
        : m_rng(rng)
    {
    }

    QString operator()()
    {
        quint64 high = m_rng();
        quint64 low = m_rng();
        // Puts the version digit 4 at the head of the third group: low bits 0xABCD become 0x4BCD.
        high = (high & ~quint64(0xF000)) | quint64(0x4000);
        // The top two bits become 10, so the fourth group starts with 8, 9, a or b: a leading f
        // (1111) turns into b (1011).
        low = (low & ~(quint64(0xC) << 60)) | (quint64(0x8) << 60);
        const QString hex =
            u"%1%2"_s.arg(high, 16, 16, QLatin1Char('0')).arg(low, 16, 16, QLatin1Char('0'));
        return hex.left(8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) +
               u'-' + hex.mid(20);
    }

private:
    std::mt19937_64 &m_rng;
};

// One thing that can be sold: a plain product, with no variantId, or a single variant. Name, code
// and prices are kept here so that sale lines are written without reading the tables back.
struct Item
{
    QString productId;
    std::optional<QString> variantId;
    QString name;
    QString sku;
    qint64 cost;
    qint64 price;
};

} // namespace

GenerationTimes generateShop(const QString &path, const ShopSize &size)
{
    QElapsedTimer timer;
    timer.start();
    // A run that throws later leaves its file behind, and the next run stops here until that file
    // is removed.
    if (QFile::exists(path))
        throw std::runtime_error("refusing to overwrite " + path.toStdString());
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    schema::migrate(db);
    // The rows go in first and the speed indexes are built over them at the end,
    // as the program's first open builds them over an older shop's file.
    for (const schema::SpeedIndex &index : schema::speedIndexes())
        db.exec(std::string("DROP INDEX ") + index.name);
    // So are the stock balances and the search index, which triggers would
    // otherwise keep row by row.
    schema::dropDerivedData(db);
    // Only the generator speeds up its own bulk load; the program sets no pragmas.
    db.exec("PRAGMA journal_mode = OFF");
    // SQLite does not let this setting change inside a transaction, so it must come before the
    // transaction opens. With the journal off, a failed load cannot be rolled back.
    db.exec("PRAGMA synchronous = OFF");

    std::mt19937_64 rng(42);
    // Ids from a second engine, so the rows' values do not depend on how many
    // ids were drawn before them.
    std::mt19937_64 idEngine(7);
    IdMaker newId(idEngine);
    // Both ends are included, and lo must not exceed hi.
    auto pick = [&rng](qint64 lo, qint64 hi) {
        return std::uniform_int_distribution<qint64>(lo, hi)(rng);
    };
    const QString device = u"00000000-0000-4000-8000-000000000001"_s;
    const qint64 end = shopEnd().toSecsSinceEpoch();
    // A year counts as 365 days, so three years are 94,608,000 seconds and the history begins on 2
    // December 2023 at noon UTC.
    const qint64 start = end - qint64(size.years) * 365 * 86400;

    SQLite::Transaction tx(db);
    RowWriter settings(db, SettingsTable::info());
    settings.write({u"device_id"_s, device});
    settings.write({u"store_name"_s, u"Toko Besar Sejahtera"_s});
    settings.write({u"has_device_setup"_s, u"true"_s});

    RowWriter categories(db, CategoriesTable::info());
    std::vector<QString> categoryIds;
    for (int i = 0; i < size.categories; ++i) {
        categoryIds.push_back(newId());
        categories.write(
            {categoryIds.back(), u"Kategori %1"_s.arg(i + 1), qint64(i), start, start, SqlValue{}});
    }

    RowWriter products(db, ProductsTable::info());
    RowWriter variants(db, ProductVariantsTable::info());
    RowWriter movements(db, StockMovementsTable::info());
    std::vector<Item> items;
    // A plain product gives one item and one with variants gives three, hence two extra for each
    // of those: 2,000 products, 200 with variants, make 2,400 items.
    items.reserve(size.products + size.productsWithVariants * 2);
    for (int i = 0; i < size.products; ++i) {
        const QString id = newId();
        // Spreads the variants evenly: 2,000 / 200 = 10 picks products 0, 10, 20 and so on.
        // productsWithVariants must lie between 1 and products, or the divisor is zero.
        const bool withVariants = i % (size.products / size.productsWithVariants) == 0;
        // Costs are whole hundreds from 1,000 to 200,000, so the fifth added below is exact: a
        // cost of 1,000 sells at 1,700.
        const qint64 cost = pick(10, 2000) * 100;
        const qint64 price = cost + cost / 5 + 500;
        const SqlValue discount = (i % 17 == 0) ? SqlValue(price - 200) : SqlValue{};
        // The brand changes with each product and the goods with every tenth: product 25 is "Mekar
        // Teh Manis 25". The pairs repeat after 160 products, and the number keeps the names
        // distinct.
        const QString name = kBrands[i % kBrands.size()] + u' ' + kGoods[(i / 10) % kGoods.size()] +
                             u' ' + QString::number(i);
        const QString sku = productSku(i);
        products.write({id, name, sku, categoryIds[i % categoryIds.size()], u"pcs"_s, cost, price,
                        discount, qint64(withVariants ? 1 : 0), SqlValue{}, qint64(1), start, start,
                        SqlValue{}});
        if (!withVariants) {
            items.push_back({id, std::nullopt, name, sku, cost, price});
            continue;
        }
        // Only the variants become items, not their product. From a cost of 1,000 and a price of
        // 1,700 the third variant gets 2,000 and 3,100.
        for (int v = 0; v < 3; ++v) {
            const QString variantId = newId();
            const QString variantSku = sku + u'-' + QString::number(v + 1);
            variants.write({variantId, id, kSizes[v], variantSku, cost + v * 500, price + v * 700,
                            start, start, SqlValue{}});
            items.push_back({id, variantId, name + u" - "_s + kSizes[v], variantSku, cost + v * 500,
                             price + v * 700});
        }
    }

    auto movement = [&](const Item &item, qint64 qty, const QString &type, const SqlValue &refType,
                        const SqlValue &refId, const SqlValue &note, qint64 at) {
        movements.write({newId(), item.productId,
                         item.variantId ? SqlValue(*item.variantId) : SqlValue{}, qty, type,
                         refType, refId, note, at, device});
    };
    // Opening stock is dated at the very start, so no other movement is older.
    for (const Item &item : items)
        movement(item, pick(20, 200), u"initial"_s, {}, {}, u"Stok awal"_s, start);
    for (int i = 0; i < size.purchases; ++i)
        movement(items[pick(0, qint64(items.size()) - 1)], pick(5, 100), u"purchase"_s, {}, {},
                 SqlValue{}, pick(start, end));
    for (int i = 0; i < size.adjustments; ++i)
        movement(items[pick(0, qint64(items.size()) - 1)], pick(-5, 5), u"adjustment"_s, {}, {},
                 u"Rusak"_s, pick(start, end));
    for (int i = 0; i < size.stockTakes; ++i)
        movement(items[pick(0, qint64(items.size()) - 1)], pick(-3, 3), u"opname"_s, {}, {},
                 SqlValue{}, pick(start, end));

    RowWriter customers(db, CustomersTable::info());
    std::vector<QString> customerIds;
    for (int i = 0; i < size.customers; ++i) {
        customerIds.push_back(newId());
        customers.write({customerIds.back(), u"Pelanggan %1"_s.arg(i + 1),
                         u"08%1"_s.arg(1200000000 + i), SqlValue{}, pick(0, 500), start, start,
                         SqlValue{}});
    }

    RowWriter sales(db, TransactionsTable::info());
    RowWriter lines(db, TransactionItemsTable::info());
    RowWriter debts(db, CustomerDebtPaymentsTable::info());
    const QStringList methods = {u"cash"_s, u"cash"_s, u"cash"_s, u"qris"_s, u"edc"_s, u"credit"_s};
    int linesLeft = size.lines;
    // Zipf-like popularity so best-seller lists have a real shape.
    std::vector<double> weights(items.size());
    // The multiplier scatters the popular items over the catalog. With 24,000 items, item 0 weighs
    // 1 and item 1 weighs 1/7,920; the two numbers share no factor, so each rank occurs once.
    for (size_t i = 0; i < items.size(); ++i)
        weights[i] = 1.0 / double(1 + (i * 7919) % items.size());
    std::discrete_distribution<size_t> popular(weights.begin(), weights.end());
    for (int s = 0; s < size.sales; ++s) {
        const int salesLeft = size.sales - s;
        // Holds back one line for each sale still to come, and the last sale takes the rest, so
        // the total is exactly size.lines. With 3 sales and 4 lines left, a pick of 5 is cut to 2.
        // There must be at least as many lines as sales.
        const int count = salesLeft == 1
                              ? linesLeft
                              : int(std::clamp<qint64>(pick(1, 5), 1, linesLeft - (salesLeft - 1)));
        linesLeft -= count;
        // Sales are spaced evenly, then moved up to an hour later, so close neighbours can be out
        // of time order.
        const qint64 at = start + (end - start) * s / size.sales + pick(0, 3600);
        const QString saleId = newId();
        qint64 subtotal = 0;
        // The lines are written before their sale's row, because its subtotal is known only once
        // they are summed.
        for (int l = 0; l < count; ++l) {
            const Item &item = items[popular(rng)];
            const qint64 qty = pick(1, 3);
            subtotal += item.price * qty;
            lines.write({newId(), saleId, item.productId,
                         item.variantId ? SqlValue(*item.variantId) : SqlValue{}, item.name,
                         item.sku, item.price, item.cost, qty, qint64(0), item.price * qty});
            movement(item, -qty, u"sale"_s, u"transaction"_s, saleId, SqlValue{}, at);
        }
        // Half the sales are cash, and one in six is credit: sales 5, 11, 17 and so on.
        const QString method = methods[s % methods.size()];
        const bool credit = method == u"credit"_s;
        // A credit sale must name a customer, as its debt row does, so size.customers must be at
        // least 1.
        const SqlValue customer =
            (credit || s % 4 == 0) ? SqlValue(customerIds[s % customerIds.size()]) : SqlValue{};
        // A credit sale of 3,400 is paid 1,700 now; its row then holds a difference of -1,700, and
        // a debt of 1,700 is recorded.
        const qint64 paid = credit ? subtotal / 2 : subtotal;
        sales.write({saleId, u"INV-%1"_s.arg(s), SqlValue{}, customer, subtotal, qint64(0),
                     qint64(0), qint64(0), subtotal, paid, paid - subtotal, method,
                     s % 500 == 0 ? u"void"_s : u"completed"_s, SqlValue{}, at, at, device,
                     SqlValue{}});
        if (credit) {
            debts.write({newId(), customer, saleId, subtotal - paid, SqlValue{}, at, device});
            if (s % 2 == 0)
                debts.write({newId(), customer, SqlValue{}, -(subtotal - paid) / 2, u"Cicilan"_s,
                             at + 86400, device});
        }
    }
    tx.commit();

    GenerationTimes times;
    // Covers creating the schema and the commit as well as the inserts; restart also begins the
    // next stage's time.
    times.rows = double(timer.restart()) / 1000.0;
    // Timed with the program's own (default) journal and syncing.
    db.exec("PRAGMA journal_mode = DELETE");
    db.exec("PRAGMA synchronous = FULL");
    schema::createSpeedIndexes(db);
    times.speedIndexes = double(timer.restart()) / 1000.0;
    schema::buildDerivedData(db);
    times.derivedData = double(timer.elapsed()) / 1000.0;
    return times;
}

} // namespace warmika::bench
