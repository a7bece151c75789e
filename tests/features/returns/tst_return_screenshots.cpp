// Renders the screens of returns and voids over a small shop, as the program
// draws them, to PNG files in the build tree (screenshots/returns/) for a look
// by eye at the two widths the program is checked at: the return screen with
// a cashier's approval, the void dialog, the refund's receipt, a void sale's
// receipt, the history's marks, the summary with its refunds, the stock card
// and the store settings' section.
#include "data/repositories/refund_repository.h"
#include "data/repositories/shift_repository.h"
#include "features/reports/sales_summary_screen.h"
#include "features/returns/owner_approval_field.h"
#include "features/settings/store_settings_screen.h"
#include "features/stock/stock_card_screen.h"
#include "returns_fixture.h"
#include "support/screenshot.h"
#include "ui/app_theme.h"
#include "ui/pin_field.h"

#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Call it once the screen has been laid out: the scroll bar's maximum comes from the content's
// height, and before layout it can still be 0, which would leave the view at the top.
void scrollToEnd(QWidget *screen, const QString &scroll)
{
    auto *area = part<QScrollArea>(screen, scroll);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

} // namespace

// Both slots work the same way: for each width they build a shop, make sales and undoes through
// the repositories, then push screens and shoot them. The pictures are not compared with anything;
// the checks only establish that the state to be drawn has been reached. A failed check returns
// from its slot, so the remaining shots and widths are skipped.
class TestReturnScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the test slots, so every picture is drawn in the light theme.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // The X report of a shift with a refund and a void: the undoes after the
    // sales, their cash as terms of the expected cash.
    void shiftReport()
    {
        for (const ShotWidth &width : kShotWidths) {
            const QString tag = QString::fromLatin1(width.tag);
            // A new fixture for each width, so no sales carry over and the figures checked below
            // hold on every pass.
            ReturnsFixture f(width.size);
            // The shift opens before the first sale with 100000 in the drawer, the starting term
            // of the expected cash.
            await(f.context->shiftRepository().openShift({100000, std::nullopt, std::nullopt}));
            const Receipt returned = f.sell({{&f.teh, 3}, {&f.kopi, 1}});
            const Receipt voided = f.sell({{&f.beras, 1}});
            f.sell({{&f.kopi, 2}}, PaymentMethod::qris);
            // The refund names a sale's line by its stored id, so the lines are read back first.
            const QList<TransactionItem> lines =
                await(f.context->saleRepository().getTransactionItems(returned.saleId));
            await(f.context->refundRepository().createRefund(
                {returned.saleId, {{lines.at(0).id, 2, true}}, u"Barang rusak"_s, {}, {}}));
            await(f.context->refundRepository().voidSale(
                {voided.saleId, u"Transaksi ganda"_s, {}, {}}));
            const ShiftReport x = await(f.context->shiftRepository().getCurrentReport());
            // 3 teh and 1 kopi bring 33000, the beras 78000. Returning 2 teh gives back 10000 and
            // the void all 78000, which leaves 123000. The QRIS sale adds nothing, as it puts no
            // cash in the drawer.
            QCOMPARE(x.expectedCash, 100000 + 33000 + 78000 - 10000 - 78000);
            f.push(f.navigator->appRoutes().shiftReport(x));
            shoot(f, u"shift_report_with_undoes_"_s + tag);
        }
    }

    // One shop serves all the shots of a width, so the order matters: each block pops what it
    // pushed before the next begins, and later screens show the sales and undoes made earlier.
    void screens()
    {
        for (const ShotWidth &width : kShotWidths) {
            const QString tag = QString::fromLatin1(width.tag);
            ReturnsFixture f(width.size);
            const QString rina = f.addCustomer(u"Bu Rina Kartika"_s);
            const Receipt returned = f.sell({{&f.teh, 3}, {&f.kopi, 2}, {&f.beras, 1}},
                                            PaymentMethod::credit, rina, 50000);
            const QList<TransactionItem> lines =
                await(f.context->saleRepository().getTransactionItems(returned.saleId));
            const Receipt earlier =
                await(f.context->refundRepository().createRefund({returned.saleId,
                                                                  {{lines.at(0).id, 1, true}},
                                                                  u"Salah ukuran / varian"_s,
                                                                  {},
                                                                  {}}));
            const Receipt voided = f.sell({{&f.kopi, 1}});
            await(f.context->refundRepository().voidSale(
                {voided.saleId, u"Transaksi ganda"_s, {}, {}}));
            f.sell({{&f.teh, 1}}, PaymentMethod::qris);

            // A cashier on duty: the owner's PIN is asked on the form.
            f.cashierOnDuty(u"1234"_s);
            // Read again from the repository, because the receipt kept from the sale was made
            // before the return and cannot show it.
            ReceiptScreen *receipt =
                f.openReceipt(await(f.context->saleRepository().getSaleReceipt(returned.saleId)));
            QVERIFY(receipt);
            shoot(f, u"sale_receipt_with_return_"_s + tag);
            ReturnScreen *screen = f.openReturn();
            QVERIFY(screen);
            // Of the 3 teh sold 1 has already gone back, so 1 more is within the 2 that remain.
            ReturnsFixture::lineRow(screen, 0)->setQty(1);
            ReturnsFixture::lineRow(screen, 2)->setQty(1);
            // This line is not restocked, so the picture shows both states of the choice.
            ReturnsFixture::lineRow(screen, 2)->setRestock(false);
            ReturnsFixture::chip(screen, u"Barang rusak"_s)->click();
            shoot(f, u"return_screen_"_s + tag);
            scrollToEnd(screen, u"returnScroll"_s);
            part<OwnerApprovalField>(screen, u"ownerApproval"_s)->field()->setFocus();
            shoot(f, u"return_screen_end_"_s + tag);
            // Two pops: the return form, left without submitting, then the receipt under it.
            QVERIFY(f.navigator->pop());
            QVERIFY(f.navigator->pop());

            // Ends the cashier's turn only after the approval field has been shot; the screens
            // from here on are opened as the owner.
            f.context->cashierSession().enterAsOwner();
            f.openReceipt(earlier);
            shoot(f, u"refund_receipt_"_s + tag);
            QVERIFY(f.navigator->pop());

            const Receipt fresh = f.sell({{&f.teh, 2}, {&f.kopi, 1}});
            f.openReceipt(fresh);
            // The void dialog is opened by its key on the receipt, not by a call.
            press(Qt::Key_Delete);
            auto *dialog = f.waitForDialog<VoidSaleDialog>();
            QVERIFY(dialog);
            ReturnsFixture::chip(dialog, u"Salah input"_s)->click();
            shoot(f, u"void_dialog_"_s + tag);
            // Closes the dialog without confirming, so this sale stays valid; the second pop
            // leaves its receipt.
            QVERIFY(f.navigator->pop());
            QVERIFY(f.navigator->pop());

            // Fetched anew for the same reason as above: the stored copy predates the void.
            f.openReceipt(await(f.context->saleRepository().getSaleReceipt(voided.saleId)));
            shoot(f, u"void_receipt_"_s + tag);
            QVERIFY(f.navigator->pop());

            auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
            // The sales are the credit one, the voided one, the QRIS one and the one whose void
            // was abandoned. A voided sale keeps its entry and the return adds none. The list
            // fills after the push, hence the wait.
            QTRY_COMPARE(history->sales().size(), 4);
            shoot(f, u"sales_history_marks_"_s + tag);
            QVERIFY(f.navigator->pop());

            auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
            QTRY_VERIFY(summary->figures().has_value());
            shoot(f, u"sales_summary_refunds_"_s + tag);
            QVERIFY(f.navigator->pop());

            auto *card = f.push(new StockCardScreen(*f.context, *f.navigator));
            card->showCard({f.teh.id, std::nullopt, f.teh.name});
            QVERIFY(f.settle());
            shoot(f, u"stock_card_return_"_s + tag);
            QVERIFY(f.navigator->pop());

            auto *settings = f.push(new StoreSettingsScreen(*f.context, *f.navigator));
            // The fields appear only after the settings load, so the wait comes before the lookup;
            // settling then gives the page its final height for the scrolling below.
            QTRY_VERIFY(settings->findChild<QLineEdit *>(u"return_days_limit"_s));
            QVERIFY(f.settle());
            auto *days = part<QLineEdit>(settings, u"return_days_limit"_s);
            days->setFocus();
            part<QScrollArea>(settings, u"settingsScroll"_s)->ensureWidgetVisible(days);
            shoot(f, u"settings_returns_"_s + tag);
        }
    }
};

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestReturnScreenshots)
#include "tst_return_screenshots.moc"
