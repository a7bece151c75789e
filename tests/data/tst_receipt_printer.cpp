// The receipt as ESC/POS and the printer behind the counter: the bytes read
// back as a printer would print them and compared with the text receipt; the
// printer setup as stored; the record of drawer openings; and the registry's
// ReceiptPrinter over the real port, with a plain file and a loopback
// listener for printers.
#include "core/escpos_builder.h"
#include "data/db/app_database.h"
#include "data/db/tables/drawer_openings_table.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/printer_repository.h"
#include "data/repositories/receipt_escpos_writer.h"
#include "data/repositories/receipt_service.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_repository.h"
#include "platform/desktop_logo_rasterizer.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/escpos_decoder.h"
#include "support/printer_stand_ins.h"
#include "support/refused_writes.h"
#include "support/registry_fixture.h"
#include "support/std_metatypes.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

Receipt sampleReceipt()
{
    Receipt r;
    r.storeName = u"Toko Maju Jaya"_s;
    r.storeAddress = u"Jl. Melati No. 5, Bandung"_s;
    r.storePhone = u"0812-3456-7890"_s;
    r.storeEmail = u"halo@majujaya.id"_s;
    r.footer = u"Terima kasih atas kunjungan Anda"_s;
    r.invoiceNo = u"INV-20250131-142305-3f9c2a1b"_s;
    r.dateTime = QDateTime(QDate(2025, 1, 31), QTime(7, 23), Qt::UTC);
    r.lines = {{u"Teh Botol"_s, 3, 5000, 15000}, {u"Roti Tawar"_s, 1, 12000, 12000}};
    r.subtotal = 27000;
    r.tax = 2970;
    r.total = 29970;
    r.paid = 50000;
    r.change = 20030;
    r.paymentMethod = PaymentMethod::cash;
    r.cashierName = u"Ani"_s;
    return r;
}

// Printed rows, read in order, make up the text rows: each text row is one
// printed row or several wrapped ones, read as a person reads them; a rule of
// "=" or "-" spans the whole line.
QString compareRows(const QStringList &printed, const QStringList &textRows, int columns = 32)
{
    qsizetype at = 0;
    for (const QString &row : textRows) {
        QString wanted = row.simplified();
        if (row.size() == 32 && (row == QString(32, u'=') || row == QString(32, u'-')))
            wanted = QString(columns, row.at(0));
        QString got;
        if (wanted.isEmpty() && at < printed.size())
            got = printed.at(at++);
        while (at < printed.size() && got.size() < wanted.size()) {
            got = got.isEmpty() ? printed.at(at) : got + u' ' + printed.at(at);
            ++at;
        }
        if (got != wanted)
            return u"printed \""_s + got + u"\" for \""_s + wanted + u'"';
    }
    if (at != printed.size())
        return u"rows left over from \""_s + printed.at(at) + u'"';
    return {};
}

QStringList textRowsOf(const Receipt &receipt)
{
    QStringList rows = ReceiptService::renderAsText(receipt).split(u'\n');
    rows.removeLast(); // after the last line feed
    return rows;
}

// A registry over a real file with the real printer port, a plain file as
// the USB printer and a loopback listener as the network one.
struct Shop : RegistryFixture
{
    QString usbDevice;

    Shop()
        : RegistryFixture({.supabaseConfigured = false})
    {
        usbDevice = QDir(platform.directories->tempDir()).filePath(u"lp0"_s);
        QDir().mkpath(platform.directories->tempDir());
        QFile file(usbDevice);
        file.open(QIODevice::WriteOnly);
    }

    void store(const SettingValues &values)
    {
        await(context->settingsRepository().setMany(values));
    }

    void useUsbPrinter(SettingValues more = {})
    {
        more.insert(SettingKeys::kPrinterConnection, u"usb"_s);
        more.insert(SettingKeys::kPrinterUsbDevice, usbDevice);
        store(more);
    }

    void useNetworkPrinter(int port, SettingValues more = {})
    {
        more.insert(SettingKeys::kPrinterConnection, u"network"_s);
        more.insert(SettingKeys::kPrinterHost, u"127.0.0.1"_s);
        more.insert(SettingKeys::kPrinterPort, QString::number(port));
        store(more);
    }

    Printout printed() const { return decodeEscPos(fileBytes(usbDevice)); }
    ReceiptPrinter &printer() { return context->receiptPrinter(); }
    qint64 openings() { return RegistryFixture::count(u"SELECT COUNT(*) FROM drawer_openings"_s); }
};

} // namespace

class TestReceiptPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The printed rows are the text receipt's rows, wrapped to the paper; the
    // shop's name large, bold and centred; every row within the line; the
    // amounts flush right; the total bold; the footer centred; then fed and
    // cut partially; the drawer pulse before anything is printed.
    void receiptReadsLikeTheTextReceipt_data()
    {
        QTest::addColumn<int>("columns");
        QTest::newRow("58 mm") << 32;
        QTest::newRow("80 mm") << 48;
    }

    void receiptReadsLikeTheTextReceipt()
    {
        QFETCH(int, columns);
        const Receipt receipt = sampleReceipt();
        const Printout out = decodeEscPos(
            ReceiptEscPosWriter::render(receipt, {.columns = columns, .openDrawer = true}));
        QCOMPARE(out.unknown, QByteArray());
        QVERIFY(!out.nonAscii);
        QCOMPARE(out.initialisations, 1);
        QCOMPARE(compareRows(out.readable(), textRowsOf(receipt), columns), QString());

        const PrintedRow &name = out.rows.first();
        QCOMPARE(name.text, QByteArray("Toko Maju Jaya"));
        QCOMPARE(name.align, 1);
        QVERIFY(name.bold);
        QCOMPARE(name.heightTimes, 2);
        QCOMPARE(name.widthTimes, 2); // 14 characters fit twice as wide
        for (const PrintedRow &row : out.rows)
            QVERIFY2(row.text.size() * row.widthTimes <= columns, row.text.constData());

        for (const QByteArray label : {"Subtotal:", "Pajak:", "Total:", "Bayar:", "Kembali:"}) {
            const PrintedRow *row = out.find(label);
            QVERIFY2(row, label.constData());
            QCOMPARE(row->text.size(), columns); // the amount ends the line
            QCOMPARE(row->bold, label == "Total:");
            QCOMPARE(row->align, 0);
        }
        const PrintedRow *item = out.find("3 x Rp 5.000 =");
        QVERIFY(item);
        QVERIFY(item->text.endsWith(" Rp 15.000"));
        QCOMPARE(item->text.size(), columns);
        QCOMPARE(out.rows.last().text, QByteArray("Terima kasih atas kunjungan Anda"));
        QCOMPARE(out.rows.last().align, 1);

        QCOMPARE(out.pulsesAt, QList<int>{0});
        QCOMPARE(out.partialCuts, 1);
        QCOMPARE(out.fullCuts, 0);
        QCOMPARE(out.cutsAt, QList<int>{int(out.rows.size())});
        QVERIFY(out.fedRows >= EscPosBuilder::kTearFeed);
    }

    // Without tax there is no "Pajak" row; a credit sale paid in part shows
    // what is still owed; no drawer pulse unless asked; an empty footer is
    // one empty last row.
    void rowsFollowTheSale()
    {
        Receipt receipt = sampleReceipt();
        receipt.tax = 0;
        receipt.total = 27000;
        receipt.paid = 20000;
        receipt.change = -7000;
        receipt.paymentMethod = PaymentMethod::credit;
        receipt.cashierName.reset();
        receipt.footer.clear();
        const Printout out = decodeEscPos(ReceiptEscPosWriter::render(receipt, {}));
        QCOMPARE(compareRows(out.readable(), textRowsOf(receipt)), QString());
        QVERIFY(!out.find("Pajak:"));
        QVERIFY(out.readable().contains(u"Sisa Utang: Rp 7.000"_s));
        QVERIFY(out.readable().contains(u"Kasir: Pemilik"_s));
        QVERIFY(out.pulsesAt.isEmpty());
        QCOMPARE(out.rows.last().text, QByteArray());
    }

    // Long names wrap at spaces within the line; an amount that does not fit
    // beside its label goes flush right on the row below; a long shop name
    // is only twice as high.
    void longRowsWrap()
    {
        Receipt receipt = sampleReceipt();
        receipt.storeName = u"Toko Sembako dan Kelontong Maju Jaya Sentosa"_s;
        receipt.lines = {
            {u"Minyak Goreng Kemasan Pouch Dua Liter Premium"_s, 120, 987654321, 118518518520}};
        const Printout out = decodeEscPos(ReceiptEscPosWriter::render(receipt, {}));
        QCOMPARE(compareRows(out.readable(), textRowsOf(receipt)), QString());
        QCOMPARE(out.rows.first().widthTimes, 1);
        QCOMPARE(out.rows.first().heightTimes, 2);
        QCOMPARE(out.texts().at(0), u"Toko Sembako dan Kelontong Maju"_s);
        QVERIFY(out.texts().contains(u"Minyak Goreng Kemasan Pouch Dua"_s));
        QVERIFY(out.texts().contains(u"  120 x Rp 987.654.321 ="_s));
        QVERIFY(out.texts().contains(u"               Rp 118.518.518.520"_s.right(32)));
        for (const PrintedRow &row : out.rows)
            QVERIFY2(row.text.size() <= 32, row.text.constData());
    }

    // What the printer's code page may lack comes out as its closest ASCII,
    // and control characters in shop data never become commands.
    void textBecomesAscii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("plain") << u"Teh Botol 350ml"_s << QByteArray("Teh Botol 350ml");
        QTest::newRow("accents") << u"Café Crème Brûlée Ñoño"_s
                                 << QByteArray("Cafe Creme Brulee Nono");
        QTest::newRow("quotes and dashes") << u"Nasi “Spesial” – Pedas… ‘Level 5’"_s
                                           << QByteArray("Nasi \"Spesial\" - Pedas... 'Level 5'");
        QTest::newRow("fractions and symbols")
            << u"Kopi ½ Gula × 2 · 30°C ™ €5"_s << QByteArray("Kopi 1/2 Gula x 2 - 30oC TM EUR5");
        QTest::newRow("letters without marks")
            << u"Straße Æble Øre Łódź"_s << QByteArray("Strasse AEble Ore Lodz");
        QTest::newRow("full width and ligatures")
            << u"ＡＢＣ１２ ﬁsh"_s << QByteArray("ABC12 fish");
        QTest::newRow("no ASCII form") << u"Es Teh 🍵 茶"_s << QByteArray("Es Teh ? ?");
        QTest::newRow("invisible marks")
            << u"Ko\u200Bpi\u00AD Su\uFE0Fsu"_s << QByteArray("Kopi Susu");
        // ESC p 0 25 250 typed into a product's name.
        QTest::newRow("drawer command in a name")
            << (u"Teh"_s + QChar(0x1B) + u'p' + QChar(0) + QChar(0x19) + QChar(0xFA) + u" Manis"_s)
            << QByteArray("Teh p  u Manis");
        QTest::newRow("cut and line feed")
            << u"Roti\x1dV\x01\nTawar\t"_s << QByteArray("Roti V  Tawar ");
    }

    void textBecomesAscii()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, printed);
        QCOMPARE(EscPosBuilder::toAscii(text), printed);

        Receipt receipt = sampleReceipt();
        receipt.lines = {{text, 1, 1000, 1000}};
        const Printout out = decodeEscPos(ReceiptEscPosWriter::render(receipt, {}));
        QCOMPARE(out.unknown, QByteArray());
        QVERIFY(!out.nonAscii);
        QVERIFY(out.pulsesAt.isEmpty());
        QCOMPARE(out.cutsAt.size(), 1);
    }

    // The logo sits centred above the shop's name, as wide as it was made.
    void logoAboveTheName()
    {
        MonoBitmap logo;
        logo.width = 200;
        logo.height = 80;
        logo.bits = QByteArray(25 * 80, char(0xAA));
        const Printout out =
            decodeEscPos(ReceiptEscPosWriter::render(sampleReceipt(), {.logo = logo}));
        QCOMPARE(out.unknown, QByteArray());
        QCOMPARE(out.pictures, QList<QSize>{QSize(200, 80)});
        QCOMPARE(out.picturesAt, QList<int>{0});
        QCOMPARE(out.rows.first().text, QByteArray("Toko Maju Jaya"));
    }

    // The test slip names the connection and fills the line exactly.
    void testSlip()
    {
        const Printout out = decodeEscPos(ReceiptEscPosWriter::testSlip(
            48, u"Jaringan 192.168.1.50:9100"_s, QDateTime::currentDateTimeUtc()));
        QCOMPARE(out.unknown, QByteArray());
        QCOMPARE(out.rows.first().text, QByteArray("TES CETAK"));
        QVERIFY(out.rows.first().bold);
        QVERIFY(out.readable().contains(u"Sambungan: Jaringan 192.168.1.50:9100"_s));
        QVERIFY(out.texts().contains(u"123456789012345678901234567890123456789012345678"_s));
        QCOMPARE(out.partialCuts, 1);
        QVERIFY(out.pulsesAt.isEmpty());
    }

    // Stored values become a setup and back; what is missing or unreadable
    // gives the defaults.
    void setupFromSettings()
    {
        QCOMPARE(PrinterSetup::fromValues({}), PrinterSetup());
        QVERIFY(!PrinterSetup().isSetUp());
        const SettingValues stored{
            {SettingKeys::kPrinterConnection, u"serial"_s},
            {SettingKeys::kPrinterSerialPort, u" /dev/ttyUSB1 "_s},
            {SettingKeys::kPrinterSerialBaud, u"19200"_s},
            {SettingKeys::kPrinterPaperWidth, u"80"_s},
            {SettingKeys::kPrinterAutoPrint, u"true"_s},
            {SettingKeys::kPrinterOpenDrawer, u"true"_s},
            {SettingKeys::kPrinterPort, u"abc"_s},
            {SettingKeys::kStoreLogo, u"/foto/logo.png"_s},
        };
        const PrinterSetup setup = PrinterSetup::fromValues(stored);
        QCOMPARE(setup.connection, PrinterSetup::Connection::Serial);
        QCOMPARE(setup.serialPort, u"/dev/ttyUSB1"_s);
        QCOMPARE(setup.baudRate, 19200);
        QCOMPARE(setup.columns(), 48);
        QCOMPARE(setup.dotsPerLine(), 576);
        QCOMPARE(setup.port, 9100);
        QVERIFY(setup.autoPrint && setup.openDrawer && !setup.printLogo);
        QCOMPARE(setup.logoPath, u"/foto/logo.png"_s);
        QCOMPARE(setup.address().kind, PrinterAddress::Kind::Serial);
        QCOMPARE(setup.describe(), u"Serial /dev/ttyUSB1, 19200 baud"_s);

        SettingValues written;
        setup.toValues(written);
        QVERIFY(!written.contains(SettingKeys::kStoreLogo));
        written.insert(SettingKeys::kStoreLogo, setup.logoPath);
        QCOMPARE(PrinterSetup::fromValues(written), setup);
        QCOMPARE(PrinterSetup::fromValues({{SettingKeys::kPrinterConnection, u"bluetooth"_s}})
                     .connection,
                 PrinterSetup::Connection::None);
    }

    void setupProblems_data()
    {
        QTest::addColumn<SettingValues>("stored");
        QTest::addColumn<QString>("problem");
        const auto with = [](std::initializer_list<std::pair<QString, QString>> pairs) {
            SettingValues v;
            for (const auto &[k, val] : pairs)
                v.insert(k, val);
            return v;
        };
        QTest::newRow("no printer") << SettingValues() << QString();
        QTest::newRow("usb default")
            << with({{SettingKeys::kPrinterConnection, u"usb"_s}}) << QString();
        QTest::newRow("usb relative")
            << with({{SettingKeys::kPrinterConnection, u"usb"_s},
                     {SettingKeys::kPrinterUsbDevice, u"lp0"_s}})
            << u"Perangkat printer USB harus berupa alamat lengkap, mis. /dev/usb/lp0."_s;
        QTest::newRow("serial odd speed") << with({{SettingKeys::kPrinterConnection, u"serial"_s},
                                                   {SettingKeys::kPrinterSerialBaud, u"12345"_s}})
                                          << u"Kecepatan port serial tidak didukung."_s;
        QTest::newRow("network without host")
            << with({{SettingKeys::kPrinterConnection, u"network"_s}})
            << u"Isi alamat IP printer jaringan (mis. 192.168.1.50)."_s;
        QTest::newRow("network odd host") << with({{SettingKeys::kPrinterConnection, u"network"_s},
                                                   {SettingKeys::kPrinterHost, u"10.0.0.5; rm"_s}})
                                          << u"Alamat printer jaringan tidak valid."_s;
        QTest::newRow("network port 0") << with({{SettingKeys::kPrinterConnection, u"network"_s},
                                                 {SettingKeys::kPrinterHost, u"192.168.1.50"_s},
                                                 {SettingKeys::kPrinterPort, u"0"_s}})
                                        << u"Port printer harus antara 1 dan 65535."_s;
        QTest::newRow("network fine")
            << with({{SettingKeys::kPrinterConnection, u"network"_s},
                     {SettingKeys::kPrinterHost, u"printer-kasir.local"_s}})
            << QString();
    }

    void setupProblems()
    {
        QFETCH(SettingValues, stored);
        QFETCH(QString, problem);
        QCOMPARE(PrinterSetup::fromValues(stored).problem(), problem);
    }

    // F5 with no printer set up prints nothing here: the caller offers the
    // print dialog. With a USB printer the receipt arrives on it.
    void printReceiptOnTheCountersPrinter()
    {
        Shop shop;
        QCOMPARE(await(shop.printer().printReceipt(sampleReceipt())), false);
        QCOMPARE(fileBytes(shop.usbDevice), QByteArray());

        shop.useUsbPrinter({{SettingKeys::kPrinterPaperWidth, u"80"_s}});
        QCOMPARE(await(shop.printer().printReceipt(sampleReceipt())), true);
        const Printout out = shop.printed();
        QCOMPARE(compareRows(out.readable(), textRowsOf(sampleReceipt()), 48), QString());
        QCOMPARE(out.rows.first().text, QByteArray("Toko Maju Jaya"));
        QVERIFY(out.find("Subtotal:")->text.size() == 48);
        QVERIFY(out.pulsesAt.isEmpty()); // a reprint never opens the drawer
    }

    // A Z report on 58 mm paper: every fact and every line of every section,
    // the amounts flush right within the line, totals in bold, then cut; no
    // printer set up prints nothing.
    void shiftReportOnTheCountersPrinter()
    {
        Shop shop;
        ShiftRepository shifts(shop.context->database());
        await(shifts.openShift({150000, std::nullopt, std::nullopt}));
        await(shifts.recordCashMovement(
            {CashDirection::out, 20000, u"Bayar pemasok es batu"_s, std::nullopt}));
        const ShiftReport z = await(shifts.closeShift({125000, std::nullopt, std::nullopt}));
        QCOMPARE(await(shop.printer().printShiftReport(z)), false);

        shop.useUsbPrinter();
        QCOMPARE(await(shop.printer().printShiftReport(z)), true);
        const Printout out = shop.printed();
        QVERIFY(out.unknown.isEmpty());
        QCOMPARE(out.partialCuts, 1);
        QVERIFY(out.pulsesAt.isEmpty());
        const QStringList rows = out.readable();
        QCOMPARE(rows.at(0), u"Toko"_s);
        QCOMPARE(rows.at(1), u"LAPORAN Z #1"_s);
        for (const PrintedRow &row : out.rows)
            QVERIFY2(row.text.size() <= 32, row.text.constData());
        for (const auto &[label, value] : z.facts())
            QVERIFY2(
                rows.contains(QString::fromLatin1(EscPosBuilder::toAscii(label + u": "_s + value))),
                qPrintable(label));
        const QString joined = rows.join(u' ');
        for (const ShiftReportLine &line : z.lines) {
            QVERIFY2(joined.contains(QString::fromLatin1(EscPosBuilder::toAscii(line.label))),
                     qPrintable(line.label));
        }
        QVERIFY(rows.contains(u"Kas seharusnya Rp 130.000"_s));
        QVERIFY(out.find("Kas seharusnya")->bold);
        QVERIFY(rows.contains(u"Selisih Kurang Rp 5.000"_s));
        QVERIFY(out.find("Kas keluar")->text.endsWith("-Rp 20.000"));
    }

    // After a sale: the receipt when "Cetak otomatis" is on, the drawer pulse
    // for a cash sale when "Buka laci kas" is on; nothing otherwise.
    void afterSale_data()
    {
        QTest::addColumn<bool>("autoPrint");
        QTest::addColumn<bool>("openDrawer");
        QTest::addColumn<PaymentMethod>("method");
        QTest::addColumn<bool>("receiptPrinted");
        QTest::addColumn<bool>("drawerOpened");
        QTest::newRow("nothing set") << false << false << PaymentMethod::cash << false << false;
        QTest::newRow("print, cash") << true << false << PaymentMethod::cash << true << false;
        QTest::newRow("print and drawer, cash")
            << true << true << PaymentMethod::cash << true << true;
        QTest::newRow("print and drawer, QRIS")
            << true << true << PaymentMethod::qris << true << false;
        QTest::newRow("drawer only, cash") << false << true << PaymentMethod::cash << false << true;
        QTest::newRow("drawer only, card") << false << true << PaymentMethod::edc << false << false;
    }

    void afterSale()
    {
        QFETCH(bool, autoPrint);
        QFETCH(bool, openDrawer);
        QFETCH(PaymentMethod, method);
        QFETCH(bool, receiptPrinted);
        QFETCH(bool, drawerOpened);
        Shop shop;
        shop.useUsbPrinter(
            {{SettingKeys::kPrinterAutoPrint, autoPrint ? u"true"_s : u"false"_s},
             {SettingKeys::kPrinterOpenDrawer, openDrawer ? u"true"_s : u"false"_s}});
        Receipt receipt = sampleReceipt();
        receipt.paymentMethod = method;
        await(shop.printer().afterSale(receipt));
        const Printout out = shop.printed();
        QCOMPARE(out.unknown, QByteArray());
        QCOMPARE(!out.rows.isEmpty(), receiptPrinted);
        QCOMPARE(out.partialCuts, receiptPrinted ? 1 : 0);
        QCOMPARE(out.pulsesAt, drawerOpened ? QList<int>{0} : QList<int>{});
        QCOMPARE(shop.openings(), qint64(0)); // a sale's drawer is not an opening without one
    }

    // After an undo: the refund's receipt when printing after each
    // transaction is on, the drawer only when cash goes back out of it.
    void afterUndo_data()
    {
        QTest::addColumn<bool>("autoPrint");
        QTest::addColumn<qint64>("cashBack");
        QTest::addColumn<bool>("receiptPrinted");
        QTest::addColumn<bool>("drawerOpened");
        QTest::newRow("print, cash back") << true << qint64(5000) << true << true;
        QTest::newRow("print, all off the debt") << true << qint64(0) << true << false;
        QTest::newRow("drawer only, cash back") << false << qint64(5000) << false << true;
        QTest::newRow("drawer only, all off the debt") << false << qint64(0) << false << false;
    }

    void afterUndo()
    {
        QFETCH(bool, autoPrint);
        QFETCH(qint64, cashBack);
        QFETCH(bool, receiptPrinted);
        QFETCH(bool, drawerOpened);
        Shop shop;
        shop.useUsbPrinter({{SettingKeys::kPrinterAutoPrint, autoPrint ? u"true"_s : u"false"_s},
                            {SettingKeys::kPrinterOpenDrawer, u"true"_s}});
        Receipt receipt = sampleReceipt();
        receipt.invoiceNo = u"RTR-20250201-091500-7a1b2c3d"_s;
        receipt.refund = ReceiptRefund{u"INV-1"_s, cashBack, 5000 - cashBack, 0, u"Rusak"_s, {}};
        await(shop.printer().afterUndo(receipt, cashBack));
        const Printout out = shop.printed();
        QCOMPARE(out.unknown, QByteArray());
        QCOMPARE(out.find("STRUK RETUR") != nullptr, receiptPrinted);
        QCOMPARE(out.pulsesAt, drawerOpened ? QList<int>{0} : QList<int>{});
        QCOMPARE(shop.openings(), qint64(0)); // part of the undo's record
    }

    // A stored setup the printer form would refuse (settings written by an
    // older program, or by hand): every job says what is wrong in the form's
    // words, never a bare exception name.
    void storedSetupTheFormWouldRefuse_data()
    {
        QTest::addColumn<SettingValues>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("host with a space")
            << SettingValues{{SettingKeys::kPrinterConnection, u"network"_s},
                             {SettingKeys::kPrinterHost, u"printer kasir"_s},
                             {SettingKeys::kPrinterAutoPrint, u"true"_s}}
            << u"Alamat printer jaringan tidak valid."_s;
        QTest::newRow("relative usb device")
            << SettingValues{{SettingKeys::kPrinterConnection, u"usb"_s},
                             {SettingKeys::kPrinterUsbDevice, u"lp0"_s},
                             {SettingKeys::kPrinterAutoPrint, u"true"_s}}
            << u"Perangkat printer USB harus berupa alamat lengkap, mis. /dev/usb/lp0."_s;
    }

    void storedSetupTheFormWouldRefuse()
    {
        QFETCH(SettingValues, stored);
        QFETCH(QString, message);
        Shop shop;
        shop.store(stored);
        QCOMPARE(failureOf(shop.printer().printReceipt(sampleReceipt())), message);
        QCOMPARE(failureOf(shop.printer().afterSale(sampleReceipt())), message);
        QCOMPARE(failureOf(shop.printer().openDrawer()), message);
        QCOMPARE(failureOf(shop.printer().printTest(PrinterSetup{})),
                 ReceiptPrinter::kChooseConnection);
    }

    // A network printer that takes the connection but never reads: the job
    // fails in words within the time allowance.
    void printerThatNeverReads()
    {
        Shop shop;
        NeverReadingPrinter silent;
        shop.useNetworkPrinter(silent.port(), {{SettingKeys::kPrinterAutoPrint, u"true"_s}});
        QCOMPARE(failureOf(shop.printer().afterSale(sampleReceipt()), 20000),
                 u"Printer tidak merespons"_s);
        shop.useNetworkPrinter(refusedPort());
        QCOMPARE(failureOf(shop.printer().printReceipt(sampleReceipt()), 20000),
                 u"Printer tidak ditemukan"_s);
    }

    // The drawer key: the opening is recorded with who is on duty before
    // the pulse goes out; newest first in the owner's list.
    void drawerOpeningsAreRecorded()
    {
        Shop shop;
        QCOMPARE(failureOf(shop.printer().openDrawer()), PrinterRepository::kNoPrinter);
        QCOMPARE(shop.openings(), qint64(0));

        LoopbackPrinter printer;
        shop.useNetworkPrinter(printer.port());
        await(shop.printer().openDrawer()); // the owner
        const QString id =
            await(shop.context->cashierRepository().createCashier(u"Ani"_s, u"1234"_s));
        Cashier ani;
        ani.id = id;
        ani.name = u"Ani"_s;
        shop.context->cashierSession().enterAsCashier(ani);
        await(shop.printer().openDrawer());
        QCOMPARE(shop.openings(), qint64(2));
        const Printout sent = decodeEscPos(printer.received);
        QCOMPARE(sent.pulsesAt.size(), 2);
        QVERIFY(sent.rows.isEmpty());
        QCOMPARE(sent.statusRequests, 2);

        auto list = shop.context->printerRepository().watchDrawerOpenings();
        QTRY_VERIFY(list->hasValue());
        QCOMPARE(list->value().size(), 2);
        QCOMPARE(list->value().at(0).onDuty(), u"Ani"_s);
        QCOMPARE(list->value().at(0).cashierId, std::optional<QString>(id));
        QCOMPARE(list->value().at(1).onDuty(), u"Pemilik"_s);
        QCOMPARE(list->value().at(1).cashierId, std::nullopt);
        QVERIFY(!list->value().at(0).deviceId.isEmpty());
        QVERIFY(qAbs(list->value().at(0).openedAt.secsTo(QDateTime::currentDateTimeUtc())) < 600);

        // The list follows a new opening.
        shop.context->cashierSession().enterAsOwner();
        await(shop.printer().openDrawer());
        QTRY_COMPARE(list->value().size(), 3);
        QCOMPARE(list->value().at(0).onDuty(), u"Pemilik"_s);

        // Opened during a shift, the opening carries it and the shift's
        // report counts it; the ones before stay outside any shift.
        ShiftRepository shifts(shop.context->database());
        const Shift shift = await(shifts.openShift({0, std::nullopt, std::nullopt}));
        await(shop.printer().openDrawer());
        QCOMPARE(shop.count(u"SELECT COUNT(*) FROM drawer_openings WHERE shift_id IS NULL"_s),
                 qint64(3));
        QCOMPARE(await(shop.context->database().run([](SQLite::Database &c) {
                     return QString::fromStdString(
                         c.execAndGet("SELECT shift_id FROM drawer_openings WHERE shift_id IS "
                                      "NOT NULL")
                             .getString());
                 })),
                 shift.id);
        QCOMPARE(await(shifts.getCurrentReport()).line(u"drawer_openings"_s)->count, qint64(1));
    }

    // An opening that cannot be recorded does not open the drawer; one the
    // printer then fails stays recorded, and says why.
    void noPulseWithoutARecord()
    {
        Shop shop;
        shop.useUsbPrinter();
        refuseWrites(shop.context->database(), {.table = DrawerOpeningsTable::kName,
                                                .message = u"database or disk is full"_s});
        QVERIFY(failureOf(shop.printer().openDrawer()).contains(u"full"_s));
        QCOMPARE(fileBytes(shop.usbDevice), QByteArray());
        QCOMPARE(shop.openings(), qint64(0));

        shop.useNetworkPrinter(refusedPort());
        allowWrites(shop.context->database());
        QCOMPARE(failureOf(shop.printer().openDrawer(), 20000), u"Printer tidak ditemukan"_s);
        QCOMPARE(shop.openings(), qint64(1));
    }

    // The record is part of the shop's data: a new owner starts without it.
    void newOwnerStartsWithoutTheRecord()
    {
        Shop shop;
        shop.useUsbPrinter();
        await(shop.printer().openDrawer());
        QCOMPARE(shop.openings(), qint64(1));
        await(shop.context->settingsRepository().wipeForNewOwner(u"pemilik-baru"_s));
        QCOMPARE(shop.openings(), qint64(0));
        QCOMPARE(await(shop.context->settingsRepository().get(SettingKeys::kPrinterConnection)),
                 std::optional<QString>(u"usb"_s));
    }

    // A file written before the record existed gains its table when opened,
    // and stays at schema version 5.
    void olderFileGainsTheTable()
    {
        QTemporaryDir dir;
        {
            AppDatabase db([d = dir.path()] { return d; });
            await(db.run([](SQLite::Database &c) { c.exec("DROP TABLE drawer_openings"); }));
        }
        AppDatabase db([d = dir.path()] { return d; });
        QCOMPARE(await(db.run([](SQLite::Database &c) {
                     return c
                         .execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                     "'drawer_openings'")
                         .getInt();
                 })),
                 1);
        QCOMPARE(await(db.run([](SQLite::Database &c) {
                     return c.execAndGet("PRAGMA user_version").getInt();
                 })),
                 5);
    }

    // With "Cetak logo toko" the shop's logo is printed above its name,
    // fitted to three quarters of the line.
    void logoFromTheBranding()
    {
        Shop shop;
        shop.platform.logoRasterizer = std::make_shared<DesktopLogoRasterizer>();
        shop.restart();

        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(QRect(100, 50, 400, 200), Qt::black);
        p.end();
        const QString logo = QDir(shop.platform.directories->tempDir()).filePath(u"logo.png"_s);
        QVERIFY(image.save(logo));
        shop.useUsbPrinter(
            {{SettingKeys::kPrinterPrintLogo, u"true"_s}, {SettingKeys::kStoreLogo, logo}});
        QCOMPARE(await(shop.printer().printReceipt(sampleReceipt())), true);
        const Printout out = shop.printed();
        QCOMPARE(out.unknown, QByteArray());
        QCOMPARE(out.pictures, QList<QSize>{QSize(288, 144)});
        QCOMPARE(out.rows.first().text, QByteArray("Toko Maju Jaya"));

        // A logo whose file has gone: the receipt prints without it.
        QVERIFY(QFile::remove(logo));
        QFile(shop.usbDevice).resize(0);
        QCOMPARE(await(shop.printer().printReceipt(sampleReceipt())), true);
        QVERIFY(shop.printed().pictures.isEmpty());
        QCOMPARE(shop.printed().rows.first().text, QByteArray("Toko Maju Jaya"));
    }
};

QTEST_MAIN(TestReceiptPrinter)
#include "tst_receipt_printer.moc"
