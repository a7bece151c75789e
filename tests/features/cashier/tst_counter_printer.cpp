// The counter with a receipt printer: a sale prints its receipt and opens the
// drawer as the settings say, after it is stored and whatever the printer
// does; F5 on the receipt prints on the printer (or through the print dialog
// without one); F12 opens the drawer for no sale and records who did it.
// Loopback listeners and a plain file stand in for the printers.
#include "counter_fixture.h"

#include "data/db/tables/setting_keys.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/receipt_service.h"
#include "features/cashier/keyboard_help_dialog.h"
#include "features/receipt/receipt_screen.h"
#include "support/escpos_decoder.h"
#include "support/printer_stand_ins.h"
#include "ui/app_theme.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

PaymentSheet *openSheet(CounterFixture &f, qint64 price)
{
    return f.openPaymentSheet(u"Teh Botol"_s, u"TB-"_s + QString::number(price), price);
}

void useNetworkPrinter(CounterFixture &f, int port, bool autoPrint, bool drawer)
{
    await(f.context->settingsRepository().setMany({
        {SettingKeys::kPrinterConnection, u"network"_s},
        {SettingKeys::kPrinterHost, u"127.0.0.1"_s},
        {SettingKeys::kPrinterPort, QString::number(port)},
        {SettingKeys::kPrinterAutoPrint, autoPrint ? u"true"_s : u"false"_s},
        {SettingKeys::kPrinterOpenDrawer, drawer ? u"true"_s : u"false"_s},
    }));
}

QString usbFile(CounterFixture &f)
{
    const QString dir = f.platform.directories->tempDir();
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(u"lp0"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

// Time allowed for a failing printer's message: the port's allowance and
// the machine's slack.
constexpr int kMessageWait = 20000;

} // namespace

class TestCounterPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // "Cetak otomatis" and "Buka laci kas": a cash sale opens the drawer and
    // prints the receipt the screen shows; it is no drawer opening without a
    // sale.
    void cashSalePrintsAndOpensTheDrawer()
    {
        CounterFixture f;
        LoopbackPrinter printer;
        useNetworkPrinter(f, printer.port(), true, true);
        QVERIFY(openSheet(f, 5000));
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QTRY_COMPARE(decodeEscPos(printer.received).partialCuts, 1);
        const Printout out = decodeEscPos(printer.received);
        QCOMPARE(out.pulsesAt, QList<int>{0});
        QCOMPARE(out.unknown, QByteArray());
        QStringList text =
            ReceiptService::renderAsText(f.current<ReceiptScreen>()->receipt()).split(u'\n');
        QCOMPARE(out.readable().first(), text.first());
        QVERIFY(out.readable().contains(u"Total: Rp 5.000"_s));
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 1);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM drawer_openings"_s), 0);
        QVERIFY(f.settle());
        QCOMPARE(f.message(), QString());
    }

    // A printer that refuses the connection or never reads: the receipt
    // screen opens at once, the sale is stored and the cart emptied, and the
    // failure is a message within the time allowance.
    void failingPrinterNeverLosesTheSale_data()
    {
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refuses") << true << u"Printer tidak ditemukan"_s;
        QTest::newRow("never reads") << false << u"Printer tidak merespons"_s;
    }

    void failingPrinterNeverLosesTheSale()
    {
        QFETCH(bool, refuses);
        QFETCH(QString, reason);
        CounterFixture f;
        NeverReadingPrinter silent;
        useNetworkPrinter(f, refuses ? refusedPort() : silent.port(), true, true);
        QVERIFY(openSheet(f, 12000));
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 1);
        QVERIFY(f.cart().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.message(),
                                  u"Transaksi tersimpan, tetapi printer bermasalah: "_s + reason,
                                  kMessageWait);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 1);
        // The receipt can still be handed out.
        QVERIFY(!f.current<ReceiptScreen>()->isBusy());
    }

    // F5 prints on the counter's printer when one is set up (the button says
    // "Cetak Struk"), and through the print dialog when none is.
    void printKeyOnTheReceipt()
    {
        CounterFixture f;
        QVERIFY(openSheet(f, 8000));
        press(Qt::Key_Return);
        QTRY_VERIFY(f.current<ReceiptScreen>());
        ReceiptScreen *screen = f.current<ReceiptScreen>();
        QCOMPARE(part<QPushButton>(screen, u"printPdf"_s)->accessibleName(), u"Cetak PDF"_s);
        press(Qt::Key_F5);
        QTRY_COMPARE(f.platform.pdfPrinter->jobs.size(), 1);
        QTRY_VERIFY(!screen->isBusy());

        const QString device = usbFile(f);
        await(f.context->settingsRepository().setMany({{SettingKeys::kPrinterConnection, u"usb"_s},
                                                       {SettingKeys::kPrinterUsbDevice, device}}));
        auto *again = new ReceiptScreen(*f.context, *f.navigator, screen->receipt());
        f.navigator->push(again);
        QTRY_COMPARE(part<QPushButton>(again, u"printPdf"_s)->accessibleName(), u"Cetak Struk"_s);
        press(Qt::Key_F5);
        QTRY_COMPARE(f.message(), u"Struk dicetak."_s);
        QCOMPARE(f.platform.pdfPrinter->jobs.size(), 1);
        const Printout out = decodeEscPos(fileBytes(device));
        QCOMPARE(out.partialCuts, 1);
        QVERIFY(out.pulsesAt.isEmpty()); // a reprint opens no drawer
        QVERIFY(out.readable().contains(u"Total: Rp 8.000"_s));

        // A printer that has gone: said in words, and F5 works again after.
        QFile::remove(device);
        press(Qt::Key_F5);
        QTRY_COMPARE(f.message(), u"Gagal: Printer tidak ditemukan"_s);
        QTRY_VERIFY(!again->isBusy());
        QVERIFY(part<QPushButton>(again, u"printPdf"_s)->isEnabled());
    }

    // F12 opens the drawer for no sale: recorded with who is on duty, and
    // only from the counter itself; without a printer it says where to set
    // one up. The help lists the key.
    void drawerKey()
    {
        CounterFixture f;
        QTRY_COMPARE(QApplication::focusWidget(), f.search());
        press(Qt::Key_F12);
        QTRY_COMPARE(f.message(), u"Gagal membuka laci kas: Printer struk belum diatur. Atur di "
                                  u"Pengaturan Toko › Printer Struk."_s);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM drawer_openings"_s), 0);

        LoopbackPrinter printer;
        useNetworkPrinter(f, printer.port(), false, false);
        const QString id = await(f.context->cashierRepository().createCashier(u"Ani"_s, u"1234"_s));
        Cashier ani;
        ani.id = id;
        ani.name = u"Ani"_s;
        f.context->cashierSession().enterAsCashier(ani);
        press(Qt::Key_F12);
        QTRY_COMPARE(f.message(), u"Laci kas dibuka."_s);
        QCOMPARE(decodeEscPos(printer.received).pulsesAt.size(), 1);
        QCOMPARE(f.text(u"SELECT cashier_name FROM drawer_openings"_s), u"Ani"_s);
        QCOMPARE(f.text(u"SELECT cashier_id FROM drawer_openings"_s), id);

        // Not in the middle of a payment.
        QVERIFY(openSheet(f, 3000));
        press(Qt::Key_F12);
        QVERIFY(f.settle());
        QVERIFY(!f.screen->isOpeningCashDrawer());
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM drawer_openings"_s), 1);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!f.paymentSheet());

        press(Qt::Key_F1);
        auto *help = qobject_cast<KeyboardHelpDialog *>(f.navigator->topmostContent());
        QVERIFY(help);
        bool listed = false;
        for (const QLabel *label : help->findChildren<QLabel *>())
            listed = listed || label->text() == u"Buka laci kas tanpa transaksi (tercatat)"_s;
        QVERIFY(listed);
        QCOMPARE(KeyboardHelpDialog::drawerShortcuts().last().first, u"F12"_s);
    }
};

QTEST_MAIN(TestCounterPrinter)
#include "tst_counter_printer.moc"
