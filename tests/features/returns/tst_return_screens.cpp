// Undoing sales from the screens, by keys as a cashier or the owner would:
// the history, a sale's receipt, the return screen, the void dialog, the
// refund's receipt, and what each of them says afterwards.
#include "data/repositories/refund_repository.h"
#include "features/reports/sales_summary_screen.h"
#include "features/returns/owner_approval_field.h"
#include "features/returns/refund_summary.h"
#include "returns_fixture.h"
#include "support/barrier.h"
#include "support/worker_hold.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/pin_field.h"
#include "ui/primary_button.h"
#include "ui/qty_stepper.h"
#include "ui/secondary_button.h"
#include "ui/summary_row.h"
#include "ui/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

QString amountOf(const QWidget *screen, const QString &row)
{
    return part<SummaryRow>(screen, row)->amountText();
}

QString receiptText(const ReceiptScreen *screen)
{
    return labelTexts(part<ReceiptView>(screen, u"receiptView"_s)).join(u'\n');
}

ReceiptUndoActions *undoOf(const ReceiptScreen *screen)
{
    return part<ReceiptUndoActions>(screen, u"receiptUndo"_s);
}

} // namespace

class TestReturnScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // The owner returns one tea of a sale from the history, by keys alone:
    // the refund's receipt comes on top, the sale's receipt tells of it, the
    // tea is back on the shelf, the history marks the sale.
    void ownerReturnsByKeysFromTheHistory()
    {
        ReturnsFixture f;
        const Receipt sold = f.sell({{&f.teh, 2}, {&f.kopi, 1}});
        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        QTRY_COMPARE(history->sales().size(), 1);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        auto *receipt = f.waitForScreen<ReceiptScreen>();
        QVERIFY(receipt);
        QVERIFY(undoOf(receipt)->offersReturn());
        QVERIFY(undoOf(receipt)->offersVoid());

        ReturnScreen *screen = f.openReturn();
        QVERIFY(screen);
        ReturnLineRow *tea = ReturnsFixture::lineRow(screen, 0);
        QTRY_COMPARE(focused(), tea->stepper()->plusButton());
        press(Qt::Key_Space);
        QCOMPARE(tea->request().qty, 1);
        QCOMPARE(amountOf(screen, u"refundTotal"_s), u"Rp 5.000"_s);
        QCOMPARE(amountOf(screen, u"refundCash"_s), u"Rp 5.000"_s);
        QVERIFY(!screen->findChild<PrimaryButton *>(u"saveReturn"_s)->isEnabled());

        QVERIFY(tabTo(ReturnsFixture::chip(screen, u"Barang rusak"_s)));
        press(Qt::Key_Space);
        auto *save = part<PrimaryButton>(screen, u"saveReturn"_s);
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(tabTo(save));
        press(Qt::Key_Return);

        auto *refund = f.waitForScreen<ReceiptScreen>();
        QTRY_VERIFY((refund = f.waitForScreen<ReceiptScreen>()) && refund->receipt().isRefund());
        QCOMPARE(f.message(), u"Retur tersimpan. Kembalikan Rp 5.000 tunai."_s);
        QVERIFY(receiptText(refund).contains(u"STRUK RETUR"_s));
        QVERIFY(receiptText(refund).contains(u"Invoice asal: "_s + sold.invoiceNo));
        QVERIFY(!undoOf(refund)->isVisibleTo(refund));
        QCOMPARE(f.stockOf(f.teh), 20 - 2 + 1);
        // Esc deletes the refund's screen: keep what is checked after it.
        const QString refundNo = refund->receipt().invoiceNo;

        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), receipt);
        QTRY_VERIFY(receiptText(receipt).contains(u"Retur "_s + refundNo));
        // A sale with a refund is returned further, never voided whole.
        QVERIFY(undoOf(receipt)->offersReturn());
        QVERIFY(!undoOf(receipt)->offersVoid());

        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), history);
        history->reload();
        QTRY_COMPARE(part<QListView>(history, u"historyList"_s)
                         ->model()
                         ->index(0, 0)
                         .data(Qt::AccessibleTextRole)
                         .toString()
                         .section(u", "_s, -1),
                     u"Retur sebagian"_s);
    }

    // Tab runs down the screen and round again without leaving it: the
    // lines' controls, the reasons (one stop), the owner's PIN, the save.
    void tabGoesTopToBottom()
    {
        ReturnsFixture f;
        f.cashierOnDuty(u"1234"_s);
        const Receipt sold = f.sell({{&f.teh, 2}, {&f.kopi, 1}});
        f.openReceipt(sold);
        ReturnScreen *screen = f.openReturn();
        QVERIFY(screen);
        ReturnLineRow *tea = ReturnsFixture::lineRow(screen, 0);
        QTRY_COMPARE(focused(), tea->stepper()->plusButton());
        press(Qt::Key_Space); // "−" of the tea becomes a stop
        QStringList stops;
        for (int i = 0; i < 20; ++i) {
            press(Qt::Key_Tab);
            QWidget *now = focused();
            QVERIFY2(now && screen->isAncestorOf(now), "the focus left the screen");
            if (now == tea->stepper()->plusButton())
                break;
            stops << now->objectName();
        }
        // The save is no stop yet: no reason is chosen.
        QCOMPARE(stops, (QStringList{u"returnLineRestock"_s, u"qtyPlus"_s, u"reasonChip"_s,
                                     u"ownerApprovalPin"_s, u"backButton"_s, u"returnAll"_s,
                                     u"returnLineRestock"_s, u"qtyMinus"_s}));
    }

    // While the refund is stored the screen stays (Esc and the back arrow
    // rest), so its receipt always comes; the summary then counts it.
    void theScreenStaysWhileItStores()
    {
        ReturnsFixture f;
        const Receipt sold = f.sell({{&f.teh, 2}});
        f.openReceipt(sold);
        ReturnScreen *screen = f.openReturn();
        QVERIFY(screen);
        ReturnsFixture::lineRow(screen, 0)->setQty(2);
        ReturnsFixture::chip(screen, u"Salah input"_s)->click();
        {
            WorkerHold hold(f.context->database());
            screen->save();
            QVERIFY(screen->isSaving());
            press(Qt::Key_Escape);
            QVERIFY(!part<QToolButton>(screen, u"backButton"_s)->isEnabled());
            QCOMPARE(f.navigator->currentScreen(), screen);
        }
        auto *refund = f.waitForScreen<ReceiptScreen>();
        QTRY_VERIFY((refund = f.waitForScreen<ReceiptScreen>()) && refund->receipt().isRefund());
        QCOMPARE(refund->receipt().total, 10000);

        auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
        QTRY_VERIFY(summary->figures().has_value());
        QCOMPARE(part<SummaryRow>(summary, u"summaryRefunds"_s)->labelText(),
                 u"Retur (1 transaksi)"_s);
        QCOMPARE(amountOf(summary, u"summaryRefunds"_s), u"Rp 10.000"_s);
        QCOMPARE(amountOf(summary, u"summaryNet"_s), u"Rp 0"_s);
    }

    // A cashier needs the owner PIN while the owner has one: a wrong PIN is
    // refused and emptied, the right one stores the refund naming both.
    void cashierReturnsWithTheOwnersPin()
    {
        ReturnsFixture f;
        f.cashierOnDuty(u"1234"_s);
        const QString rina = f.addCustomer(u"Bu Rina"_s);
        const Receipt sold = f.sell({{&f.beras, 1}}, PaymentMethod::credit, rina, 20000);
        f.openReceipt(sold);
        ReturnScreen *screen = f.openReturn();
        QVERIFY(screen);
        auto *approval = part<OwnerApprovalField>(screen, u"ownerApproval"_s);
        part<QPushButton>(screen, u"returnAll"_s)->click();
        // Off the debt first: the customer still owes 58.000 of this sale.
        QCOMPARE(amountOf(screen, u"refundTotal"_s), u"Rp 78.000"_s);
        QCOMPARE(amountOf(screen, u"refundDebt"_s), u"Rp 58.000"_s);
        QCOMPARE(amountOf(screen, u"refundCash"_s), u"Rp 20.000"_s);
        ReturnsFixture::chip(screen, u"Lainnya"_s)->click();
        QTRY_COMPARE(focused(), part<QLineEdit>(screen, u"reasonOther"_s));
        type(u"Beras berkutu"_s);
        QVERIFY(!part<PrimaryButton>(screen, u"saveReturn"_s)->isEnabled());

        approval->field()->setFocus();
        type(u"9999"_s);
        press(Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"Gagal menyimpan retur: PIN Pemilik salah."_s);
        QTRY_COMPARE(approval->pin(), QString());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM refunds"_s), 0);
        QVERIFY(f.navigator->currentScreen() == screen);

        type(u"1234"_s);
        press(Qt::Key_Return);
        QTRY_VERIFY(f.waitForScreen<ReceiptScreen>() &&
                    f.waitForScreen<ReceiptScreen>()->receipt().isRefund());
        QCOMPARE(f.message(), u"Retur tersimpan. Kembalikan Rp 20.000 tunai. Utang berkurang "
                              u"Rp 58.000."_s);
        QCOMPARE(f.text(u"SELECT cashier_name || ' ' || owner_approved || ' ' || reason FROM "
                        u"refunds"_s),
                 u"Ani 1 Beras berkutu"_s);
        QCOMPARE(await(f.context->customerRepository().outstandingDebt(rina)), 0);
        QCOMPARE(f.text(u"SELECT status FROM transactions"_s), u"refunded"_s);
    }

    // Del on a fresh receipt voids the sale, once: the receipt says so and
    // offers nothing more, every unit is back.
    void voidFromTheReceipt()
    {
        ReturnsFixture f;
        const Receipt sold = f.sell({{&f.teh, 3}, {&f.kopi, 2}});
        ReceiptScreen *receipt = f.openReceipt(sold);
        QVERIFY(receipt);
        press(Qt::Key_Delete);
        auto *dialog = f.waitForDialog<VoidSaleDialog>();
        QVERIFY(dialog);
        QCOMPARE(amountOf(dialog, u"refundTotal"_s), u"Rp 51.000"_s);
        QCOMPARE(amountOf(dialog, u"refundCash"_s), u"Rp 51.000"_s);
        QVERIFY(!part<QPushButton>(dialog, u"voidConfirm"_s)->isEnabled());
        QTRY_COMPARE(focused(), dialog->findChild<ReasonPicker *>()->chips().constFirst());
        // The reasons are one stop, like a row of choices: the arrows move
        // along them, Space picks.
        press(Qt::Key_Right);
        QCOMPARE(focused(), ReturnsFixture::chip(dialog, u"Transaksi ganda"_s));
        press(Qt::Key_Space);
        QVERIFY(ReturnsFixture::chip(dialog, u"Transaksi ganda"_s)->isChecked());
        QVERIFY(part<QPushButton>(dialog, u"voidConfirm"_s)->isEnabled());
        QVERIFY(tabTo(part<QPushButton>(dialog, u"voidConfirm"_s)));
        press(Qt::Key_Return);

        QTRY_VERIFY(!f.topDialog());
        QCOMPARE(f.message(), u"Transaksi dibatalkan. Kembalikan Rp 51.000 tunai."_s);
        QCOMPARE(receipt->receipt().saleStatus, TransactionStatus::voidStatus);
        QVERIFY(receiptText(receipt).contains(u"*** DIBATALKAN ***"_s));
        QVERIFY(receiptText(receipt).contains(u"Alasan: Transaksi ganda"_s));
        QVERIFY(!undoOf(receipt)->isVisibleTo(receipt));
        QCOMPARE(f.stockOf(f.teh), 20);
        QCOMPARE(f.stockOf(f.kopi), 20);

        // The keys offer nothing more; another screen's void is refused.
        press(Qt::Key_Delete);
        press(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(f.settle());
        QCOMPARE(f.navigator->currentScreen(), receipt);
        QVERIFY(!f.topDialog());
        QCOMPARE(
            failureOf(f.context->refundRepository().voidSale({sold.saleId, u"Lagi"_s, {}, {}})),
            u"Transaksi ini sudah dibatalkan."_s);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM sale_voids"_s), 1);
    }

    // What cannot be undone says why: a void of another day is told at once
    // without a dialog; the return screen of a void sale shows the reason in
    // place of its form.
    void refusalsSayWhy()
    {
        ReturnsFixture f;
        const Receipt old = f.sell({{&f.teh, 1}});
        await(f.context->database().run([id = old.saleId](SQLite::Database &db) {
            SQLite::Statement st(db, "UPDATE transactions SET created_at = created_at - 86400 * "
                                     "2 WHERE id = ?");
            st.bind(1, id.toStdString());
            st.exec();
        }));
        f.openReceipt(old);
        press(Qt::Key_Delete);
        QTRY_COMPARE(f.message(),
                     u"Hanya transaksi hari ini yang bisa dibatalkan. Gunakan Retur."_s);
        QVERIFY(!f.topDialog());

        const Receipt voided = f.sell({{&f.kopi, 1}});
        await(f.context->refundRepository().voidSale({voided.saleId, u"Salah input"_s, {}, {}}));
        f.navigator->push(f.navigator->appRoutes().saleReturn(voided.saleId));
        auto *screen = f.waitForScreen<ReturnScreen>();
        QVERIFY(screen);
        QTRY_COMPARE(part<ListPage>(screen, u"returnPage"_s)->state(), ListPage::State::Empty);
        QCOMPARE(part<ListPage>(screen, u"returnPage"_s)->message()->text(),
                 u"Transaksi ini sudah dibatalkan."_s);
        press(Qt::Key_Escape);
        QTRY_VERIFY(f.navigator->currentScreen() != screen);
    }

    // The screen counts the refund with the write's own rules; a unit more
    // than is left cannot be chosen, and one returned elsewhere meanwhile is
    // refused by the write and the screen reads what is left again.
    void theScreenNeverOffersMoreThanIsLeft()
    {
        ReturnsFixture f;
        const Receipt sold = f.sell({{&f.teh, 2}});
        f.openReceipt(sold);
        ReturnScreen *screen = f.openReturn();
        QVERIFY(screen);
        ReturnLineRow *tea = ReturnsFixture::lineRow(screen, 0);
        for (int i = 0; i < 3; ++i)
            tea->stepper()->plusButton()->click();
        QCOMPARE(tea->request().qty, 2);
        QCOMPARE(tea->stepper()->qty(), 2);
        tea->restockSwitch()->click();
        QCOMPARE(tea->request().restock, false);
        ReturnsFixture::chip(screen, u"Salah input"_s)->click();

        // Another screen returns one tea first.
        const QList<TransactionItem> lines =
            await(f.context->saleRepository().getTransactionItems(sold.saleId));
        await(f.context->refundRepository().createRefund(
            {sold.saleId, {{lines.first().id, 1, true}}, u"Salah ukuran"_s, {}, {}}));
        screen->save();
        QTRY_VERIFY(f.message().startsWith(u"Gagal menyimpan retur: Jumlah retur"_s));
        QTRY_COMPARE(ReturnsFixture::lineRow(screen, 0)->line().returned, 1);
        QCOMPARE(ReturnsFixture::lineRow(screen, 0)->request().qty, 1);
        QCOMPARE(ReturnsFixture::lineRow(screen, 0)->request().restock, false);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM refunds"_s), 1);
    }
};

QTEST_MAIN(TestReturnScreens)
#include "tst_return_screens.moc"
