// Renders the catalog screens over a small shop, as the program draws them, to
// PNG files in the build tree (screenshots/) for a look by eye.
#include "catalog_fixture.h"
#include "support/picture_barrier.h"
#include "support/screen_settle.h"
#include "support/screenshot.h"
#include "support/worker_hold.h"

#include "features/products/category_management_dialog.h"
#include "features/products/category_reorder_list.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_import_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/product_list_view.h"
#include "features/products/variant_management_screen.h"
#include "ui/app_theme.h"
#include "ui/primary_button.h"
#include "ui/toggle_switch.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Paints a 240 by 240 square of the given colour with a paler disc in the middle and returns the
// path of the saved PNG. The path is good only while dir lives, because QTemporaryDir deletes its
// folder when it is destroyed. The tests therefore keep dir in the same scope as their shots.
QString picture(const QTemporaryDir &dir, const QString &name, QColor colour)
{
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // Half as bright again as the background, so the disc stands out. Where the colour already has
    // full brightness, as 0xFFB300 has, Qt lowers its saturation instead.
    painter.setBrush(colour.lighter(150));
    painter.drawEllipse(QPoint(120, 120), 70, 70);
    painter.end();
    const QString path = dir.filePath(name + u".png"_s);
    image.save(path);
    return path;
}

// The ids of the two products that a test opens again: kopi in the edit form and kaos on the
// variant screen. The other products are only looked at in the list.
struct Shop
{
    QString kopiId;
    QString kaosId;
};

// Creates four categories, five products and the three variants of the last product. The tests
// below wait for exactly these counts before they take a picture, so a row added or removed here
// must be counted there too. Each create is awaited because later rows need the ids of earlier
// ones.
Shop fillShop(CatalogFixture &f, const QTemporaryDir &pictures)
{
    Shop shop;
    const Category drinks = await(f.products().createCategory(u"Minuman"_s, 0));
    const Category snacks = await(f.products().createCategory(u"Snack"_s, 1));
    // These two categories stay without products: beras and kaos below are created with no
    // category at all.
    await(f.products().createCategory(u"Sembako"_s, 2));
    await(f.products().createCategory(u"Pakaian"_s, 3));
    // The product with the most fields filled, the only one with a discount price among them,
    // which is why the edit form is pictured with it.
    const Product kopi = await(f.products().createProduct(
        {.name = u"Kopi Susu Gula Aren"_s,
         .sku = u"KOPI-01"_s,
         .categoryId = drinks.id,
         .unit = u"gelas"_s,
         .costPrice = 8000,
         .sellPrice = 18000,
         .discountPrice = 15000,
         .imagePath = picture(pictures, u"kopi"_s, QColor(0x8D, 0x6E, 0x63))}));
    shop.kopiId = kopi.id;
    f.addStock(kopi.id, 24);
    const Product teh = await(f.products().createProduct(
        {.name = u"Teh Manis Dingin"_s,
         .categoryId = drinks.id,
         .unit = u"gelas"_s,
         .costPrice = 2000,
         .sellPrice = 5000,
         .imagePath = picture(pictures, u"teh"_s, QColor(0xFF, 0xB3, 0x00))}));
    f.addStock(teh.id, 4);
    const Product keripik =
        await(f.products().createProduct({.name = u"Keripik Singkong Balado 250 gr"_s,
                                          .sku = u"8991002100"_s,
                                          .categoryId = snacks.id,
                                          .unit = u"pak"_s,
                                          .costPrice = 9000,
                                          .sellPrice = 12500}));
    f.addStock(keripik.id, 36);
    const Product beras = await(f.products().createProduct({.name = u"Beras Pandan Wangi 5 kg"_s,
                                                            .sku = u"BRS-5"_s,
                                                            .unit = u"karung"_s,
                                                            .costPrice = 62000,
                                                            .sellPrice = 72000}));
    // Leaves this product at two below zero, so the shop also holds a negative stock.
    f.addStock(beras.id, -2);
    const Product kaos = await(f.products().createProduct({.name = u"Kaos Polos Katun"_s,
                                                           .sku = u"KAOS"_s,
                                                           .unit = u"pcs"_s,
                                                           .costPrice = 30000,
                                                           .sellPrice = 55000,
                                                           .hasVariants = true}));
    shop.kaosId = kaos.id;
    await(f.products().createVariant({.productId = kaos.id,
                                      .name = u"Merah / L"_s,
                                      .sku = u"KAOS-M-L"_s,
                                      .costPrice = 30000,
                                      .sellPrice = 55000}));
    // Differs from its two neighbours in having no SKU and prices of its own.
    await(f.products().createVariant(
        {.productId = kaos.id, .name = u"Biru / XL"_s, .costPrice = 32000, .sellPrice = 60000}));
    await(f.products().createVariant({.productId = kaos.id,
                                      .name = u"Hitam / M"_s,
                                      .sku = u"KAOS-H-M"_s,
                                      .costPrice = 30000,
                                      .sellPrice = 55000}));
    return shop;
}

} // namespace

// Each picture test builds its own fixture with a window of the wanted size, pushes a screen and
// waits until the rows or values from the database have arrived. Only then does it shoot, since an
// earlier picture would show a half-filled screen.
class TestCatalogScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void productList()
    {
        CatalogFixture f(QSize(1000, 680));
        QTemporaryDir pictures;
        fillShop(f, pictures);
        auto *screen = f.push(new ProductListScreen(*f.context, *f.navigator));
        // The qualified name is needed: inside this class a plain productList means the test slot,
        // which hides the helper function.
        QTRY_COMPARE(warmika::test::productList(screen)->products().size(), 5);
        shoot(f, u"catalog_product_list"_s);

        // The same screen with the same loaded products is laid out again at a narrow width, so no
        // second wait for the data is needed.
        f.navigator->resize(420, 760);
        shoot(f, u"catalog_product_list_narrow"_s);
    }

    // The row tags double as file names of the pictures, so they must stay unique and fit for a
    // file name.
    void productForm_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("existing");
        QTest::newRow("catalog_form_new_wide") << QSize(1000, 980) << false;
        QTest::newRow("catalog_form_new_narrow") << QSize(420, 1500) << false;
        QTest::newRow("catalog_form_edit_wide") << QSize(1000, 980) << true;
    }

    void productForm()
    {
        QFETCH(QSize, size);
        QFETCH(bool, existing);
        CatalogFixture f(size);
        QTemporaryDir pictures;
        const Shop shop = fillShop(f, pictures);
        auto *form = f.push(
            new ProductFormScreen(*f.context, *f.navigator,
                                  existing ? std::optional<QString>(shop.kopiId) : std::nullopt));
        // For an existing product the fields are filled from the database, and a shot before that
        // would show them blank.
        QTRY_VERIFY(form->isLoaded());
        if (!existing) {
            // A first save with mistakes, to show the messages.
            part<ToggleSwitch>(form, u"variantsSwitch"_s)->setChecked(true);
            // Name and price are still blank, so the save is refused and the form stays open with
            // its messages.
            part<PrimaryButton>(form, u"saveButton"_s)->click();
        }
        shoot(f, QString::fromLatin1(QTest::currentDataTag()));
    }

    void variantsAndCategories()
    {
        CatalogFixture f(QSize(900, 640));
        QTemporaryDir pictures;
        const Shop shop = fillShop(f, pictures);
        auto *variants = f.push(new VariantManagementScreen(*f.context, *f.navigator, shop.kaosId));
        QTRY_COMPARE(shownParts(variants, u"variantRow"_s).size(), 3);
        shoot(f, u"catalog_variants"_s);

        // The variant screen comes off first, so the list does not open on top of it. The variants
        // pointer must not be used after this.
        f.navigator->pop(variants);
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(warmika::test::productList(list)->products().size(), 5);
        list->openCategories();
        QTRY_VERIFY(qobject_cast<CategoryManagementDialog *>(f.topDialog()));
        // The cast is repeated because the waiting macro hands out no value. The wait above has
        // made sure that the result is not null.
        auto *dialog = qobject_cast<CategoryManagementDialog *>(f.topDialog());
        QTRY_COMPARE(part<CategoryReorderList>(dialog, u"categoryReorderList"_s)->rows().size(), 4);
        shoot(f, u"catalog_categories"_s);
    }

    // The preview of a real spreadsheet file over a shop that has some of its
    // products already, and the import running.
    void importPreview_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("catalog_import_wide") << QSize(1280, 800);
        QTest::newRow("catalog_import_narrow") << QSize(480, 800);
    }

    void importPreview()
    {
        QFETCH(QSize, size);
        CatalogFixture f(size);
        // Stored before the import screen opens, so that the preview finds it in the shop.
        await(f.products().createProduct({.name = u"Teh Celup isi 25"_s,
                                          .sku = u"TS-25"_s,
                                          .unit = u"dus"_s,
                                          .costPrice = 6000,
                                          .sellPrice = 7500}));
        // WARMIKA_CATALOG_FILES has to be defined as a string literal, since QStringLiteral takes
        // nothing else.
        auto *screen = f.push(new ProductImportScreen(*f.context, *f.navigator,
                                                      QStringLiteral(WARMIKA_CATALOG_FILES) +
                                                          u"/toko_titik_koma.csv"_s));
        QTRY_VERIFY(screen->preview().has_value());
        shoot(f, QString::fromLatin1(QTest::currentDataTag()));

        // The running state, held on the worker until the picture is taken.
        WorkerHold hold(f.context->database());
        // The hold must be in place before the import starts, or the import could be over before
        // the grab. Being declared after f, hold is also destroyed before the fixture whose
        // database it was given.
        screen->startImport();
        QVERIFY(settleScreen(f.navigator.get()));
        // Saved as a second file of the same row, for example catalog_import_wide_running beside
        // catalog_import_wide.
        const QImage running = f.navigator->grab().toImage();
        QVERIFY(
            running.save(shotPath(QString::fromLatin1(QTest::currentDataTag()) + u"_running"_s)));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included at the end
// of that file.
QTEST_MAIN(TestCatalogScreenshots)
#include "tst_catalog_screenshots.moc"
