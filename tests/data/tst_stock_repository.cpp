/*
 * Runs Qt Test cases against a stock ledger kept as signed movement rows, checking that stock on
 * hand, the running stock card, the low-stock list and the live reads agree with those rows. A
 * case gets its own temporary database and repositories from init, and cleanup drops them again.
 * Cases fill the ledger through small helpers that block on the repositories' futures, then read
 * the result back. Live figures arrive through the event loop some time after a write commits, so
 * they are polled with the QTRY macros rather than compared at once. Sales go through a
 * SaleRepository on the same database, which shows that stock follows writes made outside
 * StockRepository.
 */
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/setting_keys.h"
#include "data/providers/stock_in_view.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/low_stock_texts.h"
#include "support/std_metatypes.h"
#include "support/temp_database.h"

#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Stamped on rows the cases write with an explicit device. The recordStockIn, recordAdjustment and
// recordStockTake calls take no device, so rows from those carry the installation's own id
// instead.
const QString kDevice = u"device-1"_s;

// Keeps the card's order, so one list comparison checks both the sort and the running sum:
// movements 10, -3, -2 must give 10, 7, 5.
QList<qint64> balancesOf(const QList<StockCardRow> &rows)
{
    QList<qint64> out;
    for (const StockCardRow &row : rows)
        out << row.balance;
    return out;
}

} // namespace

// Qt Test calls init and cleanup around each case and each data row, so ids, settings and
// movements do not carry over from one to the next.
class TestStockRepository : public QObject
{
    Q_OBJECT

private:
    // Must outlive both repositories, which are built on the database inside it. Declared first,
    // it is also destroyed last. The first dereference reaches the TempDatabase, the second the
    // database it holds, hence **m_db and (*m_db)->run.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ProductRepository> m_products;
    std::unique_ptr<StockRepository> m_stock;

    // Blocks until the product is stored and returns it with its id. No movement is written, so
    // its stock starts at 0. The prices are fixed because the stock figures do not depend on them.
    Product addProduct(const QString &name, bool hasVariants = false)
    {
        return await(m_products->createProduct({.name = name,
                                                .unit = u"pcs"_s,
                                                .costPrice = 100,
                                                .sellPrice = 200,
                                                .hasVariants = hasVariants}));
    }

    // Does not look at the product's hasVariants flag; the low-stock case relies on this to give a
    // variant to a product whose flag is cleared.
    ProductVariant addVariant(const Product &p, const QString &name)
    {
        return await(m_products->createVariant(
            {.productId = p.id, .name = name, .costPrice = 100, .sellPrice = 200}));
    }

    // Adds a signed quantity and returns the new movement's id. The caller cannot choose the time,
    // so several calls usually land in the same second; use moveAt when the order in time matters.
    QString move(const QString &productId, qint64 qty,
                 StockMovementType type = StockMovementType::adjustment,
                 std::optional<QString> variantId = std::nullopt)
    {
        return await(m_stock->addMovement({.productId = productId,
                                           .variantId = variantId,
                                           .qtyChange = qty,
                                           .type = type,
                                           .note = std::nullopt,
                                           .deviceId = kDevice}));
    }

    // A movement written at a chosen time, as an older file would hold it.
    void moveAt(const QString &productId, qint64 qty, StockMovementType type, qint64 seconds,
                std::optional<QString> variantId = std::nullopt)
    {
        StockMovementsCompanion row;
        // The id is built from time and quantity, so 2000 and -3 give "m-2000--3". Two rows with
        // the same second and quantity would get the same id, even for different products.
        row.id = u"m-"_s + QString::number(seconds) + u'-' + QString::number(qty);
        row.productId = productId;
        row.variantId = variantId;
        row.qtyChange = qty;
        row.type = type;
        row.createdAt = QDateTime::fromSecsSinceEpoch(seconds);
        row.deviceId = kDevice;
        // Inserts the row directly, since addMovement is given no time. The job captures its own
        // copy of the row and is awaited, so the row is in place when the helper returns.
        await((*m_db)->run(
            [row](SQLite::Database &db) { sql::insert(db, StockMovementsTable::info(), row); }));
    }

private Q_SLOTS:
    void init()
    {
        // The database comes first because both repositories are constructed from it.
        m_db = std::make_unique<TempDatabase>();
        m_products = std::make_unique<ProductRepository>(**m_db);
        m_stock = std::make_unique<StockRepository>(**m_db);
    }

    void cleanup()
    {
        // Reverse of init: the repositories go before the database they were built on.
        m_stock.reset();
        m_products.reset();
        m_db.reset();
    }

    void addMovementWritesOneRow()
    {
        // Cut to whole seconds so that a createdAt held to the second still passes. With the
        // milliseconds kept, a start at 10.7 s would count as later than a row stamped 10 s.
        const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        // An unknown product and a quantity of 0 are both accepted: addMovement is the plain
        // ledger write, while the limits on user entries sit in the record methods tested further
        // down.
        const QString id = await(m_stock->addMovement({.productId = u"no-such-product"_s,
                                                       .qtyChange = 0,
                                                       .type = StockMovementType::purchase,
                                                       .note = u"Kiriman pagi"_s,
                                                       .deviceId = kDevice}));
        const auto rows = await(m_stock->history(u"no-such-product"_s));
        QCOMPARE(rows.size(), 1);
        const StockMovement &m = rows.first();
        QCOMPARE(m.id, id);
        QCOMPARE(m.variantId, std::optional<QString>());
        QCOMPARE(m.qtyChange, 0);
        QCOMPARE(m.type, StockMovementType::purchase);
        QCOMPARE(m.refType, std::optional<QString>());
        QCOMPARE(m.refId, std::optional<QString>());
        QCOMPARE(m.note, std::optional<QString>(u"Kiriman pagi"_s));
        QCOMPARE(m.deviceId, kDevice);
        QVERIFY(m.createdAt >= before);
    }

    void stockIsKeyedByProductAndVariant()
    {
        const Product shirt = addProduct(u"Kaos"_s, true);
        const ProductVariant red = addVariant(shirt, u"Merah"_s);
        const ProductVariant blue = addVariant(shirt, u"Biru"_s);
        const Product other = addProduct(u"Topi"_s);
        move(shirt.id, 10, StockMovementType::initial);
        move(shirt.id, -1);
        move(shirt.id, 4, StockMovementType::purchase, red.id);
        move(shirt.id, -6, StockMovementType::sale, red.id);
        move(shirt.id, 8, StockMovementType::purchase, blue.id);
        // A variant id under another product is that product's key, not ours.
        move(other.id, 50, StockMovementType::purchase, red.id);

        // Own key: 10 - 1 = 9, with neither variant added in. Red: 4 - 6 = -2, so stock can fall
        // below zero and is not clamped.
        QCOMPARE(await(m_stock->stockOnHand(shirt.id)), 9);
        QCOMPARE(await(m_stock->stockOnHand(shirt.id, red.id)), -2);
        QCOMPARE(await(m_stock->stockOnHand(shirt.id, blue.id)), 8);
        // The only movement of this product carries a variant id, so its own key has no rows and
        // reads 0. An id that was never moved reads 0 as well, not an error.
        QCOMPARE(await(m_stock->stockOnHand(other.id)), 0);
        QCOMPARE(await(m_stock->stockOnHand(other.id, red.id)), 50);
        QCOMPARE(await(m_stock->stockOnHand(u"never-moved"_s)), 0);
        QCOMPARE(await(m_stock->history(shirt.id)).size(), 2);
        QCOMPARE(await(m_stock->history(shirt.id, red.id)).size(), 2);
    }

    void stockCardRunsOldestFirst()
    {
        const Product p = addProduct(u"Gula"_s);
        // Written out of time order: the card follows created_at.
        moveAt(p.id, -3, StockMovementType::sale, 2000);
        moveAt(p.id, 10, StockMovementType::initial, 1000);
        moveAt(p.id, -2, StockMovementType::adjustment, 3000);
        // Lies in time between the product's own rows at 1000 and 2000. If the card mixed keys,
        // the balances would run 10, 109, 106, 104.
        moveAt(p.id, 99, StockMovementType::purchase, 1500, u"v"_s);

        const auto card = await(m_stock->stockCard(p.id));
        // By time the changes are 10, -3, -2, so the balance runs 10, 10 - 3 = 7, 7 - 2 = 5.
        QCOMPARE(balancesOf(card), (QList<qint64>{10, 7, 5}));
        QCOMPARE(card.first().movement.type, StockMovementType::initial);
        QCOMPARE(card.last().movement.type, StockMovementType::adjustment);
        // The card's last balance and the stock on hand are two readings of the same rows and have
        // to agree.
        QCOMPARE(card.last().balance, await(m_stock->stockOnHand(p.id)));
        QCOMPARE(balancesOf(await(m_stock->stockCard(p.id, u"v"_s))), QList<qint64>{99});
        QCOMPARE(await(m_stock->stockCard(u"none"_s)).size(), 0);

        // Rows of one second keep the order they were written in.
        const Product q = addProduct(u"Beras"_s);
        // These three normally share one second, so time alone cannot order them. Were the sale
        // sorted first, the balances would start at -3.
        move(q.id, 10, StockMovementType::initial);
        move(q.id, -3, StockMovementType::sale);
        move(q.id, -2);
        QCOMPARE(balancesOf(await(m_stock->stockCard(q.id))), (QList<qint64>{10, 7, 5}));
    }

    // Columns are the stored setting, the threshold it must be read as, and the list that results.
    // The slot of the same name without _data runs once per row.
    void lowStockThresholdFromSettings_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QStringList>("listed");
        // Lowest stock first. The threshold is inclusive: a stock of exactly 5 is listed, 6 is
        // not.
        const QStringList atFive{u"Minus=-2"_s, u"Kosong=0"_s, u"Pas=5"_s};
        // An unset optional leaves the setting unwritten. A missing setting and one that does not
        // parse as a number both fall back to 5.
        QTest::newRow("absent") << std::optional<QString>() << 5 << atFive;
        QTest::newRow("empty") << std::optional<QString>(QString()) << 5 << atFive;
        QTest::newRow("not a number") << std::optional<QString>(u"abc"_s) << 5 << atFive;
        // Zero is a threshold in its own right and does not trigger the fallback; products at 0 or
        // below are still listed.
        QTest::newRow("zero") << std::optional<QString>(u"0"_s) << 0
                              << QStringList{u"Minus=-2"_s, u"Kosong=0"_s};
        QTest::newRow("twelve") << std::optional<QString>(u"12"_s) << 12
                                << QStringList{u"Minus=-2"_s, u"Kosong=0"_s, u"Pas=5"_s,
                                               u"Enam=6"_s, u"Banyak=12"_s};
    }

    void lowStockThresholdFromSettings()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, threshold);
        QFETCH(QStringList, listed);
        // Stored before the threshold is read below; the row without a stored value skips this.
        if (stored)
            await(SettingsRepository(**m_db).set(SettingKeys::kLowStockThreshold, *stored));
        // Created in an order unlike the expected one, so the list has to be sorted by stock to
        // match.
        move(addProduct(u"Banyak"_s).id, 12);
        move(addProduct(u"Pas"_s).id, 5);
        addProduct(u"Kosong"_s);
        move(addProduct(u"Minus"_s).id, -2, StockMovementType::sale);
        move(addProduct(u"Enam"_s).id, 6);

        // The list takes the threshold as an argument, so the value just read is passed on and
        // both steps are checked together.
        const int read = await(m_stock->lowStockThreshold());
        QCOMPARE(read, threshold);
        QCOMPARE(entryTexts(await(m_stock->lowStockEntries(read))), listed);
    }

    void lowStockListsVariantsOfFlaggedProducts()
    {
        const Product shirt = addProduct(u"Kaos"_s, true);
        const ProductVariant red = addVariant(shirt, u"Merah"_s);
        const ProductVariant blue = addVariant(shirt, u"Biru"_s);
        // Has no movements, so at stock 0 it would be listed if deleted variants were not left
        // out.
        const ProductVariant gone = addVariant(shirt, u"Hijau"_s);
        await(m_products->softDeleteVariant(gone.id));
        move(shirt.id, 100, StockMovementType::initial); // the product's own stock is ignored
        move(shirt.id, 2, StockMovementType::purchase, red.id);
        move(shirt.id, 8, StockMovementType::purchase, blue.id);

        // Flag set, no variants: nothing at all.
        addProduct(u"Celana"_s, true);
        // Flag cleared, variant movements do not count: its own stock is 0.
        const Product cap = addProduct(u"Topi"_s);
        const ProductVariant capVariant = addVariant(cap, u"Hitam"_s);
        move(cap.id, 40, StockMovementType::purchase, capVariant.id);
        // Inactive and hidden products never show, whatever their stock.
        const Product inactive = addProduct(u"Lama"_s);
        await(m_products->updateProduct(inactive.id,
                                        {.name = u"Lama"_s, .unit = u"pcs"_s, .isActive = false}));
        await(m_products->softDeleteProduct(addProduct(u"Hapus"_s).id));
        // Ties with Merah at 2, so the expected list also fixes the order of equal stocks.
        move(addProduct(u"Sisa"_s).id, 2);

        // With threshold 5, Merah at 2 is listed and Biru at 8 is not. A flagged product appears
        // through its variants, as "product - variant"; an unflagged one appears under its own
        // name.
        QCOMPARE(entryTexts(await(m_stock->lowStockEntries(5))),
                 (QStringList{u"Topi=0"_s, u"Kaos - Merah=2"_s, u"Sisa=2"_s}));
    }

    // Called with a product id alone, lastMovementDate looks at sale rows only. The adjustment at
    // 9000 is the latest movement of all, yet the result stays empty until a sale exists.
    void lastSaleDate()
    {
        const Product p = addProduct(u"Kopi"_s, true);
        QCOMPARE(await(m_stock->lastMovementDate(p.id)), std::optional<QDateTime>());
        moveAt(p.id, 10, StockMovementType::initial, 5000);
        moveAt(p.id, -1, StockMovementType::adjustment, 9000);
        QCOMPARE(await(m_stock->lastMovementDate(p.id)), std::optional<QDateTime>());
        moveAt(p.id, -1, StockMovementType::sale, 6000);
        // A variant's sale counts for its product, and this one at 7000 is the expected answer.
        // The next row is written later but dated 6500, so the latest time wins, not the latest
        // insert.
        moveAt(p.id, -1, StockMovementType::sale, 7000, u"v1"_s);
        moveAt(p.id, -1, StockMovementType::sale, 6500);
        QCOMPARE(await(m_stock->lastMovementDate(p.id)),
                 std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(7000)));
    }

    void liveStockFollowsCommittedWrites()
    {
        const Product p = addProduct(u"Roti"_s);
        // Two watches on one product with different keys: its own stock and that of variant "v",
        // which never moves here.
        auto own = m_stock->watchStockOnHand(p.id, std::nullopt);
        auto variant = m_stock->watchStockOnHand(p.id, u"v"_s);
        // value() may only be read once a first result is in, so wait for both watches before
        // comparing.
        QTRY_VERIFY(own->hasValue() && !own->isRunning() && variant->hasValue());
        QCOMPARE(own->value(), 0);

        move(p.id, 7, StockMovementType::initial);
        QTRY_COMPARE(own->value(), 7);

        // A sale's movements show once its transaction commits.
        SaleRepository sales(**m_db);
        // Sells 3 of the 7 in stock, leaving 4. The amount paid covers 3 x 5000 = 15000.
        await(sales.createSale({.deviceId = kDevice,
                                .invoiceNo = u"INV-1"_s,
                                .items = {{.productId = p.id,
                                           .name = u"Roti"_s,
                                           .price = 5000,
                                           .costPrice = 3000,
                                           .qty = 3}},
                                .paid = 15000}));
        QTRY_COMPARE(own->value(), 4);
        // Let a re-read started by the sale finish first; otherwise the comparison could pass on
        // the figure from before it.
        QTRY_VERIFY(!variant->isRunning());
        QCOMPARE(variant->value(), 0);
    }

    // The grouped read gives each product the figure of its own key read
    // alone, also across the chunks of bound ids: never its variants' stock;
    // 0 for a product of the set without movements, nothing for one outside it.
    void ownStockAgreesWithEachKeyAlone()
    {
        const Product plain = addProduct(u"Roti"_s);
        const Product shirt = addProduct(u"Kaos"_s, true);
        const ProductVariant red = addVariant(shirt, u"Merah"_s);
        const ProductVariant blue = addVariant(shirt, u"Biru"_s);
        const Product variantsOnly = addProduct(u"Topi"_s, true);
        const ProductVariant small = addVariant(variantsOnly, u"Kecil"_s);
        const Product idle = addProduct(u"Sepi"_s);
        const Product outside = addProduct(u"Luar"_s);
        move(plain.id, 10, StockMovementType::initial);
        move(plain.id, -3, StockMovementType::sale);
        move(shirt.id, 2, StockMovementType::initial);
        move(shirt.id, 40, StockMovementType::initial, red.id);
        move(shirt.id, -1, StockMovementType::sale, red.id);
        move(shirt.id, 7, StockMovementType::initial, blue.id);
        move(variantsOnly.id, 5, StockMovementType::initial, small.id);
        move(outside.id, 9, StockMovementType::initial);

        // Filler ids in between, so the products fall into different chunks.
        QList<QString> ids{plain.id};
        // Stops at kIdsPerRead + 1 ids, so the first chunk holds plain and fillers only, and the
        // three products appended next fall into a later one.
        for (qsizetype i = 0; ids.size() < StockRepository::kIdsPerRead + 1; ++i)
            ids << u"filler-"_s + QString::number(i);
        ids << shirt.id << variantsOnly.id << idle.id;
        QVERIFY(ids.size() > StockRepository::kIdsPerRead);

        // readOwnStock is static and works on the connection it is handed, so it runs inside a
        // database job. The job takes its own copy of the ids.
        const StockByProduct stock = await((*m_db)->run(
            [ids](SQLite::Database &db) { return StockRepository::readOwnStock(db, ids); }));
        for (const Product &p : {plain, shirt, variantsOnly, idle}) {
            const qint64 alone = await(m_stock->stockOnHand(p.id, std::nullopt));
            QCOMPARE(stock.ownStock(p.id), std::optional<qint64>(alone));
        }
        QCOMPARE(stock.ownStock(plain.id), std::optional<qint64>(7));
        // The variants' 40 - 1 = 39 and 7 stay out of the shirt's own 2.
        QCOMPARE(stock.ownStock(shirt.id), std::optional<qint64>(2));
        QCOMPARE(stock.ownStock(variantsOnly.id), std::optional<qint64>(0));
        // Filler i sits at index i + 1, so filler-3 is in the set as long as kIdsPerRead is at
        // least 4.
        QCOMPARE(stock.ownStock(u"filler-3"_s), std::optional<qint64>(0));
        // This product has a stock of 9 but was not asked for. The empty optional means "not
        // read", which callers must keep apart from a stock of 0.
        QCOMPARE(stock.ownStock(outside.id), std::optional<qint64>());
        QCOMPARE(stock.products.size(), ids.size());
    }

    // The figures of a set in view come from one live read: a sale that
    // touches several of them publishes once, and a new set is read at once
    // while the figures still in view stay.
    void stockInViewReadsTheSetOnce()
    {
        const Product a = addProduct(u"A"_s);
        const Product b = addProduct(u"B"_s);
        const Product c = addProduct(u"C"_s);
        move(a.id, 10, StockMovementType::initial);
        move(b.id, 20, StockMovementType::initial);
        move(c.id, 30, StockMovementType::initial);

        // Works on the repository, so it has to go before cleanup resets it; as a local it does.
        StockInView view(*m_stock);
        QSignalSpy changed(&view, &StockInView::changed);
        view.setProductIds({a.id, b.id});
        QTRY_COMPARE(view.ownStock(a.id), std::optional<qint64>(10));
        // Needs no polling: both figures come from the same read, so once a's has arrived b's is
        // there too.
        QCOMPARE(view.ownStock(b.id), std::optional<qint64>(20));
        QCOMPARE(view.ownStock(c.id), std::optional<qint64>());
        QVERIFY(!view.failed(a.id));
        QVERIFY(settle(**m_db));

        // Counted only after the first read has settled, or a late signal from it would be taken
        // for one caused by the sale.
        const qsizetype before = changed.size();
        SaleRepository sales(**m_db);
        await(sales.createSale(
            {.deviceId = kDevice,
             .invoiceNo = u"INV-1"_s,
             .items = {{.productId = a.id, .name = u"A"_s, .price = 1, .costPrice = 1, .qty = 1},
                       {.productId = b.id, .name = u"B"_s, .price = 1, .costPrice = 1, .qty = 2}},
             .paid = 3}));
        // One sale takes 1 from a and 2 from b: 10 - 1 = 9 and 20 - 2 = 18. The settle that
        // follows gives a second signal time to appear before exactly one is required.
        QTRY_COMPARE(view.ownStock(b.id), std::optional<qint64>(18));
        QCOMPARE(view.ownStock(a.id), std::optional<qint64>(9));
        QVERIFY(settle(**m_db));
        QCOMPARE(changed.size(), before + 1);

        // The same set in another order reads nothing.
        view.setProductIds({b.id, a.id});
        QVERIFY(settle(**m_db));
        QCOMPARE(changed.size(), before + 1);

        // Scrolled on: b stays shown meanwhile, c arrives, a is remembered.
        view.setProductIds({b.id, c.id});
        // Compared without waiting, so the figure must have been carried over from the old set and
        // not read again.
        QCOMPARE(view.ownStock(b.id), std::optional<qint64>(18));
        QTRY_COMPARE(view.ownStock(c.id), std::optional<qint64>(30));
        // ownStock answers only for the set in view, while lastKnown still gives the last figure
        // of a product that has left it.
        QCOMPARE(view.ownStock(a.id), std::optional<qint64>());
        QCOMPARE(view.lastKnown(a.id), std::optional<qint64>(9));
        QCOMPARE(view.lastKnown(c.id), std::optional<qint64>(30));
        QCOMPARE(view.productIds(), (QSet<QString>{b.id, c.id}));
    }

    // A failed read says so for the products of its set and keeps the last
    // figures read: the counter's tiles keep showing them, the badges say
    // "stok ?".
    void stockInViewKeepsItsFiguresOverAFailure()
    {
        const Product a = addProduct(u"A"_s);
        const Product b = addProduct(u"B"_s);
        move(a.id, 10, StockMovementType::initial);
        StockInView view(*m_stock);
        view.setProductIds({a.id});
        QTRY_COMPARE(view.ownStock(a.id), std::optional<qint64>(10));

        // The ledger cannot be read any more; the job names it, so the view re-reads.
        await((*m_db)->run([](SQLite::Database &db) { db.exec("DROP TABLE stock_movements"); },
                           {u"stock_movements"_s}));
        QTRY_VERIFY(view.failed(a.id));
        QVERIFY(!view.query().errorText().isEmpty());
        // Failure and figure are separate: a reports failed and still returns its last 10. b is
        // not in the set yet, so the failure does not apply to it.
        QCOMPARE(view.ownStock(a.id), std::optional<qint64>(10));
        QVERIFY(!view.failed(b.id));

        // Widening the set starts another read, which fails too. b has never been read, so it has
        // no earlier figure to keep and returns an empty optional.
        view.setProductIds({a.id, b.id});
        QTRY_VERIFY(view.failed(b.id));
        QCOMPARE(view.ownStock(b.id), std::optional<qint64>());
    }

    // ---- the stock screens' writes ----

    void stockInAndAdjustmentStampTheDevice()
    {
        const Product p = addProduct(u"Kopi"_s);
        // Notes are trimmed, so "  nota 7 " is stored as "nota 7", and a note of blanks only is
        // stored as no note at all. The reason of an adjustment is trimmed the same way.
        const QString inId = await(m_stock->recordStockIn(p.id, std::nullopt, 12, u"  nota 7 "_s));
        await(m_stock->recordStockIn(p.id, std::nullopt, 3, u"   "_s));
        await(m_stock->recordAdjustment(p.id, std::nullopt, -4, u" Rusak "_s));
        const QList<StockMovement> rows = await(m_stock->history(p.id));
        QCOMPARE(rows.size(), 3);
        // History runs oldest first, and rows written within one second keep their order, so the
        // indexes follow the three calls above.
        QCOMPARE(rows.at(0).id, inId);
        QCOMPARE(rows.at(0).type, StockMovementType::purchase);
        QCOMPARE(rows.at(0).qtyChange, 12);
        QCOMPARE(rows.at(0).note, std::optional<QString>(u"nota 7"_s));
        QCOMPARE(rows.at(1).note, std::optional<QString>());
        QCOMPARE(rows.at(2).type, StockMovementType::adjustment);
        QCOMPARE(rows.at(2).qtyChange, -4);
        QCOMPARE(rows.at(2).note, std::optional<QString>(u"Rusak"_s));
        // This installation's id, made on the first write and kept.
        SettingsRepository settings(**m_db);
        // Read after the writes: equality with the rows shows that they used the id kept in the
        // settings and did not each make a new one.
        const QString device = await(settings.deviceId());
        QVERIFY(!device.isEmpty());
        for (const StockMovement &m : rows) {
            QCOMPARE(m.deviceId, device);
            QCOMPARE(m.refType, std::optional<QString>());
        }
    }

    // The error column holds only the opening of the expected message, so a row can stop before
    // the part that does not matter to it.
    void refusedEntriesWriteNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("in zero") << u"in"_s << qint64(0) << QString() << u"Jumlah masuk harus"_s;
        QTest::newRow("in negative") << u"in"_s << qint64(-5) << QString() << u"Jumlah masuk"_s;
        QTest::newRow("in over limit")
            << u"in"_s << StockRepository::kMaxEntryQuantity + 1 << QString()
            << u"Jumlah masuk harus angka bulat 1 sampai 1.000.000"_s;
        // A reason is given here so that the quantity is what gets refused; the next row does the
        // opposite.
        QTest::newRow("adjust zero") << u"adjust"_s << qint64(0) << u"Alasan"_s << u"Jumlah"_s;
        QTest::newRow("adjust no reason")
            << u"adjust"_s << qint64(-2) << u"  "_s << u"Alasan penyesuaian wajib diisi"_s;
        // The limit applies to the size of an adjustment, whichever its sign.
        QTest::newRow("adjust over limit")
            << u"adjust"_s << -(StockRepository::kMaxEntryQuantity + 1) << u"Alasan"_s
            << u"Jumlah harus angka bulat 1 sampai"_s;
        // A count may be 0, an empty shelf, so its range starts there; stock in and adjustments
        // refuse 0.
        QTest::newRow("count negative")
            << u"count"_s << qint64(-1) << QString() << u"Stok fisik harus angka bulat 0 sampai"_s;
        QTest::newRow("threshold negative")
            << u"threshold"_s << qint64(-1) << QString() << u"Ambang stok menipis harus"_s;
    }

    void refusedEntriesWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, quantity);
        QFETCH(QString, text);
        QFETCH(QString, error);
        const Product p = addProduct(u"Teh"_s);
        // One known movement, so a history of exactly one row afterwards shows that the refused
        // call added none.
        move(p.id, 5);
        QString failure;
        if (kind == u"in")
            failure = failureOf(m_stock->recordStockIn(p.id, std::nullopt, quantity, text));
        else if (kind == u"adjust")
            failure = failureOf(m_stock->recordAdjustment(p.id, std::nullopt, quantity, text));
        else if (kind == u"count")
            failure = failureOf(m_stock->recordStockTake(p.id, std::nullopt, quantity));
        else
            failure = failureOf(m_stock->saveLowStockThreshold(quantity));
        QVERIFY2(failure.startsWith(error), qPrintable(failure));
        QCOMPARE(await(m_stock->history(p.id)).size(), 1);
        // Nothing was stored, so this is the fallback value.
        QCOMPARE(await(m_stock->lowStockThreshold()), 5);
        // Refused before the device id was made: the file is as it was.
        SettingsRepository settings(**m_db);
        // The movement above was written with kDevice and made no installation id, so an absent
        // setting here means that the refused call made none either.
        QCOMPARE(await(settings.get(SettingKeys::kDeviceId)), std::optional<QString>());
    }

    void stockTakeWritesTheDifferenceFromTheStockAtSaving()
    {
        const Product shirt = addProduct(u"Kaos"_s, true);
        const ProductVariant red = addVariant(shirt, u"Merah"_s);
        move(shirt.id, 20, StockMovementType::initial, red.id);
        move(shirt.id, 50, StockMovementType::initial); // the product's own key, apart

        // The result holds the recorded stock and the difference to the count: 17 - 20 = -3. That
        // difference, not the count, becomes the movement.
        QCOMPARE(await(m_stock->recordStockTake(shirt.id, red.id, 17)), (StockTakeResult{20, -3}));
        QList<StockMovement> rows = await(m_stock->history(shirt.id, red.id));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.last().type, StockMovementType::opname);
        QCOMPARE(rows.last().qtyChange, -3);
        QCOMPARE(rows.last().note, std::optional<QString>(u"Stok opname"_s));
        QCOMPARE(rows.last().variantId, std::optional<QString>(red.id));

        // Equal to the record: nothing written.
        QCOMPARE(await(m_stock->recordStockTake(shirt.id, red.id, 17)), (StockTakeResult{17, 0}));
        QCOMPARE(await(m_stock->history(shirt.id, red.id)).size(), 2);

        // A sale queued before the stock take is in the figure it reads: the
        // stock ends at the count, whatever a screen showed before.
        SaleRepository sales(**m_db);
        // Deliberately not awaited, so the stock take is queued while the sale may still be
        // pending.
        const QFuture<Receipt> sale = sales.createSale({.deviceId = kDevice,
                                                        .invoiceNo = u"INV-9"_s,
                                                        .items = {{.productId = shirt.id,
                                                                   .variantId = red.id,
                                                                   .name = u"Kaos - Merah"_s,
                                                                   .price = 50000,
                                                                   .qty = 2}},
                                                        .paid = 100000});
        const QFuture<StockTakeResult> take = m_stock->recordStockTake(shirt.id, red.id, 16);
        // The sale brings 17 down to 15, and a count of 16 then needs +1. Working from the earlier
        // 17 would have written -1 and left the stock at 14.
        QCOMPARE(await(take), (StockTakeResult{15, 1}));
        // Jobs run in the order they were queued, so the sale is finished by the time the stock
        // take returns.
        QVERIFY(sale.isFinished());
        QCOMPARE(await(m_stock->stockOnHand(shirt.id, red.id)), 16);
        QCOMPARE(await(m_stock->stockOnHand(shirt.id)), 50);
    }

    // Stock in, a sale and a new threshold each redraw the list.
    void liveLowStockFollowsWrites()
    {
        const Product water = addProduct(u"Air"_s);
        const Product bread = addProduct(u"Roti"_s);
        move(water.id, 7);
        move(bread.id, 30);
        auto live = m_stock->watchLowStock();
        QTRY_VERIFY(live->hasValue() && !live->isRunning());
        // No threshold is stored, so 5 applies, and stocks of 7 and 30 are both above it.
        QCOMPARE(live->value().threshold, 5);
        QVERIFY(live->value().entries.isEmpty());

        SaleRepository sales(**m_db);
        await(sales.createSale(
            {.deviceId = kDevice,
             .invoiceNo = u"INV-1"_s,
             .items = {{.productId = water.id, .name = u"Air"_s, .price = 3000, .qty = 2}},
             .paid = 6000}));
        // 7 - 2 = 5 reaches the threshold, which is inclusive, so the product appears.
        QTRY_COMPARE(entryTexts(live->value().entries), QStringList{u"Air=5"_s});

        await(m_stock->saveLowStockThreshold(30));
        QTRY_COMPARE(live->value().threshold, 30);
        // Threshold and entries are published together in one value, so once the new threshold
        // shows, the list needs no polling. Roti at exactly 30 now counts as low.
        QCOMPARE(entryTexts(live->value().entries), (QStringList{u"Air=5"_s, u"Roti=30"_s}));
        SettingsRepository settings(**m_db);
        QCOMPARE(await(settings.get(SettingKeys::kLowStockThreshold)),
                 std::optional<QString>(u"30"_s));

        // 5 + 40 = 45 is above 30, so the product leaves the list. Stock in needs no note, whereas
        // an adjustment is refused without a reason.
        await(m_stock->recordStockIn(water.id, std::nullopt, 40, QString()));
        QTRY_COMPARE(entryTexts(live->value().entries), QStringList{u"Roti=30"_s});
    }
};

// Runs the cases under a QCoreApplication: futures and live reads need an event loop but no GUI.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestStockRepository)
#include "tst_stock_repository.moc"
