/*
 * Checks that one Receipt value comes out with the same content as plain text, as a PDF and as
 * printer commands. The builders at the top make the sample receipts, and the data tables pair
 * them with the exact rows they must give. PDFs are loaded again through Qt's own PDF module, and
 * one test also runs the poppler command line tools on them; printer bytes go through a decoder
 * first. Expected times are in Jakarta time, so initTestCase() has to set the zone before a
 * receipt is rendered.
 */
#include "data/repositories/payment_method_label.h"
#include "data/repositories/receipt_escpos_writer.h"
#include "data/repositories/receipt_service.h"
#include "features/receipt/receipt_pdf_writer.h"
#include "support/await_future.h"
#include "support/escpos_decoder.h"
#include "support/pdf_document.h"
#include "support/std_metatypes.h"
#include "support/temp_database.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <limits>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// 31 January 2025, 14:23:05 in Jakarta (UTC+7).
const QDateTime kSaleTime(QDate(2025, 1, 31), QTime(7, 23, 5), Qt::UTC);

// A full receipt: every store field, two lines, tax, a card payment.
Receipt fullReceipt()
{
    // The amounts agree with each other: 15000 + 12345 = 27345, plus 3008 tax = 30353, paid
    // exactly. No cashier name is set, and the expected output then says "Kasir: Pemilik".
    Receipt r;
    r.storeName = u"Warung Sari"_s;
    r.storeAddress = u"Jl. Melati No. 5, Bandung"_s;
    r.storePhone = u"0812-3456-7890"_s;
    r.storeEmail = u"sari@contoh.id"_s;
    r.footer = u"Terima kasih atas kunjungan Anda"_s;
    r.invoiceNo = u"INV-20250131-142305-3f9c2a1b"_s;
    r.dateTime = kSaleTime;
    r.lines = {{u"Teh Botol"_s, 3, 5000, 15000}, {u"Roti Tawar - Gandum"_s, 1, 12345, 12345}};
    r.subtotal = 27345;
    r.tax = 3008;
    r.total = 30353;
    r.paid = 30353;
    r.change = 0;
    r.paymentMethod = PaymentMethod::edc;
    r.edcBank = u"BCA"_s;
    return r;
}

// As a new installation prints it: no settings, no tax, credit with a part payment.
Receipt bareCreditReceipt()
{
    // Address, phone, email and tax stay unset, so their rows must be left out of the output and
    // not printed empty.
    Receipt r;
    r.storeName = u"Toko"_s;
    r.footer = u"Terima kasih atas kunjungan Anda"_s;
    r.invoiceNo = u"INV-1"_s;
    r.dateTime = kSaleTime;
    r.lines = {{u"Beras 5 kg"_s, 1, 75000, 75000}};
    r.subtotal = 75000;
    r.total = 75000;
    r.paid = 20000;
    // Paid minus total: 20000 - 75000 = -55000. A negative change is how a receipt carries the
    // debt that remains.
    r.change = -55000;
    r.paymentMethod = PaymentMethod::credit;
    r.cashierName = u"Budi"_s;
    return r;
}

// A credit sale of two lines, and a refund of one tea and the bread from it,
// made by a cashier with the owner's PIN a day later: off the debt first,
// the rest in cash.
Receipt refundReceipt()
{
    // Refund figures: 5000 + 12345 = 17345, plus 1907 tax = 19252, which is split into 15000 off
    // the debt and 4252 in cash. A change to one of them has to keep both sums, and the rows in
    // textOfAnUndoneSale_data() have to follow.
    Transaction sale;
    sale.id = u"sale-1"_s;
    sale.invoiceNo = u"INV-20250131-142305-3f9c2a1b"_s;
    sale.subtotal = 27345;
    sale.tax = 3008;
    sale.total = 30353;
    sale.paymentMethod = PaymentMethod::credit;
    sale.status = TransactionStatus::completed;
    sale.createdAt = kSaleTime;
    Refund refund;
    refund.id = u"refund-1"_s;
    refund.refundNo = u"RTR-20250201-091500-7a1b2c3d"_s;
    refund.transactionId = sale.id;
    refund.lineCount = 2;
    refund.subtotal = 17345;
    refund.tax = 1907;
    refund.total = 19252;
    refund.cashAmount = 4252;
    refund.debtAmount = 15000;
    refund.pointsTaken = 1;
    refund.reason = u"Barang rusak"_s;
    refund.cashierId = u"kasir-1"_s;
    refund.cashierName = u"Sari"_s;
    refund.ownerApproved = true;
    // The sale was at 07:23:05 UTC. A day later less 5 h 8 min 5 s is 02:15:00 UTC, which prints
    // as 1 Feb 2025 09:15 in Jakarta.
    refund.createdAt = kSaleTime.addDays(1).addSecs(-5 * 3600 - 8 * 60 - 5);
    // Both items point to the same refund and sale ids set above. Each returns a quantity of 1, so
    // the unit price and the line amount are equal.
    const QList<RefundItem> items{{u"ri-1"_s, refund.id, sale.id, u"ti-1"_s, u"teh"_s, std::nullopt,
                                   u"Teh Botol"_s, 5000, 3000, 1, 5000, true},
                                  {u"ri-2"_s, refund.id, sale.id, u"ti-2"_s, u"roti"_s,
                                   std::nullopt, u"Roti Tawar - Gandum"_s, 12345, 8000, 1, 12345,
                                   false}};
    StoreIdentity shop;
    shop.name = u"Warung Sari"_s;
    // Unlike the two receipts above, this one is built by the service from stored records. The
    // refund's number becomes the receipt's invoiceNo and the sale's number is printed as "Invoice
    // asal". The settings are the defaults, and the thank-you footer comes from there.
    return ReceiptService::fromStoredRefund(refund, items, sale, shop, ReceiptSettings{});
}

// What the tests need from a loaded PDF. The page size is in points, 72 to the inch. When loading
// fails pages stays 0, so a test for one page also proves that the file could be read.
struct PdfText
{
    int pages = 0;
    QSizeF pageSize;
    QString text;
};

// Size and text come from the first page alone, which is the whole receipt only while the page
// count is 1.
PdfText readBack(const QByteArray &pdf)
{
    // Declared before the document so that it is destroyed after it; the document may still read
    // from its device until then.
    QBuffer buffer;
    QPdfDocument doc;
    PdfText out;
    if (!loadPdf(doc, buffer, pdf, 10000))
        return out;
    out.pages = doc.pageCount();
    out.pageSize = doc.pagePointSize(0);
    out.text = doc.getAllText(0).text();
    return out;
}

// Output of a poppler tool run on the PDF, or nothing when the tool is missing.
std::optional<QString> poppler(const QString &tool, const QByteArray &pdf, QStringList args)
{
    // Looks the tool up on the PATH, so a machine without poppler gives nullopt and the caller can
    // skip the test. A temporary file that cannot be written gives nullopt as well.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"receipt.pdf"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return std::nullopt;
    // Flushes the bytes to disk; the tool is another process and would not see what is still in
    // this file's buffer.
    file.close();
    // The list was passed by value, so appending the path here leaves the caller's options alone.
    // The path goes after them.
    args << path;
    // Given a dash as its output name, pdftotext prints to standard output; otherwise it would
    // write a text file, and nothing would be left to read here.
    if (tool == u"pdftotext"_s)
        args << u"-"_s;
    QProcess process;
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Lets a Receipt be a column in the data tables and be fetched with QFETCH. The macro specialises
// a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(warmika::Receipt)

class TestReceipt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. It fixes the local zone, so the sale stored as 07:23 UTC
    // prints as 14:23 on any machine.
    void initTestCase()
    {
        qputenv("TZ", "Asia/Jakarta");
        // Makes the C library read TZ again, as setting the variable alone need not change a zone
        // it has already loaded.
        tzset();
    }

    void paymentMethodLabels_data()
    {
        QTest::addColumn<PaymentMethod>("method");
        QTest::addColumn<std::optional<QString>>("bank");
        QTest::addColumn<QString>("label");
        // A typed empty value is needed: the stream operator checks each value against its
        // column's type, and a bare std::nullopt has a type of its own.
        const std::optional<QString> none;
        QTest::newRow("cash") << PaymentMethod::cash << none << u"Tunai"_s;
        QTest::newRow("qris") << PaymentMethod::qris << none << u"QRIS"_s;
        QTest::newRow("transfer") << PaymentMethod::transfer << none << u"Transfer Bank"_s;
        QTest::newRow("edc with bank")
            << PaymentMethod::edc << std::optional(u"BCA"_s) << u"EDC · BCA"_s;
        // The optional holds a value here, but an empty one. It must give the same label as no
        // bank at all, not "EDC · " with nothing behind it.
        QTest::newRow("edc empty bank")
            << PaymentMethod::edc << std::optional(QString()) << u"EDC / Kartu"_s;
        QTest::newRow("edc no bank") << PaymentMethod::edc << none << u"EDC / Kartu"_s;
        QTest::newRow("credit") << PaymentMethod::credit << none << u"Utang"_s;
        QTest::newRow("other") << PaymentMethod::other << none << u"Lainnya"_s;
        // A bank name left on a sale of another method must not reach the label.
        QTest::newRow("bank ignored for cash")
            << PaymentMethod::cash << std::optional(u"BCA"_s) << u"Tunai"_s;
    }

    void paymentMethodLabels()
    {
        QFETCH(PaymentMethod, method);
        QFETCH(std::optional<QString>, bank);
        QFETCH(QString, label);
        QCOMPARE(paymentMethodLabel(method, bank), label);
    }

    // The sign of the change picks the label and the amount is printed without it: -55000 becomes
    // "Sisa Utang" 55000. Zero belongs to "Kembali", and -1 is the first value on the other side.
    void changeRow_data()
    {
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("debt left") << qint64(-55000) << u"Sisa Utang"_s << qint64(55000);
        QTest::newRow("one rupiah owed") << qint64(-1) << u"Sisa Utang"_s << qint64(1);
        QTest::newRow("exact") << qint64(0) << u"Kembali"_s << qint64(0);
        QTest::newRow("overpaid") << qint64(2000) << u"Kembali"_s << qint64(2000);
        // The smallest qint64 has no positive counterpart, and negating it would overflow. The
        // expected amount is therefore the largest qint64, one less than the true magnitude.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << u"Sisa Utang"_s
                                       << std::numeric_limits<qint64>::max();
    }

    void changeRow()
    {
        QFETCH(qint64, change);
        QFETCH(QString, label);
        QFETCH(qint64, amount);
        // Only the change is set, so label and amount must not depend on the payment method or the
        // total.
        Receipt r;
        r.change = change;
        QCOMPARE(r.changeRowLabel(), label);
        QCOMPARE(r.changeRowAmount(), amount);
    }

    // Each entry lists the complete output row by row, so a missing, added or moved row fails.
    // text() reads these columns by name.
    void text_data()
    {
        QTest::addColumn<Receipt>("receipt");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("full") << fullReceipt()
                              << QStringList{
                                     u"Warung Sari"_s,
                                     u"Jl. Melati No. 5, Bandung"_s,
                                     u"Telp: 0812-3456-7890"_s,
                                     u"Email: sari@contoh.id"_s,
                                     u"================================"_s,
                                     u"Invoice: INV-20250131-142305-3f9c2a1b"_s,
                                     u"31 Jan 2025 14:23"_s,
                                     u"Kasir: Pemilik"_s,
                                     u"Metode: EDC · BCA"_s,
                                     u"--------------------------------"_s,
                                     u"Teh Botol"_s,
                                     u"  3 x Rp 5.000 = Rp 15.000"_s,
                                     u"Roti Tawar - Gandum"_s,
                                     u"  1 x Rp 12.345 = Rp 12.345"_s,
                                     u"--------------------------------"_s,
                                     u"Subtotal: Rp 27.345"_s,
                                     u"Pajak: Rp 3.008"_s,
                                     u"Total: Rp 30.353"_s,
                                     u"Bayar: Rp 30.353"_s,
                                     u"Kembali: Rp 0"_s,
                                     u"================================"_s,
                                     u"Terima kasih atas kunjungan Anda"_s,
                                 };

        // Compared with the full receipt, the address, phone, email and tax rows are gone, and the
        // last amount row reads "Sisa Utang" with 55.000 and no minus sign.
        QTest::newRow("bare credit") << bareCreditReceipt()
                                     << QStringList{
                                            u"Toko"_s,
                                            u"================================"_s,
                                            u"Invoice: INV-1"_s,
                                            u"31 Jan 2025 14:23"_s,
                                            u"Kasir: Budi"_s,
                                            u"Metode: Utang"_s,
                                            u"--------------------------------"_s,
                                            u"Beras 5 kg"_s,
                                            u"  1 x Rp 75.000 = Rp 75.000"_s,
                                            u"--------------------------------"_s,
                                            u"Subtotal: Rp 75.000"_s,
                                            u"Total: Rp 75.000"_s,
                                            u"Bayar: Rp 20.000"_s,
                                            u"Sisa Utang: Rp 55.000"_s,
                                            u"================================"_s,
                                            u"Terima kasih atas kunjungan Anda"_s,
                                        };

        // Starts from the credit receipt and turns it into a cash sale: 100000 paid for 75000
        // leaves 25000, so the last amount row becomes "Kembali".
        Receipt overpaid = bareCreditReceipt();
        overpaid.paymentMethod = PaymentMethod::cash;
        overpaid.paid = 100000;
        overpaid.change = 25000;
        // An empty footer still takes up a row, hence the empty string that ends the expected
        // list.
        overpaid.footer.clear();
        // Longer than the rule rows on purpose. Plain text neither wraps nor cuts the name.
        overpaid.lines = {
            {u"Nama barang yang sangat panjang sekali melebihi lebar kertas"_s, 1, 75000, 75000}};
        QTest::newRow("overpaid, empty footer, long name")
            << overpaid
            << QStringList{
                   u"Toko"_s,
                   u"================================"_s,
                   u"Invoice: INV-1"_s,
                   u"31 Jan 2025 14:23"_s,
                   u"Kasir: Budi"_s,
                   u"Metode: Tunai"_s,
                   u"--------------------------------"_s,
                   u"Nama barang yang sangat panjang sekali melebihi lebar kertas"_s,
                   u"  1 x Rp 75.000 = Rp 75.000"_s,
                   u"--------------------------------"_s,
                   u"Subtotal: Rp 75.000"_s,
                   u"Total: Rp 75.000"_s,
                   u"Bayar: Rp 100.000"_s,
                   u"Kembali: Rp 25.000"_s,
                   u"================================"_s,
                   QString(),
               };
    }

    // The column names and types must match those of text_data(), because text() does the checking
    // for both tables.
    void textOfAnUndoneSale_data()
    {
        QTest::addColumn<Receipt>("receipt");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("struk retur") << refundReceipt()
                                     << QStringList{
                                            u"Warung Sari"_s,
                                            u"================================"_s,
                                            u"STRUK RETUR"_s,
                                            u"No. Retur: RTR-20250201-091500-7a1b2c3d"_s,
                                            u"Invoice asal: INV-20250131-142305-3f9c2a1b"_s,
                                            u"1 Feb 2025 09:15"_s,
                                            u"Kasir: Sari"_s,
                                            u"Disetujui: Pemilik"_s,
                                            u"--------------------------------"_s,
                                            u"Teh Botol"_s,
                                            u"  1 x Rp 5.000 = Rp 5.000"_s,
                                            u"Roti Tawar - Gandum"_s,
                                            u"  1 x Rp 12.345 = Rp 12.345"_s,
                                            u"--------------------------------"_s,
                                            u"Subtotal: Rp 17.345"_s,
                                            u"Pajak: Rp 1.907"_s,
                                            u"Total Retur: Rp 19.252"_s,
                                            u"Tunai Dikembalikan: Rp 4.252"_s,
                                            u"Potong Utang: Rp 15.000"_s,
                                            u"Poin Dikurangi: 1"_s,
                                            u"Alasan: Barang rusak"_s,
                                            u"================================"_s,
                                            u"Terima kasih atas kunjungan Anda"_s,
                                        };
        Receipt voided = bareCreditReceipt();
        // The sale status and the remarks are set separately here. The remarks appear as a block
        // between the header and the lines, while the amounts stay as they were sold.
        voided.saleStatus = TransactionStatus::voidStatus;
        SaleVoid row;
        row.reason = u"Transaksi ganda"_s;
        // 600 seconds after 14:23:05 is 14:33:05, printed as 14:33.
        row.createdAt = kSaleTime.addSecs(600);
        // No further details are passed in the second argument, and the expected row then names
        // "Pemilik" as the one who cancelled.
        voided.remarks = ReceiptService::remarksFor(row, {});
        QTest::newRow("a void sale reopened") << voided
                                              << QStringList{
                                                     u"Toko"_s,
                                                     u"================================"_s,
                                                     u"Invoice: INV-1"_s,
                                                     u"31 Jan 2025 14:23"_s,
                                                     u"Kasir: Budi"_s,
                                                     u"Metode: Utang"_s,
                                                     u"--------------------------------"_s,
                                                     u"*** DIBATALKAN ***"_s,
                                                     u"Alasan: Transaksi ganda"_s,
                                                     u"Dibatalkan 31 Jan 2025 14:33 oleh Pemilik"_s,
                                                     u"--------------------------------"_s,
                                                     u"Beras 5 kg"_s,
                                                     u"  1 x Rp 75.000 = Rp 75.000"_s,
                                                     u"--------------------------------"_s,
                                                     u"Subtotal: Rp 75.000"_s,
                                                     u"Total: Rp 75.000"_s,
                                                     u"Bayar: Rp 20.000"_s,
                                                     u"Sisa Utang: Rp 55.000"_s,
                                                     u"================================"_s,
                                                     u"Terima kasih atas kunjungan Anda"_s,
                                                 };
    }

    // QFETCH looks values up in the row of the test now running, so when text() is called from
    // here it reads this test's own table and not text_data().
    void textOfAnUndoneSale() { text(); }

    // The Struk Retur on the 58 mm PDF and the receipt printer: the same rows.
    void refundReceiptOnPdfAndPrinter()
    {
        const Receipt receipt = refundReceipt();
        const PdfText doc = readBack(ReceiptPdfWriter::render(receipt));
        QCOMPARE(doc.pages, 1);
        // 161.5748 points is 57 / 25.4 × 72, a page 57 mm wide. The small tolerance allows for
        // rounding when the size is written to the file and read back.
        QVERIFY2(qAbs(doc.pageSize.width() - 161.5748) < 0.01,
                 qPrintable(QString::number(doc.pageSize.width())));
        // Turns line breaks and runs of spaces into single spaces, so a phrase is found even where
        // the page wraps it.
        const QString text = doc.text.simplified();
        const Printout printed = decodeEscPos(ReceiptEscPosWriter::render(receipt, {}));
        const QStringList rows = printed.readable();
        // A long number wraps on the 32 columns of the roll, as an invoice
        // number does.
        const QString paper = rows.join(u' ');
        for (const QString &expected :
             {u"STRUK RETUR"_s, u"No. Retur: RTR-20250201-091500-7a1b2c3d"_s,
              u"Invoice asal: INV-20250131-142305-3f9c2a1b"_s, u"Disetujui: Pemilik"_s,
              u"Alasan: Barang rusak"_s}) {
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in: "_s + text));
            QVERIFY2(paper.contains(expected), qPrintable(expected + u" in: "_s + paper));
        }
        // On the PDF the label and its amount are looked for separately, as the extracted text
        // need not hold them side by side. The printer's rows join them with a colon, which is
        // checked below.
        for (const QString &expected : {u"Total Retur"_s, u"Rp 19.252"_s, u"Tunai Dikembalikan"_s,
                                        u"Rp 4.252"_s, u"Potong Utang"_s, u"Rp 15.000"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in: "_s + text));
        QVERIFY(rows.contains(u"Total Retur: Rp 19.252"_s));
        QVERIFY(printed.find("Total Retur:")->bold);
        QVERIFY(printed.find("STRUK RETUR")->bold);
        // In the ESC/POS alignment command 1 means centred.
        QCOMPARE(printed.find("STRUK RETUR")->align, 1);
        QVERIFY(rows.contains(u"Potong Utang: Rp 15.000"_s));
        // Exactly one cut of either kind: none would leave the slip on the roll, two would cut a
        // piece too many.
        QCOMPARE(printed.fullCuts + printed.partialCuts, 1);
        // Shared as a file under the refund's own number.
        QCOMPARE(receipt.invoiceNo + u".pdf"_s, u"RTR-20250201-091500-7a1b2c3d.pdf"_s);
    }

    // Also serves textOfAnUndoneSale(), so the checks hold for sales, refunds and void sales
    // alike.
    void text()
    {
        QFETCH(Receipt, receipt);
        QFETCH(QStringList, rows);
        const QString text = ReceiptService::renderAsText(receipt);
        // Has to hold before chopped(1), which drops the last character whatever it is. With an
        // empty footer the text ends in two line feeds; the one that remains makes split() give
        // the empty last row that the table expects.
        QVERIFY(text.endsWith(u'\n'));
        // Every row ends with a line feed, the last one too.
        const QStringList actual = text.chopped(1).split(u'\n');
        // The shared rows are compared before the counts, so a failure shows the first row that
        // differs and not just two sizes. The bound keeps at() inside both lists.
        for (qsizetype i = 0; i < std::min(actual.size(), rows.size()); ++i)
            QCOMPARE(actual.at(i), rows.at(i));
        QCOMPARE(actual.size(), rows.size());
    }

    void pdfPageAndText()
    {
        const QByteArray pdf = ReceiptPdfWriter::render(fullReceipt());
        QVERIFY(pdf.startsWith("%PDF-"));
        const PdfText doc = readBack(pdf);
        QCOMPARE(doc.pages, 1);
        QVERIFY2(qAbs(doc.pageSize.width() - 161.5748) < 0.01,
                 qPrintable(QString::number(doc.pageSize.width())));
        // Content plus two 5 mm margins; a short receipt is still short.
        QVERIFY(doc.pageSize.height() > 150 && doc.pageSize.height() < 600);

        // Labels and amounts are separate entries below because the text order on the page may put
        // other text between them.
        const QString text = doc.text.simplified();
        for (const QString &expected : {u"Warung Sari"_s,
                                        u"Jl. Melati No. 5, Bandung"_s,
                                        u"Telp: 0812-3456-7890"_s,
                                        u"Email: sari@contoh.id"_s,
                                        u"Invoice: INV-20250131-142305-3f9c2a1b"_s,
                                        u"31 Jan 2025 14:23"_s,
                                        u"Kasir: Pemilik"_s,
                                        u"Metode: EDC · BCA"_s,
                                        u"Teh Botol"_s,
                                        u"3 x Rp 5.000"_s,
                                        u"Rp 15.000"_s,
                                        u"Roti Tawar - Gandum"_s,
                                        u"1 x Rp 12.345"_s,
                                        u"Subtotal"_s,
                                        u"Rp 27.345"_s,
                                        u"Pajak"_s,
                                        u"Rp 3.008"_s,
                                        u"Total"_s,
                                        u"Rp 30.353"_s,
                                        u"Bayar"_s,
                                        u"Kembali"_s,
                                        u"Rp 0"_s,
                                        u"Terima kasih atas kunjungan Anda"_s}) {
            // The search is case-sensitive, so "Total" is not satisfied by "Subtotal" and needs a
            // row of its own. The whole page text is printed on failure.
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in: "_s + text));
        }
    }

    void pdfWithoutTaxAndWithDebt()
    {
        const PdfText doc = readBack(ReceiptPdfWriter::render(bareCreditReceipt()));
        QCOMPARE(doc.pages, 1);
        const QString text = doc.text.simplified();
        // Checks that rows are absent, which would also pass on an empty text; the positive checks
        // below rule that out.
        QVERIFY2(!text.contains(u"Pajak"_s), qPrintable(text));
        QVERIFY(!text.contains(u"Telp"_s));
        QVERIFY(!text.contains(u"Email"_s));
        for (const QString &expected : {u"Toko"_s, u"Kasir: Budi"_s, u"Metode: Utang"_s,
                                        u"Sisa Utang"_s, u"Rp 55.000"_s, u"Rp 20.000"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in: "_s + text));
    }

    void pdfGrowsWithContent()
    {
        Receipt longReceipt = bareCreditReceipt();
        const QString longName =
            u"Nama barang yang sangat panjang sekali melebihi lebar kertas struk"_s;
        // These come on top of the line already there, so the receipt has 41 lines. Its totals are
        // not adjusted, since only the layout matters here.
        for (int i = 0; i < 40; ++i)
            longReceipt.lines.append({longName, 1, 1000, 1000});
        const PdfText shortDoc = readBack(ReceiptPdfWriter::render(bareCreditReceipt()));
        const PdfText longDoc = readBack(ReceiptPdfWriter::render(longReceipt));
        // The page gets taller instead of breaking: at least 40 × 2 × 7 = 560 points more than the
        // short receipt, at the same width.
        QCOMPARE(longDoc.pages, 1);
        QCOMPARE(longDoc.pageSize.width(), shortDoc.pageSize.width());
        // 40 more lines, each at least a name row and an amount row.
        QVERIFY2(longDoc.pageSize.height() > shortDoc.pageSize.height() + 40 * 2 * 7,
                 qPrintable(QString::number(longDoc.pageSize.height())));
        // A long name wraps inside the paper but none of it is lost.
        QVERIFY(longDoc.text.simplified().contains(longName));
        // Each added line shows the amount twice, as unit price and as line total: 40 × 2 = 80.
        // The original line costs 75.000 and adds none.
        QCOMPARE(longDoc.text.count(u"Rp 1.000"_s), 80);
    }

    void pdfFontsEmbeddedAndTextExtractable()
    {
        const QByteArray pdf = ReceiptPdfWriter::render(fullReceipt());
        // The first poppler call decides whether the test is skipped. The later ones are verified
        // instead, as the tools come in one package and should then be there too.
        const std::optional<QString> fonts = poppler(u"pdffonts"_s, pdf, {});
        if (!fonts)
            QSKIP("poppler-utils not installed");
        // Header, rule, then one row per font: regular and the bold of the
        // store name and the Total row, each embedded.
        const QStringList rows = fonts->trimmed().split(u'\n').mid(2);
        QVERIFY2(rows.size() >= 2, qPrintable(*fonts));
        bool bold = false;
        for (const QString &row : rows) {
            // pdffonts ends a row with emb, sub, uni and an object ID of two numbers, so emb is
            // the fifth cell from the end. Counting from the front would go wrong, because a font
            // type such as "CID TrueType" contains a space.
            const QStringList cells = row.simplified().split(u' ');
            QVERIFY2(cells.size() >= 5, qPrintable(row));
            QCOMPARE(cells.at(cells.size() - 5), u"yes"_s); // emb
            // One bold font among the rows is enough; the regular one need not have a particular
            // name.
            bold = bold || cells.first().contains(u"Bold"_s);
        }
        QVERIFY2(bold, qPrintable(*fonts));

        const std::optional<QString> text = poppler(u"pdftotext"_s, pdf, {u"-layout"_s});
        QVERIFY(text);
        QVERIFY2(text->contains(u"Invoice: INV-20250131-142305-3f9c2a1b"_s), qPrintable(*text));
        QVERIFY(text->contains(u"Metode: EDC · BCA"_s));
        const std::optional<QString> info = poppler(u"pdfinfo"_s, pdf, {});
        QVERIFY(info);
        // pdfinfo rounds the width, so 161.5748 shows up as 161.575.
        QVERIFY2(info->contains(u"161.575 x"_s), qPrintable(*info));
    }

    // render() returns bytes, while write() sends the PDF to a device of the caller's and reports
    // success as a bool.
    void pdfToDevice()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ReceiptPdfWriter::write(fullReceipt(), &buffer));
        // The buffer's bytes are loaded as a document again, so a true result with a broken file
        // would still fail.
        QCOMPARE(readBack(buffer.data()).pages, 1);

        // A device that cannot be written to, or no device at all, must give false and not a
        // crash.
        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        QVERIFY(!ReceiptPdfWriter::write(fullReceipt(), &readOnly));
        QVERIFY(!ReceiptPdfWriter::write(fullReceipt(), nullptr));
    }
};

// Rendering text into a PDF needs Qt's font system, and so the application object that this macro
// creates before the tests run.
QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
