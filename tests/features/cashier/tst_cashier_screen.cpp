// The cashier screen driven as a cashier would: codes typed or scanned into
// the search box, the function keys, the mouse on tiles and carts.
#include "counter_fixture.h"
#include "support/screen_parts.h"

#include "data/providers/stock_in_view.h"
#include "data/repositories/sale_repository.h"

#include "features/cashier/cart_bottom_bar.h"
#include "features/cashier/cart_content.h"
#include "features/cashier/cart_detail_sheet.h"
#include "features/cashier/cart_line_row.h"
#include "features/cashier/cart_side_panel.h"
#include "features/cashier/cashier_product_grid.h"
#include "features/cashier/held_carts_sheet.h"
#include "features/cashier/keyboard_help_dialog.h"
#include "features/cashier/product_tile.h"
#include "features/cashier/variant_picker_sheet.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_import_screen.h"
#include "features/receipt/receipt_screen.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"
#include "ui/elided_label.h"
#include "ui/focus_ring.h"
#include "ui/kasir_app_bar.h"
#include "ui/primary_button.h"
#include "ui/secondary_button.h"
#include "ui/summary_row.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Flattens each cart line to "name xqty @price", such as "Apel x2 @1000", so one list comparison
// checks the order of the lines, their names, quantities and unit prices together. An empty cart
// gives an empty list.
QStringList cartNames(const QList<CartItem> &items)
{
    QStringList out;
    for (const CartItem &item : items)
        out << item.name + u" x"_s + QString::number(item.qty) + u" @"_s +
                   QString::number(item.price);
    return out;
}

// Returns null when the topmost content is of another type, so a call is both the check that a
// given sheet is open and the way to reach it. It looks at the top alone: a sheet covered by a
// dialog is not found, which resumeWithAndWithoutQuestion uses to see that its question has gone.
template <typename T>
T *topmost(const Navigator &navigator)
{
    return qobject_cast<T *>(navigator.topmostContent());
}

} // namespace

// Each test builds its own CounterFixture, so carts, held carts and the catalog start afresh and
// the tests can run in any order. Effects that come back through the event loop, such as code
// lookups and database reads, are polled with QTRY_*; a plain QCOMPARE or QVERIFY right after a
// key or click also states that the effect is immediate. To show that nothing happened, a test
// calls settle() first, because an absence cannot be polled for: the check would pass before a
// late answer arrived.
class TestCashierScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test function, so the tests share one
    // application-wide theme and measure widths and visibility under it.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void keyboardOnlySale()
    {
        CounterFixture f;
        f.product(u"Teh Botol"_s, u"8991001"_s, 5000);
        // The keys below are sent to whatever holds the focus, so the search box must have it
        // first; before that focusWidget() may be null or another widget.
        QTRY_COMPARE(QApplication::focusWidget(), f.search());

        // Type the code, Enter, F2, Enter, Esc: nothing else.
        QTest::keyClicks(QApplication::focusWidget(), u"8991001"_s);
        press(Qt::Key_Return);
        // The product is looked up after Enter has returned, so both the new line and the emptied
        // box are polled. F2 must wait for the line, since it does nothing on an empty cart.
        QTRY_COMPARE(f.cart().items().size(), 1);
        QTRY_COMPARE(f.search()->text(), QString());
        press(Qt::Key_F2);
        // The sheet can be open before it is ready, so both are awaited; the Enter that follows is
        // what completes the sale.
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        press(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ReceiptScreen *>(f.navigator->currentScreen()));
        QVERIFY(f.cart().isEmpty());
        QVERIFY(f.platform.sounds->played.contains(u"success"_s));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);
        QTRY_COMPARE(QApplication::focusWidget(), f.search());

        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 1);
        QCOMPARE(f.text(u"SELECT payment_method FROM transactions"_s), u"cash"_s);
        QCOMPARE(f.count(u"SELECT total FROM transactions"_s), 5000);
        // No amount was typed, so Enter in the sheet pays exactly the total: 5000 due, 5000 paid,
        // 0 change.
        QCOMPARE(f.count(u"SELECT paid FROM transactions"_s), 5000);
        QCOMPARE(f.count(u"SELECT change FROM transactions"_s), 0);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transaction_items"_s), 1);
        QCOMPARE(f.text(u"SELECT name_snapshot FROM transaction_items"_s), u"Teh Botol"_s);
        // Stock movements are signed: selling one unit is stored as -1, not as a quantity of 1.
        QCOMPARE(f.count(u"SELECT qty_change FROM stock_movements WHERE type = 'sale'"_s), -1);
        // The subquery yields a single id because the count above has already shown one
        // transaction. It ties the movement to that sale and not merely to the type 'sale'.
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM stock_movements WHERE ref_id ="
                         " (SELECT id FROM transactions)"_s),
                 1);
    }

    // By name from the keyboard: type part of it, Down into the grid, the
    // arrows to the tile, Enter or Space to add; Up, Esc or typing go back.
    void addByNameFromTheKeyboard()
    {
        // Three names contain "gula" and one does not. The grid positions expected below follow
        // the order of creation, not the alphabet: Gula Pasir is 0, Gula Merah 1 and Gula Aren 2.
        CounterFixture f;
        f.product(u"Gula Pasir 1kg"_s, u"GP1"_s, 15000);
        f.product(u"Gula Merah"_s, u"GM"_s, 12000);
        const Product aren = f.product(u"Gula Aren"_s, u"GA"_s, 20000, std::nullopt, 10, true);
        f.variant(aren, u"Cair"_s, 22000);
        f.product(u"Teh Celup"_s, u"TC"_s, 6000);
        QTRY_COMPARE(QApplication::focusWidget(), f.search());
        CashierProductGrid *grid = part<CashierProductGrid>(f.screen, u"productGrid"_s);

        // The blank at the end is typed on purpose: it stays in the box, so the letters added near
        // the end of the test make "gula pas" and not "gulapas".
        QTest::keyClicks(f.search(), u"gula "_s);
        QTRY_COMPARE(grid->products().size(), 3);
        // Enter in the box is still the exact-code lookup: no code "gula".
        press(Qt::Key_Return);
        // The lookup has to be over before the empty cart means anything; without the wait this
        // would pass even if Enter added a tile's product a moment later.
        QVERIFY(f.settle());
        QVERIFY(f.cart().isEmpty());

        press(Qt::Key_Down);
        // The grid itself holds the keyboard focus and the tiles do not; the current tile is
        // marked by pointing the focus ring at it.
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex(), 0);
        QVERIFY(FocusRing::instance()->isShown());
        QCOMPARE(FocusRing::instance()->target(), grid->tileFor(grid->products().at(0).id));
        press(Qt::Key_Right);
        QCOMPARE(grid->currentIndex(), 1);
        QCOMPARE(FocusRing::instance()->target(), grid->currentTile());
        press(Qt::Key_Return);
        press(Qt::Key_Space);
        // Enter and Space each add one unit of the tile at index 1, and both land on the same
        // line, hence x2.
        QTRY_COMPARE(cartNames(f.cart().items()), QStringList{u"Gula Merah x2 @12000"_s});
        QCOMPARE(QApplication::focusWidget(), grid); // on to the next product
        press(Qt::Key_Left);
        press(Qt::Key_Left); // stays on the first tile
        QCOMPARE(grid->currentIndex(), 0);
        press(Qt::Key_End);
        QCOMPARE(grid->currentIndex(), 2);

        // A product with variants asks, by keys too; the grid has the keys after.
        press(Qt::Key_Return);
        // The assignment sits inside the polled expression, so it is repeated until the sheet is
        // there and picker holds it afterwards. The inner parentheses mark the assignment as
        // intended.
        VariantPickerSheet *picker = nullptr;
        QTRY_VERIFY((picker = topmost<VariantPickerSheet>(*f.navigator)));
        // The variant rows appear after the sheet does, so they are awaited, and then the focus on
        // the first one; an Enter sent sooner would not press it.
        QTRY_COMPARE(shownParts<QPushButton>(picker, u"variantRow"_s).size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(),
                     shownParts<QPushButton>(picker, u"variantRow"_s).constFirst());
        press(Qt::Key_Return);
        QTRY_COMPARE(f.cart().items().size(), 2);
        QCOMPARE(f.cart().items().constLast().name, u"Gula Aren - Cair"_s);
        QTRY_COMPARE(QApplication::focusWidget(), grid);

        // Typing goes back to the box and carries on the text.
        QTest::keyClick(grid, Qt::Key_P);
        QCOMPARE(QApplication::focusWidget(), f.search());
        QTest::keyClicks(f.search(), u"as"_s);
        QCOMPARE(f.search()->text(), u"gula pas"_s);
        // "gula pas" matches Gula Pasir 1kg alone, so the next Down enters a grid with a single
        // tile, which is then also its top row.
        QTRY_COMPARE(grid->products().size(), 1);
        // Up from the top row and Esc go back too.
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), grid);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.search());
        press(Qt::Key_Down);
        press(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), f.search());
        // Esc pressed in the grid moves the focus and also empties the search, in one step.
        QCOMPARE(f.search()->text(), QString());
    }

    // Arrows across a grid bigger than the window: the tile the keys reach
    // is made and scrolled into view; Tab passes the grid as one stop.
    void arrowsScrollTheGrid()
    {
        CounterFixture f({1280, 800});
        // With six columns, 58 products make nine full rows, 0 to 53, and a last row of four, 54
        // to 57. The numbers in the names are padded to two digits, so order by name and order of
        // creation agree. The stock of 0 does not keep a product off the grid.
        for (int n = 1; n <= 58; ++n)
            f.product(u"Barang %1"_s.arg(n, 2, 10, QLatin1Char('0')), u"B%1"_s.arg(n), 1000 + n,
                      std::nullopt, 0);
        CashierProductGrid *grid = part<CashierProductGrid>(f.screen, u"productGrid"_s);
        QTRY_COMPARE(grid->products().size(), 58);
        QTRY_COMPARE(QApplication::focusWidget(), f.search());
        press(Qt::Key_Down);
        QCOMPARE(grid->currentIndex(), 0);
        for (int row = 0; row < 8; ++row)
            press(Qt::Key_Down);
        // The first Down enters the grid at 0 and each of the eight that follow moves one row of
        // six: 8 x 6 = 48.
        QCOMPARE(grid->currentIndex(), 48);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        QWidget *tile = grid->currentTile();
        // Tiles are made as they come into view, so the current one could be null if the grid had
        // moved its index without scrolling.
        QVERIFY(tile && tile->isVisible());
        // The tile must lie wholly inside the viewport; one cut off at the edge fails this even
        // though isVisible() is true for it.
        QVERIFY(grid->viewport()->rect().contains(tile->geometry()));
        QCOMPARE(FocusRing::instance()->target(), tile);
        for (int step = 0; step < 5; ++step)
            press(Qt::Key_Right);
        // Five steps right from 48 reach 53, the last column of that row. Straight below would be
        // 59, past the last index of 57, so the next Down has to settle for the last tile.
        QCOMPARE(grid->currentIndex(), 53);
        press(Qt::Key_Down); // into the short last row: its last tile
        QCOMPARE(grid->currentIndex(), 57);
        press(Qt::Key_Home);
        QCOMPARE(grid->currentIndex(), 0);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        press(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        // Checking the grid alone would miss a tile that took the focus itself; both checks
        // together show that Tab leaves the grid in one step.
        QVERIFY(!grid->isAncestorOf(QApplication::focusWidget()));
    }

    // The charged price is the discount price whenever one is set. The discount is optional, so
    // "no discount" and "discount of 0" are different values, and the second product guards
    // against treating 0 as unset.
    void scannedDiscountedProductChargesItsDiscountPrice()
    {
        CounterFixture f;
        const Product promo = f.product(u"Sabun Promo"_s, u"SB-01"_s, 10000, 8000);
        f.product(u"Gratisan"_s, u"FREE"_s, 3000, 0);

        f.scan(u"SB-01"_s);
        QTRY_COMPARE(f.cart().items().size(), 1);
        QCOMPARE(f.cart().items().constFirst().price, qint64(8000));

        // A tap on the tile charges the same, on the same line.
        ProductTile *tile = nullptr;
        // The tile pointer is null until the grid has loaded its products, so it is fetched by
        // polling before it is used.
        QTRY_VERIFY(
            (tile = part<CashierProductGrid>(f.screen, u"productGrid"_s)->tileFor(promo.id)));
        QVERIFY(tile->showsStruckPrice());
        QCOMPARE(tile->priceText(), u"Rp 8.000"_s);
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(f.cart().items().constFirst().qty, qint64(2));
        // One scan and one tap give 2 x 8000 = 16000. A tap charging the full 10000, or opening a
        // line of its own, would show up here or in the quantity above.
        QCOMPARE(f.cart().subtotal(), qint64(16000));

        // A discount price of 0 is a price of 0.
        f.scan(u"FREE"_s);
        QTRY_COMPARE(f.cart().items().size(), 2);
        QCOMPARE(f.cart().items().at(1).price, qint64(0));
    }

    // Enter adds a product only when its code names exactly one that has not been deleted. The
    // cases below are two matches, a deleted match, an inactive match with blanks around the code,
    // and no code at all.
    void exactCodeLookup()
    {
        CounterFixture f;
        f.product(u"Gula A"_s, u"DUP"_s, 15000);
        f.product(u"Gula B"_s, u"DUP"_s, 16000);
        const Product gone = f.product(u"Lama"_s, u"OLD"_s, 1000);
        await(f.context->productRepository().softDeleteProduct(gone.id));
        const Product hidden = f.product(u"Musiman"_s, u"SEASON"_s, 7000);
        // Name, unit and prices are copied from the created product so that isActive is the change
        // being made. The code is not set here, and the scan of "SEASON" further down still finds
        // the product by it.
        ProductRepository::ProductUpdate off;
        off.name = hidden.name;
        off.unit = hidden.unit;
        off.costPrice = hidden.costPrice;
        off.sellPrice = hidden.sellPrice;
        off.isActive = false;
        await(f.context->productRepository().updateProduct(hidden.id, off));

        // A code two products share adds nothing and stays for the grid.
        f.scan(u"DUP"_s);
        QVERIFY(f.settle());
        QVERIFY(f.cart().isEmpty());
        QCOMPARE(f.search()->text(), u"DUP"_s);
        QTRY_COMPARE(part<CashierProductGrid>(f.screen, u"productGrid"_s)->products().size(), 2);

        // A code that added nothing stays in the box, so the box must be cleared first; otherwise
        // the next scan would be typed after it, as "DUPOLD".
        part<CashierSearchBar>(f.screen, u"cashierSearchBar"_s)->clear();
        f.scan(u"OLD"_s);
        QVERIFY(f.settle());
        QVERIFY(f.cart().isEmpty());

        // An inactive product is off the grid but still sells by its code.
        part<CashierSearchBar>(f.screen, u"cashierSearchBar"_s)->clear();
        // The blanks around the code are dropped for the lookup: "  SEASON " finds the product
        // whose code is "SEASON".
        f.scan(u"  SEASON "_s);
        QTRY_COMPARE(f.cart().items().size(), 1);
        QCOMPARE(f.cart().items().constFirst().name, u"Musiman"_s);
        QCOMPARE(f.search()->text(), QString());
        // The grid filters by this shared text and not by the box directly, so both have to be
        // empty after a successful scan, or the grid would stay narrowed to the code.
        QCOMPARE(f.context->cashierProductFilter().searchQuery(), QString());

        // Enter on blanks does nothing.
        QTest::keyClicks(f.search(), u"   "_s);
        QTest::keyClick(f.search(), Qt::Key_Return);
        QVERIFY(f.settle());
        // The blanks are left as typed and the cart keeps its single line, so this Enter counts
        // neither as a successful lookup nor as a clearing of the box.
        QCOMPARE(f.search()->text(), u"   "_s);
        QCOMPARE(f.cart().items().size(), 1);
    }

    // Lookups that overlap must neither lose nor mix up codes: each Enter has to act on the code
    // typed before it, although the box is being used again while earlier answers are still on
    // their way.
    void scannerFasterThanTheLookups()
    {
        CounterFixture f;
        f.product(u"Apel"_s, u"111"_s, 1000);
        f.product(u"Bayam"_s, u"222"_s, 2000);
        // Three codes typed with their Enter before any answer comes back.
        f.scan(u"111"_s);
        f.scan(u"222"_s);
        f.scan(u"111"_s);
        // Lines stand in the order of their first scan, and the third scan raises the first line
        // to x2. The list needs its own parentheses because the macro would otherwise split its
        // arguments at the comma between the braces.
        QTRY_COMPARE(cartNames(f.cart().items()),
                     (QStringList{u"Apel x2 @1000"_s, u"Bayam x1 @2000"_s}));
        QTRY_COMPARE(f.search()->text(), QString());
    }

    // A code that leads to a product with variants opens the picker instead of adding a line. The
    // product carries a discount price of 3500 so that a line charged from the product and not
    // from the variant would be noticed.
    void scannedProductWithVariantsAsksForTheVariant()
    {
        CounterFixture f;
        const Product coffee = f.product(u"Kopi"_s, u"KP"_s, 4000, 3500, 10, true);
        f.variant(coffee, u"Kecil"_s, 3000);
        f.variant(coffee, u"Besar"_s, 5000);

        f.scan(u"KP"_s);
        VariantPickerSheet *picker = nullptr;
        QTRY_VERIFY((picker = topmost<VariantPickerSheet>(*f.navigator)));
        QTRY_COMPARE(shownParts<QPushButton>(picker, u"variantRow"_s).size(), 2);
        // The first row starts with the focus, so one Down reaches the second, Besar at 5000. Keys
        // sent before the focus has settled could choose the other variant.
        QTRY_COMPARE(QApplication::focusWidget(),
                     shownParts<QPushButton>(picker, u"variantRow"_s).at(0));
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QTRY_COMPARE(f.cart().items().size(), 1);
        const CartItem line = f.cart().items().constFirst();
        QCOMPARE(line.name, u"Kopi - Besar"_s);
        QCOMPARE(line.price, qint64(5000)); // the product's discount is not the variant's
        QVERIFY(line.variantId.has_value());
        // The box empties and takes the focus back once the variant is chosen, so the next code
        // can be scanned without touching the mouse.
        QTRY_COMPARE(f.search()->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), f.search());
    }

    void functionKeys()
    {
        CounterFixture f;
        f.product(u"Roti"_s, u"R1"_s, 12000);
        QTRY_COMPARE(QApplication::focusWidget(), f.search());

        // F1 opens the help, F1 again closes it.
        press(Qt::Key_F1);
        QVERIFY(topmost<KeyboardHelpDialog>(*f.navigator));
        QVERIFY(f.screen->isHelpOpen());
        QCOMPARE(KeyboardHelpDialog::shortcuts().size(), 6);
        press(Qt::Key_F1);
        // A route count of 1 means the counter is alone again: the second F1 closed the dialog and
        // did not stack another one.
        QCOMPARE(f.navigator->routeCount(), 1);
        QVERIFY(!f.screen->isHelpOpen());

        // F2 with an empty cart does nothing.
        press(Qt::Key_F2);
        QCOMPARE(f.navigator->routeCount(), 1);

        f.scan(u"R1"_s);
        QTRY_COMPARE(f.cart().items().size(), 1);
        // F2 opens the sheet, F2 again closes it; the cart stays.
        press(Qt::Key_F2);
        QVERIFY(f.paymentSheet());
        press(Qt::Key_F2);
        // The sheet opens at once but its closing is polled, so the checks on the cart and on the
        // transactions wait until it has gone.
        QTRY_VERIFY(!f.paymentSheet());
        QCOMPARE(f.cart().items().size(), 1);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);

        // F4 opens the held carts, F4 again closes them.
        press(Qt::Key_F4);
        QVERIFY(f.screen->isHeldCartsOpen());
        // isHidden() reads the label's own flag and isVisible() also depends on its parents, so
        // the check does not depend on the sheet having been laid out on the screen.
        QVERIFY(
            !part<QLabel>(topmost<HeldCartsSheet>(*f.navigator), u"heldCartsEmpty"_s)->isHidden());
        press(Qt::Key_F4);
        QVERIFY(!f.screen->isHeldCartsOpen());
        QCOMPARE(f.navigator->routeCount(), 1);

        // F3 takes the keyboard back to the search box.
        part<CashierProductGrid>(f.screen, u"productGrid"_s)->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() != f.search());
        press(Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), f.search());

        // F9 holds silently; with an empty cart it does nothing.
        f.platform.sounds->played.clear();
        press(Qt::Key_F9);
        QVERIFY(f.cart().isEmpty());
        QCOMPARE(f.held().heldCarts().size(), 1);
        QCOMPARE(f.message(), QString());
        QCOMPARE(f.platform.sounds->played, QStringList{u"hold"_s});
        // The cart is empty after the first F9. Parking it again would leave a second, empty entry
        // among the held carts, so the count must stay at 1.
        press(Qt::Key_F9);
        QCOMPARE(f.held().heldCarts().size(), 1);

        // Esc empties the search and its shared text.
        QTest::keyClicks(f.search(), u"rot"_s);
        // The shared query follows each key typed, without a wait, which is why Esc has to reset
        // it as well as the visible text.
        QCOMPARE(f.context->cashierProductFilter().searchQuery(), u"rot"_s);
        press(Qt::Key_Escape);
        QCOMPARE(f.search()->text(), QString());
        QCOMPARE(f.context->cashierProductFilter().searchQuery(), QString());
        QCOMPARE(QApplication::focusWidget(), f.search());
    }

    void holdAndResumeKeysWhilePaying()
    {
        CounterFixture f;
        f.product(u"Roti"_s, u"R1"_s, 12000);
        f.scan(u"R1"_s);
        QTRY_COMPARE(f.cart().items().size(), 1);
        press(Qt::Key_F2);
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        // The sheet charges this cart: it cannot be parked or swapped under it.
        press(Qt::Key_F9);
        press(Qt::Key_F4);
        // Had F9 worked here, there would be one held cart and no lines left; the two counts
        // together rule that out.
        QCOMPARE(f.held().heldCarts().size(), 0);
        QCOMPARE(f.cart().items().size(), 1);
        QVERIFY(!f.screen->isHeldCartsOpen());
    }

    void resumeWithAndWithoutQuestion()
    {
        CounterFixture f;
        f.product(u"Apel"_s, u"A"_s, 1000);
        f.product(u"Bayam"_s, u"B"_s, 2000);
        f.scan(u"A"_s);
        QTRY_COMPARE(f.cart().items().size(), 1);
        press(Qt::Key_F9);
        QCOMPARE(f.held().heldCarts().size(), 1);

        // An empty cart takes the held one back without a question.
        press(Qt::Key_F4);
        f.platform.sounds->played.clear();
        // The first row is selected when the sheet opens, so Enter alone takes the held cart back.
        // Resuming also removes it from the held carts, so the same cart cannot be sold twice.
        press(Qt::Key_Return);
        QCOMPARE(cartNames(f.cart().items()), QStringList{u"Apel x1 @1000"_s});
        QVERIFY(f.held().heldCarts().isEmpty());
        QVERIFY(!f.screen->isHeldCartsOpen());
        QCOMPARE(f.platform.sounds->played, QStringList{u"resume"_s});
        QTRY_COMPARE(QApplication::focusWidget(), f.search());

        // With lines in the cart it asks first.
        press(Qt::Key_F9);
        f.scan(u"B"_s);
        QTRY_COMPARE(f.cart().items().size(), 1);
        press(Qt::Key_F4);
        press(Qt::Key_Return);
        // The question lies on top of the sheet, so its buttons are looked up by name in the whole
        // navigator and not inside the sheet.
        QTRY_VERIFY(f.navigator->findChild<QPushButton *>(u"confirmCancel"_s));
        QCOMPARE(f.navigator->topmostKind(), Navigator::RouteKind::Dialog);
        QVERIFY(f.navigator->topmostContent()->findChildren<QLabel *>().size() >= 2);
        QTest::mouseClick(f.navigator->findChild<QPushButton *>(u"confirmCancel"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(topmost<HeldCartsSheet>(*f.navigator)); // the sheet is still open
        QVERIFY(f.settle()); // the answer reaches the sheet from the event queue
        QCOMPARE(cartNames(f.cart().items()), QStringList{u"Bayam x1 @2000"_s});
        QCOMPARE(f.held().heldCarts().size(), 1);

        press(Qt::Key_Return);
        QPushButton *replace = nullptr;
        // A button from the first question may still be in the widget tree when the second one
        // opens, so the one found must also be visible before it is clicked.
        QTRY_VERIFY((replace = f.navigator->findChild<QPushButton *>(u"confirmAction"_s)) &&
                    replace->isVisible());
        QCOMPARE(replace->text(), u"Ganti"_s);
        QTest::mouseClick(replace, Qt::LeftButton);
        QTRY_COMPARE(cartNames(f.cart().items()), QStringList{u"Apel x1 @1000"_s});
        // Replacing throws the current lines away: the Bayam cart is not parked in exchange, so
        // nothing is held afterwards.
        QVERIFY(f.held().heldCarts().isEmpty());
        QTRY_VERIFY(!f.screen->isHeldCartsOpen());
        QTRY_COMPARE(QApplication::focusWidget(), f.search());
    }

    void heldCartsSheetKeysAndDiscard()
    {
        CounterFixture f;
        // The lines are put straight into the cart, with product ids that have no row in the
        // database, so the held carts depend on no lookup. Each F9 parks one line and leaves the
        // cart empty for the next round.
        for (int i = 1; i <= 3; ++i) {
            CartNotifier::AddProduct p;
            p.productId = u"p"_s + QString::number(i);
            p.name = u"Barang "_s + QString::number(i);
            p.price = 1000 * i;
            f.cart().addProduct(p);
            press(Qt::Key_F9);
        }
        QCOMPARE(f.held().heldCarts().size(), 3);

        press(Qt::Key_F4);
        auto *sheet = topmost<HeldCartsSheet>(*f.navigator);
        QVERIFY(sheet);
        QCOMPARE(shownParts(sheet, u"heldCartRow"_s).size(), 3);
        QCOMPARE(sheet->selectedRow(), 0);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        // Three Downs over three rows go 0, 1, 2, 2: the selection stops at the end and does not
        // wrap round to the first row.
        QCOMPARE(sheet->selectedRow(), 2); // kept on the last row
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(sheet->selectedRow(), 0); // and on the first
        press(Qt::Key_Down);
        press(Qt::Key_Down);

        // Dropping the selected last row moves the selection to the new last.
        QTest::mouseClick(
            part<QToolButton>(shownParts(sheet, u"heldCartRow"_s).at(2), u"discardHeldCart"_s),
            Qt::LeftButton);
        QTRY_COMPARE(shownParts(sheet, u"heldCartRow"_s).size(), 2);
        QCOMPARE(sheet->selectedRow(), 1);
        QCOMPARE(f.held().heldCarts().size(), 2);
        press(Qt::Key_Return);
        // Barang 2 is the middle cart, so it sits at index 1 whether the sheet lists the oldest or
        // the newest first.
        QCOMPARE(cartNames(f.cart().items()), QStringList{u"Barang 2 x1 @2000"_s});
        QCOMPARE(f.held().heldCarts().size(), 1);
    }

    // The two stocks sit on either side of the warning limit: 5 warns and 6 does not. One sale
    // then takes the second product across it.
    void tileTapsAndStockBadges()
    {
        CounterFixture f;
        const Product five = f.product(u"Lima"_s, u"S5"_s, 1000, std::nullopt, 5);
        const Product six = f.product(u"Enam"_s, u"S6"_s, 2000, std::nullopt, 6);
        ProductTile *low = nullptr;
        ProductTile *plenty = nullptr;
        QTRY_VERIFY((low = part<CashierProductGrid>(f.screen, u"productGrid"_s)->tileFor(five.id)));
        QTRY_VERIFY(
            (plenty = part<CashierProductGrid>(f.screen, u"productGrid"_s)->tileFor(six.id)));
        QTRY_COMPARE(low->stockText(), u"stok 5"_s);
        QTRY_COMPARE(plenty->stockText(), u"stok 6"_s);
        QVERIFY(low->showsStockWarning());
        QVERIFY(!plenty->showsStockWarning());
        QVERIFY(!low->showsImage()); // no picture: the placeholder

        QTest::mouseClick(plenty, Qt::LeftButton);
        QCOMPARE(cartNames(f.cart().items()), QStringList{u"Enam x1 @2000"_s});

        // A sale moves the badge live.
        press(Qt::Key_F2);
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        press(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ReceiptScreen *>(f.navigator->currentScreen()));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);
        // The tile is asked for again by product id, as the grid makes and drops tiles and may not
        // be showing the one found before the sale. One of six was sold, so 5 are left and the
        // warning comes on.
        QTRY_COMPARE(
            part<CashierProductGrid>(f.screen, u"productGrid"_s)->tileFor(six.id)->stockText(),
            u"stok 5"_s);
        QVERIFY(part<CashierProductGrid>(f.screen, u"productGrid"_s)
                    ->tileFor(six.id)
                    ->showsStockWarning());
    }

    // The tiles in view take their stock from one read of the products in
    // view: a sale of three of them refreshes every figure with one job, and
    // a tile scrolled back into view shows its last figure at once.
    void tilesInViewShareOneStockRead()
    {
        CounterFixture f;
        QList<Product> products;
        // Stocks run from 20 to 79, a different figure for each product, so a tile showing another
        // product's stock would be noticed.
        for (int i = 0; i < 60; ++i)
            products << f.product(u"Barang "_s + QString::number(i), std::nullopt, 1000,
                                  std::nullopt, 20 + i);
        CashierProductGrid *grid = part<CashierProductGrid>(f.screen, u"productGrid"_s);
        QTRY_COMPARE(grid->products().size(), 60);
        QTRY_COMPARE(grid->visibleTiles().constFirst()->stockText(), u"stok 20"_s);
        const QList<ProductTile *> tiles = grid->visibleTiles();
        // More than one row of six must be in view for the shared read to mean anything, and fewer
        // than all 60, or the scrolling at the end would not take any tile away.
        QVERIFY(tiles.size() > 6 && tiles.size() < 60);
        for (ProductTile *tile : tiles)
            QTRY_VERIFY(!tile->stockText().isEmpty());
        auto *stock = grid->findChild<StockInView *>();
        QVERIFY(stock);
        QSignalSpy reads(stock, &StockInView::changed);
        // The first reads must be over before the count is taken; one still on its way would be
        // counted as caused by the sale.
        QVERIFY(f.settle());
        const qsizetype before = reads.size();

        SaleRepository::NewSale sale;
        sale.deviceId = u"test-device"_s;
        sale.invoiceNo = u"INV-1"_s;
        // The sold products are three of the tiles in view, three units each. The sum paid grows
        // by 3 x 1000 for each one, to 9000, and so covers the sale exactly.
        for (int i : {0, 2, 4}) {
            sale.items.append({.productId = products.at(i).id,
                               .name = products.at(i).name,
                               .price = 1000,
                               .costPrice = 500,
                               .qty = 3});
            sale.paid += 3000;
        }
        await(f.context->saleRepository().createSale(sale));
        // Three units leave each sold product: 24 - 3 = 21, 20 - 3 = 17 and 22 - 3 = 19. Product 1
        // was not sold and keeps its 21.
        QTRY_COMPARE(grid->tileFor(products.at(4).id)->stockText(), u"stok 21"_s);
        QCOMPARE(grid->tileFor(products.at(0).id)->stockText(), u"stok 17"_s);
        QCOMPARE(grid->tileFor(products.at(2).id)->stockText(), u"stok 19"_s);
        QCOMPARE(grid->tileFor(products.at(1).id)->stockText(), u"stok 21"_s);
        QVERIFY(f.settle());
        // One signal for three changed products shows that they were read together. The settle()
        // above gives an extra read time to arrive and be counted.
        QCOMPARE(reads.size(), before + 1);

        grid->scrollToIndex(59);
        QTRY_COMPARE(grid->tileFor(products.at(59).id)->stockText(), u"stok 79"_s);
        // Scrolled far out of view, the first product has no tile at all, so the figure checked
        // next cannot come from an old tile that was merely off screen.
        QVERIFY(!grid->tileFor(products.at(0).id));
        grid->scrollToIndex(0);
        // The plain comparison is the point here: the tile is new, and its stock must be there
        // without waiting for another read.
        QCOMPARE(grid->tileFor(products.at(0).id)->stockText(), u"stok 17"_s);
    }

    void missingOrBrokenPictureShowsThePlaceholder()
    {
        CounterFixture f;
        QTemporaryDir dir;
        const QString notAPicture = dir.filePath(u"foto.jpg"_s);
        QFile file(notAPicture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists and has a picture's suffix, but its bytes are plain text, so opening it
        // works and decoding fails. "x.png" covers the other case, a path with no file behind it.
        file.write("bukan gambar");
        file.close();
        const QString picture = dir.filePath(u"ok.png"_s);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));

        for (const auto &[name, path] :
             {std::pair{u"rusak"_s, notAPicture}, std::pair{u"hilang"_s, dir.filePath(u"x.png"_s)},
              std::pair{u"bagus"_s, picture}}) {
            ProductRepository::NewProduct p;
            p.name = name;
            p.unit = u"pcs"_s;
            p.sellPrice = 1000;
            p.imagePath = path;
            await(f.context->productRepository().createProduct(p));
        }
        QTRY_COMPARE(part<CashierProductGrid>(f.screen, u"productGrid"_s)->visibleTiles().size(),
                     3);
        // The pictures are decoded in the background.
        for (ProductTile *tile :
             part<CashierProductGrid>(f.screen, u"productGrid"_s)->visibleTiles())
            QTRY_VERIFY(!tile->isImageLoading());
        QStringList withPicture;
        for (ProductTile *tile :
             part<CashierProductGrid>(f.screen, u"productGrid"_s)->visibleTiles()) {
            if (tile->showsImage())
                withPicture << tile->product().name;
        }
        // The working picture is in the same grid on purpose: without it, a grid that never showed
        // any picture would pass.
        QCOMPARE(withPicture, QStringList{u"bagus"_s});
    }

    // The text and the category are combined with "and": "teh" leaves two of the three products,
    // and the category Minuman then leaves the one tea that belongs to it.
    void searchAndCategoryFilterTogether()
    {
        CounterFixture f;
        const Category drinks = await(f.context->productRepository().createCategory(u"Minuman"_s));
        ProductRepository::NewProduct tea;
        tea.name = u"Teh Manis"_s;
        tea.unit = u"gelas"_s;
        tea.sellPrice = 4000;
        tea.categoryId = drinks.id;
        await(f.context->productRepository().createProduct(tea));
        f.product(u"Teh Celup Kotak"_s, u"TC"_s, 9000);
        f.product(u"Kopi"_s, u"K"_s, 5000);
        QTRY_COMPARE(part<CashierProductGrid>(f.screen, u"productGrid"_s)->products().size(), 3);

        QTest::keyClicks(f.search(), u"teh"_s);
        QTRY_COMPARE(part<CashierProductGrid>(f.screen, u"productGrid"_s)->products().size(), 2);
        // One category gives two chips, because the first one stands for all products.
        QTRY_COMPARE(part<ChoiceChips>(f.screen, u"categoryChips"_s)->chips().size(), 2);
        QPushButton *chip = part<ChoiceChips>(f.screen, u"categoryChips"_s)->chips().at(1);
        QCOMPARE(chip->text(), u"Minuman"_s);
        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_COMPARE(part<CashierProductGrid>(f.screen, u"productGrid"_s)->products().size(), 1);
        QVERIFY(chip->isChecked());
        // A second click on the chosen chip does not turn the filter off; the way back to all
        // products is the first chip.
        QTest::mouseClick(chip, Qt::LeftButton); // stays selected
        QVERIFY(chip->isChecked());
        QTest::mouseClick(part<ChoiceChips>(f.screen, u"categoryChips"_s)->chips().at(0),
                          Qt::LeftButton);
        // Two and not three: going back to all categories leaves the text "teh" in force.
        QTRY_COMPARE(part<CashierProductGrid>(f.screen, u"productGrid"_s)->products().size(), 2);

        part<CashierSearchBar>(f.screen, u"cashierSearchBar"_s)->clear();
        QTest::keyClicks(f.search(), u"zzz"_s);
        QTRY_COMPARE(listText(part<CashierProductGrid>(f.screen, u"productGrid"_s), u"grid"_s),
                     u"Produk tidak ditemukan."_s);
    }

    // Six columns on a narrow window leave about 60 pixels a tile: the price
    // is drawn smaller rather than losing its last digits.
    void narrowTileKeepsThePriceWhole()
    {
        CounterFixture f({420, 820});
        const Product sugar = f.product(u"Gula Pasir Gulaku 1 kg"_s, u"G1"_s, 17500);
        ProductTile *tile = nullptr;
        QTRY_VERIFY(
            (tile = part<CashierProductGrid>(f.screen, u"productGrid"_s)->tileFor(sugar.id)));
        // Makes sure the tile really is narrow; on a wider one the price would fit at its normal
        // size and the check below would prove nothing.
        QVERIFY(tile->width() < 80);
        auto *price = tile->findChild<ElidedLabel *>(u"tilePrice"_s);
        QVERIFY(price);
        // This compares the text as drawn and not the text that was set, so a price cut short with
        // an ellipsis fails.
        QTRY_COMPARE(price->shownText(), u"Rp 17.500"_s);
    }

    void widePanelAndNarrowBar()
    {
        CounterFixture f;
        f.product(u"Roti"_s, u"R1"_s, 12000);
        QVERIFY(f.screen->isWide());
        QVERIFY(part<CartSidePanel>(f.screen, u"cartSidePanel"_s)->isVisible());
        QVERIFY(!part<CartBottomBar>(f.screen, u"cartBottomBar"_s)->isVisible());
        QCOMPARE(part<CartSidePanel>(f.screen, u"cartSidePanel"_s)->width(), 360);
        CartContent *panel =
            part<CartContent>(part<CartSidePanel>(f.screen, u"cartSidePanel"_s), u"cartContent"_s);
        QVERIFY(!part<QLabel>(panel, u"cartEmpty"_s)->isHidden());
        // Holding and paying both need at least one line, so both buttons are disabled while the
        // cart is empty.
        QVERIFY(!part<SecondaryButton>(panel, u"holdButton"_s)->isEnabled());
        QVERIFY(!part<PrimaryButton>(panel, u"payButton"_s)->isEnabled());

        f.scan(u"R1"_s);
        QTRY_COMPARE(shownParts<CartLineRow>(panel, u"cartLine"_s).size(), 1);
        QCOMPARE(part<SummaryRow>(panel, u"cartSubtotal"_s)->amount(), qint64(12000));
        // "Tahan" in the side panel holds and says so.
        QTest::mouseClick(part<SecondaryButton>(panel, u"holdButton"_s), Qt::LeftButton);
        QCOMPARE(f.held().heldCarts().size(), 1);
        // F9 holds without a word, as functionKeys shows, but the same action from this button
        // reports itself.
        QCOMPARE(f.message(), u"Keranjang ditahan"_s);

        // 599 is narrow, 600 wide.
        f.navigator->resize(599, 800);
        QTRY_VERIFY(!f.screen->isWide());
        QVERIFY(!part<CartSidePanel>(f.screen, u"cartSidePanel"_s)->isVisible());
        QVERIFY(part<CartBottomBar>(f.screen, u"cartBottomBar"_s)->isVisible());
        QCOMPARE(
            part<QLabel>(part<CartBottomBar>(f.screen, u"cartBottomBar"_s), u"cartCount"_s)->text(),
            u"Keranjang kosong"_s);
        QVERIFY(
            !part<QPushButton>(part<CartBottomBar>(f.screen, u"cartBottomBar"_s), u"cartSummary"_s)
                 ->isEnabled());
        f.navigator->resize(600, 800);
        QTRY_VERIFY(f.screen->isWide());
        f.navigator->resize(420, 800);
        QTRY_VERIFY(!f.screen->isWide());

        f.scan(u"R1"_s);
        f.scan(u"R1"_s);
        // The bar counts units and not lines: two scans of one product make a single line but "2
        // item", and 2 x 12000 gives the subtotal below.
        QTRY_COMPARE(
            part<QLabel>(part<CartBottomBar>(f.screen, u"cartBottomBar"_s), u"cartCount"_s)->text(),
            u"2 item"_s);
        QCOMPARE(
            part<QLabel>(part<CartBottomBar>(f.screen, u"cartBottomBar"_s), u"cartBarSubtotal"_s)
                ->text(),
            u"Rp 24.000"_s);
        QTest::mouseClick(
            part<QPushButton>(part<CartBottomBar>(f.screen, u"cartBottomBar"_s), u"cartSummary"_s),
            Qt::LeftButton);
        auto *detail = topmost<CartDetailSheet>(*f.navigator);
        QVERIFY(detail);
        CartLineRow *row =
            shownParts<CartLineRow>(part<CartContent>(detail, u"cartContent"_s), u"cartLine"_s)
                .constFirst();
        QTest::mouseClick(row->findChild<QToolButton *>(u"qtyMinus"_s), Qt::LeftButton);
        // The minus button takes the quantity from 2 to 1. The line stays, so there is still
        // something to hold.
        QCOMPARE(f.cart().itemCount(), 1);
        // Holding from the detail sheet closes it instead of a message.
        QTest::mouseClick(
            part<SecondaryButton>(part<CartContent>(detail, u"cartContent"_s), u"holdButton"_s),
            Qt::LeftButton);
        QTRY_VERIFY(!topmost<CartDetailSheet>(*f.navigator));
        // The first held cart came from the side panel at the start of the test; this is the
        // second.
        QCOMPARE(f.held().heldCarts().size(), 2);
    }

    // "Bayar" in the narrow cart's sheet, or F2 over it (by keys alone), then
    // Enter and Esc: back at the counter with the sheet closed.
    void saleFromTheNarrowDetailSheet_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("Bayar in the sheet") << false;
        QTest::newRow("F2 over the sheet") << true;
    }

    void saleFromTheNarrowDetailSheet()
    {
        // The test body runs once for each data row, each time with a new fixture, so either way
        // of paying starts from an empty database and makes its own sale.
        QFETCH(bool, byKeys);
        CounterFixture f({420, 800});
        const Product coffee = f.product(u"Kopi"_s, u"KP"_s, 4000, std::nullopt, 10, true);
        f.variant(coffee, u"Kecil"_s, 3000);
        // A tap on a tile with variants asks for the variant.
        ProductTile *tile = nullptr;
        QTRY_VERIFY(
            (tile = part<CashierProductGrid>(f.screen, u"productGrid"_s)->tileFor(coffee.id)));
        QTest::mouseClick(tile, Qt::LeftButton);
        VariantPickerSheet *picker = nullptr;
        QTRY_VERIFY((picker = topmost<VariantPickerSheet>(*f.navigator)));
        QTRY_COMPARE(shownParts<QPushButton>(picker, u"variantRow"_s).size(), 1);
        QTest::mouseClick(shownParts<QPushButton>(picker, u"variantRow"_s).constFirst(),
                          Qt::LeftButton);
        // The variant's price of 3000 is charged and not the product's 4000, and the name joins
        // product and variant.
        QTRY_COMPARE(cartNames(f.cart().items()), QStringList{u"Kopi - Kecil x1 @3000"_s});

        auto *summary =
            part<QPushButton>(part<CartBottomBar>(f.screen, u"cartBottomBar"_s), u"cartSummary"_s);
        if (byKeys) {
            // The summary button is given the focus directly, as tabbing to it is not the subject
            // here; Space then opens the sheet the way a click would.
            summary->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Space);
            QTRY_VERIFY(topmost<CartDetailSheet>(*f.navigator));
            press(Qt::Key_F2);
        } else {
            QTest::mouseClick(summary, Qt::LeftButton);
            auto *detail = topmost<CartDetailSheet>(*f.navigator);
            QVERIFY(detail);
            QTest::mouseClick(
                part<PrimaryButton>(part<CartContent>(detail, u"cartContent"_s), u"payButton"_s),
                Qt::LeftButton);
        }
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        press(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ReceiptScreen *>(f.navigator->currentScreen()));
        press(Qt::Key_Escape);
        // Back at the counter the detail sheet is gone and the search box types.
        QTRY_COMPARE(f.navigator->routeCount(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), f.search());
        // The variant id must survive from the picker through the cart to the stored sale line; a
        // line that recorded the product alone would give 0.
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transaction_items WHERE variant_id IS NOT NULL"_s),
                 1);
    }

    void scanButtonAndChipWheel()
    {
        CounterFixture f;
        // Twelve long names are there to make the chip row wider than its viewport, without which
        // it could not scroll. The first chip stands for all products, so 13 are expected.
        for (int i = 0; i < 12; ++i)
            await(f.context->productRepository().createCategory(u"Kategori nomor "_s +
                                                                QString::number(i)));
        QTRY_COMPARE(part<ChoiceChips>(f.screen, u"categoryChips"_s)->chips().size(), 13);
        // The search box would otherwise have the focus already, and the scan action could do
        // nothing and still pass.
        part<CashierProductGrid>(f.screen, u"productGrid"_s)->setFocus();
        part<QAction>(part<CashierSearchBar>(f.screen, u"cashierSearchBar"_s), u"scanBarcode"_s)
            ->trigger();
        QCOMPARE(QApplication::focusWidget(), f.search());
        QCOMPARE(f.message(),
                 u"Kolom pencarian sudah aktif — tembak barcode dengan alat scanner."_s);

        // The plain wheel turns the chip row sideways, within its ends.
        ChoiceChips *chips = part<ChoiceChips>(f.screen, u"categoryChips"_s);
        QScrollBar *bar = chips->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const QPoint at = chips->viewport()->rect().center();
        // An angle delta of -120 is one notch down. It should move the row 120 pixels to the
        // right, or to its end if there is less to scroll. The event lives on the stack, so it
        // goes through sendEvent, which does not take ownership as postEvent would.
        QWheelEvent down(at, chips->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chips->viewport(), &down);
        QCOMPARE(bar->value(), std::min(120, bar->maximum()));
        // Ten notches back are far more than the row has moved, so the value must stop at 0.
        QWheelEvent up(at, chips->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 1200),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chips->viewport(), &up);
        QCOMPARE(bar->value(), 0);
    }

    void titleFollowsWhoIsWorking()
    {
        CounterFixture f;
        QCOMPARE(part<KasirAppBar>(f.screen, u"kasirAppBar"_s)->title(), u"Kasir"_s);
        Cashier rina;
        rina.id = u"c1"_s;
        rina.name = u"Rina"_s;
        f.context->cashierSession().enterAsCashier(rina);
        // The title changes as soon as the session does, without a wait and on the same screen.
        // The owner is shown by the plain title, not by a name.
        QCOMPARE(part<KasirAppBar>(f.screen, u"kasirAppBar"_s)->title(), u"Kasir — Rina"_s);
        f.context->cashierSession().enterAsOwner();
        QCOMPARE(part<KasirAppBar>(f.screen, u"kasirAppBar"_s)->title(), u"Kasir"_s);
    }

    void drawerOnlyForTheOwner()
    {
        CounterFixture f({1280, 800}, false);
        int made = 0;
        AppRoutes routes = f.navigator->appRoutes();
        // The factory counts its calls, so the test can tell that a drawer was never built from
        // one that was built and not shown. The name it sets on the widget is there for looking
        // the drawer up.
        routes.ownerDrawer = [&made](std::function<void()>) {
            ++made;
            auto *drawer = new QWidget;
            drawer->setObjectName(u"ownerDrawer"_s);
            return drawer;
        };
        f.navigator->setAppRoutes(routes);
        auto *screen = new CashierScreen(*f.context, *f.navigator);
        f.navigator->resetTo(screen);
        // isVisibleTo() asks whether the button would be visible if the screen were shown, so the
        // answer does not depend on the state of the window.
        QVERIFY(part<QToolButton>(screen, u"drawerButton"_s)->isVisibleTo(screen));
        QTest::mouseClick(part<QToolButton>(screen, u"drawerButton"_s), Qt::LeftButton);
        QVERIFY(screen->isDrawerOpen());
        press(Qt::Key_Escape);
        QVERIFY(!screen->isDrawerOpen());

        Cashier rina;
        rina.id = u"c1"_s;
        rina.name = u"Rina"_s;
        f.context->cashierSession().enterAsCashier(rina);
        QVERIFY(!part<QToolButton>(screen, u"drawerButton"_s)->isVisibleTo(screen));
        // The button is hidden from a cashier, so the method is called directly: the refusal has
        // to be in openDrawer() as well and not just in the missing button. The factory count
        // stays at 1 from the owner's earlier click.
        screen->openDrawer();
        QVERIFY(!screen->isDrawerOpen());
        QCOMPARE(made, 1);

        // Without a factory the owner has no drawer either.
        f.context->cashierSession().enterAsOwner();
        // The owner has to be back in the session first; with a cashier still working, the button
        // would be hidden for that reason and not for the missing factory.
        routes.ownerDrawer = nullptr;
        f.navigator->setAppRoutes(routes);
        auto *plain = new CashierScreen(*f.context, *f.navigator);
        f.navigator->resetTo(plain);
        QVERIFY(!part<QToolButton>(plain, u"drawerButton"_s)->isVisibleTo(plain));
    }

    // A first start: the owner's empty counter shows the two ways to fill the
    // catalog; a search that finds nothing, or a cashier, keeps the plain text.
    void emptyCatalogLeadsTheOwnerOn()
    {
        CounterFixture f;
        CashierProductGrid *grid = part<CashierProductGrid>(f.screen, u"productGrid"_s);
        QTRY_VERIFY(grid->isShowingEmptyCatalog());
        // The usual text for an empty list is blank while the two buttons are shown, so they never
        // appear together.
        QCOMPARE(listText(grid, u"grid"_s), QString());
        QVERIFY(part<QPushButton>(grid, u"emptyAddProduct"_s)->isVisible());
        QCOMPARE(part<QPushButton>(grid, u"emptyAddProduct"_s)->text(), u"Tambah Produk"_s);
        QCOMPARE(part<QPushButton>(grid, u"emptyImportProducts"_s)->text(), u"Impor Produk"_s);

        QTest::mouseClick(part<QPushButton>(grid, u"emptyAddProduct"_s), Qt::LeftButton);
        auto *form = qobject_cast<ProductFormScreen *>(f.navigator->currentScreen());
        QVERIFY(form && form->isNew());
        f.navigator->pop(form);
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);

        const QString path = QDir(f.platform.directories->documentsDir()).filePath(u"a.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Nama;SKU;Harga Jual;Stok\nTeh Botol;TB;5000;12\n");
        file.close();
        // The fixture's file picker returns this path when the import asks for a file, so no
        // dialog has to be operated.
        f.platform.filePicker->answers = {path};
        // From the keyboard: Tab from the search box reaches both buttons, Enter presses.
        f.search()->setFocus();
        QStringList reached;
        // Tab is pressed until the import button has the focus. The limit of eight stops the loop
        // if the button cannot be reached, and the names gathered on the way show that the add
        // button comes before it.
        for (int i = 0; i < 8 && QApplication::focusWidget() !=
                                     part<QPushButton>(grid, u"emptyImportProducts"_s);
             ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(reached.contains(u"emptyAddProduct"_s), qPrintable(reached.join(u", "_s)));
        QCOMPARE(QApplication::focusWidget(), part<QPushButton>(grid, u"emptyImportProducts"_s));
        QTest::keyClick(part<QPushButton>(grid, u"emptyImportProducts"_s), Qt::Key_Return);
        ProductImportScreen *import = nullptr;
        // The file is read after the screen opens, so the preview is awaited too; startImport() is
        // called once there is something to import.
        QTRY_VERIFY((import = qobject_cast<ProductImportScreen *>(f.navigator->currentScreen())) &&
                    import->preview().has_value());
        import->startImport();
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);
        QTRY_COMPARE(grid->products().size(), 1); // the grid is live
        QVERIFY(!grid->isShowingEmptyCatalog());

        await(f.context->productRepository().softDeleteProduct(grid->products().at(0).id));
        // A catalog whose products have all been soft-deleted counts as empty, so the buttons come
        // back.
        QTRY_VERIFY(grid->isShowingEmptyCatalog());
        // With text in the search box the plain "not found" message replaces the buttons even
        // though the catalog is empty, and Esc brings them back by clearing the text.
        QTest::keyClicks(f.search(), u"zzz"_s);
        QTRY_COMPARE(listText(grid, u"grid"_s), u"Produk tidak ditemukan."_s);
        QVERIFY(!grid->isShowingEmptyCatalog());
        press(Qt::Key_Escape);
        QTRY_VERIFY(grid->isShowingEmptyCatalog());

        Cashier rina;
        rina.id = u"c1"_s;
        rina.name = u"Rina"_s;
        f.context->cashierSession().enterAsCashier(rina);
        // The catalog is still empty; only the person working has changed. A cashier gets the
        // plain text at once, and the owner gets the buttons back the same way.
        QVERIFY(!grid->isShowingEmptyCatalog());
        QVERIFY(!part<QPushButton>(grid, u"emptyAddProduct"_s)->isVisible());
        QCOMPARE(listText(grid, u"grid"_s), u"Produk tidak ditemukan."_s);
        f.context->cashierSession().enterAsOwner();
        QVERIFY(grid->isShowingEmptyCatalog());
    }
};

// With Qt Widgets linked, QTEST_MAIN creates a QApplication, which the theme and the widgets need.
// The .moc include after it is required because a class with Q_OBJECT is defined in this .cpp and
// not in a header.
QTEST_MAIN(TestCashierScreen)
#include "tst_cashier_screen.moc"
