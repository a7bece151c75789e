// Renders the stock screens over a small shop, as the program draws them, to
// PNG files in the build tree (screenshots/stock/) for a look by eye, at the
// two widths the program is checked at.
#include "stock_fixture.h"
#include "support/screen_settle.h"
#include "support/screenshot.h"

#include "features/stock/direction_choice.h"
#include "features/stock/low_stock_screen.h"
#include "features/stock/stock_adjustment_screen.h"
#include "features/stock/stock_card_model.h"
#include "features/stock/stock_card_screen.h"
#include "features/stock/stock_in_screen.h"
#include "features/stock/stock_menu_screen.h"
#include "features/stock/stock_opname_screen.h"
#include "ui/app_theme.h"

#include <QDir>
#include <QImage>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Kopi gets a sale, a stock-in, an adjustment and a stock take, so its card has something to show;
// kaos is the product that has its stock added to a variant.
struct Shop
{
    Product kopi;
    Product kaos;
};

// The names and numbers here are relied on by screens(): six products in the picker, one that
// "kaos" finds, three variants under it and five rows on kopi's card. Change one here and the
// matching expectation there has to follow.
Shop fillShop(StockFixture &f)
{
    Shop shop;
    shop.kopi = f.addProduct(u"Kopi Susu Gula Aren"_s, 24, u"KOPI-01"_s);
    const Product teh = f.addProduct(u"Teh Manis Dingin"_s, 4, u"TEH-02"_s);
    f.addProduct(u"Keripik Singkong Balado 250 gr"_s, 36, u"8991002100"_s);
    const Product beras = f.addProduct(u"Beras Pandan Wangi 5 kg"_s, 3, u"BRS-5"_s);
    f.addProduct(u"Sabun Cuci Piring Jeruk Nipis 780 ml"_s, 0, u"SBN-780"_s);
    shop.kaos = f.addProduct(u"Kaos Polos Katun"_s, 0, u"KAOS"_s, true);
    const ProductVariant merah = f.addVariant(shop.kaos, u"Merah / L"_s);
    f.addVariant(shop.kaos, u"Biru / XL"_s);
    f.addVariant(shop.kaos, u"Hitam / M"_s);
    f.addStockTo(shop.kaos.id, merah.id, 2);
    f.sell(shop.kopi, 3);
    f.sell(teh, 1);
    f.sell(beras, 5);
    // Each movement is awaited before the next starts, so they are recorded in this order. By the
    // figures kopi goes 24 - 3 + 12 - 2 = 31, and the count of 30 then comes out one short.
    await(f.stock().recordStockIn(shop.kopi.id, std::nullopt, 12, u"Dari agen"_s));
    await(f.stock().recordAdjustment(shop.kopi.id, std::nullopt, -2, u"Tumpah"_s));
    await(f.stock().recordStockTake(shop.kopi.id, std::nullopt, 30));
    return shop;
}

} // namespace

class TestStockScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void screens_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280") << QSize(1280, 800);
        QTest::newRow("480") << QSize(480, 800);
    }

    void screens()
    {
        QFETCH(QSize, size);
        // The row's tag ends each file name, as in stock_menu_1280 and stock_menu_480, so the
        // second width does not write over the first.
        const QString width = QString::fromLatin1(QTest::currentDataTag());
        StockFixture f(size, false);
        const Shop shop = fillShop(f);

        auto *menu = f.push(new StockMenuScreen(*f.context, *f.navigator));
        shoot(f, u"stock_menu_"_s + width);

        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
        shoot(f, u"stock_in_empty_"_s + width);
        QTest::mouseClick(pickerButton(in), Qt::LeftButton);
        auto *picker = f.waitForSheet<ProductPickerSheet>();
        QVERIFY(picker);
        // Kaos is one row here whatever its variants, which makes six. The picture waits for the
        // rows, since the sheet can be up before its list is filled.
        QTRY_COMPARE(pickerRows(picker).size(), 6);
        shoot(f, u"stock_picker_"_s + width);
        QTest::keyClicks(part<QLineEdit>(picker, u"pickerSearch"_s), u"kaos"_s);
        // Row 0 is clicked next, so the search must have settled on the kaos row first; a click
        // into the unfiltered list would choose whatever stands on top.
        QTRY_VERIFY(picker->isUpToDate() && pickerRows(picker).size() == 1);
        StockFixture::clickRow(part<StockListView>(picker, u"pickerList"_s), 0);
        auto *variants = f.waitForSheet<StockVariantSheet>();
        QVERIFY(variants);
        QTRY_COMPARE(variantRows(variants).size(), 3);
        shoot(f, u"stock_variants_"_s + width);
        StockFixture::clickRow(part<StockListView>(variants, u"variantList"_s), 0);
        // The choice has to travel from the variant sheet back to the screen before the quantity
        // is typed.
        QTRY_VERIFY(selectionOf(in).has_value());
        QTest::keyClicks(part<QLineEdit>(in, u"quantityInput"_s), u"0"_s);
        shoot(f, u"stock_in_error_"_s + width);
        // setText() replaces the 0 typed for the error picture; typing 12 after it would leave 012
        // in the field.
        part<QLineEdit>(in, u"quantityInput"_s)->setText(u"12"_s);
        shoot(f, u"stock_in_filled_"_s + width);
        f.navigator->pop(in);

        auto *adjust = f.push(new StockAdjustmentScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(adjust), u"kopi"_s, u"Kopi Susu Gula Aren"_s));
        part<DirectionChoice>(adjust, u"directionChoice"_s)->setSubtract(true);
        QTest::keyClicks(part<QLineEdit>(adjust, u"quantityInput"_s), u"3"_s);
        QTest::keyClick(part<QLineEdit>(adjust, u"quantityInput"_s),
                        Qt::Key_Return); // no reason yet
        shoot(f, u"stock_adjustment_"_s + width);
        f.navigator->pop(adjust);

        auto *opname = f.push(new StockOpnameScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(opname), u"beras"_s, u"Beras Pandan Wangi 5 kg"_s));
        QTest::keyClicks(part<QLineEdit>(opname, u"countInput"_s), u"5"_s);
        shoot(f, u"stock_opname_"_s + width);
        f.navigator->pop(opname);

        auto *card = f.push(new StockCardScreen(*f.context, *f.navigator));
        // This picture has to come before the pick below, while the card still has no product.
        shoot(f, u"stock_card_empty_"_s + width);
        QVERIFY(f.pick(pickerField(card), u"kopi"_s, u"Kopi Susu Gula Aren"_s));
        QTRY_COMPARE(part<StockListView>(card, u"stockCardList"_s)->model()->rowCount(), 5);
        shoot(f, u"stock_card_"_s + width);
        f.navigator->pop(card);

        auto *low = f.push(new LowStockScreen(*f.context, *f.navigator));
        // Any row will do here: the wait only keeps the picture from being taken before the list
        // has loaded.
        QTRY_VERIFY(!rowTexts(part<StockListView>(low, u"lowStockList"_s)).isEmpty());
        shoot(f, u"stock_low_"_s + width);
        f.navigator->pop(low);
        // The menu was pushed first and lay under the other screens, so it is popped last.
        f.navigator->pop(menu);
        Q_UNUSED(shop);
    }
};

QTEST_MAIN(TestStockScreenshots)
#include "tst_stock_screenshots.moc"
