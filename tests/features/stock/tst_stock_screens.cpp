// The stock screens driven through their widgets over a real database file,
// with the program's routes: from the product list's "Kelola Stok" through the
// stock menu to stock in, adjustment, stock take, stock card and low stock.
#include "stock_fixture.h"

#include "data/db/tables/stock_movements_table.h"
#include "support/refused_writes.h"

#include "data/db/tables/setting_keys.h"
#include "data/db/text_limits.h"
#include "data/repositories/settings_repository.h"
#include "features/products/product_list_screen.h"
#include "features/stock/current_stock_text.h"
#include "features/stock/direction_choice.h"
#include "features/stock/low_stock_screen.h"
#include "features/stock/opname_diff.h"
#include "features/stock/stock_adjustment_screen.h"
#include "features/stock/stock_card_model.h"
#include "features/stock/stock_card_screen.h"
#include "features/stock/stock_in_screen.h"
#include "features/stock/stock_menu_screen.h"
#include "features/stock/stock_opname_screen.h"
#include "features/stock/stock_quantity.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/threshold_editor.h"
#include "support/low_stock_texts.h"
#include "support/std_metatypes.h"
#include "ui/app_theme.h"
#include "ui/form_field.h"
#include "ui/kasir_app_bar.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Matches the tool tip exactly. Null means that the bar has no such action, which one test below
// takes as its proof and openStockMenu passes on to its caller.
QToolButton *appBarAction(KasirAppBar *bar, const QString &toolTip)
{
    for (QWidget *widget : bar->actionWidgets()) {
        if (auto *button = qobject_cast<QToolButton *>(widget);
            button && button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

// A row that does not exist, or a role without a value, reads as an empty string, because an
// invalid QVariant converts to one; a wrong row therefore shows up as a failed compare.
QString rowText(const QAbstractItemModel *model, int row, int role = Qt::DisplayRole)
{
    return model->index(row, 0).data(role).toString();
}

// The stock menu's entries, in order.
QList<QPushButton *> menuEntries(const StockMenuScreen *menu)
{
    QList<QPushButton *> entries;
    for (QPushButton *button : menu->findChildren<QPushButton *>()) {
        // Told by the end of the object name, so other buttons on the screen, such as those of the
        // app bar, are not counted.
        if (button->objectName().endsWith(u"Entry"_s))
            entries << button;
    }
    return entries;
}

// The low stock rows as "name=stock".
QStringList entryTexts(const LowStockScreen *screen)
{
    // Joins two roles of the same row and cuts the "stok " in front of the figure: "Kaos - Merah"
    // with "stok 2" becomes "Kaos - Merah=2". Each trailing text has to be at least as long as
    // that prefix, which sliced() requires.
    auto *list = part<StockListView>(screen, u"lowStockList"_s);
    const QStringList names = rowTexts(list);
    const QStringList stocks = rowTexts(list, StockRowDelegate::TrailingRole);
    QStringList texts;
    for (qsizetype i = 0; i < names.size(); ++i)
        texts << names.at(i) + u'=' + stocks.at(i).sliced(QStringLiteral("stok ").size());
    return texts;
}

// The names alone, for a test that first needs to know only how many rows have arrived.
QStringList lowRows(const LowStockScreen *screen)
{
    return rowTexts(part<StockListView>(screen, u"lowStockList"_s));
}

// The stock menu, opened as the owner does: the product list's "Kelola Stok".
StockMenuScreen *openStockMenu(StockFixture &f)
{
    // Built by the program's own route instead of a constructor call, so the wiring of the product
    // list is tested along with its button.
    auto *list = f.push(f.navigator->appRoutes().productList());
    QToolButton *manage = appBarAction(part<KasirAppBar>(list, u"kasirAppBar"_s), u"Kelola Stok"_s);
    if (!manage)
        return nullptr;
    QTest::mouseClick(manage, Qt::LeftButton);
    return f.waitForScreen<StockMenuScreen>();
}

// The entry is found by the title the owner reads. Null comes back when the menu does not open or
// has no such entry, so callers check the result before using the screen.
template <typename Screen>
Screen *openFromMenu(StockFixture &f, const QString &title)
{
    StockMenuScreen *menu = openStockMenu(f);
    if (!menu || !titled<QPushButton>(menu, title))
        return nullptr;
    QTest::mouseClick(titled<QPushButton>(menu, title), Qt::LeftButton);
    return f.waitForScreen<Screen>();
}

} // namespace

// The slots that need a window build a StockFixture of their own, so no product, movement or
// threshold carries over, not even between the rows of one data table. A slot ending in _data
// fills the table for the slot of the same name. The QTRY_ checks run the event loop and stand
// where a result comes back later; the plain ones stand where it must hold already.
class TestStockScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots, so the widgets they build find the light
    // theme already applied.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void menuListsTheFiveScreens_data()
    {
        // One row for each menu entry: the button's text, its accessible description, and the
        // object name of the screen it has to open.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("screenName");
        QTest::newRow("in") << u"Stok Masuk"_s << u"Catat pembelian/stok masuk"_s
                            << u"stockInScreen"_s;
        QTest::newRow("adjust") << u"Penyesuaian"_s << u"Koreksi manual stok"_s
                                << u"stockAdjustmentScreen"_s;
        QTest::newRow("opname") << u"Stok Opname"_s << u"Cocokkan stok fisik dengan tercatat"_s
                                << u"stockOpnameScreen"_s;
        QTest::newRow("card") << u"Kartu Stok"_s << u"Riwayat keluar-masuk per produk"_s
                              << u"stockCardScreen"_s;
        QTest::newRow("low") << u"Stok Menipis"_s << u"Produk yang perlu segera dipesan ulang"_s
                             << u"lowStockScreen"_s;
    }

    void menuListsTheFiveScreens()
    {
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, screenName);
        StockFixture f;
        StockMenuScreen *menu = openStockMenu(f);
        QVERIFY(menu);
        QCOMPARE(part<KasirAppBar>(menu, u"kasirAppBar"_s)->title(), u"Stok"_s);
        // Ties the menu to the data table, which has five rows: a further entry on the menu fails
        // here instead of going untested.
        QCOMPARE(menuEntries(menu).size(), 5);
        QPushButton *entry = titled<QPushButton>(menu, title);
        QVERIFY(entry);
        QCOMPARE(entry->accessibleDescription(), subtitle);
        QTest::mouseClick(entry, Qt::LeftButton);
        // Compared by object name, so that one function can check five screens of different
        // classes.
        QTRY_COMPARE(f.navigator->currentScreen()->objectName(), screenName);
    }

    void productListWithoutTheRouteHasNoStockAction()
    {
        StockFixture f({1280, 800}, false);
        AppRoutes routes = f.navigator->appRoutes();
        // The routes are a copy, so the change takes effect only with setAppRoutes, and that has
        // to come before the product list below is built from them.
        routes.stockMenu = nullptr;
        f.navigator->setAppRoutes(routes);
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        QVERIFY(!appBarAction(part<KasirAppBar>(list, u"kasirAppBar"_s), u"Kelola Stok"_s));
        // The other action is still there, so the bar was filled and the stock action alone was
        // left out.
        QVERIFY(appBarAction(part<KasirAppBar>(list, u"kasirAppBar"_s), u"Kelola Kategori"_s));
    }

    // Stock in of 12 shows at once on the counter's badge, which lies under
    // the stock screens, and on the stock card.
    void stockInRaisesTheCounterBadgeAndTheCard()
    {
        StockFixture f;
        // The 8 become the ledger's first movement. With the 12 that follow, the ledger must hold
        // two movements and the card two rows, with balances 8 and 20.
        const Product kopi = f.addProduct(u"Kopi Bubuk"_s, 8, u"KOPI-01"_s);
        // The tile has to exist before its text is compared, as counterTile gives null until the
        // counter has read its products.
        QTRY_VERIFY(f.counterTile(kopi.id));
        QTRY_COMPARE(f.counterTile(kopi.id)->stockText(), u"stok 8"_s);

        auto *in = openFromMenu<StockInScreen>(f, u"Stok Masuk"_s);
        QVERIFY(in);
        QCOMPARE(part<KasirAppBar>(in, u"kasirAppBar"_s)->title(), u"Stok Masuk"_s);
        QCOMPARE(pickedText(in), u"Tap untuk pilih produk"_s);
        QVERIFY(!part<PrimaryButton>(in, u"saveButton"_s)->isEnabled());
        // Without a product there is no figure to show, so the line is hidden and does not claim a
        // stock of 0.
        QVERIFY(part<CurrentStockText>(in, u"currentStock"_s)->isHidden());

        // Typed in lower case here and in capitals for the stock card further down; both find
        // "Kopi Bubuk", since the search ignores case.
        QVERIFY(f.pick(pickerField(in), u"kopi"_s, u"Kopi Bubuk"_s));
        QCOMPARE(pickedText(in), u"Kopi Bubuk"_s);
        QTRY_COMPARE(part<CurrentStockText>(in, u"currentStock"_s)->text(), u"Stok saat ini: 8"_s);
        // The pick moves the focus on to the quantity, so a user can type the number without
        // another click.
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(in, u"quantityInput"_s));
        // A product alone is not enough; the button waits for a valid quantity as well.
        QVERIFY(!part<PrimaryButton>(in, u"saveButton"_s)->isEnabled());
        QTest::keyClicks(part<QLineEdit>(in, u"quantityInput"_s), u"12"_s);
        // The spaces around the note are typed on purpose: the stored movement must hold "dari
        // agen" without them.
        QTest::keyClicks(part<QLineEdit>(in, u"noteInput"_s), u"  dari agen  "_s);
        QVERIFY(part<PrimaryButton>(in, u"saveButton"_s)->isEnabled());
        QVERIFY(f.clickSave(in));

        QCOMPARE(f.message(), u"Stok masuk tersimpan"_s);
        // The form is ready for the next delivery.
        QVERIFY(!selectionOf(in));
        QCOMPARE(pickedText(in), u"Tap untuk pilih produk"_s);
        QVERIFY(part<QLineEdit>(in, u"quantityInput"_s)->text().isEmpty());
        QVERIFY(part<QLineEdit>(in, u"noteInput"_s)->text().isEmpty());

        const QList<StockMovement> moves = f.movementsOf(kopi.id);
        // The opening stock and this delivery. The ledger is only added to, so the earlier entry
        // stays beside the new one.
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves.last().type, StockMovementType::purchase);
        QCOMPARE(moves.last().qtyChange, 12);
        QCOMPARE(moves.last().note, std::optional<QString>(u"dari agen"_s));
        // The movement must carry the id kept in this database's settings, unlike the fixed "test"
        // that the fixture writes into its own movements.
        QCOMPARE(moves.last().deviceId, await(f.context->settingsRepository().deviceId()));
        // 8 + 12 = 20, read while the counter is still covered, so the tile has to follow the
        // database without being shown again.
        QTRY_COMPARE(f.counterTile(kopi.id)->stockText(), u"stok 20"_s);

        // Popping the form uncovers the menu that openFromMenu left beneath it, and the stock card
        // is opened from that same menu.
        f.navigator->pop(in);
        auto *menu = f.waitForScreen<StockMenuScreen>();
        QTest::mouseClick(titled<QPushButton>(menu, u"Kartu Stok"_s), Qt::LeftButton);
        auto *card = f.waitForScreen<StockCardScreen>();
        QVERIFY(card);
        // Before a product is chosen the card asks for one, which differs from the text for a
        // product without history in stockCardStates.
        QCOMPARE(listText(card, u"stockCard"_s), u"Pilih produk untuk melihat kartu stok."_s);
        QVERIFY(f.pick(pickerField(card), u"KOPI"_s, u"Kopi Bubuk"_s));
        QTRY_COMPARE(part<StockListView>(card, u"stockCardList"_s)->model()->rowCount(), 2);
        // Newest first, each with the balance after it.
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0),
                 u"Stok Masuk"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0,
                         StockRowDelegate::TrailingRole),
                 u"+12"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0,
                         StockRowDelegate::TrailingSubRole),
                 u"Saldo: 20"_s);
        // Read as a QColor from its own role; an incoming quantity is expected in the theme's
        // teal.
        QCOMPARE(part<StockListView>(card, u"stockCardList"_s)
                     ->model()
                     ->index(0, 0)
                     .data(StockRowDelegate::TrailingColorRole)
                     .value<QColor>(),
                 AppTheme::color(AppTheme::kTeal));
        // The opening stock has its own title, so it can be told from a later delivery even though
        // both raise the stock.
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 1),
                 u"Stok Awal"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 1,
                         StockRowDelegate::TrailingSubRole),
                 u"Saldo: 8"_s);
    }

    // Tries to take 3 from a stock of 2: first with no reason, then with blanks, then with a real
    // one. The last attempt alone may write.
    void adjustmentSubtractsWithItsReason()
    {
        StockFixture f({1280, 800}, false);
        const Product gula = f.addProduct(u"Gula Pasir"_s, 2);
        auto *adjust = f.push(new StockAdjustmentScreen(*f.context, *f.navigator));
        QCOMPARE(part<KasirAppBar>(adjust, u"kasirAppBar"_s)->title(), u"Penyesuaian Stok"_s);
        QVERIFY(f.pick(pickerField(adjust), u"gula"_s, u"Gula Pasir"_s));
        QTRY_COMPARE(part<CurrentStockText>(adjust, u"currentStock"_s)->text(),
                     u"Stok saat ini: 2"_s);
        // A fresh form adds; subtracting has to be chosen.
        QVERIFY(!part<DirectionChoice>(adjust, u"directionChoice"_s)->isSubtract());
        QTest::mouseClick(part<DirectionChoice>(adjust, u"directionChoice"_s)->subtractButton(),
                          Qt::LeftButton);
        QVERIFY(part<DirectionChoice>(adjust, u"directionChoice"_s)->isSubtract());
        QTest::keyClicks(part<QLineEdit>(adjust, u"quantityInput"_s), u"3"_s);

        // Without its reason the correction cannot be saved, and Enter says why.
        QVERIFY(!part<PrimaryButton>(adjust, u"saveButton"_s)->isEnabled());
        QTest::keyClick(part<QLineEdit>(adjust, u"quantityInput"_s), Qt::Key_Return);
        QCOMPARE(part<FormField>(adjust, u"reasonField"_s)->errorText(), u"Alasan wajib diisi"_s);
        // Blanks make the field non-empty but still do not count as a reason.
        QTest::keyClicks(part<QLineEdit>(adjust, u"reasonInput"_s), u"   "_s);
        QVERIFY(!part<PrimaryButton>(adjust, u"saveButton"_s)->isEnabled());
        // Settling first gives a write that was started by mistake the time to land; the single
        // movement counted next is the opening stock of 2.
        QVERIFY(f.settle());
        QCOMPARE(f.movementsOf(gula.id).size(), 1);

        // Removes the blanks, so that the field holds nothing but the reason typed next.
        part<QLineEdit>(adjust, u"reasonInput"_s)->clear();
        QTest::keyClicks(part<QLineEdit>(adjust, u"reasonInput"_s), u"Rusak kena air"_s);
        // Typing a reason takes the message away at once, without another attempt to save.
        QVERIFY(part<FormField>(adjust, u"reasonField"_s)->errorText().isEmpty());
        QVERIFY(f.clickSave(adjust));
        QCOMPARE(f.message(), u"Penyesuaian stok tersimpan"_s);
        const QList<StockMovement> moves = f.movementsOf(gula.id);
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves.last().type, StockMovementType::adjustment);
        // The quantity is typed without a sign as 3; the chosen direction turns it into -3.
        QCOMPARE(moves.last().qtyChange, -3);
        QCOMPARE(moves.last().note, std::optional<QString>(u"Rusak kena air"_s));
        // More than was in stock: the stock goes below zero.
        QCOMPARE(f.stockOf(gula.id), -1);
        // Cleared for the next one, back at "Tambah".
        QVERIFY(!part<DirectionChoice>(adjust, u"directionChoice"_s)->isSubtract());
        QVERIFY(part<QLineEdit>(adjust, u"reasonInput"_s)->text().isEmpty());
        QVERIFY(!selectionOf(adjust));
    }

    // The difference is the count minus the recorded stock: 17 - 20 = -3, 12 - 10 = 2 and 0 - (-2)
    // = 2. The line on the screen writes a gain with its sign, "+2", while the message after
    // saving writes plain "2", so the table holds both texts.
    void stockTakeWritesTheDifferenceOnce_data()
    {
        QTest::addColumn<qint64>("recorded");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("written"); // 0: nothing
        QTest::addColumn<QString>("message");
        QTest::newRow("20 counted 17")
            << qint64(20) << u"17"_s << u"Stok tercatat: 20 · Selisih: -3"_s << qint64(-3)
            << u"Selisih tercatat: -3"_s;
        // A count that agrees writes no movement of 0; it only says so.
        QTest::newRow("17 counted 17")
            << qint64(17) << u"17"_s << u"Stok tercatat: 17 · Selisih: Sesuai"_s << qint64(0)
            << u"Stok sudah sesuai"_s;
        QTest::newRow("10 counted 12")
            << qint64(10) << u"12"_s << u"Stok tercatat: 10 · Selisih: +2"_s << qint64(2)
            << u"Selisih tercatat: 2"_s;
        // A stock below zero can be counted as well, and 0 is a valid count here, whereas stock in
        // asks for at least 1.
        QTest::newRow("-2 counted 0")
            << qint64(-2) << u"0"_s << u"Stok tercatat: -2 · Selisih: +2"_s << qint64(2)
            << u"Selisih tercatat: 2"_s;
    }

    void stockTakeWritesTheDifferenceOnce()
    {
        QFETCH(qint64, recorded);
        QFETCH(QString, count);
        QFETCH(QString, line);
        QFETCH(qint64, written);
        QFETCH(QString, message);
        StockFixture f({1280, 800}, false);
        const Product beras = f.addProduct(u"Beras 5 kg"_s);
        // The recorded stock is set through a movement, which can also be negative as the -2 row
        // needs. The product was opened with 0, so this is the ledger's only entry before the
        // count.
        await(f.stock().addMovement({.productId = beras.id,
                                     .qtyChange = recorded,
                                     .type = StockMovementType::purchase,
                                     .deviceId = u"test"_s}));
        auto *opname = f.push(new StockOpnameScreen(*f.context, *f.navigator));
        QCOMPARE(part<KasirAppBar>(opname, u"kasirAppBar"_s)->title(), u"Stok Opname"_s);
        QVERIFY(f.pick(pickerField(opname), u"beras"_s, u"Beras 5 kg"_s));
        // As long as no count is typed the line gives the recorded stock without a difference.
        // Waiting for it also makes sure that the figure has been read before the count goes in.
        QTRY_COMPARE(part<OpnameDiff>(opname, u"opnameDiff"_s)->text(),
                     u"Stok tercatat: "_s + QString::number(recorded));
        QTest::keyClicks(part<QLineEdit>(opname, u"countInput"_s), count);
        // No wait is needed: with the recorded stock known, the difference is worked out while the
        // keys are handled.
        QCOMPARE(part<OpnameDiff>(opname, u"opnameDiff"_s)->text(), line);
        QVERIFY(f.clickSave(opname));

        QCOMPARE(f.message(), message);
        const QList<StockMovement> moves = f.movementsOf(beras.id);
        // One movement is the setup above; the second exists only when there was a difference to
        // write.
        QCOMPARE(moves.size(), written == 0 ? 1 : 2);
        if (written != 0) {
            QCOMPARE(moves.last().type, StockMovementType::opname);
            QCOMPARE(moves.last().qtyChange, written);
            QCOMPARE(moves.last().note, std::optional<QString>(u"Stok opname"_s));
        }
        // Whatever was recorded, the stock ends exactly at the count: 20 - 3 = 17, and -2 + 2 = 0.
        QCOMPARE(f.stockOf(beras.id), StockQuantity::parse(count).value());
        QVERIFY(!selectionOf(opname));
        QVERIFY(part<QLineEdit>(opname, u"countInput"_s)->text().isEmpty());
    }

    // A sale committed after the screen showed its figure is counted in: the
    // movement brings the stock exactly to the count.
    void stockTakeCountsASaleMadeWhileTheScreenWasOpen()
    {
        // The count stays at 17 throughout while the stock under it falls from 20 to 18 to 17, so
        // the right difference shrinks from -3 to -1 to nothing.
        StockFixture f({1280, 800}, false);
        const Product teh = f.addProduct(u"Teh Celup"_s, 20);
        auto *opname = f.push(new StockOpnameScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(opname), u"teh"_s, u"Teh Celup"_s));
        QTest::keyClicks(part<QLineEdit>(opname, u"countInput"_s), u"17"_s);
        QTRY_COMPARE(part<OpnameDiff>(opname, u"opnameDiff"_s)->text(),
                     u"Stok tercatat: 20 · Selisih: -3"_s);

        // The line follows a sale at the counter.
        f.sell(teh, 2);
        // 20 - 2 = 18 is recorded now, and 17 - 18 = -1; the typed count is left alone.
        QTRY_COMPARE(part<OpnameDiff>(opname, u"opnameDiff"_s)->text(),
                     u"Stok tercatat: 18 · Selisih: -1"_s);

        // A sale that reaches the file just before the save, while the screen
        // still shows -1: the save reads the stock again and finds it counted.
        const QFuture<Receipt> late = f.startSale(teh, 1);
        // A plain compare on purpose: waiting here would run the event loop, and the line could
        // move on to 17 before the save is pressed.
        QCOMPARE(part<OpnameDiff>(opname, u"opnameDiff"_s)->text(),
                 u"Stok tercatat: 18 · Selisih: -1"_s);
        QVERIFY(f.clickSave(opname));
        QVERIFY(late.isFinished());
        // 18 - 1 = 17 equals the count. Had the save used the -1 on the screen, the stock would
        // have ended at 16.
        QCOMPARE(f.message(), u"Stok sudah sesuai"_s);
        QCOMPARE(f.stockOf(teh.id), 17);
        // The sale is still the newest movement, so the save added nothing after it.
        QCOMPARE(f.movementsOf(teh.id).last().type, StockMovementType::sale);
    }

    // A product with variants takes its variant before anything is written;
    // the movement goes to the variant's key.
    void variantProductPicksItsVariantFirst()
    {
        StockFixture f({1280, 800}, false);
        // The opening 4 belong to the product itself, not to a variant, which lets the last two
        // checks tell the two stocks apart.
        const Product kaos = f.addProduct(u"Kaos Polos"_s, 4, u"KAOS"_s, true);
        const ProductVariant merah = f.addVariant(kaos, u"Merah"_s);
        f.addVariant(kaos, u"Biru"_s);
        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));

        // Done step by step instead of through pick(), because the state between the two sheets
        // has to be checked.
        QTest::mouseClick(pickerButton(in), Qt::LeftButton);
        auto *picker = f.waitForSheet<ProductPickerSheet>();
        QVERIFY(picker);
        QTRY_COMPARE(pickerRows(picker).size(), 1);
        // The chevron shows on the row that a click leads on to the variants instead of choosing
        // the product.
        QVERIFY(part<StockListView>(picker, u"pickerList"_s)
                    ->model()
                    ->index(0, 0)
                    .data(StockRowDelegate::ChevronRole)
                    .toBool());
        StockFixture::clickRow(part<StockListView>(picker, u"pickerList"_s), 0);
        auto *variants = f.waitForSheet<StockVariantSheet>();
        QVERIFY(variants);
        QTRY_COMPARE(variantRows(variants).size(), 2);
        // Nothing is chosen yet, so nothing can be saved.
        QVERIFY(!selectionOf(in));
        // The keys are sent straight to the field although the sheets lie over it. With a valid
        // quantity in place, the open choice is the only thing left to keep the button disabled.
        QTest::keyClicks(part<QLineEdit>(in, u"quantityInput"_s), u"5"_s);
        QVERIFY(!part<PrimaryButton>(in, u"saveButton"_s)->isEnabled());

        // Row 0 is Merah, the variant added first.
        StockFixture::clickRow(part<StockListView>(variants, u"variantList"_s), 0);
        QTRY_VERIFY(selectionOf(in).has_value());
        // Both sheets are gone; the screen holds "product - variant".
        QCOMPARE(f.navigator->currentScreen(), in);
        QCOMPARE(f.navigator->topmostContent(), in);
        QCOMPARE(pickedText(in), u"Kaos Polos - Merah"_s);
        QCOMPARE(selectionOf(in)->variantId, std::optional<QString>(merah.id));
        // The 0 is Merah's own stock; the product's 4 do not show in it.
        QTRY_COMPARE(part<CurrentStockText>(in, u"currentStock"_s)->text(), u"Stok saat ini: 0"_s);
        QVERIFY(f.clickSave(in));

        QCOMPARE(f.stockOf(kaos.id, merah.id), 5);
        QCOMPARE(f.stockOf(kaos.id), 4); // the product's own stock is apart
    }

    void variantSheetOfAProductWithoutVariants()
    {
        StockFixture f({1280, 800}, false);
        // Marked as having variants but given none. Its row still leads to the variant sheet, and
        // the product itself must not be taken in place of a variant.
        f.addProduct(u"Sepatu"_s, 0, std::nullopt, true);
        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
        QTest::mouseClick(pickerButton(in), Qt::LeftButton);
        auto *picker = f.waitForSheet<ProductPickerSheet>();
        QTRY_COMPARE(pickerRows(picker).size(), 1);
        StockFixture::clickRow(part<StockListView>(picker, u"pickerList"_s), 0);
        auto *variants = f.waitForSheet<StockVariantSheet>();
        QVERIFY(variants);
        QTRY_COMPARE(listText(variants, u"variant"_s), u"Produk ini belum punya varian."_s);
        // Dismissed, the product sheet is still there for another choice.
        QTest::keyClick(variants, Qt::Key_Escape);
        // Escape closes one sheet at a time, so the product sheet comes to the top again and not
        // the screen below it.
        QTRY_COMPARE(f.navigator->topmostContent(), picker);
        QVERIFY(!selectionOf(in));
    }

    // The picker finds what the counter's search finds, starts empty every
    // time, and takes a scanned code with its Enter.
    void pickerSearchesAsTheCounterDoes()
    {
        // Four products are made and one is deleted: "kopi" fits one by name, one by its SKU, one
        // not at all, and the deleted one must not appear though its name fits.
        StockFixture f({1280, 800}, false);
        const Product kopi = f.addProduct(u"Kopi Susu"_s, 0, u"KS-1"_s);
        f.addProduct(u"Teh Manis"_s, 0, u"KOPI-TEH"_s);
        f.addProduct(u"Roti Tawar"_s);
        const Product hidden = f.addProduct(u"Kopi Lama"_s);
        await(f.products().softDeleteProduct(hidden.id));
        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));

        QTest::mouseClick(pickerButton(in), Qt::LeftButton);
        auto *picker = f.waitForSheet<ProductPickerSheet>();
        QCOMPARE(part<QLineEdit>(picker, u"pickerSearch"_s)->placeholderText(), u"Cari produk…"_s);
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(picker, u"pickerSearch"_s));
        // The empty search lists the whole catalog: three rows, without the deleted product.
        QTRY_COMPARE(pickerRows(picker).size(), 3);
        QTest::keyClicks(part<QLineEdit>(picker, u"pickerSearch"_s), u"kopi"_s);
        // Both conditions belong together: isUpToDate says that the rows answer the text now in
        // the field, and the count is then checked against that answer.
        QTRY_VERIFY(picker->isUpToDate() && pickerRows(picker).size() == 2);
        QCOMPARE(pickerRows(picker).at(0), u"Kopi Susu"_s);
        QCOMPARE(pickerRows(picker).at(1), u"Teh Manis"_s); // by its SKU
        QCOMPARE(rowText(part<StockListView>(picker, u"pickerList"_s)->model(), 1,
                         StockRowDelegate::SubtitleRole),
                 u"KOPI-TEH"_s);
        // setText replaces the whole text at once. The space in front is part of the search, and
        // none of the names or codes holds a space followed by "kopi", so nothing is found.
        part<QLineEdit>(picker, u"pickerSearch"_s)
            ->setText(u" kopi"_s); // untrimmed, as at the counter
        QTRY_VERIFY(picker->isUpToDate() && pickerRows(picker).isEmpty());
        QCOMPARE(listText(picker, u"picker"_s), u"Produk tidak ditemukan."_s);
        QTest::keyClick(part<QLineEdit>(picker, u"pickerSearch"_s), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->topmostContent(), in);
        // The same button is clicked again below, so the field must have ended its first pick
        // before that.
        QTRY_VERIFY(!pickerField(in)->isPicking());
        QVERIFY(!selectionOf(in));

        // Opened again: the search is gone. A scanner types the code and Enter
        // faster than the list follows; the choice waits for the right list.
        QTest::mouseClick(pickerButton(in), Qt::LeftButton);
        picker = f.waitForSheet<ProductPickerSheet>();
        QVERIFY(part<QLineEdit>(picker, u"pickerSearch"_s)->text().isEmpty());
        QTest::keyClicks(part<QLineEdit>(picker, u"pickerSearch"_s), u"KS-1"_s);
        // Sent without waiting, while the rows may still be those of the empty search. Taking the
        // selected row at once could choose from the old list, so Enter has to be held until the
        // rows for "KS-1" are there.
        QTest::keyClick(part<QLineEdit>(picker, u"pickerSearch"_s), Qt::Key_Return);
        QTRY_VERIFY(selectionOf(in).has_value());
        QCOMPARE(selectionOf(in)->productId, kopi.id);
    }

    // A large catalog: the first rows come at once, for a letter as for the
    // empty field, and more are read as the list is walked to its end, in
    // catalog order; a write meanwhile keeps what has been read.
    void pickerReadsOnAsTheListScrolls()
    {
        StockFixture f({1280, 800}, false);
        // More rows than the sheet takes in one read, so reaching the last one needs several.
        constexpr int kCatalog = 700;
        // One transaction and one prepared statement for all rows, as a commit for each of the 700
        // would take far longer. The times are the same for every row, so they say nothing about
        // the order.
        await(f.context->database().transaction([](SQLite::Database &db) {
            SQLite::Statement st(db, "INSERT INTO products (id, name, sku, unit, cost_price, "
                                     "sell_price, created_at, updated_at) VALUES (?, ?, ?, 'pcs', "
                                     "1, 2, 0, 0)");
            for (int i = 0; i < kCatalog; ++i) {
                st.bind(1, "p-" + std::to_string(i));
                st.bind(2, "Barang " + std::to_string(i));
                st.bind(3, "KODE-" + std::to_string(i));
                st.exec();
                // A statement that has run must be reset before it can be bound and run again.
                st.reset();
            }
        }));
        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
        QTest::mouseClick(pickerButton(in), Qt::LeftButton);
        auto *picker = f.waitForSheet<ProductPickerSheet>();
        auto *search = part<QLineEdit>(picker, u"pickerSearch"_s);
        auto *list = part<StockListView>(picker, u"pickerList"_s);
        QTRY_VERIFY(picker->isUpToDate());
        // The first read stops at its limit, although the catalog holds more.
        QCOMPARE(pickerProducts(picker).size(), ProductPickerSheet::kRowsPerRead);
        QTest::keyClicks(search, u"1"_s);
        // The number of rows is the same before and after the search, so it cannot tell the two
        // lists apart. The first name can: the full list starts with "Barang 0", the one for "1"
        // with "Barang 1".
        QTRY_VERIFY(picker->isUpToDate() &&
                    pickerProducts(picker).constFirst().name == u"Barang 1"_s);
        QCOMPARE(pickerProducts(picker).size(), ProductPickerSheet::kRowsPerRead);
        // Emptying the field brings back the full list from its start, which the walk below
        // depends on.
        search->clear();
        QTRY_VERIFY(picker->isUpToDate() &&
                    pickerProducts(picker).constFirst().name == u"Barang 0"_s);

        // Walked down from the keyboard, a page at a time, to the very end.
        for (int step = 0; step < 200 && list->selectedRow() < kCatalog - 1; ++step) {
            // The search field passes Page Down on to the list and keeps the focus. Waiting after
            // each page lets the next rows arrive before the walk goes on. The limit of 200 steps
            // ends the loop if the selection stops moving, and the compare that follows then
            // fails.
            QTest::keyClick(search, Qt::Key_PageDown);
            QTRY_VERIFY(picker->isUpToDate());
        }
        QCOMPARE(list->selectedRow(), kCatalog - 1);
        QCOMPARE(pickerProducts(picker).size(), kCatalog);
        // Ids must run p-0, p-1, p-2 up to p-699. Sorting by text would put "Barang 10" ahead of
        // "Barang 2", and a row repeated or skipped where two reads meet would shift those after
        // it, so either shows here.
        for (int i = 0; i < kCatalog; ++i)
            QCOMPARE(pickerProducts(picker).at(i).id, u"p-%1"_s.arg(i));
        (void)f.addProduct(u"Barang Baru"_s);
        // The write makes the list read again. It must come back with all 701 rows, not just the
        // first read, and with row 699 still selected.
        QTRY_VERIFY(picker->isUpToDate() && pickerProducts(picker).size() == kCatalog + 1);
        QCOMPARE(list->selectedRow(), kCatalog - 1);
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_VERIFY(selectionOf(in).has_value());
        // The selected row still holds the same product after the list was read again: p-699, not
        // the new one.
        QCOMPARE(selectionOf(in)->productId, u"p-%1"_s.arg(kCatalog - 1));
    }

    void badQuantitiesWriteNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error"); // under the field while typing
        // The two empty cases show no message while typing; the test expects one for them only
        // after Enter.
        QTest::newRow("missing") << u""_s << u""_s;
        QTest::newRow("blank") << u"   "_s << u""_s;
        QTest::newRow("zero") << u"0"_s << u"Harus angka bulat ≥ 1"_s;
        QTest::newRow("negative") << u"-5"_s << u"Harus angka bulat ≥ 1"_s;
        QTest::newRow("letters") << u"abc"_s << u"Harus angka bulat ≥ 1"_s;
        QTest::newRow("fraction") << u"12.5"_s << u"Harus angka bulat ≥ 1"_s;
        // A dot between the thousands is refused, not read as 1 or as 1000, even though the
        // limit's own message writes its number that way.
        QTest::newRow("thousands") << u"1.000"_s << u"Harus angka bulat ≥ 1"_s;
        // One more than the limit of 1000000.
        QTest::newRow("over the limit")
            << u"1000001"_s << u"Terlalu besar, paling banyak 1.000.000"_s;
        // Has more digits than a 64-bit integer can hold, at most 19. It must still be called too
        // large, not taken for something that is no number.
        QTest::newRow("overlong") << u"99999999999999999999999"_s
                                  << u"Terlalu besar, paling banyak 1.000.000"_s;
    }

    void badQuantitiesWriteNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        StockFixture f({1280, 800}, false);
        const Product p = f.addProduct(u"Sabun"_s, 3);
        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(in), u"sabun"_s, u"Sabun"_s));
        QTest::keyClicks(part<QLineEdit>(in, u"quantityInput"_s), typed);
        // The product is already picked, so the quantity alone keeps the button disabled.
        QVERIFY(!part<PrimaryButton>(in, u"saveButton"_s)->isEnabled());
        QCOMPARE(part<FormField>(in, u"quantityField"_s)->errorText(), error);
        // Enter does not save either; it says what is wrong.
        QTest::keyClick(part<QLineEdit>(in, u"quantityInput"_s), Qt::Key_Return);
        // Enter turns the silent empty cases into the message that a quantity is required; the
        // others keep the message they already had.
        QCOMPARE(part<FormField>(in, u"quantityField"_s)->errorText(),
                 error.isEmpty() ? u"Jumlah masuk wajib diisi"_s : error);
        QVERIFY(f.settle());
        // The one movement is the opening stock of 3; settling first gives a stray write the time
        // to show up.
        QCOMPARE(f.movementsOf(p.id).size(), 1);
        QVERIFY(selectionOf(in).has_value()); // the form stays as it was
    }

    // The largest quantity one entry may hold, which the limit's message
    // offers, is taken by each screen and stored exactly; one more is not.
    void largestQuantityIsTaken_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("written"); // 0: refused, nothing written
        // Both texts come from kMaxEntryQuantity, so the table follows the limit if it changes.
        const QString largest = QString::number(StockRepository::kMaxEntryQuantity);
        const QString past = QString::number(StockRepository::kMaxEntryQuantity + 1);
        const qint64 max = StockRepository::kMaxEntryQuantity;
        QTest::newRow("stock in") << u"in"_s << largest << max;
        QTest::newRow("stock in, one more") << u"in"_s << past << qint64(0);
        QTest::newRow("adjustment up") << u"add"_s << largest << max;
        // The typed number is the positive limit; the direction makes it -max. The stock starts at
        // 0, so it ends at -max too.
        QTest::newRow("adjustment down") << u"subtract"_s << largest << -max;
        QTest::newRow("adjustment, one more") << u"add"_s << past << qint64(0);
        // The product has no stock, so the difference written is the count itself.
        QTest::newRow("stock take") << u"take"_s << largest << max;
        QTest::newRow("stock take, one more") << u"take"_s << past << qint64(0);
    }

    void largestQuantityIsTaken()
    {
        QFETCH(QString, screen);
        QFETCH(QString, typed);
        QFETCH(qint64, written);
        StockFixture f({1280, 800}, false);
        const Product p = f.addProduct(u"Paku"_s);
        // StockEntryScreen is the base the three screens share, enough to press save. The number
        // field is kept apart because its object name differs: countInput on the stock take,
        // quantityInput on the other two.
        StockEntryScreen *entry = nullptr;
        QLineEdit *quantity = nullptr;
        if (screen == u"in"_s) {
            auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
            QVERIFY(f.pick(pickerField(in), u"paku"_s, u"Paku"_s));
            quantity = part<QLineEdit>(in, u"quantityInput"_s);
            entry = in;
        } else if (screen == u"take"_s) {
            auto *opname = f.push(new StockOpnameScreen(*f.context, *f.navigator));
            QVERIFY(f.pick(pickerField(opname), u"paku"_s, u"Paku"_s));
            quantity = part<QLineEdit>(opname, u"countInput"_s);
            entry = opname;
        } else {
            auto *adjust = f.push(new StockAdjustmentScreen(*f.context, *f.navigator));
            QVERIFY(f.pick(pickerField(adjust), u"paku"_s, u"Paku"_s));
            // The "add" rows leave the direction as it starts.
            if (screen == u"subtract"_s)
                QTest::mouseClick(
                    part<DirectionChoice>(adjust, u"directionChoice"_s)->subtractButton(),
                    Qt::LeftButton);
            // Without a reason the button would be disabled for that alone, and the rows past the
            // limit would prove nothing about the quantity.
            QTest::keyClicks(part<QLineEdit>(adjust, u"reasonInput"_s), u"Hitung ulang gudang"_s);
            quantity = part<QLineEdit>(adjust, u"quantityInput"_s);
            entry = adjust;
        }
        QTest::keyClicks(quantity, typed);
        if (written == 0) {
            QVERIFY(!part<PrimaryButton>(entry, u"saveButton"_s)->isEnabled());
            // Enter is a second way to save beside the button, so it is tried too.
            QTest::keyClick(quantity, Qt::Key_Return);
            QVERIFY(f.settle());
            // No movements at all here, since a product opened with 0 has no opening entry.
            QCOMPARE(f.movementsOf(p.id).size(), 0);
            return;
        }
        QVERIFY(f.clickSave(entry));
        const QList<StockMovement> moves = f.movementsOf(p.id);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first().qtyChange, written);
        // Stock and movement agree because the ledger was empty before.
        QCOMPARE(f.stockOf(p.id), written);
    }

    // A note far past its limit, pasted: it keeps its limit's worth.
    void longNoteStopsAtItsLimit()
    {
        StockFixture f({1280, 800}, false);
        const Product p = f.addProduct(u"Paku"_s);
        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(in), u"paku"_s, u"Paku"_s));
        QTest::keyClicks(part<QLineEdit>(in, u"quantityInput"_s), u"5"_s);
        part<QLineEdit>(in, u"noteInput"_s)->setFocus();
        // Pasting brings in the whole text in one step, unlike typing, where each key is held
        // against the limit by itself.
        QGuiApplication::clipboard()->setText(QString(50000, u'n'));
        QTest::keyClick(part<QLineEdit>(in, u"noteInput"_s), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f.clickSave(in));
        // The text is cut, not refused: the save goes through and the note holds exactly kNote
        // characters.
        QCOMPARE(f.movementsOf(p.id).last().note,
                 std::optional<QString>(QString(TextLimits::kNote, u'n')));
    }

    // Product and count are checked each by themselves, and the message belongs to the field that
    // is wrong.
    void saveWithoutAProductSaysSo()
    {
        StockFixture f({1280, 800}, false);
        auto *opname = f.push(new StockOpnameScreen(*f.context, *f.navigator));
        // The least count is 0, so -1 is refused while typing, even before a product is chosen.
        QTest::keyClicks(part<QLineEdit>(opname, u"countInput"_s), u"-1"_s);
        QCOMPARE(part<FormField>(opname, u"countField"_s)->errorText(), u"Harus angka bulat ≥ 0"_s);
        part<QLineEdit>(opname, u"countInput"_s)->setText(u"4"_s);
        QVERIFY(!part<PrimaryButton>(opname, u"saveButton"_s)->isEnabled());
        // With a valid count in place, Enter finds the product to be the only thing wanting. The
        // message goes to the picker and the count's field stays without one.
        QTest::keyClick(part<QLineEdit>(opname, u"countInput"_s), Qt::Key_Return);
        QCOMPARE(pickerField(opname)->field()->errorText(), u"Pilih produk dulu"_s);
        QVERIFY(part<FormField>(opname, u"countField"_s)->errorText().isEmpty());
    }

    // A write the file refuses shows why and keeps the form as typed.
    void failedWriteKeepsTheForm()
    {
        StockFixture f({1280, 800}, false);
        const Product p = f.addProduct(u"Minyak Goreng"_s, 5);
        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(in), u"minyak"_s, u"Minyak Goreng"_s));
        QTest::keyClicks(part<QLineEdit>(in, u"quantityInput"_s), u"7"_s);
        QTest::keyClicks(part<QLineEdit>(in, u"noteInput"_s), u"nota 12"_s);
        // Set after the product was made and picked, so the save is the first write to the
        // movements table that gets refused.
        refuseWrites(f.context->database(), {.table = StockMovementsTable::kName});
        // clickSave is true here as well: the save has come back, though with an error.
        QVERIFY(f.clickSave(in));
        QCOMPARE(f.message(), u"Gagal menyimpan: disk penuh"_s);
        QCOMPARE(part<QLineEdit>(in, u"quantityInput"_s)->text(), u"7"_s);
        QCOMPARE(part<QLineEdit>(in, u"noteInput"_s)->text(), u"nota 12"_s);
        QCOMPARE(pickedText(in), u"Minyak Goreng"_s);
        QVERIFY(part<PrimaryButton>(in, u"saveButton"_s)->isEnabled()); // to try again
        // Only the opening 5 are in the ledger, so nothing of the failed save was kept.
        QCOMPARE(f.movementsOf(p.id).size(), 1);

        // The same form is saved again without typing anything, and 5 + 7 = 12 shows that the
        // quantity went in once.
        allowWrites(f.context->database());
        QVERIFY(f.clickSave(in));
        QCOMPARE(f.message(), u"Stok masuk tersimpan"_s);
        QCOMPARE(f.stockOf(p.id), 12);
    }

    // Stock in from the stock menu without the mouse: open the picker, type,
    // choose, quantity, save.
    void stockInFromTheKeyboard()
    {
        StockFixture f({1280, 800}, false);
        const Product mie = f.addProduct(u"Mie Instan Goreng"_s, 10, u"MIE-G"_s);
        f.addProduct(u"Mie Instan Kuah"_s, 10, u"MIE-K"_s);
        auto *menu = f.push(new StockMenuScreen(*f.context, *f.navigator));
        // The menu gives its first entry the focus, so Enter alone leads to stock in.
        QTRY_COMPARE(QApplication::focusWidget(), titled<QPushButton>(menu, u"Stok Masuk"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *in = f.waitForScreen<StockInScreen>();
        QVERIFY(in);
        // On the new screen the focus starts at the picker button, the first step of the form.
        QTRY_COMPARE(QApplication::focusWidget(), pickerButton(in));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *picker = f.waitForSheet<ProductPickerSheet>();
        QVERIFY(picker);
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(picker, u"pickerSearch"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"mie"_s);
        // Both products match "mie", so there is a second row for the arrows to move to.
        QTRY_VERIFY(picker->isUpToDate() && pickerRows(picker).size() == 2);
        QCOMPARE(part<StockListView>(picker, u"pickerList"_s)->selectedRow(), 0);
        // The arrows are sent to the focused search field. Down and Up cancel out, so Enter takes
        // row 0, the product "Mie Instan Goreng".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(selectionOf(in).has_value());
        QCOMPARE(selectionOf(in)->productId, mie.id);

        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(in, u"quantityInput"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"24"_s);
        // Tab leads from the quantity straight to the note.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(in, u"noteInput"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"kiriman pagi"_s);
        // Enter saves from the note as well; there is no need to reach the button first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"Stok masuk tersimpan"_s);
        // 10 from the opening stock and 24 from this delivery.
        QCOMPARE(f.stockOf(mie.id), 34);
        // Ready for the next delivery, from the picker again.
        QTRY_COMPARE(QApplication::focusWidget(), pickerButton(in));
    }

    void adjustmentDirectionFromTheKeyboard()
    {
        StockFixture f({1280, 800}, false);
        const Product p = f.addProduct(u"Telur"_s, 30);
        auto *adjust = f.push(new StockAdjustmentScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(adjust), u"telur"_s, u"Telur"_s));
        // After a pick this screen puts the focus on the direction, not on the quantity as stock
        // in does, because the direction comes first in its form.
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<DirectionChoice>(adjust, u"directionChoice"_s)->addButton());
        // The right arrow both moves to "subtract" and chooses it, with no further key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(part<DirectionChoice>(adjust, u"directionChoice"_s)->isSubtract());
        // Tab leaves the direction choice and goes on to the quantity.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(adjust, u"quantityInput"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"6"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), u"Pecah"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"Penyesuaian stok tersimpan"_s);
        // 30 - 6 = 24.
        QCOMPARE(f.stockOf(p.id), 24);
    }

    // The other screens without the mouse: a stock take of a variant from the
    // menu, the stock card read and scrolled, the threshold saved with Enter.
    void otherScreensFromTheKeyboard()
    {
        StockFixture f({1280, 800}, false);
        const Product kaos = f.addProduct(u"Kaos Polos"_s, 0, u"KAOS"_s, true);
        f.addVariant(kaos, u"Merah"_s);
        const ProductVariant biru = f.addVariant(kaos, u"Biru"_s);
        // Two movements for Biru, 9 and -4, leave it 5. Merah gets none and stays at 0.
        f.addStockTo(kaos.id, biru.id, 9);
        f.addStockTo(kaos.id, biru.id, -4);

        // Menu: arrows to "Stok Opname", Enter.
        auto *menu = f.push(new StockMenuScreen(*f.context, *f.navigator));
        QTRY_COMPARE(QApplication::focusWidget(), titled<QPushButton>(menu, u"Stok Masuk"_s));
        // Two steps down from "Stok Masuk", past "Penyesuaian", reach "Stok Opname".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), titled<QPushButton>(menu, u"Stok Opname"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *opname = f.waitForScreen<StockOpnameScreen>();
        QVERIFY(opname);

        // Picker, search, Enter on the product, Down and Enter in its variants.
        QTRY_COMPARE(QApplication::focusWidget(), pickerButton(opname));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *picker = f.waitForSheet<ProductPickerSheet>();
        QVERIFY(picker);
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(picker, u"pickerSearch"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"kaos"_s);
        QTRY_VERIFY(picker->isUpToDate() && pickerRows(picker).size() == 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *variants = f.waitForSheet<StockVariantSheet>();
        QVERIFY(variants);
        // The variant sheet puts the focus on its list, so the arrows act there directly.
        QTRY_COMPARE(QApplication::focusWidget(), part<StockListView>(variants, u"variantList"_s));
        // From Merah in row 0 to Biru in row 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(selectionOf(opname).has_value());
        QCOMPARE(selectionOf(opname)->variantId, std::optional<QString>(biru.id));
        QCOMPARE(pickedText(opname), u"Kaos Polos - Biru"_s);

        // The count, Enter: one movement of the difference.
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(opname, u"countInput"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"3"_s);
        // 3 counted against 5 recorded gives -2.
        QTRY_COMPARE(part<OpnameDiff>(opname, u"opnameDiff"_s)->text(),
                     u"Stok tercatat: 5 · Selisih: -2"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"Selisih tercatat: -2"_s);
        QCOMPARE(f.stockOf(kaos.id, biru.id), 3);
        QCOMPARE(f.movementsOf(kaos.id, biru.id).last().type, StockMovementType::opname);

        // Stock card: chosen from the keyboard, then Tab to its rows and
        // arrows through them.
        auto *card = f.push(new StockCardScreen(*f.context, *f.navigator));
        QTRY_COMPARE(QApplication::focusWidget(), pickerButton(card));
        // Space presses the button as Enter does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        picker = f.waitForSheet<ProductPickerSheet>();
        QVERIFY(picker);
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(picker, u"pickerSearch"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"KAOS"_s);
        // No wait between the text and Enter here, so the choice has to be held until the list has
        // caught up.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        variants = f.waitForSheet<StockVariantSheet>();
        QVERIFY(variants);
        QTRY_COMPARE(QApplication::focusWidget(), part<StockListView>(variants, u"variantList"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Biru's three movements: 9, -4 and the -2 of the stock take, whose row comes first with
        // the balance of 3.
        QTRY_COMPARE(part<StockListView>(card, u"stockCardList"_s)->model()->rowCount(), 3);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0), u"Opname"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0,
                         StockRowDelegate::TrailingSubRole),
                 u"Saldo: 3"_s);
        // The card has no field to fill in, so the focus returns to the picker button after the
        // pick.
        QTRY_COMPARE(QApplication::focusWidget(), pickerButton(card));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<StockListView>(card, u"stockCardList"_s));
        QCOMPARE(part<StockListView>(card, u"stockCardList"_s)->selectedRow(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(part<StockListView>(card, u"stockCardList"_s)->selectedRow(), 1);

        // Low stock: the threshold field has the focus; Enter saves.
        auto *low = f.push(new LowStockScreen(*f.context, *f.navigator));
        // With nothing stored the threshold is 5. Merah with 0 and Biru with 3 fall under it,
        // lowest first. The product's own stock is 0 too but is not listed: a product with
        // variants is judged by them.
        QTRY_COMPARE(entryTexts(low),
                     (QStringList{u"Kaos Polos - Merah=0"_s, u"Kaos Polos - Biru=3"_s}));
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<ThresholdEditor>(low, u"thresholdEditor"_s)->input());
        // Selects the threshold already shown, so the 2 replaces it and is not added to its
        // digits.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), u"2"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Biru's 3 is above the new threshold of 2 and leaves the list.
        QTRY_COMPARE(entryTexts(low), QStringList{u"Kaos Polos - Merah=0"_s});
        QCOMPARE(await(f.context->settingsRepository().get(SettingKeys::kLowStockThreshold)),
                 std::optional<QString>(u"2"_s));

        // Esc goes back one screen at a time, down to the menu.
        const int screens = f.navigator->screenCount();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), static_cast<QWidget *>(card));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), static_cast<QWidget *>(opname));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), static_cast<QWidget *>(menu));
        // Three screens were closed, low stock, card and stock take, and nothing else went with
        // them.
        QCOMPARE(f.navigator->screenCount(), screens - 3);
    }

    // The low-stock list follows sales and stock in while it is open.
    void lowStockFollowsSalesAndStockIn()
    {
        StockFixture f({1280, 800}, false);
        // Against the threshold of 5 only Merah with 2 starts on the list. Aqua has 7, Biskuit 30
        // and Biru 8, and the 50 of Kaos itself count for neither variant.
        const Product a = f.addProduct(u"Aqua 600 ml"_s, 7);
        f.addProduct(u"Biskuit"_s, 30);
        const Product kaos = f.addProduct(u"Kaos"_s, 50, std::nullopt, true);
        const ProductVariant merah = f.addVariant(kaos, u"Merah"_s);
        const ProductVariant biru = f.addVariant(kaos, u"Biru"_s);
        f.addStockTo(kaos.id, merah.id, 2);
        f.addStockTo(kaos.id, biru.id, 8);

        auto *low = f.push(f.navigator->appRoutes().lowStock());
        // The route hands back a general widget, so the cast also proves that it leads to the low
        // stock screen.
        auto *screen = qobject_cast<LowStockScreen *>(low);
        QVERIFY(screen);
        // The live list's model stays sound through every new list.
        QAbstractItemModelTester tester(part<StockListView>(screen, u"lowStockList"_s)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(part<KasirAppBar>(screen, u"kasirAppBar"_s)->title(), u"Stok Menipis"_s);
        QTRY_COMPARE(entryTexts(screen), QStringList{u"Kaos - Merah=2"_s});
        // Nothing was saved in this database, so the field shows the default.
        QCOMPARE(part<ThresholdEditor>(screen, u"thresholdEditor"_s)->input()->text(), u"5"_s);
        QCOMPARE(rowText(part<StockListView>(screen, u"lowStockList"_s)->model(), 0,
                         StockRowDelegate::TrailingRole),
                 u"stok 2"_s);

        f.sell(a, 2); // 7 -> 5: at the threshold, listed
        // Sorted by stock, lowest first: Merah's 2 stays ahead of Aqua's 5.
        QTRY_COMPARE(entryTexts(screen), (QStringList{u"Kaos - Merah=2"_s, u"Aqua 600 ml=5"_s}));

        auto *in = f.push(new StockInScreen(*f.context, *f.navigator));
        // Picks the variant through both sheets; 2 + 10 = 12 then lifts Merah above the threshold.
        QVERIFY(f.pick(pickerField(in), u"kaos"_s, u"Kaos"_s, u"Merah"_s));
        QTest::keyClicks(part<QLineEdit>(in, u"quantityInput"_s), u"10"_s);
        QVERIFY(f.clickSave(in));
        f.navigator->pop(in);
        // The list changed while the stock in screen covered it, and must show that once
        // uncovered.
        QTRY_COMPARE(entryTexts(screen), QStringList{u"Aqua 600 ml=5"_s});

        // 5 - 6 = -1: the sale is recorded although it takes more than there is.
        f.sell(a, 6);
        QTRY_COMPARE(entryTexts(screen), QStringList{u"Aqua 600 ml=-1"_s});
        // Below zero (sold more than the ledger holds, two counters apart):
        // marked apart from the merely low, with what to do about it.
        const QAbstractItemModel *model = part<StockListView>(screen, u"lowStockList"_s)->model();
        QCOMPARE(rowText(model, 0, StockRowDelegate::TrailingRole), u"stok -1"_s);
        QCOMPARE(rowText(model, 0, StockRowDelegate::TrailingSubRole), u"minus"_s);
        QCOMPARE(rowText(model, 0, StockRowDelegate::LeadingIconRole), u"error"_s);
        // The subtitle points to the stock take, the screen that can bring a negative stock back
        // to a counted figure.
        QVERIFY(rowText(model, 0, StockRowDelegate::SubtitleRole).contains(u"Opname"_s));
        QCOMPARE(model->index(0, 0).data(StockRowDelegate::TrailingColorRole).value<QColor>(),
                 AppTheme::color(AppTheme::kError));
    }

    // The models of the stock lists, checked by Qt's own model tester: rows,
    // roles, a reset to more rows, to none, and a ledger shown newest first.
    void stockRowModelsPassTheModelTester()
    {
        // The model keeps the records and asks this function for each role's value. An empty
        // QVariant says that the role has none, which the tester accepts for the optional roles.
        StockRowModel<QString> names([](const QString &name, int role) {
            return role == Qt::DisplayRole ? QVariant(name) : QVariant();
        });
        // Attached before the first setRecords, so that it watches every reset from the empty
        // model on.
        QAbstractItemModelTester namesTester(
            &names, QAbstractItemModelTester::FailureReportingMode::QtTest);
        names.setRecords({u"Kopi"_s, u"Teh"_s});
        QCOMPARE(names.rowCount(), 2);
        QCOMPARE(names.index(1, 0).data().toString(), u"Teh"_s);
        // The second argument reverses the order: a, b, c is shown as c, b, a. at(0) must follow
        // the shown order as well, or a click on a row would take another record.
        names.setRecords({u"a"_s, u"b"_s, u"c"_s}, true);
        QCOMPARE(names.index(0, 0).data().toString(), u"c"_s);
        QCOMPARE(names.at(0), u"c"_s);
        names.clear();
        QCOMPARE(names.rowCount(), 0);
        QVERIFY(!names.index(0, 0).isValid());

        StockCardModel card;
        QAbstractItemModelTester cardTester(&card,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The rows are handed over oldest first, each with the balance after it: 12, then 12 - 3 =
        // 9. The card turns them round, so the sale lands in row 0 and the delivery in row 1.
        StockCardRow in;
        in.movement.qtyChange = 12;
        in.movement.type = StockMovementType::purchase;
        in.balance = 12;
        StockCardRow out;
        out.movement.qtyChange = -3;
        out.movement.type = StockMovementType::sale;
        out.balance = 9;
        card.setCard({in, out});
        QCOMPARE(rowText(&card, 0, StockRowDelegate::TrailingRole), u"-3"_s);
        QCOMPARE(rowText(&card, 1, StockRowDelegate::TrailingSubRole), u"Saldo: 12"_s);
        card.clear();
        QCOMPARE(card.rowCount(), 0);
    }

    void thresholdEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("listed");
        // The threshold itself counts as low, so 0 still lists what has run out.
        QTest::newRow("zero") << u"0"_s << u"0"_s << QString() << QStringList{u"Habis=0"_s};
        // The blanks around the number are accepted but not stored: the setting reads "20".
        QTest::newRow("twenty") << u" 20 "_s << u"20"_s << QString()
                                << QStringList{u"Habis=0"_s, u"Sedikit=3"_s, u"Cukup=12"_s};
        // The refused texts leave the default of 5 in force, so their lists stay at the products
        // with 0 and 3.
        QTest::newRow("negative") << u"-1"_s << QString() << u"Harus angka bulat ≥ 0"_s
                                  << QStringList{u"Habis=0"_s, u"Sedikit=3"_s};
        QTest::newRow("letters") << u"abc"_s << QString() << u"Harus angka bulat ≥ 0"_s
                                 << QStringList{u"Habis=0"_s, u"Sedikit=3"_s};
        QTest::newRow("empty") << u""_s << QString() << u"Isi angka bulat ≥ 0"_s
                               << QStringList{u"Habis=0"_s, u"Sedikit=3"_s};
    }

    void thresholdEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        QFETCH(QStringList, listed);
        StockFixture f({1280, 800}, false);
        // Stocks of 0, 3 and 12 lie on different sides of the thresholds tried: 0 lists one
        // product, the default 5 lists two, and 20 lists all three.
        f.addProduct(u"Habis"_s);
        f.addProduct(u"Sedikit"_s, 3);
        f.addProduct(u"Cukup"_s, 12);
        auto *screen = f.push(new LowStockScreen(*f.context, *f.navigator));
        QTRY_COMPARE(lowRows(screen).size(), 2);
        ThresholdEditor *editor = part<ThresholdEditor>(screen, u"thresholdEditor"_s);
        QCOMPARE(editor->field()->label(), u"Ambang stok menipis"_s);
        QTRY_COMPARE(QApplication::focusWidget(), editor->input());

        // The field opens with the current threshold in it, which would otherwise run into the
        // typed text.
        editor->input()->clear();
        QTest::keyClicks(editor->input(), typed);
        auto *save = part<QToolButton>(editor, u"thresholdSave"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // The button takes presses again once the write has come back.
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(f.settle());
        QCOMPARE(editor->field()->errorText(), error);
        // After a refused text the setting must be absent, not stored as an empty string.
        QCOMPARE(await(f.context->settingsRepository().get(SettingKeys::kLowStockThreshold)),
                 stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
        QTRY_COMPARE(entryTexts(screen), listed);
        if (listed.isEmpty())
            QCOMPARE(listText(screen, u"lowStock"_s), u"Tidak ada produk dengan stok menipis."_s);
    }

    // Thousands of movements: read once on the worker with their balances,
    // newest first, drawn a screenful at a time.
    void longStockCard()
    {
        StockFixture f({1280, 800}, false);
        // The opening 100 come first, then 3000 movements that take one and put one back in turn.
        // The balance swings between 99 and 100 and ends at 100.
        const Product p = f.addProduct(u"Gula Merah"_s, 100);
        constexpr int kMoves = 3000;
        // Written in one transaction, directly into the table. The variant column is left out, so
        // the movements belong to the product's own stock.
        await(f.context->database().transaction([id = p.id](SQLite::Database &db) {
            SQLite::Statement insert(db, "INSERT INTO stock_movements (id, product_id, "
                                         "qty_change, type, created_at, device_id) VALUES (?, "
                                         "?, ?, 'sale', ?, 'test')");
            for (int i = 0; i < kMoves; ++i) {
                insert.bind(1, QStringLiteral("m-%1").arg(i).toStdString());
                insert.bind(2, id.toStdString());
                // Even numbers take 1 and odd ones add 1.
                insert.bind(3, int64_t(i % 2 ? 1 : -1));
                // Each movement is one step later than the one before, so "newest first" has a
                // single right answer.
                insert.bind(4, int64_t(2000000000 + i));
                insert.exec();
                insert.reset();
            }
        }));
        auto *card = f.push(new StockCardScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(card), u"gula"_s, u"Gula Merah"_s));
        // The opening stock adds one row to the 3000.
        QTRY_COMPARE(part<StockListView>(card, u"stockCardList"_s)->model()->rowCount(),
                     kMoves + 1);
        // The title comes from the stored type, sale, although this particular row has a quantity
        // of +1.
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0),
                 u"Penjualan"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0,
                         StockRowDelegate::TrailingRole),
                 u"+1"_s);
        // The newest is number 2999, an odd one: +1 back to 100. Number 2998 below it took 1 and
        // left 99.
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 0,
                         StockRowDelegate::TrailingSubRole),
                 u"Saldo: 100"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 1,
                         StockRowDelegate::TrailingRole),
                 u"-1"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), 1,
                         StockRowDelegate::TrailingSubRole),
                 u"Saldo: 99"_s);
        // Index 3000 is the last of the 3001 rows and must be the opening stock, the oldest entry.
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), kMoves),
                 u"Stok Awal"_s);
        QCOMPARE(rowText(part<StockListView>(card, u"stockCardList"_s)->model(), kMoves,
                         StockRowDelegate::TrailingSubRole),
                 u"Saldo: 100"_s);
    }

    void stockCardStates()
    {
        StockFixture f({1280, 800}, false);
        // Opened with 0, so the product has no movements. The card must say that there is no
        // history yet, and no longer ask for a product.
        f.addProduct(u"Baru"_s);
        auto *card = f.push(new StockCardScreen(*f.context, *f.navigator));
        QVERIFY(f.pick(pickerField(card), u"baru"_s, u"Baru"_s));
        QTRY_COMPARE(listText(card, u"stockCard"_s), u"Belum ada riwayat stok."_s);
        QCOMPARE(part<StockListView>(card, u"stockCardList"_s)->model()->rowCount(), 0);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestStockScreens)
#include "tst_stock_screens.moc"
