/*
 * Runs catalog import and export through ProductRepository against a temporary SQLite database. A
 * test usually writes a CSV file, has previewCatalogImport() sort its rows into good ones and
 * problems, passes the good rows to importCatalog(), and then reads products, categories and stock
 * movements back. Repository calls return futures: await() yields their result and failureOf() the
 * text of their error. Where nothing may change, whole tables are dumped as text and compared.
 * init() and cleanup() give each run its own database, so tests may add what they like.
 */
#include "data/db/app_database.h"
#include "data/db/tables/products_table.h"
#include "data/repositories/catalog_csv.h"
#include "data/repositories/catalog_import.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/stock_repository.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/money_texts.h"
#include "support/refused_writes.h"
#include "support/std_metatypes.h"
#include "support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// The macro has to come from the build as a string literal, since QStringLiteral accepts nothing
// else.
const QString kFiles = QStringLiteral(WARMIKA_CATALOG_FILES);

// Every row of a table as text, in storage order: what "nothing changed" is
// checked against.
QStringList dump(AppDatabase &db, const char *table)
{
    // The fixed order lets two dumps be compared directly. The table name is pasted into the SQL
    // because a name cannot be a bound parameter, so callers pass literals. The job captures the
    // text by value and does not depend on this function's locals.
    const std::string text = std::string("SELECT * FROM \"") + table + "\" ORDER BY rowid";
    return await(db.run([text](SQLite::Database &c) {
        QStringList rows;
        SQLite::Statement st(c, text);
        while (st.executeStep()) {
            QStringList cells;
            for (int i = 0; i < st.getColumnCount(); ++i) {
                const SQLite::Column column = st.getColumn(i);
                // NULL is spelled out so that it differs from an empty text, and a cell changing
                // from one to the other shows up.
                cells << (column.isNull() ? u"NULL"_s : QString::fromStdString(column.getString()));
            }
            rows << cells.join(u'|');
        }
        return rows;
    }));
}

// Makes one string of each problem, such as "8: SKU ...", so a single QCOMPARE covers lines,
// reasons and their order and prints them when they differ.
QStringList problemTexts(const QList<CatalogCsv::Problem> &problems)
{
    QStringList out;
    for (const CatalogCsv::Problem &problem : problems)
        out << QString::number(problem.line) + u": "_s + problem.reason;
    return out;
}

} // namespace

class TestCatalogImport : public QObject
{
    Q_OBJECT

private:
    // Declared before the repositories, so that it is destroyed after them even when cleanup() has
    // not run.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ProductRepository> m_products;
    std::unique_ptr<StockRepository> m_stock;

    // Puts a file into this test's temporary folder and returns its full path. The file is closed
    // on return, so the import that follows sees all of its bytes. A failed or short write ends
    // the program, since there would be nothing meaningful left to test.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(m_db->dir.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

    QString writeRows(const QString &rows)
    {
        return writeFile(u"katalog.csv"_s,
                         QString(CatalogCsv::headers().join(u';') + u"\n"_s + rows).toUtf8());
    }

    // Creates a product with half the selling price as its cost: 15000 gives 7500. Tests that need
    // an unchanged row have to write that half in the cost cell.
    Product add(const QString &name, std::optional<QString> sku, qint64 sell = 10000,
                qint64 stock = 0, std::optional<QString> categoryId = std::nullopt)
    {
        return await(m_products->createProduct({.name = name,
                                                .sku = std::move(sku),
                                                .categoryId = std::move(categoryId),
                                                .unit = u"pcs"_s,
                                                .costPrice = sell / 2,
                                                .sellPrice = sell,
                                                .openingStock = stock}));
    }

    // Gives the first listed product with this name. If there is none it warns and returns a
    // default Product, so the checks after it fail instead of the program ending.
    Product byName(const QString &name)
    {
        for (const Product &p : await(m_products->getProducts())) {
            if (p.name == name)
                return p;
        }
        qWarning("no product named %s", qPrintable(name));
        return {};
    }

    // The tests count on the oldest movement coming first: at(0) is the opening stock, at(1) a
    // later correction.
    QList<StockMovement> movementsOf(const QString &productId)
    {
        return await(m_stock->history(productId));
    }

    // Previews and imports in one go for tests that need only the result. Problems found by the
    // preview are dropped here and their rows are not imported.
    CatalogImport::Result importFile(const QString &path)
    {
        const CatalogImport::Preview preview = await(m_products->previewCatalogImport(path));
        return await(m_products->importCatalog(preview.rows));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function, and again for each row of a data table.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        // The first star opens the pointer and the second the TempDatabase, which gives the
        // AppDatabase that both repositories share.
        m_products = std::make_unique<ProductRepository>(**m_db);
        m_stock = std::make_unique<StockRepository>(**m_db);
    }

    void cleanup()
    {
        // The repositories go first, because they were built on the database that is closed last.
        m_stock.reset();
        m_products.reset();
        m_db.reset();
    }

    // A file as a spreadsheet writes it: byte-order mark, semicolons, CR LF,
    // quoted cells with commas, semicolons, doubled quotes and a line break.
    void realFileReportsExactlyItsProblems()
    {
        // The sort order of 3 is set by hand so that the new categories can be seen to continue
        // from it, as 4 to 7, in the check at the end.
        const Category drinks = await(m_products->createCategory(u"minuman"_s, 3));
        const QString path = QDir(kFiles).filePath(u"toko_titik_koma.csv"_s);

        const CatalogImport::Preview preview = await(m_products->previewCatalogImport(path));
        QCOMPARE(problemTexts(preview.problems),
                 (QStringList{u"7: Harga jual \"6.500,50\": Harus angka bulat ≥ 0"_s,
                              u"8: SKU \"KP-165\" sudah dipakai di baris 2"_s}));
        QCOMPARE(preview.added, 7);
        QCOMPARE(preview.updated, 0);
        // This is Kerupuk Udang. Such rows are counted apart because they match no product, so
        // importing the file twice would add them twice.
        QCOMPARE(preview.addedWithoutSku, 1);
        // "Minuman" is the shop's "minuman"; "sembako" on line 5 is line 4's.
        QCOMPARE(preview.newCategories, (QStringList{u"Sembako"_s, u"Makanan Instan"_s,
                                                     u"Makanan Ringan"_s, u"Perawatan"_s}));
        QCOMPARE(dump(**m_db, "products").size(), 0); // a preview writes nothing

        const CatalogImport::Result result = await(m_products->importCatalog(preview.rows));
        QCOMPARE(result.added, 7);
        QCOMPARE(result.newCategories, 4);

        const Product kopi = byName(u"Kopi Kapal Api, Spesial 165 g"_s);
        QCOMPARE(kopi.sku, std::optional<QString>(u"KP-165"_s));
        QCOMPARE(kopi.categoryId, std::optional<QString>(drinks.id));
        QCOMPARE(kopi.costPrice, 12500);
        QCOMPARE(kopi.sellPrice, 15000);
        QCOMPARE(kopi.discountPrice, std::nullopt);
        QVERIFY(kopi.isActive && !kopi.hasVariants);
        // The 24 in the stock cell arrives as a single movement of +24.
        const QList<StockMovement> opening = movementsOf(kopi.id);
        QCOMPARE(opening.size(), 1);
        QCOMPARE(opening.at(0).type, StockMovementType::initial);
        QCOMPARE(opening.at(0).qtyChange, 24);
        QCOMPARE(opening.at(0).note, std::optional<QString>(u"Stok awal"_s));

        const Product teh = byName(u"Teh Celup \"Sariwangi\" isi 25"_s);
        QCOMPARE(teh.unit, u"dus"_s);
        QCOMPARE(teh.discountPrice, std::optional<qint64>(7500));
        const Product gula = byName(u"Gula Pasir; Gulaku 1 kg"_s);
        const Product minyak = byName(u"Minyak Goreng Bimoli 2 L"_s);
        // Checked first, because two products without a category would pass the comparison below
        // as well.
        QVERIFY(gula.categoryId.has_value());
        QCOMPARE(minyak.categoryId, gula.categoryId);
        // The line break inside the quoted cell is part of the name and must come through.
        const Product sabun = byName(u"Sabun Mandi Lifebuoy\nMerah 85 g"_s);
        QCOMPARE(sabun.sellPrice, 4500);
        const Product kerupuk = byName(u"Kerupuk Udang"_s);
        QCOMPARE(kerupuk.sku, std::nullopt);
        QCOMPARE(movementsOf(kerupuk.id).size(), 0); // no stock cell, no movement

        // New categories follow the shop's, in the order the file names them.
        const QStringList categories = await(m_db->db->run([](SQLite::Database &c) {
            QStringList out;
            SQLite::Statement st(c, "SELECT name, sort_order FROM categories ORDER BY sort_order");
            while (st.executeStep())
                out << QString::fromStdString(st.getColumn(0).getString()) + u'=' +
                           QString::number(st.getColumn(1).getInt64());
            return out;
        }));
        QCOMPARE(categories, (QStringList{u"minuman=3"_s, u"Sembako=4"_s, u"Makanan Instan=5"_s,
                                          u"Makanan Ringan=6"_s, u"Perawatan=7"_s}));
    }

    // Export then import: nothing in the file changes, not even a time stamp.
    void exportThenImportChangesNothing()
    {
        const Category drinks = await(m_products->createCategory(u"Minuman"_s));
        // The semicolon in this name is also the export's separator, so the name survives only if
        // the cell is quoted.
        const Category old = await(m_products->createCategory(u"Lama; Dulu"_s));
        add(u"Kopi \"Kapal Api\", 165 g"_s, u"KP-165"_s, 15000, 24, drinks.id);
        add(u"=HYPERLINK(\"http://contoh.test\")"_s, u"+62-1"_s, 1000, 0);
        const Product minus = add(u"Gula\nPasir"_s, u"@G1"_s, 17500, 2, old.id);
        // An opening stock of 2 and a sale of 9 leave -7. A stock below zero must be exported and
        // read back as no difference.
        await(m_stock->addMovement({.productId = minus.id,
                                    .qtyChange = -9,
                                    .type = StockMovementType::sale,
                                    .deviceId = u"test"_s}));
        // hasVariants has no column in the file, so the dump of the products shows whether the
        // import leaves it alone.
        await(m_products->createProduct({.name = u"Teh Diskon"_s,
                                         .sku = u"'T1"_s,
                                         .unit = u"-"_s,
                                         .costPrice = 0,
                                         .sellPrice = 8000,
                                         .discountPrice = 7500,
                                         .hasVariants = true}));
        // A hidden category is still the product's.
        await(m_products->softDeleteCategory(old.id));
        // Not listed, so not written: an inactive and a hidden product.
        const Product inactive = add(u"Lama"_s, u"L1"_s);
        await(m_products->updateProduct(inactive.id, {.name = inactive.name,
                                                      .unit = inactive.unit,
                                                      .costPrice = 1,
                                                      .sellPrice = 2,
                                                      .isActive = false}));
        await(m_products->softDeleteProduct(add(u"Hapus"_s, u"H1"_s).id));

        // Taken after the set-up and before the export, so a write by the export, the preview or
        // the import would show.
        const QStringList products = dump(**m_db, "products");
        const QStringList categories = dump(**m_db, "categories");
        const QStringList movements = dump(**m_db, "stock_movements");

        const QByteArray exported = await(m_products->exportCatalog());
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(writeFile(u"ekspor.csv"_s, exported)));
        QCOMPARE(problemTexts(preview.problems), QStringList());
        // Four of the six products made above: the inactive and the hidden one are missing.
        QCOMPARE(preview.rows.size(), 4);
        QCOMPARE(preview.unchanged, 4);
        QCOMPARE(preview.added + preview.updated, 0);
        // "Lama; Dulu" is hidden, but the product that names it is still in it, so it does not
        // count as new.
        QCOMPARE(preview.newCategories, QStringList());

        const CatalogImport::Result result = await(m_products->importCatalog(preview.rows));
        QCOMPARE(result.unchanged, 4);
        QCOMPARE(dump(**m_db, "products"), products);
        QCOMPARE(dump(**m_db, "categories"), categories);
        QCOMPARE(dump(**m_db, "stock_movements"), movements);
        // The same bytes again, so the order of the exported rows has to be stable as well.
        QCOMPARE(await(m_products->exportCatalog()), exported);
    }

    // Matching by SKU: an update keeps what the file does not hold, and the
    // stock cell becomes the difference to the stock now.
    void updatesMatchBySkuAndWriteTheStockDifference()
    {
        const Category snacks = await(m_products->createCategory(u"Snack"_s));
        const Product kopi = add(u"Kopi"_s, u"KP"_s, 5000, 10, snacks.id);
        // The SKU is not among these fields, yet the file finds the product by "KP" below: a SKU
        // left out of an update keeps its value. The image and the variants are set because the
        // file has no column for them.
        await(m_products->updateProduct(kopi.id, {.name = kopi.name,
                                                  .unit = kopi.unit,
                                                  .costPrice = kopi.costPrice,
                                                  .sellPrice = kopi.sellPrice,
                                                  .hasVariants = true,
                                                  .isActive = true,
                                                  .imagePath = std::optional<QString>(u"/x.jpg"_s),
                                                  .discountPrice = std::optional<qint64>(4000)}));
        const Product teh = add(u"Teh"_s, u"TH"_s, 3000, 7);
        const Product sleeping = add(u"Tidur"_s, u"TD"_s, 3000);
        await(m_products->updateProduct(sleeping.id, {.name = sleeping.name,
                                                      .unit = sleeping.unit,
                                                      .costPrice = 1,
                                                      .sellPrice = 2,
                                                      .isActive = false}));
        const Product gone = add(u"Hapus"_s, u"HP"_s);
        await(m_products->softDeleteProduct(gone.id));

        // One row for each case: changed values with a stock, the same values, an inactive
        // product, the SKU of a hidden product, a stock below zero and a stock of zero. Teh's cost
        // of 1500 is the half of 3000 that add() stored, so its row equals its product.
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(writeRows(u"Kopi Susu;KP;;gelas;3.000;6.000;;4\n"
                                                             u"Teh;TH;;pcs;1500;3000;;\n"
                                                             u"Tidur Lagi;TD;;pcs;1;2;;\n"
                                                             u"Hapus Baru;HP;;pcs;1;2;;5\n"
                                                             u"Minus;MN;;pcs;1;2;;-3\n"
                                                             u"Nol;NL;;pcs;1;2;;0\n"_s)));
        QCOMPARE(preview.updated, 2);   // Kopi, Tidur
        QCOMPARE(preview.unchanged, 1); // Teh: same values, no stock cell
        // Hapus Baru, Minus and Nol.
        QCOMPARE(preview.added, 3);
        const CatalogImport::Result result = await(m_products->importCatalog(preview.rows));
        QCOMPARE(result.updated, 2);
        QCOMPARE(result.added, 3);

        const Product kopiNow = *await(m_products->getProductById(kopi.id));
        QCOMPARE(kopiNow.name, u"Kopi Susu"_s);
        QCOMPARE(kopiNow.unit, u"gelas"_s);
        QCOMPARE(kopiNow.costPrice, 3000);
        QCOMPARE(kopiNow.sellPrice, 6000);
        QCOMPARE(kopiNow.discountPrice, std::nullopt); // an empty cell clears it
        QCOMPARE(kopiNow.categoryId, std::nullopt);    // and so does an empty category
        QCOMPARE(kopiNow.imagePath, std::optional<QString>(u"/x.jpg"_s));
        QVERIFY(kopiNow.hasVariants && kopiNow.isActive);
        // The same product was updated, not replaced by a new one.
        QCOMPARE(kopiNow.createdAt, kopi.createdAt);
        const QList<StockMovement> kopiMoves = movementsOf(kopi.id);
        QCOMPARE(kopiMoves.size(), 2);
        QCOMPARE(kopiMoves.at(1).type, StockMovementType::adjustment);
        // The file says 4 and the shop holds 10, so the movement is 4 - 10 = -6 and the history
        // adds up to the file's figure.
        QCOMPARE(kopiMoves.at(1).qtyChange, -6);
        QCOMPARE(kopiMoves.at(1).note, std::optional<QString>(u"Impor produk"_s));
        QCOMPARE(await(m_stock->stockOnHand(kopi.id)), 4);

        QCOMPARE(*await(m_products->getProductById(teh.id)), teh);
        // Only the opening 7: an empty stock cell leaves the stock alone and does not set it to
        // zero.
        QCOMPARE(movementsOf(teh.id).size(), 1);
        const Product sleepingNow = *await(m_products->getProductById(sleeping.id));
        QCOMPARE(sleepingNow.name, u"Tidur Lagi"_s);
        QVERIFY(!sleepingNow.isActive); // updated, still not on sale

        // A hidden product's SKU matches nothing.
        QCOMPARE(await(m_products->getProductById(gone.id))->name, u"Hapus"_s);
        const Product fresh = byName(u"Hapus Baru"_s);
        QCOMPARE(movementsOf(fresh.id).at(0).type, StockMovementType::initial);
        // Below zero is a correction, not an opening stock; zero writes nothing.
        const QList<StockMovement> minus = movementsOf(byName(u"Minus"_s).id);
        QCOMPARE(minus.size(), 1);
        QCOMPARE(minus.at(0).type, StockMovementType::adjustment);
        QCOMPARE(minus.at(0).qtyChange, -3);
        QCOMPARE(movementsOf(byName(u"Nol"_s).id).size(), 0);
    }

    // Every way of writing an amount, in each price column of a file: a row is
    // stored with exactly the amount every other entrance reads, or refused
    // with its line; never stored as 0 or without its discount.
    void amountsReadAsEveryEntranceReadsThem()
    {
        // Serves as the selling price in the discount rows. With the largest possible price, an
        // amount from 1 to max - 1 is a valid discount, so the outcome depends on how the text is
        // read.
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        // What one row of the file must lead to. Entries are appended in the same order as the
        // rows, so entry i belongs to line i + 2.
        struct Expected
        {
            QString sku;
            std::optional<qint64> cost; // nothing: the row is refused
            std::optional<qint64> sell;
            // Two layers are needed here: the outer one empty means the row is refused, the inner
            // one empty means it is stored without a discount.
            std::optional<std::optional<qint64>> discount;
        };
        QString rows;
        QList<Expected> expected;
        int line = 1;
        for (const MoneyText &t : moneyTexts()) {
            const QString n = QString::number(line);
            const std::optional<qint64> v = t.value;
            const bool blank = t.text.trimmed().isEmpty();
            // Each text goes into three rows, once in each price column, with valid values in the
            // others, so a refusal can only come from the column under test. The letter before the
            // number keeps the SKUs apart, as a repeated SKU would be refused too.
            rows += u"Modal %1;M%1;;pcs;%2;1000;;\n"_s.arg(n, t.text);
            // A blank cost counts as 0. A text that is no amount, or one below zero, refuses the
            // row.
            expected.append({u"M"_s + n,
                             blank ? std::optional<qint64>(0) : (v && *v >= 0 ? v : std::nullopt),
                             1000, std::optional<qint64>()});
            rows += u"Jual %1;J%1;;pcs;0;%2;;\n"_s.arg(n, t.text);
            // Blank has no case of its own here, because the selling price is required.
            expected.append(
                {u"J"_s + n, 0, v && *v >= 0 ? v : std::nullopt, std::optional<qint64>()});
            // The text is filled in last, so a percent sign inside it cannot be taken for a place
            // marker.
            rows += u"Diskon %1;D%1;;pcs;0;%2;%3;\n"_s.arg(n).arg(max).arg(t.text);
            // Starts as refused. A blank cell fills only the outer layer, which means no discount;
            // a valid amount fills both. Zero and max itself stay refused, as a discount must be
            // above zero and below the price.
            std::optional<std::optional<qint64>> discount;
            if (blank)
                discount = std::optional<qint64>();
            else if (v && *v >= 1 && *v < max)
                discount = v;
            expected.append({u"D"_s + n, 0, max, discount});
            ++line;
        }
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(writeRows(rows)));
        QList<int> refusedLines;
        for (int i = 0; i < expected.size(); ++i) {
            const Expected &e = expected.at(i);
            if (!e.cost || !e.sell || !e.discount)
                refusedLines << i + 2;
        }
        QList<int> problemLines;
        for (const CatalogCsv::Problem &problem : preview.problems)
            problemLines << problem.line;
        // Comparing the whole lists catches a row refused by mistake as well as a bad one let
        // through.
        QCOMPARE(problemLines, refusedLines);
        (void)await(m_products->importCatalog(preview.rows));

        QHash<QString, Product> bySku;
        for (const Product &p : await(m_products->getProducts()))
            bySku.insert(p.sku.value_or(QString()), p);
        for (const Expected &e : expected) {
            if (!e.cost || !e.sell || !e.discount) {
                // A refused row must not have left a product behind, for instance one with a price
                // of 0.
                QVERIFY2(!bySku.contains(e.sku), qPrintable(e.sku));
                continue;
            }
            // Needed before value(), which would quietly return a default Product for a SKU that
            // is not there.
            QVERIFY2(bySku.contains(e.sku), qPrintable(e.sku));
            const Product &p = bySku.value(e.sku);
            QCOMPARE(p.costPrice, *e.cost);
            QCOMPARE(p.sellPrice, *e.sell);
            QCOMPARE(p.discountPrice, *e.discount);
        }
    }

    // A row that differs from its product in one cell alone is an update and
    // stores that cell; the same row again changes nothing.
    void oneChangedCellIsAnUpdate_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("changed");
        // Matches the product the test creates, cell for cell; the rows below each change one cell
        // of it.
        const QString same = u"Kopi;KP;Minuman;pcs;5000;10000;9000;4"_s;
        QTest::newRow("nothing") << same << QString();
        QTest::newRow("name") << u"Kopi Susu;KP;Minuman;pcs;5000;10000;9000;4"_s << u"name"_s;
        QTest::newRow("category") << u"Kopi;KP;Snack;pcs;5000;10000;9000;4"_s << u"category"_s;
        QTest::newRow("unit") << u"Kopi;KP;Minuman;gelas;5000;10000;9000;4"_s << u"unit"_s;
        QTest::newRow("cost") << u"Kopi;KP;Minuman;pcs;5500;10000;9000;4"_s << u"cost"_s;
        QTest::newRow("sell") << u"Kopi;KP;Minuman;pcs;5000;12000;9000;4"_s << u"sell"_s;
        QTest::newRow("discount") << u"Kopi;KP;Minuman;pcs;5000;10000;8000;4"_s << u"discount"_s;
        // Emptying the cell is a change as well: the discount goes from 9000 to none.
        QTest::newRow("no discount") << u"Kopi;KP;Minuman;pcs;5000;10000;;4"_s << u"discount"_s;
        // Only the stock differs, 7 against 4, and that alone makes the row an update.
        QTest::newRow("stock") << u"Kopi;KP;Minuman;pcs;5000;10000;9000;7"_s << u"stock"_s;
    }

    void oneChangedCellIsAnUpdate()
    {
        QFETCH(QString, row);
        QFETCH(QString, changed);
        // Both categories exist beforehand, so the row naming Snack only moves the product.
        const Category drinks = await(m_products->createCategory(u"Minuman"_s));
        (void)await(m_products->createCategory(u"Snack"_s));
        const Product kopi = await(m_products->createProduct({.name = u"Kopi"_s,
                                                              .sku = u"KP"_s,
                                                              .categoryId = drinks.id,
                                                              .unit = u"pcs"_s,
                                                              .costPrice = 5000,
                                                              .sellPrice = 10000,
                                                              .discountPrice = 9000,
                                                              .openingStock = 4}));
        const QString path = writeRows(row + u"\n"_s);
        const CatalogImport::Preview preview = await(m_products->previewCatalogImport(path));
        QCOMPARE(preview.problems.size(), 0);
        // An empty "changed" marks the row that equals the product.
        QCOMPARE(preview.updated, changed.isEmpty() ? 0 : 1);
        QCOMPARE(preview.unchanged, changed.isEmpty() ? 1 : 0);
        const CatalogImport::Result result = await(m_products->importCatalog(preview.rows));
        QCOMPARE(result.updated, preview.updated);

        const Product now = *await(m_products->getProductById(kopi.id));
        // The expected values come from the parsed row, so the same checks serve every row of the
        // table.
        const CatalogCsv::Row &wanted = preview.rows.at(0);
        QCOMPARE(now.name, wanted.name);
        QCOMPARE(now.unit, wanted.unit);
        QCOMPARE(now.costPrice, wanted.costPrice);
        QCOMPARE(now.sellPrice, wanted.sellPrice);
        QCOMPARE(now.discountPrice, wanted.discountPrice);
        QCOMPARE(now.categoryId.has_value(), true);
        // The product stays in Minuman unless this row changed the category.
        QCOMPARE(*now.categoryId == drinks.id, changed != u"category"_s);
        QCOMPARE(await(m_stock->stockOnHand(kopi.id)), *wanted.stock);
        if (changed.isEmpty())
            QCOMPARE(now, kopi);
        else
            QVERIFY(now.updatedAt >= kopi.updatedAt);
        // The checks above compare with the parsed row, so a price misread by the parser would
        // pass them. This one compares with the number written in the file.
        if (changed == u"sell"_s)
            QCOMPARE(now.sellPrice, 12000);
        // Imported again: nothing left to change.
        QCOMPARE(await(m_products->previewCatalogImport(path)).unchanged, 1);
    }

    // A name is not enough to match on: without a SKU the row becomes a second Kerupuk beside the
    // first.
    void emptySkuAlwaysAddsAProduct()
    {
        add(u"Kerupuk"_s, std::nullopt, 10000);
        const CatalogImport::Result result =
            importFile(writeRows(u"Kerupuk;;;pcs;5000;10000;;\n"_s));
        QCOMPARE(result.added, 1);
        QCOMPARE(await(m_products->getProducts()).size(), 2);
    }

    // The shop accepts two products with the same SKU, which leaves the import unable to tell
    // which one a row means. That row is refused in the preview, while the other row of the file
    // goes on.
    void skuOfTwoProductsCannotBeMatched()
    {
        add(u"Sabun A"_s, u"SB"_s);
        add(u"Sabun B"_s, u"SB"_s);
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(writeRows(u"Sabun;SB;;pcs;1;2;;\n"
                                                             u"Sampo;SP;;pcs;1;2;;\n"_s)));
        QCOMPARE(problemTexts(preview.problems),
                 QStringList{u"2: SKU \"SB\" dimiliki lebih dari satu produk di toko; ubah dulu "
                             u"SKU salah satunya"_s});
        QCOMPARE(preview.rows.size(), 1);
        QCOMPARE(preview.added, 1);
    }

    // A row keeps the hidden category its product is in as long as it names
    // it; a new product naming a hidden category gets a new one.
    void hiddenCategoryIsKeptNotReused()
    {
        const Category old = await(m_products->createCategory(u"Musiman"_s));
        const Product p = add(u"Parsel"_s, u"PS"_s, 50000, 0, old.id);
        await(m_products->softDeleteCategory(old.id));
        // MUSIMAN still matches the hidden Musiman, since case makes no difference and Parsel is
        // already in it. Ketupat is a new product and has no such tie.
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(writeRows(u"Parsel Besar;PS;MUSIMAN;pcs;1;2;;\n"
                                                             u"Ketupat;KT;Musiman;pcs;1;2;;\n"_s)));
        QCOMPARE(preview.newCategories, QStringList{u"Musiman"_s});
        await(m_products->importCatalog(preview.rows));
        QCOMPARE(await(m_products->getProductById(p.id))->categoryId,
                 std::optional<QString>(old.id));
        const Product ketupat = byName(u"Ketupat"_s);
        QVERIFY(ketupat.categoryId.has_value() && *ketupat.categoryId != old.id);
    }

    // The preview is not a promise: the import matches the rows again.
    void importMatchesAgainstTheShopAsItIsThen()
    {
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(writeRows(u"Roti;RT;;pcs;1;2;;\n"_s)));
        QCOMPARE(preview.added, 1);
        // Made between preview and import, this product takes the SKU that was free a moment ago,
        // which turns the planned addition into an update.
        const Product made = add(u"Roti Lama"_s, u"RT"_s);
        const CatalogImport::Result result = await(m_products->importCatalog(preview.rows));
        QCOMPARE(result.added, 0);
        QCOMPARE(result.updated, 1);
        QCOMPARE(await(m_products->getProductById(made.id))->name, u"Roti"_s);
    }

    // One transaction: a failure on the last row leaves nothing of the others,
    // and the file's change notice comes once, after the commit.
    void failureWritesNothing()
    {
        // The condition hits only the second row of the file. The first row brings a product, a
        // new category and a stock of 5, so each table dumped below would show a leftover of it.
        refuseWrites(**m_db, {.table = ProductsTable::kName, .when = u"NEW.name = 'Rusak'"_s});
        // Runs before the spy is attached, so that nothing still pending from the set-up is
        // counted.
        QVERIFY(settle(**m_db));
        QSignalSpy notices(m_db->db.get(), &AppDatabase::tablesChanged);
        const CatalogImport::Preview preview = await(m_products->previewCatalogImport(
            writeRows(u"Roti;RT;Roti;pcs;1;2;;5\nRusak;RS;;pcs;1;2;;\n"_s)));
        QCOMPARE(failureOf(m_products->importCatalog(preview.rows)), u"disk penuh"_s);
        // Waits once more before counting, since a notice still on its way would make a count of 0
        // meaningless.
        QVERIFY(settle(**m_db));
        QCOMPARE(notices.size(), 0);
        QCOMPARE(dump(**m_db, "products"), QStringList());
        QCOMPARE(dump(**m_db, "categories"), QStringList());
        QCOMPARE(dump(**m_db, "stock_movements"), QStringList());
    }

    void progressCountsEveryRow()
    {
        QString rows;
        // Spreads the rows over seven categories and stocks from 0 to 4: row 8 becomes "Produk
        // 8;P8;Grup 1;pcs;100;200;;3".
        for (int i = 0; i < 2000; ++i)
            rows += u"Produk %1;P%1;Grup %2;pcs;100;200;;%3\n"_s.arg(i).arg(i % 7).arg(i % 5);
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(writeRows(rows)));
        QCOMPARE(preview.added, 2000);
        QSignalSpy notices(m_db->db.get(), &AppDatabase::tablesChanged);
        QFutureWatcher<CatalogImport::Result> watcher;
        // The spy is connected before setFuture(), so no progress signal can come too early for
        // it.
        QSignalSpy progress(&watcher, &QFutureWatcherBase::progressValueChanged);
        const QFuture<CatalogImport::Result> running = m_products->importCatalog(preview.rows);
        watcher.setFuture(running);
        const CatalogImport::Result result = await(running);
        QCOMPARE(result.added, 2000);
        // Progress signals come through the event loop and may arrive later than the result, so
        // this waits for them.
        QTRY_VERIFY(!progress.isEmpty());
        // Progress counts two steps for each row, so 2000 rows make 4000.
        QCOMPARE(watcher.progressMaximum(), 4000);
        QCOMPARE(watcher.progressValue(), 4000);
        // One notice for the whole import, which may also come after the result.
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(await(m_products->getProducts()).size(), 2000);
    }

    // The demo catalog that scripts/run offers imports whole.
    void demoCatalogIsReadable()
    {
        const CatalogImport::Preview preview =
            await(m_products->previewCatalogImport(QStringLiteral(WARMIKA_DEMO_CATALOG)));
        QCOMPARE(problemTexts(preview.problems), QStringList());
        // A lower bound, so products can be added to the demo file without touching this test.
        QVERIFY(preview.added >= 30);
        // With a SKU in every row, importing the demo a second time finds its products again and
        // does not double them.
        QCOMPARE(preview.addedWithoutSku, 0);
    }

    void fileThatCannotBeOpened()
    {
        // The path is never created. The failure has to come through the future and not as a
        // preview without rows.
        const QString failure = failureOf(
            m_products->previewCatalogImport(QDir(m_db->dir.path()).filePath(u"tidak-ada.csv"_s)));
        QVERIFY2(failure.startsWith(u"File tidak bisa dibuka: "_s), qPrintable(failure));
    }

    // What is no catalog file however it is named: refused at once, without
    // reading on, and the shop's work goes on meanwhile.
    void filesThatAreNoCatalog_data()
    {
        // Only a kind is given here, because Qt Test calls this slot before init(), when there is
        // no temporary folder to build a path in.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reasonStart");
        const QString device = u"Yang dipilih bukan file biasa"_s;
        QTest::newRow("a named pipe nobody writes") << u"fifo"_s << device;
        QTest::newRow("/dev/zero") << u"zero"_s << device;
        QTest::newRow("a folder") << u"folder"_s << u"Yang dipilih adalah folder"_s;
        QTest::newRow("past the limit") << u"large"_s << u"File terlalu besar"_s;
    }

    void filesThatAreNoCatalog()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reasonStart);
        // The pipe, the folder and the large file all carry this ordinary name, so the refusal
        // cannot rest on the file's extension.
        QString path = QDir(m_db->dir.path()).filePath(u"katalog.csv"_s);
        if (kind == u"fifo"_s) {
            // Opening a pipe to read normally waits until somebody opens it to write, which nobody
            // does here, so a plain open would hang the import.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"zero"_s) {
            // Reading this device never reaches an end, so a reader waiting for one would never
            // return.
            path = u"/dev/zero"_s;
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // A valid header, then more rows than any shop has.
            QFile file(path);
            // The file is closed at the end of this branch, before the preview opens the path.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Nama;Harga Jual\n");
            const QByteArray row = "Kopi;1000\n";
            const QByteArray block = row.repeated(100000);
            // A row has 10 bytes and a block 1,000,000, so the file stops growing at most one
            // block past the limit.
            while (file.size() <= CatalogCsv::kMaxFileBytes)
                file.write(block);
        }
        // Not awaited yet, so that the empty job below is queued while the preview may still be
        // busy with the file.
        const QFuture<CatalogImport::Preview> preview = m_products->previewCatalogImport(path);
        // The worker is not kept waiting by the file.
        const bool workerFree = waitFor(m_db->db->run([](SQLite::Database &) {}));
        const QString failure = failureOf(preview, 30000);
        if (kind == u"fifo"_s) {
            // A reader still waiting in the pipe is let go, so the test ends.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            // Without a reader the non-blocking open fails at once, which is the expected case and
            // needs no close. With one, opening and closing gives it the end of the file.
            if (writer >= 0)
                ::close(writer);
            QVERIFY(settle(**m_db));
        }
        // Checked only after the pipe has been let go, because a failed check leaves the function
        // at once and would skip that step.
        QVERIFY(workerFree);
        QVERIFY2(failure.startsWith(reasonStart), qPrintable(failure));
        QCOMPARE(dump(**m_db, "products"), QStringList());
    }
};

// Qt Test supplies main() with an application object that needs no display. The .moc is included
// below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogImport)
#include "tst_catalog_import.moc"
