/*
 * Works out stock from a ledger of signed movements and writes the movements that change it. A key
 * is a product with an optional variant, and its stock is the sum of its rows; some reads take
 * stored balances instead when these are usable. The read functions take an open database, so a
 * one-off job, a live query and a write can share them. The stock-in, adjustment and count methods
 * check their input and insert inside one transaction, while live queries are given the tables
 * whose changes matter to them.
 */
#include "data/repositories/stock_repository.h"

#include "core/clock.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/settings_table.h"
#include "data/db/tables/stock_balances_table.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_movement_writer.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

const QString kStockMovements = QLatin1String(StockMovementsTable::kName);

// The key condition: a product's own stock is the rows without a variant.
QString keyCondition(const std::optional<QString> &variantId)
{
    // In SQL a comparison with NULL is never true, so the product's own rows need IS NULL instead
    // of a bound null. The two forms differ in their number of placeholders, so bindKey must be
    // given the same variantId as this function.
    return variantId ? u"\"product_id\" = ? AND \"variant_id\" = ?"_s
                     : u"\"product_id\" = ? AND \"variant_id\" IS NULL"_s;
}

void bindKey(SQLite::Statement &st, const QString &productId,
             const std::optional<QString> &variantId)
{
    // The positions are fixed at 1 and 2, so the key condition has to hold the first placeholders
    // of its statement.
    sql::bind(st, 1, productId);
    if (variantId)
        sql::bind(st, 2, *variantId);
}

// Oldest first; rows of the same second keep the order they were written in.
QList<StockMovement> readHistory(SQLite::Database &db, const QString &productId,
                                 const std::optional<QString> &variantId)
{
    SQLite::Statement st =
        sql::prepare(db, u"SELECT "_s + selectList(StockMovementsTable::info()) +
                             u" FROM \"stock_movements\" WHERE "_s + keyCondition(variantId) +
                             u" ORDER BY \"created_at\" ASC, rowid ASC"_s);
    bindKey(st, productId, variantId);
    return readRecords<StockMovement>(st);
}

// One movement written by a stock screen, inside the caller's transaction.
QString insertEntry(SQLite::Database &db, const QString &productId,
                    const std::optional<QString> &variantId, qint64 qtyChange,
                    StockMovementType type, const std::optional<QString> &note)
{
    // The reference fields stay empty, as these movements belong to no sale. The device id and the
    // time are taken when the job runs, not when the screen asked for it.
    return StockMovementWriter(db, deviceIdOn(db), nowUtc())
        .add({.productId = productId,
              .variantId = variantId,
              .qtyChange = qtyChange,
              .type = type,
              .note = note});
}

QString maxQuantityText()
{
    // The locale is fixed, so the thousands are grouped with dots whatever language the computer
    // uses.
    return QLocale(QLocale::Indonesian, QLocale::Indonesia)
        .toString(StockRepository::kMaxEntryQuantity);
}

// The screens never send these; a caller that does gets the reason and
// nothing is written.
void requireQuantity(qint64 quantity, qint64 least, const char *what)
{
    // Both limits are allowed values. `what` is the start of the sentence shown, and it is joined
    // on after the numbers are filled in, so a percent sign in it would not be taken for a
    // placeholder.
    if (quantity < least || quantity > StockRepository::kMaxEntryQuantity)
        throw std::invalid_argument(
            QString(QString::fromUtf8(what) +
                    u" harus angka bulat %1 sampai %2"_s.arg(least).arg(maxQuantityText()))
                .toStdString());
}

// The low stock list depends on more than the ledger: products and variants give the names and
// decide which lines exist, and the settings hold the threshold. This constant must stay below
// kStockMovements, which it copies when the program starts.
const TableSet kLowStockTables{kStockMovements, QLatin1String(ProductsTable::kName),
                               QLatin1String(ProductVariantsTable::kName),
                               QLatin1String(SettingsTable::kName)};

} // namespace

qint64 StockRepository::readStockOnHand(SQLite::Database &db, const QString &productId,
                                        const std::optional<QString> &variantId)
{
    // SUM over no rows is NULL, which COALESCE turns into 0 for a key without movements. An
    // aggregate without GROUP BY gives exactly one row, so a single step is enough.
    SQLite::Statement st =
        sql::prepare(db, u"SELECT COALESCE(SUM(\"qty_change\"), 0) FROM \"stock_movements\" "
                         u"WHERE "_s +
                             keyCondition(variantId));
    bindKey(st, productId, variantId);
    st.executeStep();
    return readInt(st, 0);
}

QFuture<QString> StockRepository::addMovement(const NewMovement &movement)
{
    // The job may run after this call has returned, so it holds its own copy of the movement.
    return m_db.run([movement](SQLite::Database &db) {
        // A movement that names no device is stamped with this computer's own id. The quantity is
        // written as given; the limits for typed quantities belong to the record methods.
        const QString deviceId = movement.deviceId.isEmpty() ? deviceIdOn(db) : movement.deviceId;
        return StockMovementWriter(db, deviceId, nowUtc())
            .add({.productId = movement.productId,
                  .variantId = movement.variantId,
                  .qtyChange = movement.qtyChange,
                  .type = movement.type,
                  .note = movement.note});
    });
}

QFuture<qint64> StockRepository::stockOnHand(const QString &productId,
                                             std::optional<QString> variantId)
{
    return m_db.run([productId, variantId](SQLite::Database &db) {
        return readStockOnHand(db, productId, variantId);
    });
}

std::unique_ptr<LiveQuery<qint64>>
StockRepository::watchStockOnHand(const QString &productId, std::optional<QString> variantId)
{
    return std::make_unique<LiveQuery<qint64>>(&m_db, TableSet{kStockMovements},
                                               [productId, variantId](SQLite::Database &db) {
                                                   return readStockOnHand(db, productId, variantId);
                                               });
}

StockByProduct StockRepository::readOwnStock(SQLite::Database &db, const QList<QString> &productIds)
{
    StockByProduct stock;
    // An id listed twice is one member here, and its second row below overwrites the first with
    // the same figure.
    stock.products = QSet<QString>(productIds.cbegin(), productIds.cend());
    // One figure per product of its own key, the ids bound as a list of rows:
    // its stored balance, or without the balances a sum over the ledger. The
    // obvious GROUP BY over "product_id" IN (...) copies and compares the id
    // on every movement row and ran twice as long on a busy shop; grouping by
    // variant as well would also sum every movement of the variants, which no
    // tile shows.
    const QString figure =
        StockBalancesTable::usable(db)
            ? u"IFNULL((SELECT \"qty\" FROM \"stock_balances\" WHERE \"product_id\" = "
              u"\"ids\".\"column1\" AND \"variant_id\" IS NULL), 0)"_s
            : u"(SELECT COALESCE(SUM(\"qty_change\"), 0) FROM \"stock_movements\" WHERE "
              u"\"product_id\" = \"ids\".\"column1\" AND \"variant_id\" IS NULL)"_s;
    // SQLite limits the placeholders of one statement, so long lists are read in parts. With parts
    // of 500, a list of 1200 ids would take three reads of 500, 500 and 200. An empty list runs no
    // statement at all, which matters because VALUES without a row is not valid SQL.
    for (qsizetype from = 0; from < productIds.size(); from += kIdsPerRead) {
        const qsizetype count = std::min(kIdsPerRead, productIds.size() - from);
        // The loop condition leaves at least one id for each part, so the first row is written
        // without a comma and the others follow with one.
        QString rows = u"(?)"_s;
        for (qsizetype i = 1; i < count; ++i)
            rows += u", (?)"_s;
        // SQLite itself names the only column of a VALUES list "column1"; the figure above looks
        // up its product through that name.
        SQLite::Statement st = sql::prepare(db, u"SELECT \"ids\".\"column1\", "_s + figure +
                                                    u" FROM (VALUES "_s + rows + u") AS \"ids\""_s);
        // Placeholders count from 1, list positions from 0.
        for (qsizetype i = 0; i < count; ++i)
            sql::bind(st, int(i + 1), productIds.at(from + i));
        // Each bound id gives a row even without movements, so every product asked for gets an
        // entry in `own`, if only 0.
        while (st.executeStep())
            stock.own.insert(readText(st, 0), readInt(st, 1));
    }
    return stock;
}

LiveQuery<StockByProduct>::Reader StockRepository::ownStockReader(QList<QString> productIds)
{
    // The reader owns the list of ids, so it can be kept and run again after the caller's list is
    // gone.
    return [productIds = std::move(productIds)](SQLite::Database &db) {
        return readOwnStock(db, productIds);
    };
}

std::unique_ptr<LiveQuery<StockByProduct>>
StockRepository::watchOwnStock(const QList<QString> &productIds)
{
    return std::make_unique<LiveQuery<StockByProduct>>(&m_db, TableSet{kStockMovements},
                                                       ownStockReader(productIds));
}

QFuture<QList<StockMovement>> StockRepository::history(const QString &productId,
                                                       std::optional<QString> variantId)
{
    return m_db.run([productId, variantId](SQLite::Database &db) {
        return readHistory(db, productId, variantId);
    });
}

QFuture<QList<StockCardRow>> StockRepository::stockCard(const QString &productId,
                                                        std::optional<QString> variantId)
{
    return m_db.run([productId, variantId](SQLite::Database &db) {
        QList<StockCardRow> rows;
        qint64 balance = 0;
        // The balance is a running sum and is right only because readHistory gives the oldest row
        // first. Movements of +10, -3 and +5 give balances of 10, 7 and 12, and the last one
        // equals readStockOnHand for the same key.
        for (const StockMovement &movement : readHistory(db, productId, variantId)) {
            balance += movement.qtyChange;
            rows.append(StockCardRow{movement, balance});
        }
        return rows;
    });
}

QFuture<std::optional<QDateTime>> StockRepository::lastMovementDate(const QString &productId)
{
    return m_db.run([productId](SQLite::Database &db) -> std::optional<QDateTime> {
        // Only sales count, and those of the product's variants count too, since the condition
        // doesn't mention the variant. Without a sale MAX still gives one row, holding NULL, which
        // is read as no date.
        SQLite::Statement st(db, "SELECT MAX(\"created_at\") FROM \"stock_movements\" "
                                 "WHERE \"product_id\" = ? AND \"type\" = ?");
        sql::bind(st, 1, productId);
        sql::bind(st, 2, toStored(StockMovementType::sale));
        st.executeStep();
        return readOptDateTime(st, 0);
    });
}

QFuture<int> StockRepository::lowStockThreshold()
{
    return m_db.run([](SQLite::Database &db) { return readLowStockThreshold(db); });
}

int StockRepository::readLowStockThreshold(SQLite::Database &db)
{
    // A missing or unreadable setting gives the record's default of 5.
    return SettingsRepository::read<LowStockSettings>(db).threshold;
}

QFuture<QList<LowStockEntry>> StockRepository::lowStockEntries()
{
    // Threshold and list are read in the same job, so the list fits the threshold it was made
    // with.
    return m_db.run(
        [](SQLite::Database &db) { return readLowStockEntries(db, readLowStockThreshold(db)); });
}

QFuture<QList<LowStockEntry>> StockRepository::lowStockEntries(qint64 threshold)
{
    return m_db.run(
        [threshold](SQLite::Database &db) { return readLowStockEntries(db, threshold); });
}

// Lists the keys whose stock is at or below the threshold: with 5, a stock of 5 is listed and 6 is
// not, and negative stock is listed too. The ledger way sums and sorts in memory what the balances
// way leaves to SQLite. Both order by stock, then product rowid, then variant rowid, so a change
// to the order or to the wording of a line has to be made in both.
QList<LowStockEntry> StockRepository::readLowStockEntries(SQLite::Database &db, qint64 threshold)
{
    // In SQLite, CROSS JOIN keeps the left table as the outer loop. The balances are thus filtered
    // first and a product is looked up only for the rows that pass.
    if (StockBalancesTable::usable(db)) {
        // The balances that are lines of the list and at most the threshold,
        // lowest first, equal stock in catalog order (the product's place,
        // then the variant's): only they are named, the rest of a large
        // catalog is never read.
        SQLite::Statement st(
            db, "SELECT p.\"name\", v.\"name\", b.\"qty\" FROM \"stock_balances\" AS b CROSS "
                "JOIN \"products\" AS p ON p.\"id\" = b.\"product_id\" LEFT JOIN "
                "\"product_variants\" AS v ON b.\"variant_id\" IS NOT NULL AND v.\"id\" = "
                "b.\"variant_id\" WHERE b.\"listed\" = 1 AND b.\"qty\" <= ? ORDER BY b.\"qty\", "
                "p.rowid, v.rowid");
        sql::bind(st, 1, threshold);
        QList<LowStockEntry> entries;
        while (st.executeStep()) {
            // A balance of the product's own stock joins no variant, so the name is NULL and the
            // line shows the product alone; otherwise it reads like "Kopi - Besar".
            const std::optional<QString> variant = readOptText(st, 1);
            const QString product = readText(st, 0);
            entries.append(
                {variant ? QString(product + u" - "_s + *variant) : product, readInt(st, 2)});
        }
        return entries;
    }
    // One pass over the ledger instead of one query per product: the same
    // sums, without a catalog-sized number of statements.
    QHash<QString, qint64> ownStock;
    QHash<std::pair<QString, QString>, qint64> variantStock;
    {
        // GROUP BY puts NULLs in one group, so the rows without a variant give a single sum per
        // product. Keys without movements have no row here and are taken as 0 when looked up
        // below.
        SQLite::Statement st(db, "SELECT \"product_id\", \"variant_id\", SUM(\"qty_change\") "
                                 "FROM \"stock_movements\" GROUP BY \"product_id\", "
                                 "\"variant_id\"");
        while (st.executeStep()) {
            const QString productId = readText(st, 0);
            const std::optional<QString> variantId = readOptText(st, 1);
            const qint64 sum = readInt(st, 2);
            if (variantId)
                variantStock.insert({productId, *variantId}, sum);
            else
                ownStock.insert(productId, sum);
        }
    }
    // Only the columns the list shows: a whole record per product and variant
    // would cost more than the ledger sums on a large catalog.
    struct VariantName
    {
        QString id;
        QString name;
    };
    QHash<QString, QList<VariantName>> variantsByProduct;
    {
        // Deleted variants are left out only here. Their movements are still in variantStock, but
        // nothing asks for those sums. The order by rowid carries over into each product's list,
        // because the variants are appended as they are read.
        SQLite::Statement st(db, "SELECT \"id\", \"product_id\", \"name\" FROM "
                                 "\"product_variants\" WHERE \"deleted_at\" IS NULL "
                                 "ORDER BY rowid");
        while (st.executeStep())
            variantsByProduct[readText(st, 1)].append({readText(st, 0), readText(st, 2)});
    }

    // The products of the catalog list: active, not hidden, in catalog order.
    QList<LowStockEntry> entries;
    SQLite::Statement products(db, "SELECT \"id\", \"name\", \"has_variants\" FROM "
                                   "\"products\" WHERE \"deleted_at\" IS NULL AND "
                                   "\"is_active\" = 1 ORDER BY rowid");
    while (products.executeStep()) {
        const QString productId = readText(products, 0);
        const QString name = readText(products, 1);
        // A product without variants is one line with its own stock. One that never had a movement
        // counts as 0, so it is listed at any threshold from 0 up.
        if (!readBool(products, 2)) {
            const qint64 stock = ownStock.value(productId, 0);
            if (stock <= threshold)
                entries.append({name, stock});
            continue;
        }
        // A product with variants gets a line for each low variant and none for its own stock.
        // With stocks of 2 and 9 and a threshold of 5 only the first variant is listed, and a
        // product whose variants are all deleted adds nothing.
        for (const VariantName &variant : variantsByProduct.value(productId)) {
            const qint64 stock = variantStock.value({productId, variant.id}, 0);
            if (stock <= threshold)
                entries.append({QString(name + u" - "_s + variant.name), stock});
        }
    }
    // Stable, so equal stock keeps catalog order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const LowStockEntry &a, const LowStockEntry &b) { return a.stock < b.stock; });
    return entries;
}

QFuture<QString> StockRepository::recordStockIn(const QString &productId,
                                                std::optional<QString> variantId, qint64 quantity,
                                                const QString &note)
{
    return m_db.transaction([productId, variantId, quantity, note](SQLite::Database &db) {
        requireQuantity(quantity, 1, "Jumlah masuk");
        const QString text = note.trimmed();
        // The quantity is at least 1 by now, so stock in can only raise the stock. A note of
        // nothing but spaces is stored as none.
        return insertEntry(db, productId, variantId, quantity, StockMovementType::purchase,
                           text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
}

QFuture<QString> StockRepository::recordAdjustment(const QString &productId,
                                                   std::optional<QString> variantId,
                                                   qint64 qtyChange, const QString &reason)
{
    return m_db.transaction([productId, variantId, qtyChange, reason](SQLite::Database &db) {
        // The limits apply to the size of the change, while the sign is kept for the insert: -3 is
        // checked as 3 and written as -3. A change of 0 is refused.
        requireQuantity(qtyChange < 0 ? -qtyChange : qtyChange, 1, "Jumlah");
        const QString text = reason.trimmed();
        // Tested after trimming, so a reason made only of spaces is refused as well.
        if (text.isEmpty())
            throw std::invalid_argument("Alasan penyesuaian wajib diisi");
        return insertEntry(db, productId, variantId, qtyChange, StockMovementType::adjustment,
                           text);
    });
}

QFuture<StockTakeResult> StockRepository::recordStockTake(const QString &productId,
                                                          std::optional<QString> variantId,
                                                          qint64 counted)
{
    return m_db.transaction([productId, variantId, counted](SQLite::Database &db) {
        // Unlike the other entries a count may be 0, for an empty shelf.
        requireQuantity(counted, 0, "Stok fisik");
        // Read here, not on the screen: nothing can commit between this read
        // and the write below.
        StockTakeResult result;
        result.recorded = readStockOnHand(db, productId, variantId);
        // The ledger is corrected by a movement, not overwritten. With 12 recorded and 9 counted
        // the difference is -3, and once that row is added the sum is 9; with -4 recorded and 6
        // counted it is 10.
        result.difference = counted - result.recorded;
        // A count that matches the record adds no row; the caller still gets the result, with a
        // difference of 0.
        if (result.difference != 0)
            insertEntry(db, productId, variantId, result.difference, StockMovementType::opname,
                        kStockTakeNote);
        return result;
    });
}

std::unique_ptr<LiveQuery<LowStockList>> StockRepository::watchLowStock()
{
    return std::make_unique<LiveQuery<LowStockList>>(
        &m_db, kLowStockTables, [](SQLite::Database &db) {
            LowStockList list;
            // The threshold is read again on each run and passed on, so the one shown with the
            // list is the one that chose its entries.
            list.threshold = readLowStockThreshold(db);
            list.entries = readLowStockEntries(db, list.threshold);
            return list;
        });
}

QFuture<void> StockRepository::saveLowStockThreshold(qint64 threshold)
{
    return m_db.run([threshold](SQLite::Database &db) {
        // A threshold of 0 is allowed and lists only what has run out or gone below zero.
        requireQuantity(threshold, 0, "Ambang stok menipis");
        SettingsRepository::write(db, LowStockSettings{int(threshold)});
    });
}

QString StockRepository::typeLabel(StockMovementType type)
{
    // There is no default case, so compilers that check switches over enums can point out a type
    // without a label. A value outside the listed types falls through to the empty text.
    switch (type) {
    case StockMovementType::initial:
        return u"Stok Awal"_s;
    case StockMovementType::purchase:
        return u"Stok Masuk"_s;
    case StockMovementType::sale:
        return u"Penjualan"_s;
    case StockMovementType::adjustment:
        return u"Penyesuaian"_s;
    case StockMovementType::opname:
        return u"Opname"_s;
    case StockMovementType::returnStock:
        return u"Retur"_s;
    case StockMovementType::transferIn:
        return u"Transfer Masuk"_s;
    case StockMovementType::transferOut:
        return u"Transfer Keluar"_s;
    }
    return {};
}

} // namespace warmika
