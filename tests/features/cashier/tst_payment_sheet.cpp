// The payment sheet over a real database: tax, amounts, the four ways of
// payment, customers and a sale that cannot be stored.
#include "counter_fixture.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "support/refused_writes.h"
#include "support/screen_parts.h"

#include "features/customers/add_customer_dialog.h"
#include "features/customers/customer_picker_sheet.h"
#include "features/receipt/receipt_screen.h"
#include "support/focus_walk.h"
#include "support/worker_hold.h"
#include "ui/amount_field.h"
#include "ui/app_theme.h"
#include "ui/image_box.h"
#include "ui/overlay_route.h"
#include "ui/primary_button.h"
#include "ui/summary_row.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// The price is also put into the second argument, so 22000 becomes "B-22000" and sheets opened at
// different prices use different codes.
PaymentSheet *openSheet(CounterFixture &f, qint64 price)
{
    return f.openPaymentSheet(u"Barang"_s, u"B-"_s + QString::number(price), price);
}

// Reads the raw number each button carries in its "amount" property, not its formatted text such
// as "Rp 35.000". The order is the one `shownParts` returns, and the tests compare it as well. A
// button without the property would read as 0.
QList<qint64> quickAmounts(const PaymentSheet *sheet)
{
    QList<qint64> amounts;
    for (const QPushButton *button : shownParts<QPushButton>(sheet, u"quickAmount"_s))
        amounts << button->property("amount").toLongLong();
    return amounts;
}

// Keys as the window system delivers them, stamped `gapMs` apart from `start`:
// a scanner sends a code within a few milliseconds, a person takes far longer.
// Returns the stamp after the last key.
ulong stampedKeys(const QString &text, ulong start, ulong gapMs, bool enter)
{
    ulong stamp = start;
    const auto send = [&stamp](int key, const QString &keyText) {
        // Looked up again for every key, because the key before it may have moved the focus.
        QWidget *target = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        // The constructor takes no timestamp, so it is set by hand. `sendEvent` delivers at once,
        // which makes the stamps the test's own and independent of how fast the machine runs.
        press.setTimestamp(stamp);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        release.setTimestamp(stamp);
        // The press may have moved the focus or closed what held it. The release is sent only if
        // the same widget still has the focus, so it cannot land on another control.
        if (QApplication::focusWidget() == target)
            QApplication::sendEvent(target, &release);
    };
    for (const QChar c : text) {
        // The gap comes before the key, so the first key is stamped `start + gapMs`, not `start`.
        stamp += gapMs;
        // Works for digits alone: Qt's digit keys are consecutive, so '7' becomes Key_0 + 7. A
        // letter would give an unrelated key code.
        send(Qt::Key_0 + (c.unicode() - u'0'), QString(c));
    }
    if (enter) {
        stamp += gapMs;
        send(Qt::Key_Return, u"\r"_s);
    }
    return stamp;
}

} // namespace

// Drives the payment sheet as a cashier would, with keys and clicks, and checks the result on the
// sheet, on the receipt and in the database. Each test builds its own `CounterFixture`, writes the
// settings it needs, then opens the sheet and finishes with Enter or "Selesai". Saving ends later
// than the key press, so success is awaited with the QTRY macros, while a sale that must not
// happen is checked after `settle()`. The failure and saving tests refuse writes or hold the
// database worker to see the sheet in between.
class TestPaymentSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void taxFromTheSettings_data()
    {
        QTest::addColumn<QString>("enabled"); // "-" leaves the key out
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("taxRow");
        QTest::addColumn<QString>("taxLabel");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<qint64>>("quick");
        // 11% of 100000 is 11000, so the total is 111000. The quick amounts build on the total
        // with tax: rounded up it is 115000, then 125000, 135000 and 165000.
        QTest::newRow("on at the default 11%")
            << u"true"_s << u"-"_s << true << u"Pajak (11%)"_s << qint64(111000)
            << QList<qint64>{111000, 115000, 125000, 135000, 165000};
        // Without the switch tax is off, and the stored rate of 12 must have no effect.
        QTest::newRow("switch missing") << u"-"_s << u"12"_s << false << QString() << qint64(100000)
                                        << QList<qint64>{100000, 110000, 120000, 150000};
        // A rate that cannot be read falls back to 11%, as a missing one does; it does not turn
        // the tax off.
        QTest::newRow("letters as rate")
            << u"true"_s << u"abc"_s << true << u"Pajak (11%)"_s << qint64(111000)
            << QList<qint64>{111000, 115000, 125000, 135000, 165000};
        QTest::newRow("empty rate")
            << u"true"_s << QString() << true << u"Pajak (11%)"_s << qint64(111000)
            << QList<qint64>{111000, 115000, 125000, 135000, 165000};
        QTest::newRow("rate 0 shows no tax row")
            << u"true"_s << u"0"_s << false << QString() << qint64(100000)
            << QList<qint64>{100000, 110000, 120000, 150000};
    }

    void taxFromTheSettings()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, rate);
        QFETCH(bool, taxRow);
        QFETCH(QString, taxLabel);
        QFETCH(qint64, total);
        QFETCH(QList<qint64>, quick);
        CounterFixture f;
        // "-" skips the write, so the sheet meets a missing key. The empty rate row is a different
        // case: there an empty string is really stored.
        if (enabled != u"-"_s)
            f.setting(SettingKeys::kTaxEnabled, enabled);
        if (rate != u"-"_s)
            f.setting(SettingKeys::kTaxRate, rate);
        PaymentSheet *sheet = openSheet(f, 100000);
        QVERIFY(sheet);
        // `isVisibleTo` asks whether the row would show within the sheet, whatever the state of
        // the window around it.
        QCOMPARE(part<SummaryRow>(sheet, u"paymentTax"_s)->isVisibleTo(sheet), taxRow);
        if (taxRow)
            QCOMPARE(part<SummaryRow>(sheet, u"paymentTax"_s)->labelText(), taxLabel);
        QCOMPARE(sheet->total(), total);
        // The field starts filled with the total, which is why the bare Enter further down pays
        // the exact amount.
        QCOMPARE(part<AmountField>(sheet, u"amountField"_s)->text(), QString::number(total));
        QCOMPARE(quickAmounts(sheet), quick);
        QVERIFY(part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());

        // The sale stores the tax it showed.
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        // The price is 100000 in every row, so the rest of the total is the tax: 11000 with tax, 0
        // without.
        QCOMPARE(f.count(u"SELECT tax FROM transactions"_s), total - 100000);
        QCOMPARE(f.count(u"SELECT total FROM transactions"_s), total);
        QCOMPARE(f.current<ReceiptScreen>()->receipt().tax, total - 100000);
    }

    void quickAmountsAndCash()
    {
        CounterFixture f;
        PaymentSheet *sheet = openSheet(f, 22000);
        QVERIFY(sheet);
        QCOMPARE(quickAmounts(sheet), (QList<qint64>{22000, 25000, 35000, 45000, 75000}));
        QCOMPARE(shownParts<QPushButton>(sheet, u"quickAmount"_s).at(2)->text(), u"Rp 35.000"_s);
        // Index 2 is the 35000 button; on a total of 22000 it leaves 13000 in change.
        QTest::mouseClick(shownParts<QPushButton>(sheet, u"quickAmount"_s).at(2), Qt::LeftButton);
        QCOMPARE(part<AmountField>(sheet, u"amountField"_s)->text(), u"35000"_s);
        QCOMPARE(part<SummaryRow>(sheet, u"paymentChange"_s)->amount(), qint64(13000));
        QVERIFY(part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());

        // Less than the total: change shows 0 and "Selesai" waits.
        part<AmountField>(sheet, u"amountField"_s)->selectAll();
        // The selected text is replaced by the first digit. Dropping "a", "." and "-" leaves
        // 21999, one Rupiah short of the total, which is the closest amount that must still be
        // refused.
        QTest::keyClicks(part<AmountField>(sheet, u"amountField"_s), u"2a1.9-99"_s);
        QCOMPARE(part<AmountField>(sheet, u"amountField"_s)->text(), u"21999"_s); // digits only
        QCOMPARE(part<SummaryRow>(sheet, u"paymentChange"_s)->amount(), qint64(0));
        QVERIFY(!part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());
        press(Qt::Key_Return); // Enter is taken, and does nothing
        // Waits for pending work before counting, so that a sale wrongly started by Enter would be
        // in the table by then.
        QVERIFY(f.settle());
        QVERIFY(f.paymentSheet());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);

        // Too many digits to be money reads as nothing, not a wrapped number.
        part<AmountField>(sheet, u"amountField"_s)->setText(QString(25, u'9'));
        // `qint64` holds at most 19 digits, and 25 nines are far past it. `setText` puts them in
        // the field in one go, unlike typing, which stops at the last digit that fits; the reading
        // has to cope with both.
        QCOMPARE(sheet->paid(), qint64(0));
        QVERIFY(!part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());

        QTest::keyClick(part<AmountField>(sheet, u"amountField"_s), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(part<AmountField>(sheet, u"amountField"_s), u"22000"_s);
        QCOMPARE(sheet->change(), qint64(0));
        QVERIFY(part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());
        // The keypad's Enter is a different key code from Return in Qt, so it is tried separately
        // here.
        QTest::keyClick(part<AmountField>(sheet, u"amountField"_s), Qt::Key_Enter,
                        Qt::KeypadModifier);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.count(u"SELECT paid FROM transactions"_s), 22000);
    }

    // With no image set there is nothing for the customer to scan, so the sheet shows the notice
    // in place of the image box. Both ways to finish are closed: the button is disabled and Enter
    // stores nothing.
    void qrisWithoutAnImage()
    {
        CounterFixture f;
        PaymentSheet *sheet = openSheet(f, 15000);
        QTest::mouseClick(methodSegment(sheet, PaymentMethod::qris), Qt::LeftButton);
        QCOMPARE(sheet->method(), PaymentMethod::qris);
        QVERIFY(part<QWidget>(sheet, u"qrisMissing"_s)->isVisibleTo(sheet));
        QVERIFY(!part<ImageBox>(sheet, u"qrisImage"_s)->isVisibleTo(sheet));
        QVERIFY(!part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());
        press(Qt::Key_Return);
        QVERIFY(f.settle());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);
    }

    void qrisImageGoodAndBroken()
    {
        // Declared before the fixture, so the folder outlives the screens that read images from
        // it.
        QTemporaryDir dir;
        const QString broken = dir.filePath(u"qris.png"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text under a .png name: the file exists and the setting is filled, but no image
        // can be decoded from it.
        file.write("ini bukan gambar");
        file.close();

        CounterFixture f;
        f.setting(SettingKeys::kStoreQrisImage, broken);
        PaymentSheet *sheet = openSheet(f, 15000);
        sheet->setMethod(PaymentMethod::qris);
        QVERIFY(part<ImageBox>(sheet, u"qrisImage"_s)->isVisibleTo(sheet));
        QVERIFY(!part<ImageBox>(sheet, u"qrisImage"_s)->hasImage()); // the placeholder
        QVERIFY(
            part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled()); // only the setting counts
        // The amount field does not matter for QRIS.
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.text(u"SELECT payment_method FROM transactions"_s), u"qris"_s);
        // Paid equals the total of 15000 and the change is 0, because QRIS is settled in full.
        QCOMPARE(f.count(u"SELECT paid FROM transactions"_s), 15000);
        QCOMPARE(f.count(u"SELECT change FROM transactions"_s), 0);

        const QString good = dir.filePath(u"good.png"_s);
        QImage code(120, 120, QImage::Format_RGB32);
        code.fill(Qt::black);
        QVERIFY(code.save(good));
        f.setting(SettingKeys::kStoreQrisImage, good);
        // Escape leaves the receipt for the counter. The new path is stored before the second
        // sheet is opened, and `sheet` is then set to that new sheet, as the first one belongs to
        // the finished sale.
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);
        sheet = openSheet(f, 15000);
        sheet->setMethod(PaymentMethod::qris);
        QVERIFY(part<ImageBox>(sheet, u"qrisImage"_s)->hasImage());
        QTest::mouseClick(part<ImageBox>(sheet, u"qrisImage"_s), Qt::LeftButton);
        // A click on the image opens it in a dialog above the sheet. Closing the dialog must bring
        // back the same sheet, not end the payment.
        QTRY_COMPARE(f.navigator->topmostContent()->objectName(), u"qrisDialog"_s);
        QVERIFY(f.navigator->topmostContent()->findChild<ImageBox *>()->hasImage());
        QTest::mouseClick(f.navigator->findChild<QPushButton *>(u"qrisClose"_s), Qt::LeftButton);
        QTRY_COMPARE(f.navigator->topmostContent(), static_cast<QWidget *>(sheet));
    }

    void edcNotesTheBank_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("bank");
        QTest::newRow("bank between blanks") << u"  BCA  "_s << u"EDC: BCA"_s << u"BCA"_s;
        QTest::newRow("words capitalised")
            << u"bank mandiri"_s << u"EDC: Bank Mandiri"_s << u"Bank Mandiri"_s;
        QTest::newRow("no bank") << QString() << u"<null>"_s << u"<none>"_s;
    }

    void edcNotesTheBank()
    {
        QFETCH(QString, typed);
        QFETCH(QString, note);
        QFETCH(QString, bank);
        CounterFixture f;
        PaymentSheet *sheet = openSheet(f, 40000);
        QTest::mouseClick(methodSegment(sheet, PaymentMethod::edc), Qt::LeftButton);
        QVERIFY(part<QLineEdit>(sheet, u"bankField"_s)->isVisibleTo(sheet));
        // Checked before anything is typed: the bank is optional, so EDC can be finished with the
        // field empty.
        QVERIFY(part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());
        QTest::keyClicks(part<QLineEdit>(sheet, u"bankField"_s), typed);
        QTest::mouseClick(part<PrimaryButton>(sheet, u"finishButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.text(u"SELECT note FROM transactions"_s), note);
        QCOMPARE(f.text(u"SELECT payment_method FROM transactions"_s), u"edc"_s);
        QCOMPARE(f.count(u"SELECT paid FROM transactions"_s), 40000);
        QCOMPARE(f.current<ReceiptScreen>()->receipt().edcBank.value_or(u"<none>"_s), bank);
    }

    void tabReachesEveryControlAndNeverTraps_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab") << true;
        QTest::newRow("Shift+Tab") << false;
    }

    void tabReachesEveryControlAndNeverTraps()
    {
        QFETCH(bool, forward);
        CounterFixture f;
        f.customer(u"Budi"_s);
        PaymentSheet *sheet = openSheet(f, 22000);
        QVERIFY(sheet);
        QTRY_VERIFY(part<AmountField>(sheet, u"amountField"_s)->hasFocus());
        // The walk must not start until the sheet is filled, or the quick amount buttons could be
        // missing from the round.
        QTRY_VERIFY(
            shownParts<QPushButton>(sheet, u"quickAmount"_s).constLast()->isVisibleTo(sheet));

        // Round the sheet and back to the amount, every stop marked, twice
        // (a second round starts where a trap would have caught the first).
        for (int round = 0; round < 2; ++round) {
            // Walks the topmost overlay, so the focus has to stay within the sheet. `fault`
            // carries the reason when a walk goes wrong, and `closed` says it came back to where
            // it began.
            const FocusWalk walk = walkFocus(f.navigator->topmostOverlay(), forward);
            QVERIFY2(walk.fault.isEmpty(), qPrintable(walk.fault));
            QVERIFY(walk.closed);
            QVERIFY(walk.reached(part<QPushButton>(sheet, u"chooseCustomer"_s)));
            for (const PaymentMethod method :
                 {PaymentMethod::cash, PaymentMethod::qris, PaymentMethod::edc})
                QVERIFY(walk.reached(methodSegment(sheet, method)));
            QVERIFY(walk.reached(shownParts<QPushButton>(sheet, u"quickAmount"_s).constLast()));
            QVERIFY(walk.reached(part<PrimaryButton>(sheet, u"finishButton"_s)));
        }

        // A method is chosen by Tab and Space, and Tab goes on from it.
        while (QApplication::focusWidget() != methodSegment(sheet, PaymentMethod::edc))
            press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QCOMPARE(sheet->method(), PaymentMethod::edc);
        QVERIFY(methodSegment(sheet, PaymentMethod::edc)->isChecked());
        QVERIFY(!methodSegment(sheet, PaymentMethod::cash)->isChecked());
        // Choosing EDC changes what the sheet holds, so the walk is done afresh: the bank field
        // must now be a stop, and the way back to cash must remain.
        const FocusWalk edc = walkFocus(f.navigator->topmostOverlay(), forward);
        QVERIFY2(edc.fault.isEmpty(), qPrintable(edc.fault));
        QVERIFY(edc.reached(part<QLineEdit>(sheet, u"bankField"_s)));
        QVERIFY(edc.reached(methodSegment(sheet, PaymentMethod::cash)));
    }

    // Follows one credit sale from choosing the customer to the stored debt. Credit needs someone
    // to owe the money, so its segment stays hidden until a customer is set.
    void creditWithACustomerFromThePicker()
    {
        CounterFixture f;
        const Customer budi = f.customer(u"Budi"_s, u"0812-1111-2222"_s);
        f.customer(u"Ani"_s);
        PaymentSheet *sheet = openSheet(f, 75000);
        QVERIFY(!methodSegment(sheet, PaymentMethod::credit)->isVisibleTo(sheet));
        QCOMPARE(part<QPushButton>(sheet, u"chooseCustomer"_s)->text(), u"Pilih"_s);

        QTest::mouseClick(part<QPushButton>(sheet, u"chooseCustomer"_s), Qt::LeftButton);
        CustomerPickerSheet *picker = nullptr;
        // The assignment sits inside the macro so that each retry looks again; `picker` is set
        // once the picker is the topmost content.
        QTRY_VERIFY((picker = qobject_cast<CustomerPickerSheet *>(f.navigator->topmostContent())));
        // Both customers must be listed first. Otherwise the single row after the search could be
        // a half-filled list and not the result of the filter.
        QTRY_COMPARE(shownParts<QPushButton>(picker, u"customerRow"_s).size(), 2);
        // Enter belongs to the picker now, not to the sheet underneath.
        press(Qt::Key_Return);
        QVERIFY(f.settle());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);
        QTest::keyClicks(part<QLineEdit>(picker, u"customerSearch"_s), u"bud"_s);
        QTRY_COMPARE(shownParts<QPushButton>(picker, u"customerRow"_s).size(), 1);
        QTest::mouseClick(shownParts<QPushButton>(picker, u"customerRow"_s).constFirst(),
                          Qt::LeftButton);
        QTRY_VERIFY(sheet->customer().has_value());
        QCOMPARE(sheet->customer()->id, budi.id);
        QCOMPARE(part<QPushButton>(sheet, u"chooseCustomer"_s)->text(), u"Ganti"_s);
        QVERIFY(methodSegment(sheet, PaymentMethod::credit)->isVisibleTo(sheet));

        QTest::mouseClick(methodSegment(sheet, PaymentMethod::credit), Qt::LeftButton);
        // Switching to credit puts 0 in the field, so the whole 75000 is debt. Going back to cash
        // fills in the total again, and a third switch starts the down payment from 0.
        QCOMPARE(part<AmountField>(sheet, u"amountField"_s)->text(), u"0"_s);
        QCOMPARE(part<SummaryRow>(sheet, u"paymentDebt"_s)->amount(), qint64(75000));
        QTest::mouseClick(methodSegment(sheet, PaymentMethod::cash), Qt::LeftButton);
        QCOMPARE(part<AmountField>(sheet, u"amountField"_s)->text(), u"75000"_s);
        QTest::mouseClick(methodSegment(sheet, PaymentMethod::credit), Qt::LeftButton);
        part<AmountField>(sheet, u"amountField"_s)->setText(u"20000"_s);
        // 20000 paid now on 75000 leaves 55000 owed.
        QCOMPARE(part<SummaryRow>(sheet, u"paymentDebt"_s)->amount(), qint64(55000));
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.text(u"SELECT customer_id FROM transactions"_s), budi.id);
        // The same debt is stored with two signs: as negative change on the sale (20000 - 75000 =
        // -55000) and as a positive amount in the customer's ledger.
        QCOMPARE(f.count(u"SELECT change FROM transactions"_s), -55000);
        QCOMPARE(f.count(u"SELECT amount FROM customer_debt_payments"_s), 55000);
        // At one point per full 10000, the 75000 total gives 7, while the 20000 paid down would
        // give 2.
        QCOMPARE(f.count(u"SELECT points FROM customers WHERE name = 'Budi'"_s), 7);

        // The receipt's WhatsApp prompt starts with the customer's number.
        f.current<ReceiptScreen>()->sendWhatsApp();
        QLineEdit *phone = nullptr;
        QTRY_VERIFY((phone = f.navigator->findChild<QLineEdit *>(u"whatsAppPhone"_s)));
        QCOMPARE(phone->text(), u"0812-1111-2222"_s);
    }

    void creditWithACustomerAddedInThePicker()
    {
        CounterFixture f;
        PaymentSheet *sheet = openSheet(f, 30000);
        QTest::mouseClick(part<QPushButton>(sheet, u"chooseCustomer"_s), Qt::LeftButton);
        CustomerPickerSheet *picker = nullptr;
        QTRY_VERIFY((picker = qobject_cast<CustomerPickerSheet *>(f.navigator->topmostContent())));
        // This text also shows that the list has been read and found empty, before a customer is
        // added.
        QTRY_COMPARE(listText(picker, u"customerList"_s), u"Belum ada pelanggan."_s);
        QTest::mouseClick(part<QPushButton>(picker, u"addCustomerRow"_s), Qt::LeftButton);
        AddCustomerDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.navigator->findChild<AddCustomerDialog *>()));
        // The blanks around the name must be gone when the customer reaches the sheet, hence the
        // check for "Sari" below.
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerName"_s), u"  Sari  "_s);
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerPhone"_s), u"0813"_s);
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        // One step: the new customer comes back to the sheet.
        QTRY_VERIFY(sheet->customer().has_value());
        QCOMPARE(sheet->customer()->name, u"Sari"_s);
        // Saving closes both the dialog and the picker, so the cashier need not pick the new
        // customer from the list.
        QCOMPARE(f.navigator->topmostContent(), static_cast<QWidget *>(sheet));
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM customers"_s), 1);
        // The amount is left alone. Credit starts at 0 paid and can be finished like that, so the
        // full 30000 becomes debt.
        sheet->setMethod(PaymentMethod::credit);
        QVERIFY(part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.count(u"SELECT amount FROM customer_debt_payments"_s), 30000);
    }

    // A sale that cannot be stored must leave no trace: no transaction, no stock movement, no
    // success sound, and the cart and sheet as they were. The same sheet must then be able to sell
    // once writes work again.
    void failedSaleKeepsTheSheetAndTheCart()
    {
        CounterFixture f;
        PaymentSheet *sheet = openSheet(f, 12000);
        refuseWrites(f.context->database(), {.table = TransactionsTable::kName});
        // Kept as a value, so later changes to the cart do not reach it and the comparison below
        // means something.
        const QList<CartItem> before = f.cart().items();
        press(Qt::Key_Return);
        QTRY_VERIFY(f.message().startsWith(u"Gagal menyimpan transaksi: "_s));
        QVERIFY(f.message().contains(u"disk penuh"_s));
        // The message leaves "Selesai" in sight, to try again at once.
        const QWidget *finish = part<PrimaryButton>(sheet, u"finishButton"_s);
        // `geometry()` is relative to the message's parent, so the button's rectangle is mapped to
        // the navigator before the two are compared.
        QVERIFY(!f.navigator->findChild<FloatingMessage *>(u"floatingMessage"_s)
                     ->geometry()
                     .intersects(
                         QRect(finish->mapTo(f.navigator.get(), QPoint(0, 0)), finish->size())));
        QCOMPARE(f.paymentSheet(), sheet);
        QVERIFY(!sheet->isSaving());
        QVERIFY(part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());
        QCOMPARE(part<PrimaryButton>(sheet, u"finishButton"_s)->label(), u"Selesai"_s);
        QCOMPARE(f.cart().items(), before);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM stock_movements WHERE type = 'sale'"_s), 0);
        QVERIFY(!f.platform.sounds->played.contains(u"success"_s));

        // Mended, the same sheet sells.
        allowWrites(f.context->database());
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 1);
        QVERIFY(f.cart().isEmpty());
    }

    // Between Enter and the end of the save the sheet is locked. This test stretches that moment
    // by holding the database worker, tries the keys and clicks that could close the sheet, swap
    // the cart or start a second sale, then lets the save finish and counts exactly one.
    void saleBeingSavedCannotBeLeftOrDoubled()
    {
        CounterFixture f;
        const Product waiting = f.product(u"Teh"_s, u"TEH"_s, 4000);
        f.cart().addProduct({.productId = waiting.id, .name = waiting.name, .price = 4000});
        // F9 puts the Teh cart aside, which leaves the counter's cart free for the 12000 sale. A
        // held cart is needed so that the later F4 and F9 have something they could spoil.
        press(Qt::Key_F9); // a held cart that must stay as it is
        QCOMPARE(f.held().heldCarts().size(), 1);
        const HeldCart held = f.held().heldCarts().constFirst();

        PaymentSheet *sheet = openSheet(f, 12000);
        QVERIFY(sheet && sheet->isReady());
        const QList<CartItem> sold = f.cart().items();
        // Taken after the sheet is ready, since loading the sheet needs the database too. From
        // here on the save is queued but cannot finish.
        WorkerHold hold(f.context->database());
        press(Qt::Key_Return);
        // Checked without waiting: the sheet has to lock itself within the key press, or a second
        // Enter right after it could start another sale.
        QVERIFY(sheet->isSaving());
        QCOMPARE(part<PrimaryButton>(sheet, u"finishButton"_s)->label(), u"Menyimpan…"_s);

        // Everything that would close the sheet or change the cart is refused.
        press(Qt::Key_Escape);
        QTest::mouseClick(f.navigator.get(), Qt::LeftButton, {}, QPoint(8, 8)); // the scrim
        press(Qt::Key_F2);
        press(Qt::Key_F9);
        press(Qt::Key_F4);
        QTest::keyClicks(QApplication::focusWidget(), u"8991234567890"_s); // a scan
        // Ends the scan, and is at the same time a second Enter on a sheet that is already saving.
        press(Qt::Key_Return);
        // Lets queued events run while the worker is still held, so a close or a cart change that
        // was merely posted would show in the checks below.
        test::drainEvents();
        QCOMPARE(f.paymentSheet(), sheet);
        QCOMPARE(f.navigator->topmostContent(), static_cast<QWidget *>(sheet));
        QVERIFY(!f.screen->isHeldCartsOpen());
        QCOMPARE(f.cart().items(), sold);
        QCOMPARE(f.held().heldCarts().size(), 1);

        hold.release();
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QVERIFY(f.settle());
        // One transaction with one item shows that the second Enter was dropped, not queued until
        // the first save had ended.
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 1);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transaction_items"_s), 1);
        QCOMPARE(f.count(u"SELECT total FROM transactions"_s), 12000);
        QVERIFY(f.cart().isEmpty());
        QCOMPARE(f.held().heldCarts().size(), 1);
        QCOMPARE(f.held().heldCarts().constFirst().items, held.items);
    }

    void failureAfterAWaitIsStillShown()
    {
        CounterFixture f;
        PaymentSheet *sheet = openSheet(f, 9000);
        // Only the items table refuses here, yet `transactions` must stay empty as well: a sale is
        // stored whole or not at all.
        refuseWrites(f.context->database(), {.table = TransactionItemsTable::kName,
                                             .message = u"attempt to write a readonly database"_s});
        WorkerHold hold(f.context->database());
        press(Qt::Key_Return);
        QVERIFY(sheet->isSaving());
        hold.release();
        QTRY_VERIFY(f.message().startsWith(u"Gagal menyimpan transaksi: "_s));
        QVERIFY(!sheet->isSaving());
        QCOMPARE(f.navigator->topmostContent(), static_cast<QWidget *>(sheet));
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);
        // Once the save has ended the sheet can be closed again.
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), static_cast<QWidget *>(f.screen));
        QVERIFY(!f.paymentSheet());
        QCOMPARE(f.cart().items().size(), 1);
    }

    void scannerNeverCompletesAPayment_data()
    {
        QTest::addColumn<int>("methodValue");
        // The method travels as an int and is cast back in the test. Credit has no row, as it
        // cannot be chosen without a customer.
        QTest::newRow("cash") << int(PaymentMethod::cash);
        QTest::newRow("qris") << int(PaymentMethod::qris);
        QTest::newRow("edc") << int(PaymentMethod::edc);
    }

    void scannerNeverCompletesAPayment()
    {
        QFETCH(int, methodValue);
        const auto method = PaymentMethod(methodValue);
        QTemporaryDir dir;
        const QString qris = dir.filePath(u"qris.png"_s);
        // A real image makes QRIS ready to finish, so what stops the sale is the scan itself and
        // not a disabled button.
        QImage code(60, 60, QImage::Format_RGB32);
        code.fill(Qt::black);
        QVERIFY(code.save(qris));

        CounterFixture f;
        f.setting(SettingKeys::kStoreQrisImage, qris);
        PaymentSheet *sheet = openSheet(f, 12000);
        QVERIFY(sheet && sheet->isReady());
        sheet->setMethod(method);
        // Puts the focus where the scanned digits would do harm: they would end up as the bank's
        // name in the note.
        if (method == PaymentMethod::edc)
            part<QLineEdit>(sheet, u"bankField"_s)->setFocus();
        const QString amountBefore = part<AmountField>(sheet, u"amountField"_s)->text();

        // An EAN-13 and its Enter, 4 ms a key.
        ulong stamp = stampedKeys(u"8991234567890"_s, 100000, 4, true);
        QVERIFY(f.settle());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);
        QCOMPARE(f.paymentSheet(), sheet);
        QVERIFY(!sheet->isSaving());
        // The field must hold what it held before the scan, as thirteen extra digits would
        // otherwise become the amount paid.
        QCOMPARE(part<AmountField>(sheet, u"amountField"_s)->text(), amountBefore);
        QVERIFY(part<QLineEdit>(sheet, u"bankField"_s)->text().isEmpty());
        QVERIFY(f.message().contains(u"Selesaikan pembayaran"_s));

        // A person types the amount and presses Enter: the sale is made.
        if (method == PaymentMethod::cash) {
            part<AmountField>(sheet, u"amountField"_s)->setFocus();
            part<AmountField>(sheet, u"amountField"_s)->clear();
            // The scan's Enter is stamped 100056. Typing starts from 102056, its five digits end
            // at 102956, and the Enter below comes at 103356, gaps far longer than the scanner's 4
            // ms.
            stamp = stampedKeys(u"20000"_s, stamp + 2000, 180, false);
        }
        // Empty text sends Enter alone, and with a gap of 0 it is stamped exactly 400 ms after the
        // last key. For QRIS and EDC that last key is the scan's own Enter, so the sheet must take
        // a person's Enter soon after a scan.
        stampedKeys(QString(), stamp + 400, 0, true);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 1);
        // Cash stores the 20000 typed, QRIS and EDC the total of 12000.
        QCOMPARE(f.count(u"SELECT paid FROM transactions"_s),
                 method == PaymentMethod::cash ? 20000 : 12000);
        QVERIFY(f.text(u"SELECT note FROM transactions"_s) == u"<null>"_s);
    }

    void amountsPastTheRangeAreRefused()
    {
        CounterFixture f;
        PaymentSheet *sheet = openSheet(f, 12000);
        AmountField *amount = part<AmountField>(sheet, u"amountField"_s);
        amount->setFocus();
        amount->clear();
        QTest::keyClicks(amount, QString(25, u'9'));
        // Eighteen nines fit in `qint64`; a nineteenth would pass its limit of
        // 9223372036854775807, so that key and those after it are refused and the number stays as
        // it was.
        QCOMPARE(amount->text(), QString(18, u'9')); // the last digit that fitted
        QVERIFY(f.message().contains(u"terlalu besar"_s));
        QCOMPARE(sheet->paid(), 999999999999999999);

        // A cart whose total with tax no longer fits cannot be paid.
        press(Qt::Key_Escape);
        QTRY_VERIFY(!f.paymentSheet());
        f.setting(SettingKeys::kTaxEnabled, u"true"_s);
        f.setting(SettingKeys::kTaxRate, u"11"_s);
        // The price fits by itself with 100 to spare, but 11% on top goes far past the limit. That
        // makes the sum with tax the thing under test, not the price.
        const qint64 huge = std::numeric_limits<qint64>::max() - 100;
        // Escape closed the sheet but kept its item, which has to go before the huge one is added.
        f.cart().clear();
        f.cart().addProduct({.productId = u"p-huge"_s, .name = u"Emas"_s, .price = huge});
        press(Qt::Key_F2);
        sheet = f.paymentSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isReady());
        QVERIFY(!sheet->totalFits());
        QVERIFY(!part<PrimaryButton>(sheet, u"finishButton"_s)->isEnabled());
        QVERIFY(sheet->findChild<QWidget *>(u"totalTooLarge"_s)->isVisibleTo(sheet));
        // The disabled button is not enough; Enter is a second way to finish and must be refused
        // as well.
        press(Qt::Key_Return);
        QVERIFY(f.settle());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);
    }

    void receiptCarriesWhoServed()
    {
        CounterFixture f;
        Cashier rina;
        rina.id = u"c1"_s;
        rina.name = u"Rina"_s;
        // The cashier is signed in before the sheet opens, so the sale is made under that name.
        f.context->cashierSession().enterAsCashier(rina);
        openSheet(f, 5000);
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        const Receipt receipt = f.current<ReceiptScreen>()->receipt();
        // A receipt without a cashier would give an empty string here and fail the comparison.
        QCOMPARE(receipt.cashierName.value_or(QString()), u"Rina"_s);
        QVERIFY(receipt.invoiceNo.startsWith(u"INV-"_s));
        QCOMPARE(f.text(u"SELECT invoice_no FROM transactions"_s), receipt.invoiceNo);
        QCOMPARE(receipt.storeName, u"Toko"_s);
    }
};

// Widgets need a full `QApplication`, which this macro creates before the tests run.
QTEST_MAIN(TestPaymentSheet)
#include "tst_payment_sheet.moc"
