// The product list, the category dialog and the variant screen, driven
// through their widgets over a real database.
#include "catalog_fixture.h"

#include "data/db/tables/categories_table.h"
#include "support/refused_writes.h"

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

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

QStringList namesOf(const QList<Category> &categories)
{
    QStringList names;
    for (const Category &c : categories)
        names << c.name;
    return names;
}

QList<qint64> ordersOf(const QList<Category> &categories)
{
    QList<qint64> orders;
    for (const Category &c : categories)
        orders << c.sortOrder;
    return orders;
}

QStringList rowNames(CategoryReorderList *list)
{
    QStringList names;
    for (QWidget *row : list->rows())
        names << row->accessibleName();
    return names;
}

// The categories as stored, read fresh.
QList<Category> storedCategories(CatalogFixture &f)
{
    auto live = f.products().watchCategories();
    if (!QTest::qWaitFor([&] { return live->hasValue() && !live->isRunning(); }, 5000))
        qWarning("the categories did not load");
    return live->value();
}

ProductListTile *tileNamed(ProductListScreen *screen, const QString &name)
{
    for (ProductListTile *tile : screen->list()->visibleTiles()) {
        if (tile->titleText() == name)
            return tile;
    }
    return nullptr;
}

QPushButton *confirmButton(CatalogFixture &f, const QString &name)
{
    QWidget *dialog = f.topDialog();
    return dialog ? dialog->findChild<QPushButton *>(name) : nullptr;
}

} // namespace

class TestCatalogScreens : public QObject
{
    Q_OBJECT

private:
    // A/B/C with sort orders 0/1/2 in an open category dialog.
    CategoryManagementDialog *openDialogWithABC(CatalogFixture &f)
    {
        for (int i = 0; i < 3; ++i)
            await(f.products().createCategory(QString(QChar(u'A' + i)), i));
        auto *dialog = new CategoryManagementDialog(*f.context);
        f.navigator->showDialog<bool>(dialog);
        if (!QTest::qWaitFor([&] { return dialog->list()->rows().size() == 3; }, 5000))
            qWarning("the category dialog did not fill");
        return dialog;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void listShowsRowsWithPricesAndStock()
    {
        CatalogFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s, 10000, 9000);
        const Product teh = await(f.products().createProduct(
            {.name = u"Teh"_s, .sku = u"TEH-1"_s, .unit = u"pcs"_s, .sellPrice = 5000}));
        const Product kaos = await(f.products().createProduct(
            {.name = u"Kaos"_s, .unit = u"pcs"_s, .sellPrice = 50000, .hasVariants = true}));
        const ProductVariant red = await(f.products().createVariant(
            {.productId = kaos.id, .name = u"Merah"_s, .sellPrice = 50000}));
        f.addStock(kopi.id, 5);
        f.addStock(teh.id, 6);
        f.addStock(kaos.id, 2);
        f.addStock(kaos.id, 40, red.id);

        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QCOMPARE(screen->appBar()->title(), u"Produk"_s);
        QCOMPARE(screen->searchField()->placeholderText(), u"Cari nama atau SKU…"_s);
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 3);

        ProductListTile *kopiTile = tileNamed(screen, u"Kopi"_s);
        QVERIFY(kopiTile->showsStruckPrice());
        QCOMPARE(kopiTile->subtitleText(), u"Rp 10.000 · Rp 9.000"_s);
        QTRY_COMPARE(kopiTile->badge()->text(), u"stok 5"_s);
        QVERIFY(kopiTile->badge()->isLow());

        ProductListTile *tehTile = tileNamed(screen, u"Teh"_s);
        QVERIFY(!tehTile->showsStruckPrice());
        QCOMPARE(tehTile->subtitleText(), u"TEH-1 · Rp 5.000"_s);
        QTRY_COMPARE(tehTile->badge()->text(), u"stok 6"_s);
        QVERIFY(!tehTile->badge()->isLow());

        // A product with variants shows its own stock, not its variants'.
        QTRY_COMPARE(tileNamed(screen, u"Kaos"_s)->badge()->text(), u"stok 2"_s);
        QCOMPARE(tileNamed(screen, u"Kaos"_s)->deleteButton()->toolTip(), u"Hapus produk"_s);

        // Live: a sale elsewhere and a new product show at once.
        f.addStock(teh.id, -2);
        QTRY_COMPARE(tehTile->badge()->text(), u"stok 4"_s);
        QVERIFY(tehTile->badge()->isLow());
        f.addProduct(u"Gula"_s);
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 4);
    }

    void listStates()
    {
        CatalogFixture f;
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(screen->list()->messageText(), u"Belum ada produk."_s);
        QVERIFY(!screen->list()->isLoading());
    }

    void thumbnailNeedsAReadablePicture()
    {
        CatalogFixture f;
        QTemporaryDir dir;
        const QString png = dir.filePath(u"p.png"_s);
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(png));
        const QString broken = dir.filePath(u"rusak.jpg"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("bukan gambar");
        file.close();
        for (const auto &[name, path] :
             {std::pair{u"Ada"_s, png}, std::pair{u"Hilang"_s, dir.filePath(u"x.jpg"_s)},
              std::pair{u"Rusak"_s, broken}}) {
            await(f.products().createProduct(
                {.name = name, .unit = u"pcs"_s, .sellPrice = 1, .imagePath = path}));
        }
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 3);
        // The thumbnails are decoded in the background.
        for (ProductListTile *tile : screen->list()->visibleTiles())
            QTRY_VERIFY(!tile->isImageLoading());
        QVERIFY(tileNamed(screen, u"Ada"_s)->showsImage());
        QVERIFY(!tileNamed(screen, u"Hilang"_s)->showsImage());
        QVERIFY(!tileNamed(screen, u"Rusak"_s)->showsImage());
    }

    void searchFieldShowsTheTextTheListIsFilteredBy()
    {
        CatalogFixture f;
        f.addProduct(u"Kopi Susu"_s);
        f.addProduct(u"Teh Manis"_s);
        ProductFilterNotifier &filter = f.context->productFilter();
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTest::keyClicks(screen->searchField(), u"kop"_s);
        QCOMPARE(filter.searchQuery(), u"kop"_s);
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 1);
        // The counter's search is a separate one.
        QCOMPARE(f.context->cashierProductFilter().searchQuery(), QString());

        f.navigator->pop(screen);
        QTRY_VERIFY(f.navigator->screenCount() == 1);
        auto *again = f.push(new ProductListScreen(*f.context, *f.navigator));
        QCOMPARE(again->searchField()->text(), u"kop"_s);
        QTRY_COMPARE(again->list()->visibleTiles().size(), 1);
        QCOMPARE(again->list()->visibleTiles().first()->titleText(), u"Kopi Susu"_s);
        // Typed as is: a leading space is part of the search.
        again->searchField()->clear();
        QTest::keyClicks(again->searchField(), u" kopi"_s);
        QCOMPARE(filter.searchQuery(), u" kopi"_s);
        QTRY_COMPARE(again->list()->messageText(), u"Belum ada produk."_s);
    }

    void categoryChipsFilterAndAHiddenCategoryFallsBackToAll()
    {
        CatalogFixture f;
        const Category drinks = await(f.products().createCategory(u"Minuman"_s));
        f.addProduct(u"Kopi"_s, 5000, std::nullopt, drinks.id);
        f.addProduct(u"Roti"_s);
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(screen->categoryChips()->chips().size(), 2);
        screen->categoryChips()->chips().at(1)->click();
        QCOMPARE(f.context->productFilter().categoryId(), std::optional<QString>(drinks.id));
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 1);

        await(f.products().softDeleteCategory(drinks.id));
        QTRY_COMPARE(f.context->productFilter().categoryId(), std::nullopt);
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 2);
        QTRY_COMPARE(screen->categoryChips()->chips().size(), 1);
        QVERIFY(screen->categoryChips()->chips().first()->isChecked());
    }

    void deleteAsksFirst()
    {
        CatalogFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        f.addProduct(u"Teh"_s);
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 2);

        QTest::mouseClick(tileNamed(screen, u"Kopi"_s)->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(confirmButton(f, u"confirmCancel"_s));
        QWidget *dialog = f.topDialog();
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
        QVERIFY(f.settle());
        QCOMPARE(screen->list()->visibleTiles().size(), 2);
        QCOMPARE(await(f.products().getProductById(kopi.id))->deletedAt, std::nullopt);

        QTest::mouseClick(tileNamed(screen, u"Kopi"_s)->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(confirmButton(f, u"confirmAction"_s));
        QTest::mouseClick(confirmButton(f, u"confirmAction"_s), Qt::LeftButton);
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 1);
        QVERIFY(await(f.products().getProductById(kopi.id))->deletedAt.has_value());
    }

    void rowAndAddButtonOpenTheForm()
    {
        CatalogFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(screen->list()->visibleTiles().size(), 1);
        QTest::mouseClick(screen->list()->visibleTiles().first(), Qt::LeftButton, {},
                          QPoint(120, ProductListTile::kHeight / 2));
        QTRY_VERIFY(qobject_cast<ProductFormScreen *>(f.navigator->currentScreen()));
        auto *form = qobject_cast<ProductFormScreen *>(f.navigator->currentScreen());
        QCOMPARE(form->appBar()->title(), u"Edit Produk"_s);
        QTRY_COMPARE(qobject_cast<QLineEdit *>(form->nameField()->input())->text(), u"Kopi"_s);
        f.navigator->pop(form);
        QTRY_VERIFY(f.navigator->currentScreen() == screen);

        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ProductFormScreen *>(f.navigator->currentScreen()));
        form = qobject_cast<ProductFormScreen *>(f.navigator->currentScreen());
        QCOMPARE(form->appBar()->title(), u"Tambah Produk"_s);
        QVERIFY(form->isNew());
        Q_UNUSED(kopi);
    }

    void manyProductsMakeOnlyTheRowsInView()
    {
        CatalogFixture f(QSize(800, 600));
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
            tx.commit();
        }));
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(screen->list()->products().size(), 2000);
        const auto shown = screen->list()->visibleTiles();
        QVERIFY(shown.size() > 3);
        QVERIFY(shown.size() < 20);
        QCOMPARE(shown.first()->titleText(), u"Produk 0"_s);
    }

    // ---- categories ----

    void reorderMovesOneRow_data()
    {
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
        QCOMPARE(namesOf(CategoryReorderList::moved(abc, from, to)), expected);

        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        QVERIFY(dialog->list()->dropRow(from, to));
        QCOMPARE(rowNames(dialog->list()), expected);
        QTRY_VERIFY(!dialog->isReordering());
        const QList<Category> stored = storedCategories(f);
        QCOMPARE(namesOf(stored), expected);
        QCOMPARE(ordersOf(stored), (QList<qint64>{0, 1, 2}));
        QCOMPARE(rowNames(dialog->list()), expected);
    }

    // The dialog opens with the cursor in its "add a category" field.
    void categoryDialogStartsInItsField()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->addRow()->field());
    }

    void droppingInPlaceWritesNothing()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        await(f.products().updateCategory(storedCategories(f).at(1).id, std::nullopt, 7));
        QTRY_COMPARE(ordersOf(dialog->list()->categories()), (QList<qint64>{0, 2, 7}));
        QVERIFY(!dialog->list()->dropRow(1, 1));
        QVERIFY(!dialog->list()->dropRow(1, 2));
        QVERIFY(!dialog->isReordering());
        QCOMPARE(ordersOf(storedCategories(f)), (QList<qint64>{0, 2, 7}));
    }

    void dragByTheHandle()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        CategoryReorderList *list = dialog->list();
        QWidget *handle = list->handleOf(0);
        QWidget *last = list->rows().last();
        QTest::mousePress(handle, Qt::LeftButton);
        QVERIFY(list->isDragging());
        const QPoint below =
            handle->mapFromGlobal(last->mapToGlobal(QPoint(10, last->height() - 4)));
        QTest::mouseMove(handle, below);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, below);
        QVERIFY(!list->isDragging());
        QCOMPARE(rowNames(list), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
        QTRY_VERIFY(!dialog->isReordering());
        QCOMPARE(namesOf(storedCategories(f)), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    }

    void addedCategoryGoesLastUntilTheNextReorder()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        QCOMPARE(dialog->size(), QSize(312, 376));
        QLineEdit *field = dialog->addRow()->field();
        QCOMPARE(field->placeholderText(), u"Nama kategori baru"_s);
        QTest::keyClicks(field, u"   "_s);
        QTest::mouseClick(dialog->addRow()->addButton(), Qt::LeftButton);
        QVERIFY(f.settle());
        QCOMPARE(storedCategories(f).size(), 3);

        field->clear();
        QTest::keyClicks(field, u" Snack "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(field->text(), QString());
        QTRY_COMPARE(rowNames(dialog->list()), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"Snack"_s}));
        QCOMPARE(storedCategories(f).last().sortOrder, 9999);

        QVERIFY(dialog->list()->dropRow(3, 0));
        QTRY_VERIFY(!dialog->isReordering());
        const QList<Category> stored = storedCategories(f);
        QCOMPARE(namesOf(stored), (QStringList{u"Snack"_s, u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(ordersOf(stored), (QList<qint64>{0, 1, 2, 3}));
    }

    void renameAndHide()
    {
        CatalogFixture f;
        CategoryManagementDialog *dialog = openDialogWithABC(f);
        const Category b = storedCategories(f).at(1);
        const Product inB = f.addProduct(u"Kopi"_s, 5000, std::nullopt, b.id);

        // A tap on the row opens the rename dialog, filled and focused.
        QTest::mouseClick(dialog->list()->rows().at(1), Qt::LeftButton, {}, QPoint(120, 20));
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"categoryNameDialog"_s);
        auto *field = f.topDialog()->findChild<QLineEdit *>(u"categoryNameField"_s);
        QCOMPARE(field->text(), u"B"_s);
        QTRY_VERIFY(field->hasFocus());
        field->clear();
        QTest::keyClicks(field, u"   "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(f.topDialog() == dialog);
        QVERIFY(f.settle());
        QCOMPARE(storedCategories(f).at(1).name, u"B"_s); // blank keeps the old name

        QTest::mouseClick(dialog->list()->rows().at(1), Qt::LeftButton, {}, QPoint(120, 20));
        QTRY_VERIFY(f.topDialog() != dialog);
        field = f.topDialog()->findChild<QLineEdit *>(u"categoryNameField"_s);
        field->clear();
        QTest::keyClicks(field, u" Minuman "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(rowNames(dialog->list()), (QStringList{u"A"_s, u"Minuman"_s, u"C"_s}));

        // Hidden at once; its products keep it.
        auto *remove = dialog->list()->rows().at(1)->findChild<QToolButton *>(u"deleteCategory"_s);
        QCOMPARE(remove->toolTip(), u"Hapus kategori"_s);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(rowNames(dialog->list()), (QStringList{u"A"_s, u"C"_s}));
        QCOMPARE(await(f.products().getProductById(inB.id))->categoryId,
                 std::optional<QString>(b.id));

        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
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
        QVERIFY(dialog->list()->dropRow(0, 3));
        QTRY_VERIFY(!dialog->isReordering());
        QTRY_COMPARE(f.message(), u"Gagal mengubah urutan kategori: disk penuh"_s);
        QCOMPARE(namesOf(storedCategories(f)), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(ordersOf(storedCategories(f)), ordersOf(before));
        QCOMPARE(rowNames(dialog->list()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

        auto *remove = dialog->list()->rows().at(2)->findChild<QToolButton *>(u"deleteCategory"_s);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(f.message(), u"Gagal menghapus kategori: disk penuh"_s);
        QCOMPARE(storedCategories(f).size(), 3);
    }

    void listScreenOpensTheCategoryDialog()
    {
        CatalogFixture f;
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        auto *button = screen->appBar()->findChild<QToolButton *>(u"manageCategories"_s);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), u"Kelola Kategori"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CategoryManagementDialog *>(f.topDialog()));
        QTRY_COMPARE(f.navigator->topmostOverlay()->panel()->size(), QSize(360, 420));
    }

    // ---- variants ----

    void variantDialogRules()
    {
        CatalogFixture f;
        const Product kaos = f.addProduct(u"Kaos"_s);
        auto *screen = f.push(new VariantManagementScreen(*f.context, *f.navigator, kaos.id));
        QCOMPARE(screen->appBar()->title(), u"Varian Produk"_s);
        QTRY_COMPARE(screen->messageText(), u"Belum ada varian."_s);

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
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->findChild<QLabel *>() != nullptr, true);
        fill(u"  "_s, u"X"_s, u"100"_s, u"200"_s);
        QTRY_VERIFY(!f.topDialog());
        QVERIFY(f.settle());
        QCOMPARE(await(f.products().getVariants(kaos.id)).size(), 0);
        QVERIFY(f.message().isEmpty());

        // Cost "abc" counts as 0.
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        QTRY_VERIFY(f.topDialog());
        fill(u" Merah "_s, u" KM "_s, u"abc"_s, u"15000"_s);
        QTRY_COMPARE(screen->rows().size(), 1);
        ProductVariant red = await(f.products().getVariants(kaos.id)).first();
        QCOMPARE(red.name, u"Merah"_s);
        QCOMPARE(red.sku, std::optional<QString>(u"KM"_s));
        QCOMPARE(red.costPrice, 0);
        QCOMPARE(red.sellPrice, 15000);
        QCOMPARE(screen->rows().first()->findChild<QLabel *>(u"variantSubtitle"_s)->text(),
                 u"KM · Modal Rp 0 · Jual Rp 15.000"_s);

        // Editing: filled from the variant; an emptied SKU clears it.
        QTest::mouseClick(screen->rows().first(), Qt::LeftButton, {}, QPoint(100, 20));
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->findChild<QLineEdit *>(u"variantName"_s)->text(), u"Merah"_s);
        QCOMPARE(f.topDialog()->findChild<QLineEdit *>(u"variantCost"_s)->text(), u"0"_s);
        fill(u"Merah Tua"_s, QString(), u"9000"_s, u"-1"_s);
        QTRY_COMPARE(await(f.products().getVariants(kaos.id)).first().name, u"Merah Tua"_s);
        red = await(f.products().getVariants(kaos.id)).first();
        QCOMPARE(red.sku, std::nullopt);
        QCOMPARE(red.costPrice, 9000);
        QCOMPARE(red.sellPrice, -1); // stored as entered
        QVERIFY(!await(f.products().getProductById(kaos.id))->hasVariants);
    }

    void hidingAVariantKeepsItsStock()
    {
        CatalogFixture f;
        const Product kaos = f.addProduct(u"Kaos"_s);
        const ProductVariant red = await(
            f.products().createVariant({.productId = kaos.id, .name = u"Merah"_s, .sellPrice = 1}));
        await(f.products().createVariant({.productId = kaos.id, .name = u"Biru"_s}));
        f.addStock(kaos.id, 4, red.id);
        auto *screen = f.push(new VariantManagementScreen(*f.context, *f.navigator, kaos.id));
        QTRY_COMPARE(screen->rows().size(), 2);
        auto *remove = screen->rows().first()->findChild<QToolButton *>(u"deleteVariant"_s);
        QCOMPARE(remove->toolTip(), u"Hapus varian"_s);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(screen->rows().size(), 1);
        QVERIFY(!f.topDialog()); // no question asked
        QCOMPARE(screen->rows().first()->accessibleName(), u"Biru"_s);
        QCOMPARE(await(f.stock().history(kaos.id, red.id)).size(), 1);
    }
};

QTEST_MAIN(TestCatalogScreens)
#include "tst_catalog_screens.moc"
