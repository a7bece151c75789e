// The owner sets up the shop through the real screens over a real file, and
// the rest of the program follows: the shop's details, tax and QRIS code
// reach the counter, the payment sheet, the receipt and its PDF; an owner PIN
// made in the settings lets cashiers be added, and a new cashier opens the
// counter with the PIN given.
#include "app/app_routes.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/cashier/cashier_screen.h"
#include "features/cashier/cashier_search_bar.h"
#include "features/cashier/payment_sheet.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/customers/debt_payment_dialog.h"
#include "features/customers/list_row.h"
#include "features/customers/row_list_view.h"
#include "features/people/cashier_management_screen.h"
#include "features/people/user_selection_screen.h"
#include "features/receipt/receipt_screen.h"
#include "features/receipt/receipt_view.h"
#include "features/settings/store_image_picker.h"
#include "features/settings/store_settings_screen.h"
#include "features/settings/tax_section.h"
#include "features/shell/owner_drawer.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/payment_parts.h"
#include "support/pdf_document.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"
#include "ui/amount_field.h"
#include "ui/app_theme.h"
#include "ui/floating_add_button.h"
#include "ui/floating_message.h"
#include "ui/image_box.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/summary_row.h"
#include "ui/toggle_switch.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Upper limit in milliseconds for the waits on screens. A wait ends as soon as its condition
// holds, so a high limit costs time only when a test fails.
constexpr int kWait = 15000;

// The program's wiring: the user selection leading to the cashier screen in
// owner mode, with the owner's drawer and every route of the program.
struct Shop : WindowFixture
{
    QTemporaryDir downloads; // the owner's own files, outside the program's folders

    Shop()
        : WindowFixture(
              {.registry = {.supabaseConfigured = false}, .routes = appRoutes, .home = false})
    {
    }

    // Null whenever another kind of screen is on top, so it also tells whether the program has
    // come back to the counter. Check the result before using it.
    CashierScreen *counter() const
    {
        return qobject_cast<CashierScreen *>(navigator->currentScreen());
    }

    // The counter in owner mode, above the user selection.
    CashierScreen *openCounter()
    {
        navigator->resetTo(new UserSelectionScreen(*context, *navigator));
        navigator->replace(new CashierScreen(*context, *navigator));
        // Null when the counter is not on top in time; callers verify the result before they go
        // on.
        return QTest::qWaitFor([&] { return counter() != nullptr; }, kWait) ? counter() : nullptr;
    }

    // Opens the drawer on the counter and takes the entry `label`.
    void takeDrawerEntry(const QString &label)
    {
        // A failed check in here returns from this helper only, not from the test. Callers notice
        // it because the screen they wait for next does not come.
        CashierScreen *screen = counter();
        QVERIFY(screen);
        QTest::mouseClick(part<QToolButton>(screen, u"drawerButton"_s), Qt::LeftButton);
        // value(0) gives null for an empty list, where an index would be out of range. The cast
        // passes null on and the check below reports it.
        auto *drawer = qobject_cast<OwnerDrawer *>(shownParts(screen, u"ownerDrawer"_s).value(0));
        QVERIFY(drawer);
        QPushButton *entry = titled<QPushButton>(drawer, label);
        QVERIFY2(entry, qPrintable(label));
        QTest::mouseClick(entry, Qt::LeftButton);
    }

    StoreSettingsScreen *openStoreSettings()
    {
        takeDrawerEntry(u"Pengaturan Toko"_s);
        auto *settings = waitForScreen<StoreSettingsScreen>(kWait);
        // There are two waits: for the screen, then for its data. The && keeps the second from
        // touching a null screen, and running out of time in either gives null.
        const bool loaded =
            settings && QTest::qWaitFor([settings] { return settings->isLoaded(); }, kWait);
        return loaded ? settings : nullptr;
    }

    // Esc, as the owner leaves a screen; whether the screen went.
    bool back()
    {
        // The old screen is remembered only as an address to compare with, so it does not matter
        // if leaving destroys it. The result says that the top changed, not what is there now;
        // tests check that themselves.
        QWidget *top = navigator->currentScreen();
        // The key goes to the widget with the focus, as from a real keyboard, and to the screen
        // itself when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top,
                        Qt::Key_Escape);
        return QTest::qWaitFor([&] { return navigator->currentScreen() != top; }, kWait);
    }

    // Stores a product and then its opening stock of 20. The movement needs the id that
    // createProduct() returns, so the first call is awaited before the second is built. The cost
    // is half the price: 75000 gives 37500.
    void product(const QString &name, const QString &sku, qint64 price)
    {
        ProductRepository::NewProduct p;
        p.name = name;
        p.sku = sku;
        p.unit = u"pcs"_s;
        p.costPrice = price / 2;
        p.sellPrice = price;
        const Product made = await(context->productRepository().createProduct(p));
        StockRepository::NewMovement m;
        m.productId = made.id;
        m.qtyChange = 20;
        m.type = StockMovementType::initial;
        m.deviceId = u"test-device"_s;
        await(context->stockRepository().addMovement(m));
    }

    // A QR-like picture in the owner's downloads.
    QString qrPicture()
    {
        // The grid has 29 by 29 points, 10 pixels apart, so the last one lies at 280, inside the
        // 290 pixels. A point is black when x * 7 + y * 13 divides by 3: (1, 2) gives 33 and is
        // black, (1, 1) gives 20 and stays white. The tests need a picture that loads, not one
        // that can be scanned.
        QImage image(290, 290, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 29; ++x) {
                if ((x * 7 + y * 13) % 3 == 0)
                    image.setPixelColor(x * 10, y * 10, Qt::black);
            }
        }
        const QString path = downloads.filePath(u"qris-toko.png"_s);
        image.save(path);
        return path;
    }
};

// Types over whatever the field holds. Real keys go through the field's validator and emit
// textEdited, which setText() does not, so the screens react as they do to the owner. Without the
// select and Backspace the new text would be added to the old.
void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

QString pdfText(const QByteArray &pdf)
{
    // The buffer is declared before the document and so outlives it, as the document may still
    // read from it. Only the first page is read. A PDF that does not load gives an empty text,
    // which then fails the caller's search.
    QBuffer buffer;
    QPdfDocument doc;
    return loadPdf(doc, buffer, pdf, 10000) ? doc.getAllText(0).text() : QString();
}

} // namespace

// Each test builds its own Shop, so products, settings and PINs of one test do not reach the next,
// and the tests can run in any order.
class TestShopSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // Name, address, phone, tax at 11 % and a QRIS picture saved in the
    // settings show up at the next sale: the tax row and the QRIS code in the
    // payment sheet, the shop's header on the receipt and in its PDF.
    void storeSettingsReachTheSaleAndItsReceipt()
    {
        Shop shop;
        // A round price makes the tax easy to follow: 11 % of 100000 is 11000, so the sheet has to
        // ask for 111000 and the receipt has to show 11000 as tax.
        shop.product(u"Gula Pasir 1 kg"_s, u"GULA1"_s, 100000);
        QVERIFY(shop.openCounter());

        StoreSettingsScreen *settings = shop.openStoreSettings();
        QVERIFY(settings);
        retype(settings->findChild<QLineEdit *>(u"store_name"_s), u"Toko Sembako Maju"_s);
        retype(settings->findChild<QLineEdit *>(u"store_address"_s), u"Jl. Melati 5, Bandung"_s);
        retype(settings->findChild<QLineEdit *>(u"store_phone"_s), u"0812-3456-7890"_s);
        TaxSection *tax = part<TaxSection>(settings, u"taxSection"_s);
        // One click has to turn the tax on, which holds only while a new shop starts with it off.
        // The check below catches a changed default before the rate is typed.
        QTest::mouseClick(part<ToggleSwitch>(tax, u"tax_enabled"_s), Qt::LeftButton);
        QVERIFY(part<ToggleSwitch>(tax, u"tax_enabled"_s)->isChecked());
        retype(part<QLineEdit>(tax, u"tax_rate"_s), u"11"_s);
        const QString original = shop.qrPicture();
        // The test picker takes its answer from this list, so it has to be filled before the click
        // that opens the picker.
        shop.platform.imagePicker->answers = {original};
        auto *qris = settings->findChild<StoreImagePicker *>(u"store_qris_image"_s);
        QTest::mouseClick(qris, Qt::LeftButton);
        QTRY_VERIFY(qris->showsImage());
        QTest::mouseClick(part<PrimaryButton>(settings, u"saveSettings"_s), Qt::LeftButton);
        // The message is awaited before the screen is left, so the sale below starts from settings
        // that are stored.
        QTRY_COMPARE(shop.message(), u"Pengaturan toko berhasil disimpan."_s);
        // After saving, the field points into the program's documents folder and no longer to the
        // picked file. The payment sheet is later compared with this path.
        const QString copy = qris->path();
        QVERIFY(copy.startsWith(shop.platform.directories->documentsDir()));
        QVERIFY(shop.back());
        CashierScreen *counter = shop.counter();
        QVERIFY(counter);

        // The owner tidies the downloads away: the shop keeps its copy.
        QVERIFY(QFile::remove(original));

        // A sale.
        QLineEdit *search = part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field();
        search->setFocus();
        // The SKU and Return put the product in the cart without a click. The cart is awaited,
        // since the lookup need not be done when the key returns.
        QTest::keyClicks(search, u"GULA1"_s);
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(shop.context->cart().items().size(), qsizetype(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        PaymentSheet *sheet = nullptr;
        // The sheet is looked up again on each try, as it may not be open yet. The && keeps
        // isReady() from being called on null.
        QTRY_VERIFY((sheet = PaymentSheet::openSheet(*shop.navigator)) && sheet->isReady());
        // isVisibleTo() asks whether the row would show with the sheet, whatever the state of the
        // window around it.
        QVERIFY(part<SummaryRow>(sheet, u"paymentTax"_s)->isVisibleTo(sheet));
        QCOMPARE(part<SummaryRow>(sheet, u"paymentTax"_s)->labelText(), u"Pajak (11%)"_s);
        QCOMPARE(sheet->total(), 111000);
        QTest::mouseClick(methodSegment(sheet, PaymentMethod::qris), Qt::LeftButton);
        QVERIFY(part<ImageBox>(sheet, u"qrisImage"_s)->isVisibleTo(sheet));
        QVERIFY(part<ImageBox>(sheet, u"qrisImage"_s)->hasImage());
        // The sheet has to show the shop's copy; the picked file is gone by now, so a path to it
        // could not load.
        QCOMPARE(part<ImageBox>(sheet, u"qrisImage"_s)->path(), copy);
        QTest::mouseClick(part<PrimaryButton>(sheet, u"finishButton"_s), Qt::LeftButton);

        auto *receipt = shop.waitForScreen<ReceiptScreen>(kWait);
        QVERIFY(receipt);
        QCOMPARE(receipt->receipt().tax, 11000);
        // The card on screen shows the name and the address; the phone is for
        // the text and the PDF.
        QCOMPARE(receipt->receipt().storePhone, u"0812-3456-7890"_s);
        // The first two labels are the shop's header. mid() returns a shorter list when there are
        // fewer, so the comparison fails instead of reading past the end.
        const QStringList shown = labelTexts(part<ReceiptView>(receipt, u"receiptView"_s));
        QVERIFY2(shown.mid(0, 2) ==
                     (QStringList{u"Toko Sembako Maju"_s, u"Jl. Melati 5, Bandung"_s}),
                 qPrintable(shown.join(u'\n')));

        QTest::mouseClick(part<QPushButton>(receipt, u"printPdf"_s), Qt::LeftButton);
        // The test printer keeps the job, so the bytes can be read back here. The count also shows
        // that one click makes one job.
        QTRY_COMPARE(shop.platform.pdfPrinter->jobs.size(), 1);
        const QString pdf = pdfText(shop.platform.pdfPrinter->jobs.constFirst().pdf);
        // Inside this loop the name part means the string and hides the helper function used
        // above.
        for (const QString &part :
             {u"Toko Sembako Maju"_s, u"Jl. Melati 5, Bandung"_s, u"Telp: 0812-3456-7890"_s})
            QVERIFY2(pdf.contains(part), qPrintable(part + u" in\n"_s + pdf));
    }

    // Credit at the counter, then the customer's page: the part not paid is
    // owed, and a repayment of it from the keyboard clears it.
    void creditSaleAtTheCounterIsOwedUntilRepaid()
    {
        Shop shop;
        shop.product(u"Beras 5 kg"_s, u"BRS5"_s, 75000);
        const Customer sari = await(
            shop.context->customerRepository().createCustomer(u"Bu Sari"_s, u"0812 3456 7890"_s));
        CashierScreen *counter = shop.openCounter();
        QVERIFY(counter);
        QLineEdit *search = part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field();
        search->setFocus();
        QTest::keyClicks(search, u"BRS5"_s);
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(shop.context->cart().items().size(), 1);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        PaymentSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = PaymentSheet::openSheet(*shop.navigator)) && sheet->isReady());
        // The customer is handed to the sheet directly, without the picker. The debt checked at
        // the end is booked under this customer's id.
        sheet->setCustomer(sari);
        QTest::mouseClick(methodSegment(sheet, PaymentMethod::credit), Qt::LeftButton);
        // The amount is what is paid now: 75000 less 20000 leaves 55000 owed, the figure expected
        // on the customer's page. Return in the field then finishes the sale.
        retype(part<AmountField>(sheet, u"amountField"_s), u"20000"_s);
        QTest::keyClick(part<AmountField>(sheet, u"amountField"_s), Qt::Key_Return);
        QTRY_VERIFY(shop.waitForScreen<ReceiptScreen>(kWait));
        QVERIFY(shop.back());
        // Compares with the pointer kept from the start: the same counter has to come back, not a
        // new one.
        QTRY_COMPARE(shop.counter(), counter);

        shop.takeDrawerEntry(u"Pelanggan"_s);
        auto *list = shop.waitForScreen<CustomerListScreen>(kWait);
        QVERIFY(list);
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(list, u"customerSearch"_s));
        // The counter's late "back to the search" after its receipt must not
        // take the keys into its own field, hidden under this screen.
        QVERIFY(settle(shop.context->database()));
        // A plain compare, not a retried one: the focus must still be here at this moment, and a
        // retry would hide a short loss of it.
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(list, u"customerSearch"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"sari"_s);
        // The row count is tested first because constFirst() must not be called on an empty list,
        // which a retry may meet while the search runs.
        QTRY_VERIFY(part<RowListView>(list, u"customerList"_s)->rows().size() == 1 &&
                    part<RowListView>(list, u"customerList"_s)->rows().constFirst().title ==
                        u"Bu Sari"_s);
        // Down goes from the search field to the found row and Return opens it, so the page is
        // reached without the mouse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *detail = shop.waitForScreen<CustomerDetailScreen>(kWait);
        QVERIFY(detail);
        QTRY_VERIFY(detail->isLoaded());
        QCOMPARE(part<QLabel>(detail, u"customerDebt"_s)->text(), u"Hutang: Rp 55.000"_s);

        QTRY_COMPARE(QApplication::focusWidget(), part<QPushButton>(detail, u"recordPayment"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        DebtPaymentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<DebtPaymentDialog *>(shop.topDialog())));
        QTRY_COMPARE(QApplication::focusWidget(), part<AmountField>(dialog, u"paymentAmount"_s));
        // Tab leaves the amount as the dialog filled it in. The debt falls to 0 below without a
        // figure typed, so the dialog has to offer the full 55000.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<PrimaryButton>(dialog, u"saveButton"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(part<QLabel>(detail, u"customerDebt"_s)->text(), u"Hutang: Rp 0"_s);
        QVERIFY(!part<QPushButton>(detail, u"recordPayment"_s)->isVisible());
        // Asks the repository as well, so that a label set to 0 without a stored repayment does
        // not pass.
        QCOMPARE(await(shop.context->customerRepository().outstandingDebt(sari.id)), 0);
    }

    // Without an owner PIN no cashier can be added; "Buat PIN" in the
    // settings opens the way, and the new cashier's tile on the user
    // selection opens the counter with the PIN given.
    void ownerPinOpensTheWayForANewCashier()
    {
        Shop shop;
        QVERIFY(shop.openCounter());

        shop.takeDrawerEntry(u"Kelola Kasir"_s);
        auto *management = shop.waitForScreen<CashierManagementScreen>(kWait);
        QVERIFY(management);
        auto *warning = management->findChild<QWidget *>(u"pinWarning"_s);
        QTRY_VERIFY(warning->isVisible());
        // Without an owner PIN the button is disabled, not hidden, and its tooltip gives the
        // reason.
        QVERIFY(!part<FloatingAddButton>(management, u"addButton"_s)->isEnabled());
        QCOMPARE(part<FloatingAddButton>(management, u"addButton"_s)->toolTip(),
                 u"Set PIN Pemilik terlebih dahulu"_s);
        QVERIFY(shop.back());

        StoreSettingsScreen *settings = shop.openStoreSettings();
        QVERIFY(settings);
        QPushButton *create = nullptr;
        // The button keeps its object name while its text goes from "Buat PIN" to "Ganti PIN", so
        // this pointer still serves for the later check.
        QTRY_VERIFY((create = settings->findChild<QPushButton *>(u"changeOwnerPin"_s)) &&
                    create->isVisible());
        QCOMPARE(create->text(), u"Buat PIN"_s);
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_VERIFY(shop.topDialog());
        // Keys go to whatever has the focus, so the dialog has to have put it in the first field
        // before typing starts. The PIN is then typed twice, with Tab between the fields and
        // Return to save.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"newPin"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"9753"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), u"9753"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(shop.message(), u"PIN Pemilik berhasil dibuat."_s);
        QVERIFY(!shop.topDialog());
        QTRY_COMPARE(create->text(), u"Ganti PIN"_s);
        QVERIFY(shop.back());

        shop.takeDrawerEntry(u"Kelola Kasir"_s);
        // The earlier pointer belongs to the screen that was left with Esc, so the screen has to
        // be fetched again.
        management = shop.waitForScreen<CashierManagementScreen>(kWait);
        QVERIFY(management);
        QTRY_VERIFY(part<FloatingAddButton>(management, u"addButton"_s)->isEnabled());
        QVERIFY(!management->findChild<QWidget *>(u"pinWarning"_s)->isVisible());
        QTest::mouseClick(part<FloatingAddButton>(management, u"addButton"_s), Qt::LeftButton);
        QTRY_VERIFY(shop.topDialog());
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"cashierName"_s);
        // Return moves from the name to the PIN, then to its repetition, and at last saves. The
        // name is typed in lower case, yet the tile and the session below have to show "Sari".
        QTest::keyClicks(QApplication::focusWidget(), u"sari"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), u"1357"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), u"1357"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!shop.topDialog());
        QTRY_COMPARE(management->findChildren<QWidget *>(u"cashierRow"_s).size(), 1);
        QVERIFY(shop.back());

        shop.takeDrawerEntry(u"Pilih Pengguna"_s);
        auto *selection = shop.waitForScreen<UserSelectionScreen>(kWait);
        QVERIFY(selection);
        QPushButton *tile = nullptr;
        // The search runs anew on each try, because the tiles may appear after the screen does.
        // Tiles are told apart by their accessible name, which has to match exactly.
        QTRY_VERIFY([&] {
            for (QPushButton *t : selection->findChildren<QPushButton *>(u"cashierTile"_s)) {
                if (t->accessibleName() == u"Sari"_s)
                    tile = t;
            }
            return tile != nullptr;
        }());
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(shop.topDialog());
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"pinField"_s);
        // This is the cashier's PIN, 1357, and not the owner's 9753. As the two differ, the
        // counter opening shows that the cashier's own PIN was accepted.
        QTest::keyClicks(QApplication::focusWidget(), u"1357"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(shop.waitForScreen<CashierScreen>(kWait));
        const auto &onDuty = shop.context->cashierSession().current();
        // The session holds an optional: it has to be checked before the name is read, and a
        // failed check leaves the test here.
        QVERIFY(onDuty.has_value());
        QCOMPARE(onDuty->name, u"Sari"_s);
        // A cashier on duty has no drawer.
        QVERIFY(!part<QToolButton>(shop.counter(), u"drawerButton"_s)->isVisible());
    }
};

QTEST_MAIN(TestShopSetup)
#include "tst_shop_setup.moc"
