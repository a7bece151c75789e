/*
 * Runs ProductRepository against a real temporary database and checks what it stores, lists,
 * searches and hides, for products as well as their categories and variants. One-off calls return
 * futures that a test awaits, so the writes in a test happen one after another in source order.
 * Live queries refresh on their own after a write or a filter change, so their results are polled
 * with the QTRY macros instead of being read at once. Expected lists are compared by name and in
 * order, which makes insertion order and sort order part of what is checked. Raw SQL is used where
 * the repository's own filters would hide the answer, such as counting deleted rows or making a
 * stock insert fail.
 */
#include "data/db/app_database.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "support/await_future.h"
#include "support/std_metatypes.h"
#include "support/temp_database.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Reduces records to their names in result order, so one comparison against a string list checks
// which rows came back, how many, and their sequence. It works for any record type with a name
// field that a QStringList accepts, which is how products, categories and variants share it.
template <typename Record>
QStringList namesOf(const QList<Record> &rows)
{
    QStringList out;
    for (const Record &row : rows)
        out << row.name;
    return out;
}

// Asks for both a value and no run in progress, because value() is read right after this turns
// true. It is meant to be polled inside QTRY_VERIFY, which keeps the event loop turning while the
// query finishes.
template <typename T>
bool settled(const LiveQuery<T> &query)
{
    return query.hasValue() && !query.isRunning();
}

// Counts every row of the table with plain SQL, including inactive and soft-deleted ones that the
// repository's lists leave out. SQLite cannot bind a table name as a parameter, so the name is
// joined into the text; pass only fixed literals.
qint64 countRows(AppDatabase &db, const char *table)
{
    const std::string sqlText = std::string("SELECT COUNT(*) FROM ") + table;
    // The lambda takes its own copy of the SQL text, so it does not depend on this function's
    // locals when the database runs it.
    return await(db.run(
        [sqlText](SQLite::Database &c) { return qint64(c.execAndGet(sqlText).getInt64()); }));
}

} // namespace

// Qt Test calls the private slots as tests, while the plain private methods above them are helpers
// it does not run. A slot ending in _data supplies the rows for the slot of the same name, which
// then runs once per row.
class TestProductRepository : public QObject
{
    Q_OBJECT

private:
    // Declared before the repository that is built on it, so that default member destruction,
    // which goes in reverse, would also drop the repository first.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ProductRepository> m_repo;

    // Creates a product with fixed unit and prices, for tests that care only about name, SKU,
    // category or the variants flag. It waits for the insert to finish, so the order of calls is
    // the insertion order that the list checks rely on.
    Product add(const QString &name, std::optional<QString> sku = std::nullopt,
                std::optional<QString> categoryId = std::nullopt, bool hasVariants = false)
    {
        return await(m_repo->createProduct({.name = name,
                                            .sku = sku,
                                            .categoryId = categoryId,
                                            .unit = u"pcs"_s,
                                            .costPrice = 1000,
                                            .sellPrice = 1500,
                                            .hasVariants = hasVariants}));
    }

    // An update writes the name, unit, prices and flags together, so they are copied from p to
    // leave them as they were. SKU, category, image and discount are not given and therefore stay
    // as stored. Pass a fresh p: an old copy would write its old name and prices back.
    void setActive(const Product &p, bool active)
    {
        await(m_repo->updateProduct(p.id, {.name = p.name,
                                           .unit = p.unit,
                                           .costPrice = p.costPrice,
                                           .sellPrice = p.sellPrice,
                                           .hasVariants = p.hasVariants,
                                           .isActive = active}));
    }

    // The catalog behind the search cases, in insertion order.
    void addSearchCatalog()
    {
        add(u"Kopi Susu"_s);
        // The name does not contain "kopi", so a search for it can reach this row only through the
        // SKU.
        add(u"Teh Manis"_s, u"KOPI-01"_s);
        add(u"Es Kopi"_s, u"ES1"_s);
        // Holds a real percent sign in the name and a real underscore in the SKU, the two
        // characters that act as wildcards in a search.
        add(u"Gula 50%"_s, u"G_1"_s);
        add(QString(), std::nullopt); // no name, no SKU: only "%" finds it
        // This row and the next both match "kopi", so either would show up in the results if the
        // search stopped leaving out inactive or deleted products.
        setActive(add(u"Kopi Lama"_s, u"KOPI-OLD"_s), false);
        await(m_repo->softDeleteProduct(add(u"Kopi Hapus"_s).id));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so every row of a
    // data-driven test starts from a new database and ids, counts and order never carry over.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_repo = std::make_unique<ProductRepository>(**m_db);
    }

    // Runs after each test, also after a failed one. The repository goes first because it was
    // built on the database that the second line destroys.
    void cleanup()
    {
        m_repo.reset();
        m_db.reset();
    }

    void createProductStoresAndReadsBack()
    {
        const Product p = await(m_repo->createProduct({.name = u"Kopi"_s,
                                                       .sku = u"899001"_s,
                                                       .unit = u"gelas"_s,
                                                       .costPrice = 3000,
                                                       .sellPrice = 5000,
                                                       .discountPrice = 4500}));
        // The id must be a lowercase version 4 UUID without braces: the third group has to start
        // with 4.
        QVERIFY(
            QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"_s)
                .match(p.id)
                .hasMatch());
        QCOMPARE(p.name, u"Kopi"_s);
        QCOMPARE(p.sku, std::optional<QString>(u"899001"_s));
        QCOMPARE(p.categoryId, std::nullopt);
        QCOMPARE(p.unit, u"gelas"_s);
        QCOMPARE(p.discountPrice, std::optional<qint64>(4500));
        QVERIFY(p.isActive);
        QVERIFY(!p.hasVariants);
        QCOMPARE(p.imagePath, std::nullopt);
        QCOMPARE(p.deletedAt, std::nullopt);
        // Exact equality holds only if one timestamp is written to both columns on insert, rather
        // than the clock being read twice.
        QCOMPARE(p.createdAt, p.updatedAt);
        // Compares the whole record, so the product returned by the create call must equal the one
        // read back from the database, field by field. An unknown id gives an empty optional, not
        // an error.
        QCOMPARE(await(m_repo->getProductById(p.id)), std::optional<Product>(p));
        QCOMPARE(await(m_repo->getProductById(u"missing"_s)), std::nullopt);
    }

    void searchByNameAndSku_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The five rows of the catalog that are active and not deleted, in insertion order. The
        // last entry is the product with the empty name.
        const QStringList all{u"Kopi Susu"_s, u"Teh Manis"_s, u"Es Kopi"_s, u"Gula 50%"_s,
                              QString()};
        QTest::newRow("name or SKU, any case")
            << u"kopi"_s << QStringList{u"Kopi Susu"_s, u"Teh Manis"_s, u"Es Kopi"_s};
        // The leading space is part of the search, so a space must come before the word. "Es Kopi"
        // has one; "Kopi Susu" and the SKU "KOPI-01" start with the word and drop out.
        QTest::newRow("not trimmed") << u" kopi"_s << QStringList{u"Es Kopi"_s};
        QTest::newRow("empty is no search") << QString() << all;
        // A percent sign matches zero or more characters, so even the empty name qualifies. An
        // underscore, in the row after, needs exactly one character and so loses that product.
        QTest::newRow("percent matches everything") << u"%"_s << all;
        QTest::newRow("underscore needs one character")
            << u"_"_s << QStringList{u"Kopi Susu"_s, u"Teh Manis"_s, u"Es Kopi"_s, u"Gula 50%"_s};
        // The underscore stands for the "o" of "Kopi", giving the same three rows as the plain
        // search, again through the SKU for the second one.
        QTest::newRow("underscore inside")
            << u"k_pi"_s << QStringList{u"Kopi Susu"_s, u"Teh Manis"_s, u"Es Kopi"_s};
        QTest::newRow("percent is not literal") << u"50%"_s << QStringList{u"Gula 50%"_s};
        QTest::newRow("SKU only") << u"es1"_s << QStringList{u"Es Kopi"_s};
        // The text is searched for as it is and matches nothing. The row count at the end of the
        // test shows that the table is still there with its contents.
        QTest::newRow("quote stays text") << u"'; DROP TABLE products; --"_s << QStringList{};
    }

    void searchByNameAndSku()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        addSearchCatalog();
        auto query = m_repo->watchProducts(std::nullopt, text);
        QTRY_VERIFY(settled(*query));
        QCOMPARE(namesOf(query->value()), expected);
        // Five visible rows plus one inactive and one soft-deleted: hiding a product keeps its
        // row, and searching changes nothing.
        QCOMPARE(countRows(**m_db, "products"), 7);
    }

    // Foods and drinks are inserted alternately, so a list grouped by category would differ from
    // one in insertion order.
    void categoryFilterKeepsInsertionOrder()
    {
        const Category food = await(m_repo->createCategory(u"Makanan"_s));
        const Category drink = await(m_repo->createCategory(u"Minuman"_s));
        add(u"Roti"_s, std::nullopt, food.id);
        add(u"Teh"_s, std::nullopt, drink.id);
        add(u"Kue Kopi"_s, std::nullopt, food.id);
        add(u"Kopi"_s, std::nullopt, drink.id);
        add(u"Korek"_s);

        auto foodOnly = m_repo->watchProducts(food.id);
        // Both filters must hold at once. "Kue Kopi" matches the text but belongs to the food
        // category, so only "Kopi" remains.
        auto drinkKopi = m_repo->watchProducts(drink.id, u"kopi"_s);
        QTRY_VERIFY(settled(*foodOnly) && settled(*drinkKopi));
        QCOMPARE(namesOf(foodOnly->value()), (QStringList{u"Roti"_s, u"Kue Kopi"_s}));
        QCOMPARE(namesOf(drinkKopi->value()), QStringList{u"Kopi"_s});
        QCOMPARE(namesOf(await(m_repo->getProducts())),
                 (QStringList{u"Roti"_s, u"Teh"_s, u"Kue Kopi"_s, u"Kopi"_s, u"Korek"_s}));
    }

    void inactiveAndHiddenProducts()
    {
        // Three products share one SKU, which the table accepts, so a code lookup returns a list.
        // They differ only in state: active, inactive and deleted.
        const Product kept = add(u"Sabun"_s, u"SB-1"_s);
        const Product inactive = add(u"Sabun Lama"_s, u"SB-1"_s);
        const Product hidden = add(u"Sabun Hapus"_s, u"SB-1"_s, std::nullopt, true);
        const ProductVariant variant = await(m_repo->createVariant(
            {.productId = hidden.id, .name = u"Merah"_s, .costPrice = 1, .sellPrice = 2}));
        setActive(inactive, false);
        await(m_repo->softDeleteProduct(hidden.id));

        QCOMPARE(namesOf(await(m_repo->getProducts())), QStringList{u"Sabun"_s});
        // An inactive product is still found by its code; a hidden one is not.
        QCOMPARE(namesOf(await(m_repo->findAllBySku(u"SB-1"_s))),
                 (QStringList{u"Sabun"_s, u"Sabun Lama"_s}));
        // The code lookup compares the whole SKU, unlike the search: a prefix finds nothing, and
        // in the next check the underscore is an ordinary character rather than a wildcard.
        QCOMPARE(await(m_repo->findAllBySku(u"SB"_s)).size(), 0);
        QCOMPARE(await(m_repo->findAllBySku(u"SB-_"_s)).size(), 0);

        // Fetching by id still returns a soft-deleted product, with its deletion time set. The
        // same instant is stored as the update time, hence the exact comparison below.
        const auto byId = await(m_repo->getProductById(hidden.id));
        QVERIFY(byId && byId->deletedAt.has_value());
        QCOMPARE(byId->updatedAt, *byId->deletedAt);
        QVERIFY(!await(m_repo->getProductById(inactive.id))->isActive);
        QCOMPARE(await(m_repo->getProductById(kept.id))->deletedAt, std::nullopt);

        // Hiding does not cascade to the variants.
        const auto variants = await(m_repo->getVariants(hidden.id));
        QCOMPARE(variants.size(), 1);
        QCOMPARE(variants.first().id, variant.id);
        QCOMPARE(variants.first().deletedAt, std::nullopt);
    }

    // Asks SQLite how it would run the exact-code query and looks for the index name in the
    // answer. The statement is written out here, so keep it in step with the repository's lookup
    // when that changes.
    void exactCodeLookupUsesTheSkuIndex()
    {
        const QString plan = await((*m_db)->run([](SQLite::Database &db) {
            SQLite::Statement st(db, "EXPLAIN QUERY PLAN SELECT * FROM products WHERE sku = ? "
                                     "AND deleted_at IS NULL ORDER BY rowid");
            QString text;
            // SQLite returns one row per plan step, and column 3 holds its readable description.
            // The steps are joined so that the check covers the whole plan and a failure prints
            // it.
            while (st.executeStep())
                text += QString::fromStdString(st.getColumn(3).getString()) + u'\n';
            return text;
        }));
        QVERIFY2(plan.contains(u"idx_products_sku"_s), qPrintable(plan));
    }

    // An update can leave the discount alone, clear it or set it. An optional price alone cannot
    // tell the first two apart, so each row carries a mode number that the test turns into the
    // matching update.
    void updateProductKeepsOrClearsDiscount_data()
    {
        QTest::addColumn<int>("mode"); // 0 omitted, 1 given as none, 2 given as 7000
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("omitted keeps") << 0 << std::optional<qint64>(4500);
        QTest::newRow("none clears") << 1 << std::optional<qint64>();
        QTest::newRow("value sets") << 2 << std::optional<qint64>(7000);
    }

    void updateProductKeepsOrClearsDiscount()
    {
        QFETCH(int, mode);
        QFETCH(std::optional<qint64>, expected);
        const Category cat = await(m_repo->createCategory(u"Minuman"_s));
        const Product before = await(m_repo->createProduct({.name = u"Kopi"_s,
                                                            .sku = u"K1"_s,
                                                            .categoryId = cat.id,
                                                            .unit = u"pcs"_s,
                                                            .costPrice = 3000,
                                                            .sellPrice = 5000,
                                                            .discountPrice = 4500,
                                                            .imagePath = u"/img/kopi.png"_s}));
        // The discount, SKU, category and image are left out here. The other fields differ from
        // the stored ones, so each comparison below proves a write.
        ProductRepository::ProductUpdate update{.name = u"Kopi Hitam"_s,
                                                .unit = u"gelas"_s,
                                                .costPrice = 3500,
                                                .sellPrice = 6000,
                                                .hasVariants = true,
                                                .isActive = false};
        // Assigning an empty optional counts as giving a value, namely none, and clears the stored
        // 4500. Mode 0 never touches the field, and 4500 stays.
        if (mode == 1)
            update.discountPrice = std::optional<qint64>();
        else if (mode == 2)
            update.discountPrice = std::optional<qint64>(7000);
        await(m_repo->updateProduct(before.id, update));

        const Product after = *await(m_repo->getProductById(before.id));
        QCOMPARE(after.discountPrice, expected);
        QCOMPARE(after.name, u"Kopi Hitam"_s);
        QCOMPARE(after.unit, u"gelas"_s);
        QCOMPARE(after.costPrice, 3500);
        QCOMPARE(after.sellPrice, 6000);
        QVERIFY(after.hasVariants);
        QVERIFY(!after.isActive);
        // No value for these three leaves what is stored.
        QCOMPARE(after.sku, before.sku);
        QCOMPARE(after.categoryId, before.categoryId);
        QCOMPARE(after.imagePath, before.imagePath);
        QCOMPARE(after.createdAt, before.createdAt);
        QCOMPARE(after.deletedAt, std::nullopt);
        // Not a strict comparison, since the create and the update can fall within the same clock
        // reading.
        QVERIFY(after.updatedAt >= before.updatedAt);
    }

    void updateProductChangesGivenCodes()
    {
        const Product p = add(u"Kopi"_s, u"K1"_s);
        // Designated initializers must follow the order of the fields. In an update the SKU and
        // category come after the prices, whereas in a create they come before the unit.
        await(m_repo->updateProduct(p.id, {.name = p.name,
                                           .unit = p.unit,
                                           .costPrice = 1,
                                           .sellPrice = 2,
                                           .sku = u"K2"_s,
                                           .categoryId = u"cat"_s,
                                           .imagePath = u"/a.png"_s}));
        const Product after = *await(m_repo->getProductById(p.id));
        QCOMPARE(after.sku, std::optional<QString>(u"K2"_s));
        // No category with this id was created, yet the value is stored and read back: the update
        // does not require the category to exist.
        QCOMPARE(after.categoryId, std::optional<QString>(u"cat"_s));
        QCOMPARE(after.imagePath, std::optional<QString>(u"/a.png"_s));
        // An id that names no row changes nothing and is no error.
        await(m_repo->updateProduct(u"missing"_s, {.name = u"X"_s, .unit = u"pcs"_s}));
        await(m_repo->softDeleteProduct(u"missing"_s));
        // Still one row, so updating an unknown id did not insert a product either.
        QCOMPARE(countRows(**m_db, "products"), 1);
    }

    // A product with its opening stock is one transaction: both, or neither.
    void openingStockIsWrittenWithTheProduct()
    {
        const Product p =
            await(m_repo->createProduct({.name = u"Kopi"_s, .unit = u"pcs"_s, .openingStock = 12}));
        // Built on the same database, so it reads the movement that the product repository wrote.
        StockRepository stock(**m_db);
        const auto movements = await(stock.history(p.id));
        QCOMPARE(movements.size(), 1);
        // The opening stock of 12 becomes a single movement of type initial with a fixed note,
        // stamped with the device id that the settings repository reports.
        QCOMPARE(movements.first().qtyChange, 12);
        QCOMPARE(movements.first().type, StockMovementType::initial);
        QCOMPARE(movements.first().note, std::optional<QString>(u"Stok awal"_s));
        QCOMPARE(movements.first().deviceId, await(SettingsRepository(**m_db).deviceId()));

        // The trigger makes each later insert into stock_movements fail, so the next create breaks
        // at its stock step and not at the product itself.
        await((*m_db)->run([](SQLite::Database &db) {
            db.exec("CREATE TRIGGER refuse_stock BEFORE INSERT ON stock_movements "
                    "BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
        }));
        QVERIFY(failureOf(
                    m_repo->createProduct({.name = u"Teh"_s, .unit = u"pcs"_s, .openingStock = 3}))
                    .contains(u"disk penuh"_s));
        // Only the first product is counted. The second one's row was rolled back together with
        // its refused stock movement.
        QCOMPARE(countRows(**m_db, "products"), 1);
    }

    void updateGivenAsNoneClearsCodes()
    {
        const Product p = await(m_repo->createProduct({.name = u"Kopi"_s,
                                                       .sku = u"K1"_s,
                                                       .categoryId = u"cat"_s,
                                                       .unit = u"pcs"_s,
                                                       .imagePath = u"/a.jpg"_s}));
        // Clears two fields by giving them as none and leaves the image out, so one call shows
        // both outcomes side by side.
        await(m_repo->updateProduct(p.id, {.name = p.name,
                                           .unit = p.unit,
                                           .sku = std::optional<QString>(),
                                           .categoryId = std::optional<QString>()}));
        const Product after = *await(m_repo->getProductById(p.id));
        QCOMPARE(after.sku, std::nullopt);
        QCOMPARE(after.categoryId, std::nullopt);
        // Not given at all: kept.
        QCOMPARE(after.imagePath, std::optional<QString>(u"/a.jpg"_s));

        const ProductVariant v =
            await(m_repo->createVariant({.productId = p.id, .name = u"L"_s, .sku = u"KL"_s}));
        // Variants follow the same rule for their SKU: given as none, it is removed.
        await(m_repo->updateVariant(v.id, {.name = u"L"_s, .sku = std::optional<QString>()}));
        QCOMPARE(await(m_repo->getVariants(p.id)).first().sku, std::nullopt);
    }

    void categoriesOrderAndHiding()
    {
        const Category quick = await(m_repo->createCategory(u"Cepat"_s));
        // Created second but with the highest position, so the expected order Cepat 0, Minuman 3,
        // Snack 9999 can come only from sorting, not from insertion.
        const Category last = await(m_repo->createCategory(u"Snack"_s, 9999));
        const Category mid = await(m_repo->createCategory(u"Minuman"_s, 3));
        // A category created without a position gets 0.
        QCOMPARE(quick.sortOrder, 0);
        QCOMPARE(last.sortOrder, 9999);
        QCOMPARE(quick.createdAt, quick.updatedAt);

        auto list = m_repo->watchCategories();
        QTRY_VERIFY(settled(*list));
        QCOMPARE(namesOf(list->value()), (QStringList{u"Cepat"_s, u"Minuman"_s, u"Snack"_s}));

        // A reorder rewrites each position; a rename leaves the order alone.
        await(m_repo->updateCategory(last.id, std::nullopt, 0));
        await(m_repo->updateCategory(quick.id, std::nullopt, 1));
        // Passing a name without a position keeps the stored 3. With Snack moved to 0 and Cepat to
        // 1, the renamed category stays last. The live list may pass through states in between, so
        // the check waits for the final one.
        await(m_repo->updateCategory(mid.id, u"Minum"_s));
        QTRY_COMPARE(namesOf(list->value()), (QStringList{u"Snack"_s, u"Cepat"_s, u"Minum"_s}));

        const Product p = add(u"Keripik"_s, std::nullopt, last.id);
        await(m_repo->softDeleteCategory(last.id));
        QTRY_COMPARE(namesOf(list->value()), (QStringList{u"Cepat"_s, u"Minum"_s}));
        // Its products stay listed, findable and pointing at it.
        QCOMPARE(namesOf(await(m_repo->getProducts())), QStringList{u"Keripik"_s});
        auto search = m_repo->watchProducts(std::nullopt, u"krip"_s);
        QTRY_VERIFY(settled(*search));
        // The search needs the letters side by side: "krip" is not in "Keripik", while "kerip",
        // tried next, is.
        QCOMPARE(search->value().size(), 0);
        search = m_repo->watchProducts(std::nullopt, u"kerip"_s);
        QTRY_VERIFY(settled(*search));
        QCOMPARE(namesOf(search->value()), QStringList{u"Keripik"_s});
        QCOMPARE(await(m_repo->getProductById(p.id))->categoryId, std::optional<QString>(last.id));
    }

    void variantsNeverTouchTheFlag()
    {
        // Created with the variants flag off. The test then creates, updates and deletes variants,
        // and the flag must still be off at the end: the caller sets it through the product, and
        // variant writes leave it alone.
        const Product plain = add(u"Kaos"_s);
        const ProductVariant red = await(m_repo->createVariant({.productId = plain.id,
                                                                .name = u"Merah"_s,
                                                                .sku = u"KM"_s,
                                                                .costPrice = 10,
                                                                .sellPrice = 20}));
        const ProductVariant blue = await(m_repo->createVariant(
            {.productId = plain.id, .name = u"Biru"_s, .costPrice = 11, .sellPrice = 21}));
        QCOMPARE(red.createdAt, red.updatedAt);
        QCOMPARE(blue.sku, std::nullopt);

        // The query stays open through the writes below, so the rename and the deletion must reach
        // it without a new call.
        auto variants = m_repo->watchVariants(plain.id);
        QTRY_VERIFY(settled(*variants));
        QCOMPARE(namesOf(variants->value()), (QStringList{u"Merah"_s, u"Biru"_s}));

        // An absent SKU keeps the stored one.
        await(m_repo->updateVariant(red.id,
                                    {.name = u"Merah Tua"_s, .costPrice = 12, .sellPrice = 25}));
        await(m_repo->softDeleteVariant(blue.id));
        QTRY_COMPARE(namesOf(variants->value()), QStringList{u"Merah Tua"_s});
        // Read only after the wait above has seen the new name, because an earlier read could
        // still return the old record.
        const ProductVariant updated = variants->value().first();
        QCOMPARE(updated.sku, std::optional<QString>(u"KM"_s));
        QCOMPARE(updated.sellPrice, 25);
        await(m_repo->updateVariant(
            red.id, {.name = u"Merah Tua"_s, .costPrice = 12, .sellPrice = 25, .sku = u"KM2"_s}));
        QCOMPARE(await(m_repo->getVariants(plain.id)).first().sku,
                 std::optional<QString>(u"KM2"_s));

        QVERIFY(!await(m_repo->getProductById(plain.id))->hasVariants);
    }

    void liveListsFollowWritesAndFilters()
    {
        // Two separate filter objects, each driving its own live list over the same repository. A
        // change to one must not affect the other's list.
        ProductFilterNotifier counter;
        ProductFilterNotifier catalog;
        add(u"Kopi"_s);
        auto grid = watchFilteredProducts(*m_repo, counter);
        auto managed = watchFilteredProducts(*m_repo, catalog);
        QTRY_VERIFY(settled(*grid) && settled(*managed));
        QCOMPARE(namesOf(grid->value()), QStringList{u"Kopi"_s});

        // Attached after the first results have arrived, so it counts only changes caused by what
        // follows. The check asks for at least one signal, as the exact number is not part of the
        // rule.
        QSignalSpy gridChanged(grid.get(), &LiveQueryBase::changed);
        add(u"Teh"_s);
        QTRY_COMPARE(namesOf(grid->value()), (QStringList{u"Kopi"_s, u"Teh"_s}));
        QVERIFY(gridChanged.count() >= 1);

        // Each screen has its own search.
        counter.setSearchQuery(u"te"_s);
        QTRY_COMPARE(namesOf(grid->value()), QStringList{u"Teh"_s});
        // Waits until the second list is idle before reading it, so that an unwanted reaction to
        // the other filter would have had time to show.
        QTRY_VERIFY(settled(*managed));
        QCOMPARE(namesOf(managed->value()), (QStringList{u"Kopi"_s, u"Teh"_s}));

        const Category drink = await(m_repo->createCategory(u"Minuman"_s));
        // "Es Teh" contains "te" and belongs to the drink category, so it enters both lists by
        // different filters: the text search for one, the category for the other. The earlier
        // products have no category and leave the second list.
        const Product es = add(u"Es Teh"_s, std::nullopt, drink.id);
        catalog.setCategoryId(drink.id);
        QTRY_COMPARE(namesOf(managed->value()), QStringList{u"Es Teh"_s});
        QTRY_COMPARE(namesOf(grid->value()), (QStringList{u"Teh"_s, u"Es Teh"_s}));

        // Making a product inactive takes it off both lists.
        setActive(es, false);
        QTRY_COMPARE(namesOf(grid->value()), QStringList{u"Teh"_s});
        // "Es Teh" was the only product in that category, so the second list becomes empty while
        // its filter stays set.
        QTRY_COMPARE(managed->value().size(), 0);

        counter.setSearchQuery(QString());
        // Clearing the search brings back "Kopi", but "Es Teh" stays out because it is inactive.
        QTRY_COMPARE(namesOf(grid->value()), (QStringList{u"Kopi"_s, u"Teh"_s}));
    }
};

// Starts the tests with a core application and no GUI, which supplies the event loop that the live
// queries and QTRY waits need. The generated file is included below because the Q_OBJECT class is
// defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestProductRepository)
#include "tst_product_repository.moc"
