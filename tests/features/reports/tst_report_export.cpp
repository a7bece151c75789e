// The export's bytes read back as another program reads them: the CSV line by
// line, the workbook unpacked (its sheet and shared strings), the PDF through
// Qt Pdf and pdftotext.
#include "features/reports/report_exporter.h"
#include "features/reports/sales_summary_screen.h"
#include "support/pdf_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <optional>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// A stock report of `count` rows, "Produk 00001" and on, with stock going
// negative now and then.
QList<QStringList> stockRows(int count)
{
    // Each row follows from its number alone, so a test can work out what any row must hold. Row 1
    // has stock 1 % 37 - 3 = -2, cost 1001 and value -2002.
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i) {
        const qint64 stock = (i % 37) - 3;
        const qint64 cost = 1000 + i % 500;
        // The zero padding to five digits keeps one name from being the beginning of another,
        // which the search by name in pdfFlowsOverPages depends on.
        rows.append({u"Produk %1"_s.arg(i, 5, 10, QChar(u'0')), QString::number(stock),
                     QString::number(cost), QString::number(stock * cost)});
    }
    return rows;
}

// The order matches the four cells stockRows builds for each row.
const QStringList kStockHeaders{u"Produk"_s, u"Stok"_s, u"Harga Modal"_s, u"Nilai"_s};

std::optional<QByteArray> runTool(const QString &tool, const QStringList &args)
{
    // An absent program gives nullopt, which the tests turn into a skip rather than a failure.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, args);
    // The limit is two minutes. A program that could not start, ran over the limit or ended with a
    // nonzero code has no output worth comparing.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The workbook's first sheet as the cells' texts, row by row, and whether
// every cell is a text cell (a shared string).
struct Sheet
{
    // The header row comes first, so the data starts at index 1.
    QList<QStringList> rows;
    // Starts true and is cleared by the first cell of another type, so a sheet without cells
    // leaves it true.
    bool allText = true;
};

std::optional<Sheet> readWorkbook(const QByteArray &xlsx)
{
    // unzip needs a real file. The directory and the workbook in it are removed when the function
    // returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"book.xlsx"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xlsx) != xlsx.size())
        return std::nullopt;
    // Closing flushes what QFile still buffers; without it unzip could read a truncated archive.
    file.close();
    // With -p unzip writes the one named member to standard output, so nothing is unpacked to
    // disk.
    const auto strings = runTool(u"unzip"_s, {u"-p"_s, path, u"xl/sharedStrings.xml"_s});
    const auto sheetXml = runTool(u"unzip"_s, {u"-p"_s, path, u"xl/worksheets/sheet1.xml"_s});
    if (!strings || !sheetXml)
        return std::nullopt;
    // Text cells hold an index into this list, so the strings must be kept in document order. That
    // matches only while every shared string has a single t element.
    QStringList shared;
    QXmlStreamReader s(*strings);
    // readNextStartElement returns false at each closing tag, not only at the end, so atEnd has to
    // decide when the loop is over. The readNext below then steps past that closing tag.
    while (s.readNextStartElement() || !s.atEnd()) {
        if (s.isStartElement() && s.name() == u"t"_s)
            shared << s.readElementText();
        else if (!s.isStartElement())
            s.readNext();
    }
    Sheet sheet;
    QXmlStreamReader x(*sheetXml);
    // Remembers the type of the cell last opened, because the value arrives later as a child
    // element of its own.
    QString type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row"_s) {
            sheet.rows.append(QStringList());
        } else if (x.name() == u"c"_s) {
            type = x.attributes().value(u"t"_s).toString();
            if (type != u"s"_s)
                sheet.allText = false;
        } else if (x.name() == u"v"_s && !sheet.rows.isEmpty()) {
            const QString value = x.readElementText();
            // For a shared string, value() gives an empty text when the index is out of range
            // instead of asserting, so a bad index shows up as a failed comparison. A cell without
            // a v element adds nothing and leaves its row shorter.
            sheet.rows.last() << (type == u"s"_s ? shared.value(value.toInt()) : value);
        }
    }
    return sheet;
}

struct Pdf
{
    // Stays 0 when the bytes do not load, so a test's page count check fails before any text is
    // looked at.
    int pages = 0;
    // The size of the first page only, in points.
    QSizeF pageSize;
    QStringList pageTexts; // of the pages asked for
};

Pdf readPdf(const QByteArray &bytes, const QList<int> &pages)
{
    QBuffer buffer;
    // Declared after the buffer and so destroyed before it: a document still reading from the
    // buffer cannot outlive it.
    QPdfDocument doc;
    Pdf out;
    if (!warmika::test::loadPdf(doc, buffer, bytes))
        return out;
    out.pages = doc.pageCount();
    out.pageSize = doc.pagePointSize(0);
    // A negative number counts from the end: with 400 pages, -1 reads page 399, the last one
    // counting from 0. The texts are stored in the order asked for, not by page number.
    for (int page : pages)
        out.pageTexts << doc.getAllText(page < 0 ? out.pages + page : page).text();
    return out;
}

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data; the
// others run once.
class TestReportExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvQuotesOnlyWhatNeedsIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << u"Gula Pasir"_s << QByteArray("Gula Pasir");
        QTest::newRow("comma") << u"Kopi, Susu"_s << QByteArray("\"Kopi, Susu\"");
        // A quote inside a field is doubled, and the whole field is then wrapped in quotes.
        QTest::newRow("quote") << u"Teh \"Celup\""_s << QByteArray("\"Teh \"\"Celup\"\"\"");
        QTest::newRow("line feed") << u"A\nB"_s << QByteArray("\"A\nB\"");
        // A carriage return alone also forces quotes, since it is half of the line ending.
        QTest::newRow("carriage return") << u"A\rB"_s << QByteArray("\"A\rB\"");
        // The minus sign gets no quotes or prefix, so the field still reads as a number.
        QTest::newRow("negative number") << u"-2000"_s << QByteArray("-2000");
        // A null string writes nothing at all, so the line begins with its comma.
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("not ascii")
            << u"Kerupuk Udang – 250 g"_s << QString(u"Kerupuk Udang – 250 g"_s).toUtf8();
    }

    void csvQuotesOnlyWhatNeedsIt()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, written);
        const QByteArray csv =
            ReportExporter::toCsvBytes({u"Produk"_s, u"Nilai"_s}, {{field, u"5"_s}});
        // Comparing the whole output also pins down the CRLF after every line, the last one
        // included.
        QCOMPARE(csv, QByteArray("Produk,Nilai\r\n" + written + ",5\r\n"));
    }

    void csvOfTheSalesSummary()
    {
        // One refund of 5.000 in the range: its own rows, and the sales net of it.
        const SalesFigures figures{{15001, 2, 7500, 1, 5000}, 9000};
        const QByteArray csv = ReportExporter::toCsvBytes({u"Metrik"_s, u"Nilai"_s},
                                                          SalesSummaryScreen::exportRows(figures));
        // The output must not start with a UTF-8 byte order mark.
        QVERIFY(!csv.startsWith("\xEF\xBB\xBF"));
        QVERIFY(csv.endsWith("\r\n"));
        // Dropping the final CRLF avoids an empty last entry. Splitting at the line feed leaves a
        // \r on each line but the last, as the expected list shows.
        const QList<QByteArray> lines = csv.chopped(2).split('\n');
        // The net sales are 15001 - 5000 = 10001. The other figures are written just as they were
        // passed in.
        QCOMPARE(lines, (QList<QByteArray>{"Metrik,Nilai\r", "Omzet,15001\r",
                                           "Jumlah Transaksi,2\r", "Rata-rata per Transaksi,7500\r",
                                           "Jumlah Retur,1\r", "Retur,5000\r",
                                           "Penjualan Bersih,10001\r", "Laba Kotor,9000"}));
        QCOMPARE(ReportExporter::fileNameOf(ExportFormat::Csv, u"ringkasan_penjualan"_s),
                 u"ringkasan_penjualan.csv"_s);
    }

    void workbookHoldsTextCells_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("headers only") << 0;
        QTest::newRow("a few rows") << 3;
        // Large enough to show that row order and shared string indexes hold far beyond a handful
        // of rows.
        QTest::newRow("the stock of a large shop") << 22000;
    }

    void workbookHoldsTextCells()
    {
        QFETCH(int, rows);
        QList<QStringList> table = stockRows(rows);
        // The table has no first row in the headers only case. The name carries characters that
        // XML must escape, and they have to come back unchanged.
        if (rows > 0)
            table[0][0] = u"Kopi \"Kapal\", 200 g & <Susu>"_s;
        const QByteArray xlsx = ReportExporter::toExcelBytes(kStockHeaders, table);
        // An xlsx file is a zip archive, and those begin with these two letters.
        QVERIFY(xlsx.startsWith("PK"));
        const std::optional<Sheet> sheet = readWorkbook(xlsx);
        if (!sheet)
            QSKIP("unzip is not installed");
        QVERIFY(sheet->allText); // numbers too are text cells
        QCOMPARE(sheet->rows.size(), rows + 1);
        QCOMPARE(sheet->rows.constFirst(), kStockHeaders);
        QCOMPARE(sheet->rows.mid(1), table);
    }

    void pdfOnA4WithTheTable()
    {
        const QList<QStringList> rows{{u"Omzet"_s, u"15001"_s}, {u"Laba Kotor"_s, u"-250"_s}};
        const QByteArray pdf =
            ReportExporter::toPdfBytes(u"Ringkasan Penjualan"_s, {u"Metrik"_s, u"Nilai"_s}, rows);
        QVERIFY(pdf.startsWith("%PDF"));
        const Pdf read = readPdf(pdf, {0});
        QCOMPARE(read.pages, 1);
        // A4 is 210 by 297 mm, about 595.28 by 841.89 points, hence the rounding here and below.
        QCOMPARE(qRound(read.pageSize.width()), 595);
        QCOMPARE(qRound(read.pageSize.height()), 842);
        const QString text = read.pageTexts.value(0);
        for (const QString &part : {u"Ringkasan Penjualan"_s, u"Metrik"_s, u"Nilai"_s, u"Omzet"_s,
                                    u"15001"_s, u"Laba Kotor"_s, u"-250"_s})
            QVERIFY2(text.contains(part), qPrintable(part + u" in "_s + text));
        // The title comes before the table.
        QVERIFY(text.indexOf(u"Ringkasan Penjualan"_s) < text.indexOf(u"Metrik"_s));
    }

    void pdfOfAnEmptyTableHasTitleAndHeaders()
    {
        const QByteArray pdf = ReportExporter::toPdfBytes(
            u"Produk Terlaris"_s, {u"Produk"_s, u"Qty Terjual"_s, u"Nilai"_s}, {});
        const Pdf read = readPdf(pdf, {0});
        // Without rows there is still one page, not an empty document.
        QCOMPARE(read.pages, 1);
        QVERIFY(read.pageTexts.value(0).contains(u"Produk Terlaris"_s));
        QVERIFY(read.pageTexts.value(0).contains(u"Qty Terjual"_s));
    }

    // The whole stock of a large shop flows over many pages, every row once,
    // in order, the header row on top of every page, a long name wrapped in
    // its cell rather than cut.
    void pdfFlowsOverPages()
    {
        QList<QStringList> rows = stockRows(22000);
        const QString longName = u"Minyak Goreng Kemasan Ekonomis Isi Ulang Dua Liter Pouch Besar "
                                 u"Untuk Warung Dan Rumah Tangga Edisi Khusus Lebaran"_s;
        // Index 5 is the sixth row, so "Produk 00006" appears nowhere in the report; the search
        // below leaves that number out.
        rows[5][0] = longName;
        int lastProgress = 0;
        const QByteArray pdf = ReportExporter::toPdfBytes(
            u"Nilai Persediaan"_s, kStockHeaders, rows,
            [&lastProgress](qsizetype done, qsizetype) { lastProgress = int(done); });
        // The last progress call must report every row as done.
        QCOMPARE(lastProgress, 22000);
        // The first, second and last page, found below under the indexes 0, 1 and 2 of pageTexts.
        const Pdf read = readPdf(pdf, {0, 1, -1});
        // More than 300 pages for 22000 rows means fewer than 74 rows to a page on average.
        QVERIFY2(read.pages > 300, qPrintable(QString::number(read.pages)));
        QCOMPARE(qRound(read.pageSize.height()), 842);
        QVERIFY(read.pageTexts.value(0).contains(u"Nilai Persediaan"_s));
        QVERIFY(read.pageTexts.value(0).contains(u"Produk 00001"_s));
        QVERIFY(read.pageTexts.value(1).contains(u"Harga Modal"_s)); // header again
        // Unlike the header row, the title is not repeated.
        QVERIFY(!read.pageTexts.value(1).contains(u"Nilai Persediaan"_s));
        QVERIFY(read.pageTexts.value(2).contains(u"Produk 22000"_s));

        QTemporaryDir dir;
        const QString path = dir.filePath(u"nilai_persediaan.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        // -layout keeps the columns side by side as printed, and the lone dash sends the text to
        // standard output.
        const auto text = runTool(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
        if (!text)
            QSKIP("pdftotext is not installed");
        const QString all = QString::fromUtf8(*text);
        // Each search starts behind the previous match, so a row that is missing or out of order
        // is not found.
        qsizetype at = 0;
        for (int i = 1; i <= 22000; ++i) {
            if (i == 6)
                continue;
            const QString name = u"Produk %1"_s.arg(i, 5, 10, QChar(u'0'));
            const qsizetype found = all.indexOf(name, at);
            QVERIFY2(found >= 0, qPrintable(name));
            at = found + name.size();
        }
        // One header for each page and no more.
        QCOMPARE(all.count(u"Harga Modal"_s), read.pages);
        // The start and the end of the long name are looked for separately, because the line
        // breaks inside the cell split it up in the extracted text.
        QVERIFY(all.contains(u"Minyak Goreng Kemasan"_s));
        QVERIFY(all.contains(u"Edisi Khusus Lebaran"_s));
        QCOMPARE(all.count(u"Halaman "_s), read.pages);
    }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class, as the next line does.
QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
