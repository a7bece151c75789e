// The product list, the category dialog and the variant screen, driven
// through their widgets over a real database.
#include "catalog_fixture.h"

#include "data/db/tables/categories_table.h"
#include "support/refused_writes.h"

#include "data/db/text_limits.h"
#include "data/providers/product_filter_notifier.h"
#include "features/products/add_category_row.h"
#include "features/products/category_management_dialog.h"
#include "features/products/category_reorder_list.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/product_list_tile.h"
#include "features/products/product_list_view.h"
#include "features/products/stock_on_hand_badge.h"
#include "features/products/variant_management_screen.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"
#include "ui/floating_add_button.h"
#include "ui/focus_ring.h"
#include "ui/form_field.h"
#include "ui/kasir_app_bar.h"
#include "ui/overlay_route.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Keeps the list's order, so comparing the result checks the sequence as well as the names. It
// serves both the pure result of CategoryReorderList::moved and lists read back from the database.
QStringList namesOf(const QList<Category> &categories)
{
    QStringList names;
    for (const Category &c : categories)
        names << c.name;
    return names;
}

// Pairs with namesOf on the same list: names show which category stands where, these numbers show
// what was stored to put it there. Only the numbers reveal a gap such as 0, 2, 7.
QList<qint64> ordersOf(const QList<Category> &categories)
{
    QList<qint64> orders;
    for (const Category &c : categories)
        orders << c.sortOrder;
    return orders;
}

// Reads the row widgets, not the database, so it tells what the dialog shows at this moment,
// including an order that is not stored yet. It relies on a row's accessible name being its
// category's name.
QStringList rowNames(CategoryReorderList *list)
{
    QStringList names;
    for (QWidget *row : list->rows())
        names << row->accessibleName();
    return names;
}

QStringList categoryNames(const QList<Category> &categories)
{
    QStringList names;
    for (const Category &category : categories)
        names << category.name;
    return names;
}

// The categories as stored, read fresh.
QList<Category> storedCategories(CatalogFixture &f)
{
    // A new watch is opened on each call, so the answer does not lean on whatever the dialog under
    // test has already loaded.
    auto live = f.products().watchCategories();
    // qWaitFor runs the event loop so that the result can arrive. A timeout only warns: the QtTest
    // check macros return without a value and cannot be used in a function that returns a list.
    // The caller's own comparison has to catch the failure.
    if (!QTest::qWaitFor([&] { return live->hasValue() && !live->isRunning(); }, 5000))
        qWarning("the categories did not load");
    return live->value();
}

// Looks only among the tiles in view; a product scrolled out, filtered away or not loaded yet
// gives nullptr. Callers use the result directly, so they first wait for the expected number of
// visible tiles.
ProductListTile *tileNamed(ProductListScreen *screen, const QString &name)
{
    for (ProductListTile *tile : productList(screen)->visibleTiles()) {
        if (tile->titleText() == name)
            return tile;
    }
    return nullptr;
}

// Gives nullptr while no dialog is on top or the top one lacks such a button, so it can be polled
// in QTRY_VERIFY until the question appears.
QPushButton *confirmButton(CatalogFixture &f, const QString &name)
{
    QWidget *dialog = f.topDialog();
    return dialog ? dialog->findChild<QPushButton *>(name) : nullptr;
}

} // namespace

// Tests that need data build their own CatalogFixture, so products and categories do not carry
// over from one to the next. They act through clicks and keys, wait with the QTRY macros because
// loads and writes finish later through the event loop, then read the stored state back. Where
// nothing is expected to change there is no event to wait for, so most such checks call settle()
// first.
class TestCatalogScreens : public QObject
{
    Q_OBJECT

private:
    // A/B/C with sort orders 0/1/2 in an open category dialog.
    CategoryManagementDialog *openDialogWithABC(CatalogFixture &f)
    {
        // Each create is awaited before the next, so the rows exist before the dialog opens. For i
        // = 1 the name is 'A' + 1 = "B" and the sort order 1.
        for (int i = 0; i < 3; ++i)
            await(f.products().createCategory(QString(QChar(u'A' + i)), i));
        // The dialog is handed to the navigator and stays open after this returns. The tests use
        // the pointer but do not delete it.
        auto *dialog = new CategoryManagementDialog(*f.context);
        f.navigator->showDialog<bool>(dialog);
        // The list fills after the dialog is shown, while callers index its rows at once, for
        // example rows().at(1) or dropRow(0, 3). Without this wait they would act on an empty
        // list.
        if (!QTest::qWaitFor(
                [&] {
                    return part<CategoryReorderList>(dialog, u"categoryReorderList"_s)
                               ->rows()
                               .size() == 3;
                },
                5000))
            qWarning("the category dialog did not fill");
        return dialog;
    }

private Q_SLOTS:
    // Runs once before the first test, so every widget built later gets the same theme. qApp
    // already exists here because QTEST_MAIN creates it.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void listShowsRowsWithPricesAndStock()
    {
        CatalogFixture f;
        // The second price makes this the one row with two amounts: both must appear in the
        // subtitle and the struck style must be on. With no SKU, the subtitle starts directly with
        // the price.
        const Product kopi = f.addProduct(u"Kopi"_s, 10000, 9000);
        const Product teh = await(f.products().createProduct(
            {.name = u"Teh"_s, .sku = u"TEH-1"_s, .unit = u"pcs"_s, .sellPrice = 5000}));
        const Product kaos = await(f.products().createProduct(
            {.name = u"Kaos"_s, .unit = u"pcs"_s, .sellPrice = 50000, .hasVariants = true}));
        const ProductVariant red = await(f.products().createVariant(
            {.productId = kaos.id, .name = u"Merah"_s, .sellPrice = 50000}));
        // The figures sit on both sides of the low-stock limit: 5 must be marked low and 6 must
        // not. Changing either number loses the check of the boundary.
        f.addStock(kopi.id, 5);
        f.addStock(teh.id, 6);
        f.addStock(kaos.id, 2);
        // These 40 belong to the variant, not to the product itself. If the badge added them in,
        // it would read 42 instead of the expected 2.
        f.addStock(kaos.id, 40, red.id);

        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QCOMPARE(part<KasirAppBar>(screen, u"kasirAppBar"_s)->title(), u"Produk"_s);
        QCOMPARE(part<QLineEdit>(screen, u"productSearch"_s)->placeholderText(),
                 u"Cari nama atau SKU…"_s);
        // tileNamed finds nothing until the list has loaded, and its result is used unchecked
        // below, so all three rows must be there first.
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 3);

        ProductListTile *kopiTile = tileNamed(screen, u"Kopi"_s);
        QVERIFY(kopiTile->showsStruckPrice());
        QCOMPARE(kopiTile->subtitleText(), u"Rp 10.000 · Rp 9.000"_s);
        // The badge text is waited for separately because the stock figure can arrive after the
        // row itself. Once the text is right, isLow can be compared without waiting.
        QTRY_COMPARE(part<StockOnHandBadge>(kopiTile, u"stockBadge"_s)->text(), u"stok 5"_s);
        QVERIFY(part<StockOnHandBadge>(kopiTile, u"stockBadge"_s)->isLow());

        ProductListTile *tehTile = tileNamed(screen, u"Teh"_s);
        QVERIFY(!tehTile->showsStruckPrice());
        QCOMPARE(tehTile->subtitleText(), u"TEH-1 · Rp 5.000"_s);
        QTRY_COMPARE(part<StockOnHandBadge>(tehTile, u"stockBadge"_s)->text(), u"stok 6"_s);
        QVERIFY(!part<StockOnHandBadge>(tehTile, u"stockBadge"_s)->isLow());

        // A product with variants shows its own stock, not its variants'.
        QTRY_COMPARE(part<StockOnHandBadge>(tileNamed(screen, u"Kaos"_s), u"stockBadge"_s)->text(),
                     u"stok 2"_s);
        QCOMPARE(part<QToolButton>(tileNamed(screen, u"Kaos"_s), u"deleteProduct"_s)->toolTip(),
                 u"Hapus produk"_s);

        // Live: a sale elsewhere and a new product show at once.
        f.addStock(teh.id, -2);
        // tehTile was fetched before the sale, so this also checks that the existing row is
        // updated in place. 6 - 2 = 4 falls under the limit, and the badge turns low.
        QTRY_COMPARE(part<StockOnHandBadge>(tehTile, u"stockBadge"_s)->text(), u"stok 4"_s);
        QVERIFY(part<StockOnHandBadge>(tehTile, u"stockBadge"_s)->isLow());
        f.addProduct(u"Gula"_s);
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 4);
    }

    void listStates()
    {
        CatalogFixture f;
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(listText(screen, u"productList"_s), u"Belum ada produk."_s);
        // The empty text alone would not show that loading has ended; the list must have stopped
        // loading too.
        QVERIFY(!listLoading(screen, u"productList"_s));
    }

    void thumbnailNeedsAReadablePicture()
    {
        CatalogFixture f;
        // The folder and its files are deleted when this object goes out of scope, so it has to
        // live until the thumbnails have been decoded.
        QTemporaryDir dir;
        const QString png = dir.filePath(u"p.png"_s);
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(png));
        const QString broken = dir.filePath(u"rusak.jpg"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("bukan gambar");
        // Closing flushes the bytes to disk before any tile tries to read them. The content is
        // plain text under a .jpg name, so the file exists but cannot be decoded.
        file.close();
        // Three cases: a valid picture, a path where no file was ever written, and a file that is
        // not a picture. The last two must end without an image and must still finish loading.
        for (const auto &[name, path] :
             {std::pair{u"Ada"_s, png}, std::pair{u"Hilang"_s, dir.filePath(u"x.jpg"_s)},
              std::pair{u"Rusak"_s, broken}}) {
            await(f.products().createProduct(
                {.name = name, .unit = u"pcs"_s, .sellPrice = 1, .imagePath = path}));
        }
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 3);
        // The thumbnails are decoded in the background.
        for (ProductListTile *tile : productList(screen)->visibleTiles())
            QTRY_VERIFY(!tile->isImageLoading());
        QVERIFY(tileNamed(screen, u"Ada"_s)->showsImage());
        // These two negative checks mean something only after the wait above. Before it, a tile
        // could lack its image simply because decoding had not finished.
        QVERIFY(!tileNamed(screen, u"Hilang"_s)->showsImage());
        QVERIFY(!tileNamed(screen, u"Rusak"_s)->showsImage());
    }

    void searchFieldShowsTheTextTheListIsFilteredBy()
    {
        CatalogFixture f;
        f.addProduct(u"Kopi Susu"_s);
        f.addProduct(u"Teh Manis"_s);
        // The filter belongs to the context, not to the screen, and therefore outlives the screen
        // that is popped below.
        ProductFilterNotifier &filter = f.context->productFilter();
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTest::keyClicks(part<QLineEdit>(screen, u"productSearch"_s), u"kop"_s);
        // Compared without waiting: the filter must follow each keystroke at once. Only the list
        // it drives may lag behind.
        QCOMPARE(filter.searchQuery(), u"kop"_s);
        // "kop" matches "Kopi Susu" despite the capital letter and leaves "Teh Manis" out.
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 1);
        // The counter's search is a separate one.
        QCOMPARE(f.context->cashierProductFilter().searchQuery(), QString());

        f.navigator->pop(screen);
        // One screen remains beneath the popped one. Waiting for that count ensures the old list
        // is gone before a second one is opened.
        QTRY_VERIFY(f.navigator->screenCount() == 1);
        auto *again = f.push(new ProductListScreen(*f.context, *f.navigator));
        // The new field must be filled from the kept filter. If it started empty, the user would
        // see a shortened list with no sign of why.
        QCOMPARE(part<QLineEdit>(again, u"productSearch"_s)->text(), u"kop"_s);
        QTRY_COMPARE(productList(again)->visibleTiles().size(), 1);
        QCOMPARE(productList(again)->visibleTiles().first()->titleText(), u"Kopi Susu"_s);
        // Typed as is: a leading space is part of the search.
        part<QLineEdit>(again, u"productSearch"_s)->clear();
        QTest::keyClicks(part<QLineEdit>(again, u"productSearch"_s), u" kopi"_s);
        QCOMPARE(filter.searchQuery(), u" kopi"_s);
        // "Kopi Susu" has no space before the K, so " kopi" matches nothing. A search without
        // matches shows the same text as a catalogue without products.
        QTRY_COMPARE(listText(again, u"productList"_s), u"Belum ada produk."_s);
    }

    void categoryChipsFilterAndAHiddenCategoryFallsBackToAll()
    {
        CatalogFixture f;
        const Category drinks = await(f.products().createCategory(u"Minuman"_s));
        f.addProduct(u"Kopi"_s, 5000, std::nullopt, drinks.id);
        // Has no category, so it disappears under the "Minuman" chip and returns once the filter
        // falls back.
        f.addProduct(u"Roti"_s);
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        // One chip stands for all products and one for the category. Index 0 is the former, which
        // is why the click goes to index 1.
        QTRY_COMPARE(part<ChoiceChips>(screen, u"categoryChips"_s)->chips().size(), 2);
        part<ChoiceChips>(screen, u"categoryChips"_s)->chips().at(1)->click();
        QCOMPARE(f.context->productFilter().categoryId(), std::optional<QString>(drinks.id));
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 1);

        // The category is hidden behind the screen's back, as another screen might do it. The
        // filter must then drop the id, or the list would stay narrowed by a chip that is no
        // longer there.
        await(f.products().softDeleteCategory(drinks.id));
        QTRY_COMPARE(f.context->productFilter().categoryId(), std::nullopt);
        // "Kopi" is listed again although its category is hidden: hiding a category does not hide
        // its products.
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 2);
        QTRY_COMPARE(part<ChoiceChips>(screen, u"categoryChips"_s)->chips().size(), 1);
        QVERIFY(part<ChoiceChips>(screen, u"categoryChips"_s)->chips().first()->isChecked());
    }

    void deleteAsksFirst()
    {
        CatalogFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        f.addProduct(u"Teh"_s);
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 2);

        QTest::mouseClick(part<QToolButton>(tileNamed(screen, u"Kopi"_s), u"deleteProduct"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(confirmButton(f, u"confirmCancel"_s));
        QWidget *dialog = f.topDialog();
        // All label texts are joined, so the checks do not depend on which label holds the title
        // and which the explanation.
        const QString texts = [&] {
            QStringList all;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                all << label->text();
            return all.join(u'|');
        }();
        QVERIFY(texts.contains(u"Hapus produk?"_s));
        QVERIFY(texts.contains(
            u"Produk akan disembunyikan dari daftar, riwayat transaksi tidak terpengaruh."_s));
        QCOMPARE(confirmButton(f, u"confirmAction"_s)->text(), u"Hapus"_s);
        QTest::mouseClick(confirmButton(f, u"confirmCancel"_s), Qt::LeftButton);
        QTRY_VERIFY(!f.topDialog());
        // Cancelling should cause no change, so there is nothing to poll for. Pending work is let
        // through first; otherwise an unwanted delete could still be on its way when the count is
        // read.
        QVERIFY(f.settle());
        QCOMPARE(productList(screen)->visibleTiles().size(), 2);
        QCOMPARE(await(f.products().getProductById(kopi.id))->deletedAt, std::nullopt);

        QTest::mouseClick(part<QToolButton>(tileNamed(screen, u"Kopi"_s), u"deleteProduct"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(confirmButton(f, u"confirmAction"_s));
        QTest::mouseClick(confirmButton(f, u"confirmAction"_s), Qt::LeftButton);
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 1);
        // The product is only marked: it can still be fetched by id, now with deletedAt set, while
        // the list has dropped it. Past sales can therefore still refer to it.
        QVERIFY(await(f.products().getProductById(kopi.id))->deletedAt.has_value());
    }

    void rowAndAddButtonOpenTheForm()
    {
        CatalogFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(productList(screen)->visibleTiles().size(), 1);
        // The click goes to a given point at half the row's height, in the tile's own coordinates,
        // instead of the default centre.
        QTest::mouseClick(productList(screen)->visibleTiles().first(), Qt::LeftButton, {},
                          QPoint(120, ProductListTile::kHeight / 2));
        QTRY_VERIFY(qobject_cast<ProductFormScreen *>(f.navigator->currentScreen()));
        auto *form = qobject_cast<ProductFormScreen *>(f.navigator->currentScreen());
        QCOMPARE(part<KasirAppBar>(form, u"kasirAppBar"_s)->title(), u"Edit Produk"_s);
        // The form opens first and fills its fields from the stored product afterwards, so the
        // name has to be waited for.
        QTRY_COMPARE(
            qobject_cast<QLineEdit *>(part<FormField>(form, u"nameField"_s)->input())->text(),
            u"Kopi"_s);
        f.navigator->pop(form);
        // The add button belongs to the list screen, so the click below must wait until that
        // screen is current again.
        QTRY_VERIFY(f.navigator->currentScreen() == screen);

        QTest::mouseClick(part<FloatingAddButton>(screen, u"addButton"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ProductFormScreen *>(f.navigator->currentScreen()));
        form = qobject_cast<ProductFormScreen *>(f.navigator->currentScreen());
        QCOMPARE(part<KasirAppBar>(form, u"kasirAppBar"_s)->title(), u"Tambah Produk"_s);
        QVERIFY(form->isNew());
        Q_UNUSED(kopi);
    }

    // The list by keys alone: Down from the search field, the arrows along
    // the rows (ringed), Enter opens the form, Delete asks to hide; the last
    // row comes clear of the floating add button.
    void listByKeys()
    {
        // This size sets the layout in which the last row and the floating button are compared
        // further down.
        CatalogFixture f(QSize(480, 800));
        // Numbers are padded to two digits, "Produk 01" to "Produk 14", so that alphabetical and
        // numerical order agree. Unpadded, "Produk 10" would sort before "Produk 2" and the index
        // checks below could miss.
        for (int n = 1; n <= 14; ++n)
            f.addProduct(u"Produk %1"_s.arg(n, 2, 10, QLatin1Char('0')));
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        ProductListView *list = productList(screen);
        QTRY_COMPARE(list->count(), 14);
        part<QLineEdit>(screen, u"productSearch"_s)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(part<QLineEdit>(screen, u"productSearch"_s), Qt::Key_Down);
        // One Down key must both move the focus into the list and select row 0. The list itself
        // holds the focus, while the ring is drawn around the current tile.
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(FocusRing::instance()->target(), list->currentTile());
        QVERIFY(FocusRing::instance()->isShown());
        // No delete button is a stop of its own.
        for (ProductListTile *tile : list->visibleTiles())
            QCOMPARE(part<QToolButton>(tile, u"deleteProduct"_s)->focusPolicy(), Qt::NoFocus);

        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentIndex(), 13);
        QWidget *last = list->currentTile();
        QVERIFY(last);
        // Row and button have different parents, so both rectangles are mapped to the screen's
        // coordinates before they are compared.
        const QRect lastRow(last->mapTo(screen, QPoint(0, 0)), last->size());
        auto *addButton = part<FloatingAddButton>(screen, u"addButton"_s);
        const QRect add(addButton->mapTo(screen, QPoint(0, 0)), addButton->size());
        QVERIFY(!lastRow.intersects(add));

        QTest::keyClick(list, Qt::Key_Delete);
        QTRY_VERIFY(confirmButton(f, u"confirmCancel"_s));
        // The key is sent to whatever holds the focus, as a real keyboard would do. It therefore
        // also checks that the question took the focus from the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!f.topDialog());
        // The focus must return to the list with its position kept. The next Up then goes from 13
        // to 12 instead of starting over at the top.
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex(), 12);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ProductFormScreen *>(f.navigator->currentScreen()));
        auto *form = qobject_cast<ProductFormScreen *>(f.navigator->currentScreen());
        // Row indexes start at 0 and the names at 1, so index 12 is "Produk 13".
        QTRY_COMPARE(
            qobject_cast<QLineEdit *>(part<FormField>(form, u"nameField"_s)->input())->text(),
            u"Produk 13"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), screen);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        // Typing goes back to the search field.
        QTest::keyClick(list, Qt::Key_K);
        // The key that moved the focus must not be lost: the "k" typed on the list has to end up
        // in the search field as well.
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(screen, u"productSearch"_s));
        QCOMPARE(part<QLineEdit>(screen, u"productSearch"_s)->text(), u"k"_s);
    }

    void manyProductsMakeOnlyTheRowsInView()
    {
        CatalogFixture f(QSize(800, 600));
        // Rows are inserted with direct SQL in a single transaction. Without it, SQLite would
        // commit each of the 2000 inserts separately, which is much slower.
        await(f.context->database().run([](SQLite::Database &db) {
            SQLite::Transaction tx(db);
            for (int i = 0; i < 2000; ++i) {
                SQLite::Statement st(db, "INSERT INTO products (id, name, unit, cost_price, "
                                         "sell_price, has_variants, created_at, updated_at) "
                                         "VALUES (?, ?, 'pcs', 0, 1000, 0, 0, 0)");
                st.bind(1, QStringLiteral("p%1").arg(i).toStdString());
                st.bind(2, QStringLiteral("Produk %1").arg(i).toStdString());
                st.exec();
            }
            // Needed for the rows to stay: a SQLite::Transaction that is destroyed without
            // commit() rolls back.
            tx.commit();
        }));
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        // The list must know all 2000 products even though it makes only a few tiles. This count
        // comes from its data, the next one from its widgets.
        QTRY_COMPARE(productList(screen)->products().size(), 2000);
        const auto shown = productList(screen)->visibleTiles();
        // The bounds are loose on purpose of layout: more than 3 and fewer than 20 tiles fit a
        // window 600 high, without tying the test to an exact row height.
        QVERIFY(shown.size() > 3);
        QVERIFY(shown.size() < 20);
        QCOMPARE(shown.first()->titleText(), u"Produk 0"_s);
    }

    // ---- categories ----

    void reorderMovesOneRow_data()
    {
        // "from" is a row index, 0 to 2, while "to" is a gap between rows counted before the move,
        // 0 to 3. Moving A below C is 0 to 3, since gap 3 lies after the last row. Moving A below
        // B is 0 to 2, the gap between B and C, and gives B, A, C.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A below C") << 0 << 3 << QStringList{u"B"_s, u"C"_s, u"A"_s};
        QTest::newRow("C to the top") << 2 << 0 << QStringList{u"C"_s, u"A"_s, u"B"_s};
        QTest::newRow("A below B") << 0 << 2 << QStringList{u"B"_s, u"A"_s, u"C"_s};
        QTest::newRow("C above B") << 2 << 1 << QStringList{u"A"_s, u"C"_s, u"B"_s};
    }

    void reorderMovesOneRow()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);

        QList<Category> abc;
        for (int i = 0; i < 3; ++i) {
            Category c;
            c.id = QString::number(i);
            c.name = QString(QChar(u'A' + i));
            abc.append(c);
        }
        // First the move rule alone, on a list in memory. If this passes and the dialog part below
        // fails, the fault lies in showing or storing the order, not in computing it.
        QCOMPARE(namesOf(CategoryReorderList::moved(abc, from, to)), expected);

        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        QVERIFY(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->dropRow(from, to));
        // Checked without waiting: the rows take the new order as soon as they are dropped, while
        // the writes are still to come.
        QCOMPARE(rowNames(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)), expected);
        // isReordering stays true until the new order has been dealt with, so the database is read
        // only after that.
        QTRY_VERIFY(!dialog->isReordering());
        const QList<Category> stored = storedCategories(f);
        QCOMPARE(namesOf(stored), expected);
        // All rows are renumbered from 0 without gaps, whichever row was moved.
        QCOMPARE(ordersOf(stored), (QList<qint64>{0, 1, 2}));
        // Repeated after the write, because the list read back from the database must not put the
        // rows in another order.
        QCOMPARE(rowNames(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)), expected);
    }

    // The dialog opens with the cursor in its "add a category" field.
    void categoryDialogStartsInItsField()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<AddCategoryRow>(dialog, u"addCategoryRow"_s)->field());
    }

    void droppingInPlaceWritesNothing()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        // Moves B to the end and leaves a gap: A 0, C 2, B 7. A reorder would renumber these to 0,
        // 1, 2, so any write would show. With the original 0, 1, 2 it would go unnoticed.
        await(f.products().updateCategory(storedCategories(f).at(1).id, std::nullopt, 7));
        QTRY_COMPARE(
            ordersOf(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->categories()),
            (QList<qint64>{0, 2, 7}));
        // Gaps 1 and 2 are the two edges of row 1, so dropping it on either leaves the order as it
        // is. dropRow then returns false and no reorder starts.
        QVERIFY(!part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->dropRow(1, 1));
        QVERIFY(!part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->dropRow(1, 2));
        QVERIFY(!dialog->isReordering());
        QCOMPARE(ordersOf(storedCategories(f)), (QList<qint64>{0, 2, 7}));
    }

    void dragByTheHandle()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        CategoryReorderList *list = part<CategoryReorderList>(dialog, u"categoryReorderList"_s);
        QWidget *handle = list->handleOf(0);
        QWidget *last = list->rows().last();
        QTest::mousePress(handle, Qt::LeftButton);
        QVERIFY(list->isDragging());
        // Aims 4 pixels above the bottom edge of the last row, so that the drop lands below it.
        // The point is converted to the handle's coordinates because the move and release events
        // are sent to the handle, even though the cursor is over another row.
        const QPoint below =
            handle->mapFromGlobal(last->mapToGlobal(QPoint(10, last->height() - 4)));
        QTest::mouseMove(handle, below);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, below);
        QVERIFY(!list->isDragging());
        // The same result as dropRow(0, 3), reached with the mouse.
        QCOMPARE(rowNames(list), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
        QTRY_VERIFY(!dialog->isReordering());
        QCOMPARE(namesOf(storedCategories(f)), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    }

    void addedCategoryGoesLastUntilTheNextReorder()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        QCOMPARE(dialog->size(), QSize(312, 376));
        QLineEdit *field = part<AddCategoryRow>(dialog, u"addCategoryRow"_s)->field();
        QCOMPARE(field->placeholderText(), u"Nama kategori baru"_s);
        QTest::keyClicks(field, u"   "_s);
        QTest::mouseClick(part<AddCategoryRow>(dialog, u"addCategoryRow"_s)->addButton(),
                          Qt::LeftButton);
        // Blank input should add nothing. Settling first gives a wrongly started insert time to
        // appear before the count is read.
        QVERIFY(f.settle());
        QCOMPARE(storedCategories(f).size(), 3);

        field->clear();
        QTest::keyClicks(field, u" Snack "_s);
        QTest::keyClick(field, Qt::Key_Return);
        // The field empties itself after a successful add, ready for the next name.
        QTRY_COMPARE(field->text(), QString());
        QTRY_COMPARE(rowNames(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)),
                     (QStringList{u"A"_s, u"B"_s, u"C"_s, u"Snack"_s}));
        // A new category gets this fixed high number instead of the next free one, 3. The spaces
        // typed around the name were trimmed.
        QCOMPARE(storedCategories(f).last().sortOrder, 9999);

        QVERIFY(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->dropRow(3, 0));
        QTRY_VERIFY(!dialog->isReordering());
        const QList<Category> stored = storedCategories(f);
        QCOMPARE(namesOf(stored), (QStringList{u"Snack"_s, u"A"_s, u"B"_s, u"C"_s}));
        // The reorder replaces the 9999 as well: Snack moves to 0 and A, B, C shift to 1, 2, 3.
        QCOMPARE(ordersOf(stored), (QList<qint64>{0, 1, 2, 3}));
    }

    // Category rows by keys: each a ringed stop, Up and Down between them,
    // Enter renames, Delete asks, Alt+Down and Alt+Up move the row.
    void categoryRowsByKeys()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<AddCategoryRow>(dialog, u"addCategoryRow"_s)->field());
        // The row pointer taken below must belong to a list that has finished loading.
        QVERIFY(f.settle());
        auto *list = part<CategoryReorderList>(dialog, u"categoryReorderList"_s);
        QWidget *first = list->rows().at(0);
        // The loop is limited to 12 steps, so a row that Tab cannot reach fails the next check
        // instead of hanging the test. The number of stops before the first row is left open.
        for (int step = 0; step < 12 && QApplication::focusWidget() != first; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QCOMPARE(FocusRing::instance()->target(), first);
        QVERIFY(FocusRing::instance()->isShown());
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list->rows().at(1));

        // Moves B from index 1 to 2, giving A, C, B. The focus has to follow B instead of staying
        // at the old position.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(rowNames(list), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"B"_s);
        QTRY_COMPARE(categoryNames(storedCategories(f)), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
        // The list read back keeps the keys on the row.
        QVERIFY(f.settle());
        // Compared by name, not by widget pointer, so the check holds even if reading the list
        // back replaces the row widgets.
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"B"_s);
        // Two moves in a row with no wait between them: A, C, B becomes A, B, C and then B, A, C.
        // The second must build on the first even if that is still being stored, and the final
        // order must be the one that lasts.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(rowNames(list), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
        QTRY_COMPARE(categoryNames(storedCategories(f)), (QStringList{u"B"_s, u"A"_s, u"C"_s}));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The category dialog is itself a dialog, so a non-null top dialog proves nothing here.
        // The object name tells the rename dialog apart.
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"categoryNameDialog"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(f.topDialog() == dialog);
        // Delete hides it at once, as the button does; the keys go on to the
        // row now in its place.
        QTRY_COMPARE(QApplication::focusWidget()->accessibleName(), u"B"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTRY_COMPARE(rowNames(list), (QStringList{u"A"_s, u"C"_s}));
        QVERIFY(f.settle());
        // B was at index 0, and after it is hidden A takes that place and the focus. Without this
        // the keyboard user would have to find the way back into the list.
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"A"_s);
        QVERIFY(FocusRing::instance()->isShown());
    }

    void renameAndHide()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        const Category b = storedCategories(f).at(1);
        // Put in B so that the end of the test can show what hiding a category does to its
        // products.
        const Product inB = f.addProduct(u"Kopi"_s, 5000, std::nullopt, b.id);

        // A tap on the row opens the rename dialog, filled and focused.
        QTest::mouseClick(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->rows().at(1),
                          Qt::LeftButton, {}, QPoint(120, 20));
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"categoryNameDialog"_s);
        auto *field = f.topDialog()->findChild<QLineEdit *>(u"categoryNameField"_s);
        QCOMPARE(field->text(), u"B"_s);
        QTRY_VERIFY(field->hasFocus());
        field->clear();
        QTest::keyClicks(field, u"   "_s);
        QTest::keyClick(field, Qt::Key_Return);
        // A blank name closes the dialog just as a valid one does; the difference is only in what
        // gets stored.
        QTRY_VERIFY(f.topDialog() == dialog);
        QVERIFY(f.settle());
        QCOMPARE(storedCategories(f).at(1).name, u"B"_s); // blank keeps the old name

        QTest::mouseClick(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->rows().at(1),
                          Qt::LeftButton, {}, QPoint(120, 20));
        QTRY_VERIFY(f.topDialog() != dialog);
        // Looked up again because the second tap opened a new dialog; the earlier pointer belongs
        // to the one that was closed.
        field = f.topDialog()->findChild<QLineEdit *>(u"categoryNameField"_s);
        field->clear();
        QTest::keyClicks(field, u" Minuman "_s);
        QTest::keyClick(field, Qt::Key_Return);
        // The row shows the trimmed name and stays in second place, so renaming does not touch the
        // sort order.
        QTRY_COMPARE(rowNames(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)),
                     (QStringList{u"A"_s, u"Minuman"_s, u"C"_s}));

        // Hidden at once; its products keep it.
        auto *remove = part<CategoryReorderList>(dialog, u"categoryReorderList"_s)
                           ->rows()
                           .at(1)
                           ->findChild<QToolButton *>(u"deleteCategory"_s);
        QCOMPARE(remove->toolTip(), u"Hapus kategori"_s);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(rowNames(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)),
                     (QStringList{u"A"_s, u"C"_s}));
        // The product still holds the id of the hidden category, so hiding changes the category's
        // own row and not the products that use it.
        QCOMPARE(await(f.products().getProductById(inB.id))->categoryId,
                 std::optional<QString>(b.id));

        QTest::mouseClick(part<QToolButton>(dialog, u"closeButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!f.topDialog());
    }

    // A refused write is told, and a new order is stored whole or not at all.
    void failedCategoryWritesAreToldAndLeaveNoHalfOrder()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        const QList<Category> before = storedCategories(f);
        // The last of the three writes of a reorder fails.
        refuseWrites(f.context->database(), {.table = CategoriesTable::kName,
                                             .on = "UPDATE",
                                             .when = u"OLD.id = '"_s + before.at(2).id + u"'"_s});
        // Returns true although storing is going to fail: the result says that the rows moved, not
        // that the order was saved.
        QVERIFY(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->dropRow(0, 3));
        QTRY_VERIFY(!dialog->isReordering());
        // The text joins what was being attempted with the reason the database gave for refusing.
        QTRY_COMPARE(f.message(), u"Gagal mengubah urutan kategori: disk penuh"_s);
        QCOMPARE(namesOf(storedCategories(f)), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        // Moving A to the end changes the number of all three: B to 0, C to 1, A to 2. Only the
        // update of C is refused, so unchanged numbers on A and B show that their updates were
        // undone with it.
        QCOMPARE(ordersOf(storedCategories(f)), ordersOf(before));
        // The rows had already taken the new order on screen and must return to the stored one
        // after the failure.
        QCOMPARE(rowNames(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)),
                 (QStringList{u"A"_s, u"B"_s, u"C"_s}));

        auto *remove = part<CategoryReorderList>(dialog, u"categoryReorderList"_s)
                           ->rows()
                           .at(2)
                           ->findChild<QToolButton *>(u"deleteCategory"_s);
        QTest::mouseClick(remove, Qt::LeftButton);
        // Hiding a category is also an UPDATE of its row, so the same refusal applies. The wording
        // differs from the reorder message, so the wait cannot be satisfied by the earlier one.
        QTRY_COMPARE(f.message(), u"Gagal menghapus kategori: disk penuh"_s);
        QCOMPARE(storedCategories(f).size(), 3);
    }

    void listScreenOpensTheCategoryDialog()
    {
        CatalogFixture f;
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        auto *button = part<KasirAppBar>(screen, u"kasirAppBar"_s)
                           ->findChild<QToolButton *>(u"manageCategories"_s);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), u"Kelola Kategori"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CategoryManagementDialog *>(f.topDialog()));
        // Measures the panel around the dialog, not the dialog itself. Only direct children are
        // searched, so a nested frame with the same name could not be picked up by mistake.
        QTRY_COMPARE(f.navigator->topmostOverlay()
                         ->findChild<QFrame *>(u"overlayPanel"_s, Qt::FindDirectChildrenOnly)
                         ->size(),
                     QSize(360, 420));
    }

    // ---- variants ----

    void variantDialogRules()
    {
        CatalogFixture f;
        const Product kaos = f.addProduct(u"Kaos"_s);
        auto *screen = f.push(new VariantManagementScreen(*f.context, *f.navigator, kaos.id));
        QCOMPARE(part<KasirAppBar>(screen, u"kasirAppBar"_s)->title(), u"Varian Produk"_s);
        QTRY_COMPARE(listText(screen, u"variants"_s), u"Belum ada varian."_s);

        // Fills the four fields of the open dialog and saves. Each field is cleared first because
        // an edit dialog comes prefilled, and text is typed key by key so that it passes through
        // the field's normal input handling.
        const auto fill = [&](const QString &name, const QString &sku, const QString &cost,
                              const QString &sell) {
            QWidget *dialog = f.topDialog();
            QVERIFY(dialog);
            for (const auto &[field, text] :
                 {std::pair{u"variantName"_s, name}, std::pair{u"variantSku"_s, sku},
                  std::pair{u"variantCost"_s, cost}, std::pair{u"variantSell"_s, sell}}) {
                auto *edit = dialog->findChild<QLineEdit *>(field);
                edit->clear();
                QTest::keyClicks(edit, text);
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        };

        // An empty name writes nothing and says nothing.
        QTest::mouseClick(part<FloatingAddButton>(screen, u"addButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->findChild<QLabel *>() != nullptr, true);
        // Everything except the name is usable, so the blank name alone must be what prevents the
        // save.
        fill(u"  "_s, u"X"_s, u"100"_s, u"200"_s);
        QTRY_VERIFY(!f.topDialog());
        QVERIFY(f.settle());
        QCOMPARE(await(f.products().getVariants(kaos.id)).size(), 0);
        QVERIFY(f.message().isEmpty());

        // Cost "abc" counts as 0.
        QTest::mouseClick(part<FloatingAddButton>(screen, u"addButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.topDialog());
        // Also covers trimming: the spaces around the name and the SKU must be gone from the
        // stored variant.
        fill(u" Merah "_s, u" KM "_s, u"abc"_s, u"15000"_s);
        QTRY_COMPARE(shownParts(screen, u"variantRow"_s).size(), 1);
        ProductVariant red = await(f.products().getVariants(kaos.id)).first();
        QCOMPARE(red.name, u"Merah"_s);
        QCOMPARE(red.sku, std::optional<QString>(u"KM"_s));
        QCOMPARE(red.costPrice, 0);
        QCOMPARE(red.sellPrice, 15000);
        QCOMPARE(shownParts(screen, u"variantRow"_s)
                     .first()
                     ->findChild<QLabel *>(u"variantSubtitle"_s)
                     ->text(),
                 u"KM · Modal Rp 0 · Jual Rp 15.000"_s);

        // Editing: filled from the variant; an emptied SKU clears it.
        QTest::mouseClick(shownParts(screen, u"variantRow"_s).first(), Qt::LeftButton, {},
                          QPoint(100, 20));
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->findChild<QLineEdit *>(u"variantName"_s)->text(), u"Merah"_s);
        QCOMPARE(f.topDialog()->findChild<QLineEdit *>(u"variantCost"_s)->text(), u"0"_s);
        fill(u"Merah Tua"_s, QString(), u"9000"_s, u"-1"_s);
        // The row count is 1 both before and after the edit, so it cannot signal the save. The
        // stored name is polled instead, with a new query on each try.
        QTRY_COMPARE(await(f.products().getVariants(kaos.id)).first().name, u"Merah Tua"_s);
        red = await(f.products().getVariants(kaos.id)).first();
        QCOMPARE(red.sku, std::nullopt);
        QCOMPARE(red.costPrice, 9000);
        QCOMPARE(red.sellPrice, -1); // stored as entered
        // Adding a variant does not switch on the product's own hasVariants flag; that stays as
        // the product was created.
        QVERIFY(!await(f.products().getProductById(kaos.id))->hasVariants);

        // Texts past their limits keep their limit's worth; the prices are read
        // as every amount entrance reads them.
        QTest::mouseClick(part<FloatingAddButton>(screen, u"addButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.topDialog());
        // Both texts are 50 characters over their limits and must be cut, not refused. In the
        // prices the dot groups thousands, so "Rp 4.000" is 4000, and the leading plus of "+5.000"
        // is accepted.
        fill(QString(TextLimits::kVariantName + 50, u'v'), QString(TextLimits::kCode + 50, u's'),
             u"Rp 4.000"_s, u"+5.000"_s);
        QTRY_COMPARE(shownParts(screen, u"variantRow"_s).size(), 2);
        const QList<ProductVariant> variants = await(f.products().getVariants(kaos.id));
        // Picks the new variant as the one that is not "Merah Tua", so the check does not depend
        // on the order in which variants are returned.
        const auto made =
            std::find_if(variants.cbegin(), variants.cend(),
                         [](const ProductVariant &v) { return v.name != u"Merah Tua"_s; });
        QVERIFY(made != variants.cend());
        QCOMPARE(made->name, QString(TextLimits::kVariantName, u'v'));
        QCOMPARE(made->sku, std::optional<QString>(QString(TextLimits::kCode, u's')));
        QCOMPARE(made->costPrice, 4000);
        QCOMPARE(made->sellPrice, 5000);
    }

    void hidingAVariantKeepsItsStock()
    {
        CatalogFixture f;
        const Product kaos = f.addProduct(u"Kaos"_s);
        const ProductVariant red = await(
            f.products().createVariant({.productId = kaos.id, .name = u"Merah"_s, .sellPrice = 1}));
        await(f.products().createVariant({.productId = kaos.id, .name = u"Biru"_s}));
        // Booked on the variant, which leaves one entry in its history to look for after it has
        // been hidden.
        f.addStock(kaos.id, 4, red.id);
        auto *screen = f.push(new VariantManagementScreen(*f.context, *f.navigator, kaos.id));
        QTRY_COMPARE(shownParts(screen, u"variantRow"_s).size(), 2);
        // The first row is "Merah", the variant with stock. The check below that "Biru" remains
        // confirms that the right one was removed.
        auto *remove = shownParts(screen, u"variantRow"_s)
                           .first()
                           ->findChild<QToolButton *>(u"deleteVariant"_s);
        QCOMPARE(remove->toolTip(), u"Hapus varian"_s);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(shownParts(screen, u"variantRow"_s).size(), 1);
        // Unlike deleting a product, hiding a variant takes effect on the first click.
        QVERIFY(!f.topDialog()); // no question asked
        QCOMPARE(shownParts(screen, u"variantRow"_s).first()->accessibleName(), u"Biru"_s);
        // The stock entry must still be found under the hidden variant's id, so hiding does not
        // erase what was recorded.
        QCOMPARE(await(f.stock().history(kaos.id, red.id)).size(), 1);
    }
};

// Creates the QApplication and runs the private slots as tests. The moc file is included after it
// because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestCatalogScreens)
#include "tst_catalog_screens.moc"
