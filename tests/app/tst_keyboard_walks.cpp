// The program worked by keys alone, on the real window: a cashier's day at the
// counter, and every screen the owner's drawer leads to.
#include "app/first_screens.h"
#include "app/program_language.h"
#include "app/warmika_app.h"
#include "data/db/tables/setting_keys.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/held_carts_notifier.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/cashier/cashier_product_grid.h"
#include "features/cashier/cashier_screen.h"
#include "features/cashier/cashier_search_bar.h"
#include "features/cashier/held_carts_sheet.h"
#include "features/cashier/payment_sheet.h"
#include "features/customers/customer_picker_sheet.h"
#include "features/products/category_management_dialog.h"
#include "features/products/category_reorder_list.h"
#include "features/products/product_form_screen.h"
#include "features/receipt/receipt_screen.h"
#include "features/shell/owner_drawer.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/focus_walk.h"
#include "support/payment_parts.h"
#include "support/registry_fixture.h"
#include "support/screen_parts.h"
#include "support/screen_settle.h"
#include "ui/app_theme.h"
#include "ui/focus_ring.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"
#include "ui/toggle_switch.h"
#include "ui/unsaved_typing.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Drives the real window with key events and checks focus, screens, cart and stored rows after the
// steps. A Shop seeds the data and shows the window; the free helpers send keys to whichever
// widget has the focus, so a walk goes on only while the focus lands where it should. Key presses
// alternate with polled waits, because screens and query results arrive through the event loop.
// The two walks also hold a MouseWatch that must end at zero, and the screenshot tests take
// similar steps to save pictures at two widths. kWait is the limit in milliseconds for the slower
// of those waits.
constexpr int kWait = 15000;

// Counts every mouse press and wheel the window gets: a keyboard walk has none.
class MouseWatch : public QObject
{
public:
    // A filter on the application sees the events of every widget, including dialogs and sheets
    // made later.
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }
    // Deliveries, not clicks: one press can pass the filter several times on its way through the
    // window and its widgets, so only zero says something exact.
    int events = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ++events;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The program's window as main() builds it, on a computer that is set up,
// with an owner PIN, one cashier and a few products.
struct Shop : RegistryFixture
{
    QTemporaryDir pictures;
    std::unique_ptr<WarmikaApp> window;

    explicit Shop(QSize size = {1280, 800})
    {
        // All data goes in before the window is made, so the first screens already find the setup
        // flag, the PIN and the cashier.
        SettingsRepository &settings = context->settingsRepository();
        await(settings.set(SettingKeys::kHasDeviceSetup, u"true"_s));
        await(settings.setOwnerPin(u"2468"_s));
        await(context->cashierRepository().createCashier(u"Sari"_s, u"1357"_s));
        const QString qris = pictures.filePath(u"qris.png"_s);
        // A plain black square will do: the setting needs a picture file, and no test here reads a
        // code from it.
        QImage code(120, 120, QImage::Format_RGB32);
        code.fill(Qt::black);
        code.save(qris);
        await(settings.set(SettingKeys::kStoreQrisImage, qris));
        // Two names share "Gula", so a search for it leaves two tiles to move between, while the
        // short codes let the later sales pick one product each.
        product(u"Gula Pasir 1kg"_s, u"GP1"_s, 15000);
        product(u"Gula Merah"_s, u"GM"_s, 12000);
        product(u"Teh Celup"_s, u"TC"_s, 6000);
        await(context->customerRepository().createCustomer(u"Budi Santoso"_s, u"0812 1111"_s));
        window = std::make_unique<WarmikaApp>(
            [this](Navigator &navigator) { return makeHome(*context, navigator); });
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Without an active window there is no focus widget, and press() would have no target. It
        // throws because a failed QVERIFY would merely return from the constructor and let the
        // test run on with a half-ready shop.
        if (!QTest::qWaitForWindowActive(window.get()))
            throw std::runtime_error("the window did not become active");
    }

    ~Shop()
    {
        // The order matters: running work is drained while the screens it may report to still
        // exist, then the window goes, then objects waiting in deleteLater are deleted while the
        // context of the base class is still alive. The QVERIFY comes last because it returns on
        // failure and would skip the rest.
        const bool drained = settle();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(drained);
    }

    void product(const QString &name, const QString &sku, qint64 price)
    {
        // The cost is half the price, 7500 for one sold at 15000. Stock is not part of the new
        // product; it is added as an opening movement of 50, far more than the walks sell.
        const Product made =
            await(context->productRepository().createProduct({.name = name,
                                                              .sku = sku,
                                                              .unit = u"pcs"_s,
                                                              .costPrice = price / 2,
                                                              .sellPrice = price}));
        await(context->stockRepository().addMovement({.productId = made.id,
                                                      .qtyChange = 50,
                                                      .type = StockMovementType::initial,
                                                      .deviceId = u"test"_s}));
    }

    Navigator &navigator() const { return window->navigator(); }
    CashierScreen *counter() const
    {
        return qobject_cast<CashierScreen *>(navigator().currentScreen());
    }
    // Sheets and dialogs count here, while counter() looks at the screen beneath them. Comparing
    // top() with the counter therefore also shows that nothing is left open over it.
    QWidget *top() const { return navigator().topmostContent(); }

    qint64 count(const QString &sql)
    {
        // Reads the first column of the first row, so the query has to yield a row. The text is
        // captured by value because the work is handed to the database and awaited.
        return await(context->database().run(
            [sql](SQLite::Database &db) { return db.execAndGet(sql.toStdString()).getInt64(); }));
    }
    // One entry for each row, in the order the query gives; a test that compares several rows
    // needs an ORDER BY.
    QStringList column(const QString &sql)
    {
        return await(context->database().run([sql](SQLite::Database &db) {
            SQLite::Statement s(db, sql.toStdString());
            QStringList out;
            while (s.executeStep())
                out << QString::fromStdString(s.getColumn(0).getString());
            return out;
        }));
    }
};

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is looked up anew at each press, so a series of keys follows the focus as it
    // moves. Something must have the focus, which is why the tests wait for it after a change of
    // screen.
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

void type(const QString &text)
{
    // The whole text goes to the widget that had the focus at the first letter, even if the focus
    // moves while typing.
    QTest::keyClicks(focused(), text);
}

// Tab until `wanted` has the focus; false after a round without it.
bool tabTo(const QWidget *wanted, bool forward = true)
{
    // The check comes before the press, so a widget that already has the focus costs no key, and
    // the check after the loop covers the sixtieth press. A null `wanted` from a failed lookup
    // does not match while anything has the focus, so it ends as false.
    for (int step = 0; step < 60; ++step) {
        if (focused() == wanted)
            return true;
        press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    return focused() == wanted;
}

QString cartText(const CartNotifier &cart)
{
    // Gives for example "Gula Merah x2", lines joined by commas. Comparing the whole text checks
    // name and quantity and also that no other line slipped in.
    QStringList lines;
    for (const CartItem &item : cart.items())
        lines << item.name + u" x"_s + QString::number(item.qty);
    return lines.join(u", "_s);
}

// Every control a person can reach by Tab under `root`, as shown now.
QList<QWidget *> tabStopsIn(const QWidget *root)
{
    QList<QWidget *> stops;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        // A widget with a focus proxy is skipped because the focus lands on the proxy instead, and
        // a scroll area because it holds controls rather than being one. isVisibleTo asks whether
        // a widget is hidden, not whether it is scrolled into view, so controls further down a
        // long form count too.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
            widget->isVisibleTo(root->window()) && widget->isEnabled() &&
            !qobject_cast<QScrollArea *>(widget))
            stops.append(widget);
    }
    return stops;
}

QString nameOf(const QWidget *widget)
{
    // The class name is added so that a control with neither name can still be told apart in a
    // failure, as "/QPushButton".
    const QString name =
        widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName();
    return name + u"/"_s + QString::fromLatin1(widget->metaObject()->className());
}

// From the user selection into the counter as the owner, by keys: the owner
// tile has the focus, Enter, the PIN, Enter. The counter, or nullptr.
CashierScreen *enterAsOwner(Shop &shop)
{
    // Uses qWaitFor and a null result because the QTest check macros return without a value, which
    // a function returning a pointer cannot do; the caller verifies the result. The focus is
    // tested for null first, as there may be none while the screen is coming up.
    if (!QTest::qWaitFor([] { return focused() && focused()->objectName() == u"ownerTile"_s; },
                         kWait))
        return nullptr;
    press(Qt::Key_Return);
    if (!QTest::qWaitFor(
            [&] { return shop.top() && shop.top()->objectName() == u"ownerPinDialog"_s; }, kWait))
        return nullptr;
    type(u"2468"_s);
    press(Qt::Key_Return);
    if (!QTest::qWaitFor([&] { return shop.counter() != nullptr; }, kWait))
        return nullptr;
    CashierScreen *counter = shop.counter();
    QLineEdit *search = part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field();
    // The counter being on screen is not enough: text typed before the search field has the focus
    // would go elsewhere.
    const bool typing = QTest::qWaitFor([&] { return focused() == search; }, kWait);
    return typing ? counter : nullptr;
}

QString shotPath(const QString &name)
{
    QDir dir(QStringLiteral(WARMIKA_SCREENSHOT_DIR));
    dir.mkpath(u"."_s);
    return dir.filePath(name + u".png"_s);
}

} // namespace

class TestKeyboardWalks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::applyLight(*qApp);
        QVERIFY(ProgramLanguage::install(*qApp));
    }

    void cashiersDay_data()
    {
        // 480 lies under the 600 at which the walk below expects the narrow layout, 1280 above it.
        // Both screenshot tests reuse these rows, so a size added here adds pictures too.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("480x800") << QSize(480, 800);
    }

    void cashiersDay()
    {
        QFETCH(QSize, size);
        // Made before the shop, so it counts from the window's first moment.
        MouseWatch mouse;
        Shop shop(size);

        // Who is on duty: the first tile is focused and marked from the start.
        QWidget *selection = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (selection = shop.window->findChild<QWidget *>(u"userSelectionScreen"_s)) &&
                selection->isVisible(),
            kWait);
        QTRY_VERIFY(focused() && focused()->objectName() == u"ownerTile"_s);
        QVERIFY(focusIsMarked(focused()));
        QWidget *sari = shop.window->findChild<QWidget *>(u"cashierTile"_s);
        // Looked up again on each try, since the cashier tiles may come later than the screen that
        // holds them.
        QTRY_VERIFY((sari = shop.window->findChild<QWidget *>(u"cashierTile"_s)));
        // Either way to the tile is accepted: Tab first, and if no Tab lands on it, one Right
        // arrow from where the Tabs left the focus.
        QVERIFY(tabTo(sari) || (press(Qt::Key_Right), focused() == sari));
        press(Qt::Key_Return);
        QTRY_VERIFY(shop.top() && shop.top()->objectName() == u"pinDialog"_s);
        type(u"1357"_s);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shop.counter(), kWait);
        CashierScreen *counter = shop.counter();
        QCOMPARE(shop.context->cashierSession().current()->name, u"Sari"_s);
        QLineEdit *search = part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field();
        QTRY_COMPARE(focused(), search);
        CartNotifier &cart = shop.context->cart();

        // Part of a name, Down into the grid, the arrows to the product, Enter.
        type(u"gula"_s);
        // The narrowed list has to be there before Down is pressed, or the arrows would move among
        // all three products.
        QTRY_COMPARE(part<CashierProductGrid>(counter, u"productGrid"_s)->products().size(), 2);
        press(Qt::Key_Down);
        QCOMPARE(focused(), part<CashierProductGrid>(counter, u"productGrid"_s));
        // One step right must lead to Gula Merah, so the cart line below also pins the order of
        // the two matches.
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        QTRY_COMPARE(cartText(cart), u"Gula Merah x1"_s);

        // The quantity: Tab on to the line's "+" (in the narrow layout the
        // cart's sheet opens from its bar first).
        if (size.width() < 600) {
            QVERIFY(tabTo(counter->findChild<QWidget *>(u"cartSummary"_s)));
            press(Qt::Key_Space);
            QTRY_VERIFY(shop.top() && shop.top()->objectName() == u"cartDetailSheet"_s);
        }
        QWidget *plus = nullptr;
        // In the wide layout top() is the counter itself, in the narrow one the sheet just opened,
        // so one lookup serves both.
        QTRY_VERIFY((plus = shop.top()->findChild<QWidget *>(u"qtyPlus"_s)) && plus->isVisible());
        QVERIFY(tabTo(plus));
        press(Qt::Key_Space);
        QTRY_COMPARE(cartText(cart), u"Gula Merah x2"_s);
        QVERIFY2(focused() && focusIsMarked(focused()), "the focus stays somewhere marked");

        // Each way of payment, the customer picked by keys for the credit.
        const struct
        {
            // An empty code means the cart is already filled: the cash sale pays for the two Gula
            // Merah from above. The other three start from the empty cart the sale before them
            // left, and fetch one product by its code.
            PaymentMethod method;
            QString code;
        } sales[] = {{PaymentMethod::cash, {}},
                     {PaymentMethod::qris, u"TC"_s},
                     {PaymentMethod::edc, u"GP1"_s},
                     {PaymentMethod::credit, u"TC"_s}};
        for (const auto &sale : sales) {
            if (!sale.code.isEmpty()) {
                press(Qt::Key_F3);
                QCOMPARE(focused(), search);
                type(sale.code);
                press(Qt::Key_Return);
                QTRY_VERIFY(!cart.isEmpty());
            }
            press(Qt::Key_F2);
            PaymentSheet *sheet = nullptr;
            // Asked for afresh on each try, and isReady() is awaited as well, so that no key is
            // sent to a sheet still being prepared.
            QTRY_VERIFY((sheet = PaymentSheet::openSheet(shop.navigator())) && sheet->isReady());
            if (sale.method == PaymentMethod::credit) {
                QVERIFY(tabTo(part<QPushButton>(sheet, u"chooseCustomer"_s)));
                press(Qt::Key_Space);
                CustomerPickerSheet *picker = nullptr;
                QTRY_VERIFY((picker = qobject_cast<CustomerPickerSheet *>(shop.top())));
                QTRY_COMPARE(focused(), part<QLineEdit>(picker, u"customerSearch"_s));
                type(u"budi"_s);
                QTRY_COMPARE(shownParts<QPushButton>(picker, u"customerRow"_s).size(), 1);
                // Down past "Tambah pelanggan" to the one found.
                for (int step = 0;
                     step < 3 &&
                     focused() != shownParts<QPushButton>(picker, u"customerRow"_s).constFirst();
                     ++step)
                    press(Qt::Key_Down);
                // The loop above gives up silently after three presses; this is the check that
                // fails if the row was not reached.
                QCOMPARE(focused(), shownParts<QPushButton>(picker, u"customerRow"_s).constFirst());
                press(Qt::Key_Return);
                QTRY_VERIFY(sheet->customer().has_value());
                // The focus has to come back from the closed picker into the sheet, as the Tabs
                // that follow start from there.
                QTRY_VERIFY(sheet->isAncestorOf(focused()));
            }
            // Cash is not chosen by key: it has to be the method the sheet opens with, which the
            // stored rows confirm at the end.
            if (sale.method != PaymentMethod::cash) {
                QVERIFY(tabTo(methodSegment(sheet, sale.method)));
                press(Qt::Key_Space);
                QCOMPARE(sheet->method(), sale.method);
            }
            if (sale.method == PaymentMethod::edc) {
                QVERIFY(tabTo(part<QLineEdit>(sheet, u"bankField"_s)));
                type(u"bca"_s);
            }
            // Enter has to complete the sale from wherever the focus is by now: the sheet's
            // opening focus for cash, the method segment for QRIS and credit, the bank field for
            // EDC.
            press(Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(
                qobject_cast<ReceiptScreen *>(shop.navigator().currentScreen()), kWait);
            QVERIFY(cart.isEmpty());
            press(Qt::Key_Escape);
            // Three separate things: the receipt is gone, nothing lies over the counter, and the
            // search field has the focus again. The next round and the held cart below rely on all
            // of them.
            QTRY_COMPARE(shop.navigator().currentScreen(), counter);
            QTRY_COMPARE(shop.top(), static_cast<QWidget *>(counter));
            QTRY_COMPARE(focused(), search);
        }
        // Ordered by rowid, the rows come in the order of the sales, so the list can be compared
        // with the array above.
        QCOMPARE(shop.column(u"SELECT payment_method FROM transactions ORDER BY rowid"_s),
                 (QStringList{u"cash"_s, u"qris"_s, u"edc"_s, u"credit"_s}));
        // Typed as "bca", stored with a capital behind the prefix.
        QCOMPARE(shop.column(u"SELECT note FROM transactions WHERE payment_method = 'edc'"_s),
                 QStringList{u"EDC: Bca"_s});
        // The first sale alone holds Gula Merah, so there is a single row; its 2 is one Enter in
        // the grid plus one press on "+".
        QCOMPARE(shop.count(u"SELECT qty FROM transaction_items WHERE name_snapshot = "
                            "'Gula Merah'"_s),
                 2);

        // Hold one cart, and take it back.
        type(u"GM"_s);
        press(Qt::Key_Return);
        QTRY_VERIFY(!cart.isEmpty());
        press(Qt::Key_F9);
        QVERIFY(cart.isEmpty());
        QCOMPARE(shop.context->heldCarts().heldCarts().size(), 1);
        press(Qt::Key_F4);
        QTRY_VERIFY(qobject_cast<HeldCartsSheet *>(shop.top()));
        // No arrow or Tab before it: the sheet must open with its one held cart ready for Enter.
        press(Qt::Key_Return);
        QTRY_COMPARE(cartText(cart), u"Gula Merah x1"_s);
        QVERIFY(shop.context->heldCarts().heldCarts().isEmpty());
        QTRY_COMPARE(focused(), search);

        QCOMPARE(mouse.events, 0);
    }

    // Every screen the owner's drawer leads to: Tab reaches each of its
    // controls and comes round, each one marked; Esc leaves, asking first on
    // a form where something was typed.
    void ownersDrawer_data()
    {
        // Pairs the object name of a drawer entry with that of the screen it must open. An entry
        // added to the drawer is walked only once it has a row here.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        QTest::newRow("products") << u"drawerProducts"_s << u"productListScreen"_s;
        QTest::newRow("cashiers") << u"drawerCashiers"_s << u"cashierManagementScreen"_s;
        QTest::newRow("customers") << u"drawerCustomers"_s << u"customerListScreen"_s;
        QTest::newRow("sales history") << u"drawerSalesHistory"_s << u"salesHistoryScreen"_s;
        QTest::newRow("reports") << u"drawerReports"_s << u"reportsScreen"_s;
        QTest::newRow("update") << u"drawerUpdateInfo"_s << u"updateInfoScreen"_s;
        QTest::newRow("store settings") << u"drawerStoreSettings"_s << u"storeSettingsScreen"_s;
    }

    void ownersDrawer()
    {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        MouseWatch mouse;
        Shop shop;
        CashierScreen *counter = enterAsOwner(shop);
        QVERIFY(counter);

        press(Qt::Key_F10);
        // value(0) gives null while no drawer is shown, so the wait goes on trying instead of
        // reading from an empty list.
        QTRY_VERIFY(shownParts(counter, u"ownerDrawer"_s).value(0));
        QWidget *item = shownParts(counter, u"ownerDrawer"_s).value(0)->findChild<QWidget *>(entry);
        QVERIFY(item);
        // At most twelve steps, and no failure of its own; the comparison after it decides.
        for (int step = 0; step < 12 && focused() != item; ++step)
            press(Qt::Key_Down);
        QCOMPARE(focused(), item);
        QVERIFY(focusIsMarked(item));
        press(Qt::Key_Return);
        QWidget *shown = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (shown = shop.navigator().currentScreen()) && shown->objectName() == screen, kWait);
        // Rows that arrived during the walk would add tab stops halfway round, so loading is
        // finished first.
        QVERIFY(settle(shop.context->database()));
        QTRY_VERIFY(focused() && shown->isAncestorOf(focused()));

        const FocusWalk walk = walkFocus(shown, true, 200);
        QVERIFY2(walk.fault.isEmpty(), qPrintable(walk.fault));
        QVERIFY(walk.closed);
        // A walk can come round neatly and still have passed a control by. Its stops are therefore
        // held against the controls found in the widget tree, and the names are gathered so that
        // one failure lists them all.
        QStringList missed;
        for (QWidget *stop : tabStopsIn(shown)) {
            if (!walk.reached(stop))
                missed << nameOf(stop);
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u", "_s)));
        // Backwards only the marks and the closed round are checked; completeness is settled by
        // the forward walk.
        const FocusWalk back = walkFocus(shown, false, 200);
        QVERIFY2(back.fault.isEmpty(), qPrintable(back.fault));
        QVERIFY(back.closed);

        // Screens that keep no track of typing must leave on a single Esc, without a question.
        if (UnsavedTyping::of(shown)) {
            // Something typed: Esc asks, and "Batal" (Esc) keeps the screen.
            QLineEdit *field = nullptr;
            // The stops are guarded pointers: one whose widget has been deleted since the walk
            // gives null, fails the cast and is passed over.
            for (const QPointer<QWidget> &stop : walk.stops) {
                if ((field = qobject_cast<QLineEdit *>(stop.data())))
                    break;
            }
            QVERIFY(field);
            // Set directly, as the walk has already shown that Tab gets here. With the Tab reason
            // a line edit selects its text, so the "x" replaces what was there.
            field->setFocus(Qt::TabFocusReason);
            type(u"x"_s);
            press(Qt::Key_Escape);
            QTRY_VERIFY(shop.top() && shop.top()->objectName() == u"confirmDialog"_s);
            press(Qt::Key_Escape);
            QTRY_COMPARE(shop.top(), shown);
            // Asking a second time shows that cancelling kept the typed text and its unsaved
            // state; this time the question is confirmed, by Tab and Space.
            press(Qt::Key_Escape);
            QTRY_VERIFY(shop.top() && shop.top()->objectName() == u"confirmDialog"_s);
            QVERIFY(tabTo(shop.top()->findChild<QPushButton *>(u"confirmAction"_s)));
            press(Qt::Key_Space);
        } else {
            press(Qt::Key_Escape);
        }
        QTRY_COMPARE(shop.top(), static_cast<QWidget *>(counter));
        QTRY_COMPARE(focused(), part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field());
        QCOMPARE(mouse.events, 0);
    }

    // The keyboard's marks as a person sees them, wide and narrow: a tile of
    // the grid, a payment method, and a message that leaves "Selesai" clear.
    void screenshots_data() { cashiersDay_data(); }

    void screenshots()
    {
        QFETCH(QSize, size);
        Shop shop(size);
        const QString suffix = u"_"_s + QString::number(size.width());
        QTRY_VERIFY_WITH_TIMEOUT(focused() && focused()->objectName() == u"ownerTile"_s, kWait);
        // Waits for the screen to come to rest, so the picture does not depend on how far the
        // window had got.
        QVERIFY(settleScreen(shop.window.get()));
        QVERIFY(shop.window->grab().save(shotPath(u"keys_user_selection"_s + suffix)));
        CashierScreen *counter = enterAsOwner(shop);
        QVERIFY(counter);
        type(u"gula"_s);
        QTRY_COMPARE(part<CashierProductGrid>(counter, u"productGrid"_s)->products().size(), 2);
        press(Qt::Key_Down);
        press(Qt::Key_Right);
        QVERIFY(settleScreen(shop.window.get()));
        QVERIFY(shop.window->grab().save(shotPath(u"keys_grid"_s + suffix)));
        press(Qt::Key_Return);
        QTRY_VERIFY(!shop.context->cart().isEmpty());
        press(Qt::Key_F2);
        PaymentSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = PaymentSheet::openSheet(shop.navigator())) && sheet->isReady());
        QVERIFY(tabTo(methodSegment(sheet, PaymentMethod::qris)));
        // No sale has failed; the message is put up directly while the sheet is open, so the
        // picture shows both together.
        shop.navigator().showMessage(u"Gagal menyimpan transaksi: disk penuh"_s);
        QVERIFY(settleScreen(shop.window.get()));
        QVERIFY(shop.window->grab().save(shotPath(u"keys_payment"_s + suffix)));
        // The key that opened the sheet also closes it. Had it paid instead, the receipt would be
        // on top and not the counter.
        press(Qt::Key_F2);
        QTRY_COMPARE(shop.top(), static_cast<QWidget *>(counter));
    }

    // The product form with "Punya varian" on by keys (the ring clear of its
    // label, the opening stock saying why it takes nothing) and the category
    // rows with the keys on one of them.
    void formScreenshots_data() { cashiersDay_data(); }

    void formScreenshots()
    {
        QFETCH(QSize, size);
        Shop shop(size);
        const QString suffix = u"_"_s + QString::number(size.width());
        // Two categories, so that the list further down has a second row to move to.
        await(shop.context->productRepository().createCategory(u"Minuman"_s, 0));
        await(shop.context->productRepository().createCategory(u"Sembako"_s, 1));
        QTRY_VERIFY_WITH_TIMEOUT(focused() && focused()->objectName() == u"ownerTile"_s, kWait);
        // Pushed straight over the user selection without a log-in, since only the look of the
        // form matters here. The wait for the owner tile comes first, so that screen has finished
        // taking the focus.
        auto *form = new ProductFormScreen(*shop.context, shop.navigator());
        shop.navigator().push(form);
        QTRY_COMPARE(shop.navigator().currentScreen(), static_cast<QWidget *>(form));
        // Nothing is focused by hand: the form has to put the focus in a field by itself when it
        // opens.
        type(u"Kopi Bubuk"_s);
        QVERIFY(settleScreen(shop.window.get()));
        QVERIFY(tabTo(part<ToggleSwitch>(form, u"variantsSwitch"_s)));
        press(Qt::Key_Space);
        QVERIFY(part<ToggleSwitch>(form, u"variantsSwitch"_s)->isChecked());
        QVERIFY(settleScreen(shop.window.get()));
        QVERIFY(shop.window->grab().save(shotPath(u"keys_form_variants"_s + suffix)));

        auto *categories = new CategoryManagementDialog(*shop.context);
        shop.navigator().showDialog<bool>(categories);
        QTRY_COMPARE(part<CategoryReorderList>(categories, u"categoryReorderList"_s)->rows().size(),
                     2);
        QVERIFY(settle(shop.context->database()));
        // The rows are fetched again after the database has settled, so the Tabs look for a row of
        // the list as it stands now.
        QVERIFY(
            tabTo(part<CategoryReorderList>(categories, u"categoryReorderList"_s)->rows().at(1)));
        QVERIFY(settleScreen(shop.window.get()));
        QVERIFY(shop.window->grab().save(shotPath(u"keys_categories"_s + suffix)));
    }
};

QTEST_MAIN(TestKeyboardWalks)
#include "tst_keyboard_walks.moc"
