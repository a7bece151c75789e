// Pictures of the counter as the program draws it, for a look by eye: the
// cashier screen wide with a full cart and narrow with its bar, the payment
// sheet in each way of payment, the held carts and the receipt. They land in
// the build tree (screenshots/); the test checks they were drawn.
#include "counter_fixture.h"
#include "support/picture_barrier.h"
#include "support/qr_picture.h"
#include "support/screen_parts.h"
#include "support/screen_settle.h"
#include "support/screenshot.h"

#include "features/cashier/cashier_product_grid.h"
#include "features/cashier/held_carts_sheet.h"
#include "features/cashier/product_tile.h"
#include "features/receipt/receipt_screen.h"
#include "ui/amount_field.h"
#include "ui/app_theme.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// A simple product picture: a coloured plate with a round "item" on it.
QString picture(const QTemporaryDir &dir, const QString &name, QColor color)
{
    // The constructor leaves the pixels uninitialised, so the fill right after it is needed before
    // any shape goes on.
    QImage image(320, 320, QImage::Format_RGB32);
    image.fill(color.lighter(170));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // Both shapes are centred on x = 160 of the 320 pixels. The ellipse spans y 60 to 260 and the
    // rounded cap y 30 to 80, so they overlap by 20 pixels and read as one item.
    p.drawEllipse(QRectF(70, 60, 180, 200));
    p.setBrush(color.darker(130));
    p.drawRoundedRect(QRectF(130, 30, 60, 50), 10, 10);
    // Painting ends before the image is saved, so the painter no longer holds the image when its
    // pixels are written out.
    p.end();
    const QString path = dir.filePath(name + u".png"_s);
    image.save(path);
    return path;
}

// The returned path lies in the caller's temporary directory and is good only as long as that
// directory lives.
QString qrisFile(const QTemporaryDir &dir)
{
    const QImage image = qrPicture(7);
    const QString path = dir.filePath(u"qris.png"_s);
    image.save(path);
    return path;
}

// Stores fifteen products and waits for each write, so the whole catalog is in the database on
// return. The last two categories keep no id and get no products. The items vary on purpose: with
// and without discount, picture, category and stock.
void fillCatalog(CounterFixture &f, const QTemporaryDir &dir)
{
    const Category food = await(f.context->productRepository().createCategory(u"Makanan"_s));
    const Category drinks = await(f.context->productRepository().createCategory(u"Minuman"_s));
    await(f.context->productRepository().createCategory(u"Kebutuhan Rumah"_s));
    await(f.context->productRepository().createCategory(u"Rokok"_s));
    struct Item
    {
        QString name;
        QString sku;
        qint64 price;
        // Empty means no discount; three of the items have one, each below its price.
        std::optional<qint64> discount;
        qint64 stock;
        QColor color;
        bool withPicture;
        QString category;
    };
    const QList<Item> items = {
        {u"Teh Botol Sosro 450 ml"_s,
         u"8991001"_s,
         5000,
         {},
         48,
         QColor(0xC0392B),
         true,
         drinks.id},
        {u"Indomie Goreng Spesial"_s, u"8992002"_s, 3500, {}, 120, QColor(0xE67E22), true, food.id},
        {u"Kopi Kapal Api Special Mix 10 sachet"_s, u"8993003"_s, 15500, 13900, 4, QColor(0x6E4B3A),
         true, drinks.id},
        {u"Roti Tawar Gandum"_s, u"8994004"_s, 18000, {}, 9, QColor(0xD4A373), true, food.id},
        {u"Sabun Lifebuoy 85 g"_s, u"8995005"_s, 4500, 3900, 30, QColor(0x27AE60), false, {}},
        {u"Aqua 600 ml"_s, u"8996006"_s, 4000, {}, 5, QColor(0x2E86C1), true, drinks.id},
        {u"Gula Pasir Gulaku 1 kg"_s,
         u"8997007"_s,
         17500,
         {},
         22,
         QColor(0xF4D03F),
         false,
         food.id},
        {u"Minyak Goreng Bimoli 2 L"_s, u"8998008"_s, 38000, 35500, 11, QColor(0xF1C40F), true,
         food.id},
        {u"Telur Ayam (10 butir)"_s, u"8999009"_s, 24000, {}, 2, QColor(0xE59866), true, food.id},
        {u"Susu UHT Ultra Coklat"_s, u"8990010"_s, 6500, {}, 36, QColor(0x8E44AD), true, drinks.id},
        {u"Beras Pandan Wangi 5 kg"_s,
         u"8990011"_s,
         72000,
         {},
         7,
         QColor(0xBDC3C7),
         false,
         food.id},
        {u"Kecap Manis Bango 220 ml"_s,
         u"8990012"_s,
         9800,
         {},
         15,
         QColor(0x512E5F),
         true,
         food.id},
        {u"Air Mineral Galon"_s, u"8990013"_s, 21000, {}, 0, QColor(0x5DADE2), true, drinks.id},
        {u"Tisu Paseo 250 lembar"_s, u"8990014"_s, 13500, {}, 19, QColor(0xF5B7B1), true, {}},
        {u"Kopi Susu Gula Aren"_s, u"8990015"_s, 18000, {}, 25, QColor(0x873600), true, drinks.id},
    };
    for (const Item &item : items) {
        ProductRepository::NewProduct p;
        p.name = item.name;
        p.sku = item.sku;
        p.unit = u"pcs"_s;
        // Cost is 80% of the sell price in whole numbers, for example 3500 * 8 / 10 = 2800.
        // Multiplying first keeps the division from cutting off digits early.
        p.costPrice = item.price * 8 / 10;
        p.sellPrice = item.price;
        p.discountPrice = item.discount;
        // An item with an empty category leaves categoryId unset, so the product is stored without
        // one.
        if (!item.category.isEmpty())
            p.categoryId = item.category;
        if (item.withPicture)
            p.imagePath = picture(dir, item.sku, item.color);
        // The product is created first because the stock movement needs its id.
        const Product made = await(f.context->productRepository().createProduct(p));
        StockRepository::NewMovement m;
        m.productId = made.id;
        m.qtyChange = item.stock;
        m.type = StockMovementType::initial;
        m.deviceId = u"dev"_s;
        // Stock enters as an initial movement. The one item with 0 gets no movement at all, so its
        // product has no stock record.
        if (item.stock != 0)
            await(f.context->stockRepository().addMovement(m));
    }
}

// Nine scans of six different codes: one code comes twice and one three times, which is why
// callers wait for six cart items. A failed QVERIFY in here returns from this helper only, so the
// callers' own count is what stops the test.
void fillCart(CounterFixture &f)
{
    for (const QString &code :
         {u"8991001"_s, u"8991001"_s, u"8993003"_s, u"8994004"_s, u"8995005"_s, u"8998008"_s,
          u"8996006"_s, u"8996006"_s, u"8996006"_s}) {
        f.scan(code);
        QVERIFY(f.settle()); // each code looked up before the next
    }
}

} // namespace

// Each test builds its own fixture and shares no state with the others. The names given to shoot
// are all different, so no picture takes the place of another.
class TestCounterScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void cashierScreenWide()
    {
        // Declared before the fixture, so it is destroyed after it: the stored products point at
        // picture files in this directory.
        QTemporaryDir dir;
        CounterFixture f({1280, 800});
        fillCatalog(f, dir);
        Cashier rina;
        rina.id = u"c1"_s;
        rina.name = u"Rina"_s;
        f.context->cashierSession().enterAsCashier(rina);
        fillCart(f);
        QTRY_COMPARE(f.cart().items().size(), 6);
        // Fifteen is the number of items in fillCatalog, the one without stock included; a change
        // there must be made here too.
        QTRY_COMPARE(part<CashierProductGrid>(f.screen, u"productGrid"_s)->visibleTiles().size(),
                     15);
        // Tiles can be there before their stock text is, so the text is waited for separately. The
        // check above has already made sure that a first tile exists.
        QTRY_VERIFY(!part<CashierProductGrid>(f.screen, u"productGrid"_s)
                         ->visibleTiles()
                         .constFirst()
                         ->stockText()
                         .isEmpty());
        shoot(f, u"cashier_wide"_s);

        press(Qt::Key_F1);
        shoot(f, u"cashier_help"_s);
        press(Qt::Key_F1);

        f.setting(SettingKeys::kTaxEnabled, u"true"_s);
        press(Qt::Key_F2);
        // The sheet pointer is tested first because it is null until the sheet is open; only then
        // can it be asked whether it is ready.
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        shoot(f, u"payment_cash"_s);
        // No QRIS image has been set yet, so this picture shows the sheet without one. The setting
        // follows below, and the sheet is opened anew after it.
        f.paymentSheet()->setMethod(PaymentMethod::qris);
        shoot(f, u"payment_qris_missing"_s);
        f.paymentSheet()->setMethod(PaymentMethod::edc);
        shoot(f, u"payment_edc"_s);
        // F2 on the open sheet closes it without a payment, so the same cart serves for the next
        // opening.
        press(Qt::Key_F2);
        QTRY_VERIFY(!f.paymentSheet());

        f.setting(SettingKeys::kStoreQrisImage, qrisFile(dir));
        f.customer(u"Budi Santoso"_s, u"0812-3456-7890"_s);
        press(Qt::Key_F2);
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        f.paymentSheet()->setMethod(PaymentMethod::qris);
        shoot(f, u"payment_qris"_s);
        // The query has no condition and relies on a single stored customer, the one added above.
        f.paymentSheet()->setCustomer(
            await(f.context->customerRepository().getById(f.text(u"SELECT id FROM customers"_s)))
                .value());
        f.paymentSheet()->setMethod(PaymentMethod::credit);
        // 50000 is less than the goods in the cart (93300 even at the discounted prices), so a
        // part stays owed.
        part<AmountField>(f.paymentSheet(), u"amountField"_s)->setText(u"50000"_s);
        shoot(f, u"payment_credit"_s);
        press(Qt::Key_F2);
        QTRY_VERIFY(!f.paymentSheet());
    }

    void heldCartsAndReceipt()
    {
        QTemporaryDir dir;
        CounterFixture f({1280, 800});
        fillCatalog(f, dir);
        for (const QString &code : {u"8991001"_s, u"8992002"_s, u"8993003"_s}) {
            f.scan(code);
            f.scan(u"8996006"_s);
            // Both items must be in the cart before F9 holds it. The exact count also shows that
            // the previous F9 emptied the cart: a leftover would make three items in the second
            // round.
            QTRY_COMPARE(f.cart().items().size(), 2);
            press(Qt::Key_F9);
        }
        press(Qt::Key_F4);
        press(Qt::Key_Down);
        shoot(f, u"held_carts"_s);
        press(Qt::Key_F4);

        f.setting(SettingKeys::kStoreName, u"Warung Bu Sari"_s);
        f.setting(SettingKeys::kStoreAddress, u"Jl. Melati No. 5, Bandung"_s);
        f.setting(SettingKeys::kTaxEnabled, u"true"_s);
        fillCart(f);
        QTRY_COMPARE(f.cart().items().size(), 6);
        press(Qt::Key_F2);
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        // More than the cart needs: its goods come to 98000 at full sell prices, before tax.
        part<AmountField>(f.paymentSheet(), u"amountField"_s)->setText(u"200000"_s);
        press(Qt::Key_Return);
        // The cast gives null while another screen is current, so this waits until the payment has
        // gone through and the receipt is shown.
        QTRY_VERIFY(qobject_cast<ReceiptScreen *>(f.navigator->currentScreen()));
        shoot(f, u"receipt"_s);
    }

    void cashierScreenNarrow()
    {
        QTemporaryDir dir;
        CounterFixture f({420, 820});
        fillCatalog(f, dir);
        fillCart(f);
        QTRY_COMPARE(f.cart().items().size(), 6);
        // Makes sure the narrow layout is in place, so that a wide one is not pictured under the
        // narrow name.
        QTRY_VERIFY(!f.screen->isWide());
        shoot(f, u"cashier_narrow"_s);
        press(Qt::Key_F2);
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        shoot(f, u"payment_narrow"_s);
    }

    // A first start: the owner's counter over an empty catalog.
    void emptyCatalog_data()
    {
        QTest::addColumn<QSize>("size");
        // The row's name is also the picture's name, so it must be unique among all pictures.
        QTest::newRow("cashier_empty_catalog_wide") << QSize(1280, 800);
        QTest::newRow("cashier_empty_catalog_narrow") << QSize(480, 800);
    }

    void emptyCatalog()
    {
        QFETCH(QSize, size);
        CounterFixture f(size);
        // The catalog is left unfilled, and the grid's own empty state is waited for before the
        // picture is taken.
        QTRY_VERIFY(part<CashierProductGrid>(f.screen, u"productGrid"_s)->isShowingEmptyCatalog());
        shoot(f, QString::fromLatin1(QTest::currentDataTag()));
    }
};

QTEST_MAIN(TestCounterScreenshots)
#include "tst_counter_screenshots.moc"
