/*
 * Checks how CatalogCsv turns catalog rows into CSV text and back, with no database involved. The
 * tests feed it bytes or rows and compare the accepted rows, the line numbers and the exact
 * wording of refusals. Two kinds of failure are kept apart: a bad row lands in problems while the
 * good ones are still returned, but a file that cannot be used at all makes read() throw, which
 * failureOf turns into text. Slots ending in _data fill a table, and Qt Test runs the slot of the
 * same name once for each of its rows. The tests share no state and need no order.
 */
#include "data/db/text_limits.h"
#include "data/repositories/catalog_csv.h"
#include "support/std_metatypes.h"

#include <QStringEncoder>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Gives the message of the exception that read() throws, or an empty string when it throws
// nothing. A file accepted by mistake thus fails the startsWith check in filesThatCannotBeUsed, as
// an empty string starts with none of the expected reasons.
QString failureOf(const QByteArray &bytes)
{
    try {
        CatalogCsv::read(bytes);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class TestCatalogCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever a cell holds, protecting and unprotecting gives it back, and a
    // protected cell never starts with a character that makes a formula.
    void protectedCellsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // True where protectCell() must alter the text, false where it must hand it back
        // unchanged.
        QTest::addColumn<bool>("protectedCell");
        QTest::newRow("formula") << u"=HYPERLINK(\"http://x\")"_s << true;
        QTest::newRow("plus") << u"+62 812 3456"_s << true;
        QTest::newRow("minus") << u"-5"_s << true;
        QTest::newRow("at") << u"@SUM(A1)"_s << true;
        QTest::newRow("tab") << u"\t=1"_s << true;
        // A text with an apostrophe of its own in front has to be protected too, or it could not
        // be told from a cell that got its apostrophe from protectCell().
        QTest::newRow("apostrophe") << u"'Kopi"_s << true;
        QTest::newRow("apostrophe formula") << u"'=1"_s << true;
        QTest::newRow("two apostrophes") << u"''"_s << true;
        // An equals sign matters only at the start of a cell.
        QTest::newRow("plain") << u"Kopi = enak"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void protectedCellsRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, protectedCell);
        const QString written = CatalogCsv::protectCell(text);
        QCOMPARE(written != text, protectedCell);
        if (protectedCell)
            QVERIFY(written.startsWith(u'\''));
        QCOMPARE(CatalogCsv::unprotectCell(written), text);
    }

    // An apostrophe typed by hand before ordinary text is the owner's own.
    void handTypedApostropheStays()
    {
        // The J after the first apostrophe starts no formula, so that apostrophe is text and
        // stays.
        QCOMPARE(CatalogCsv::unprotectCell(u"'Jum'at Berkah"_s), u"'Jum'at Berkah"_s);
    }

    // A sheet saved with a comma, English headers in another order, LF line
    // ends and no byte-order mark.
    void commaFileWithOtherHeaders()
    {
        // Columns are found by their header, not by position: sku comes first here, and unit, cost
        // and discount are missing. The quoted "3,500" reaches the price check as one cell and is
        // refused there instead of splitting the row.
        const CatalogCsv::Contents contents =
            CatalogCsv::read(utf8(u"sku,name,sell price,stock,category\n"
                                  u"A-1,\"Roti Tawar, Sari Roti\",16000,5,Roti\n"
                                  u"A-2,Air Mineral 600 ml,\"3,500\",24,Minuman\n"
                                  u"A-3,Es Batu,2000,,\n"_s));
        QCOMPARE(contents.rows.size(), 2);
        const CatalogCsv::Row &bread = contents.rows.at(0);
        QCOMPARE(bread.line, 2);
        QCOMPARE(bread.name, u"Roti Tawar, Sari Roti"_s);
        QCOMPARE(bread.sku, std::optional<QString>(u"A-1"_s));
        QCOMPARE(bread.category, std::optional<QString>(u"Roti"_s));
        QCOMPARE(bread.unit, u"pcs"_s); // no unit column: the form's default
        QCOMPARE(bread.costPrice, 0);
        QCOMPARE(bread.sellPrice, 16000);
        QCOMPARE(bread.stock, std::optional<qint64>(5));
        const CatalogCsv::Row &ice = contents.rows.at(1);
        QCOMPARE(ice.category, std::nullopt);
        // An empty stock cell comes back as nothing, not as 0, so "not stated" and "none left"
        // stay different.
        QCOMPARE(ice.stock, std::nullopt);
        QCOMPARE(contents.problems.size(), 1);
        QCOMPARE(contents.problems.at(0).line, 3);
        QCOMPARE(contents.problems.at(0).reason, u"Harga jual \"3,500\": Harus angka bulat ≥ 0"_s);
    }

    // Every rule of the product form, one row each; a row may break several.
    void formRulesRefuseRows_data()
    {
        // The cells follow the eight headers: name, SKU, category, unit, cost, selling price,
        // discount, stock. In ";X;;;0;1000;;" the name is empty, the cost 0 and the price 1000.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no name") << u";X;;;0;1000;;"_s << u"Nama wajib diisi"_s;
        QTest::newRow("blank name") << u"  ;X;;;0;1000;;"_s << u"Nama wajib diisi"_s;
        QTest::newRow("no price") << u"Teh;X;;;0;;;"_s << u"Harga jual: Wajib diisi"_s;
        QTest::newRow("negative price")
            << u"Teh;X;;;0;-1000;;"_s << u"Harga jual \"-1000\": Harus angka bulat ≥ 0"_s;
        QTest::newRow("text price")
            << u"Teh;X;;;0;seribu;;"_s << u"Harga jual \"seribu\": Harus angka bulat ≥ 0"_s;
        QTest::newRow("negative cost")
            << u"Teh;X;;;-1;1000;;"_s << u"Harga modal \"-1\": Harus angka bulat ≥ 0"_s;
        // The separator is the semicolon, so the comma belongs to the cell and 12,5 is refused as
        // not whole.
        QTest::newRow("decimal cost")
            << u"Teh;X;;;12,5;1000;;"_s << u"Harga modal \"12,5\": Harus angka bulat ≥ 0"_s;
        // Zero is allowed as a cost but not as a discount.
        QTest::newRow("zero discount")
            << u"Teh;X;;;0;1000;0;"_s << u"Harga diskon \"0\": Harus angka bulat > 0"_s;
        // Both cells read as ten thousand, with or without "Rp", and a discount equal to the price
        // is not below it. The reason quotes the cell as typed.
        QTest::newRow("discount at price")
            << u"Teh;X;;;0;10.000;Rp 10.000;"_s
            << u"Harga diskon \"Rp 10.000\": Harus lebih kecil dari harga jual"_s;
        QTest::newRow("text stock")
            << u"Teh;X;;;0;1000;;banyak"_s << u"Stok \"banyak\": Harus angka bulat"_s;
        QTest::newRow("huge stock")
            << u"Teh;X;;;0;1000;;2.000.000"_s
            << u"Stok \"2.000.000\": Harus angka bulat -1.000.000 sampai 1.000.000"_s;
        const QString longName(TextLimits::kProductName + 1, u'n');
        QTest::newRow("name past its limit")
            << longName + u";X;;;0;1000;;"_s << u"Nama paling banyak 200 karakter"_s;
        // Reasons come in an order of their own: the unit is named before the category, though the
        // category stands first in the row.
        QTest::newRow("texts past their limits")
            << u"Teh;"_s + QString(TextLimits::kCode + 1, u's') + u';' +
                   QString(TextLimits::kCategoryName + 1, u'k') + u';' +
                   QString(TextLimits::kUnit + 1, u'u') + u";0;1000;;"_s
            << u"SKU paling banyak 100 karakter; Satuan paling banyak 50 karakter; Kategori "
               u"paling banyak 100 karakter"_s;
        // Only the first 40 characters of a bad cell are quoted, then an ellipsis.
        QTest::newRow("a price of a thousand characters")
            << u"Teh;X;;;0;"_s + QString(1000, u'x') + u";;"_s
            << u"Harga jual \""_s + QString(40, u'x') + u"…\": Harus angka bulat ≥ 0"_s;
        // All faults of a row are joined into one problem, which is why formRulesRefuseRows
        // expects exactly one.
        QTest::newRow("several")
            << u";X;;;0;;;x"_s
            << u"Nama wajib diisi; Harga jual: Wajib diisi; Stok \"x\": Harus angka bulat"_s;
        // The unquoted semicolon after Teh moves the later cells one column to the right: "pcs"
        // lands in the cost, 1000 in the price, 2000 in the discount and 10 in a ninth column. The
        // other reasons follow from that shift.
        QTest::newRow("unquoted separator")
            << u"Teh;Manis;T1;Minuman;pcs;1000;2000;;10"_s
            << u"9 kolom, padahal judulnya 8 kolom (teks yang berisi \",\" atau \";\" harus "
               u"diapit tanda kutip); Harga modal \"pcs\": Harus angka bulat ≥ 0; Harga "
               u"diskon \"2000\": Harus lebih kecil dari harga jual"_s;
    }

    void formRulesRefuseRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, reason);
        const QString file = CatalogCsv::headers().join(u';') + u"\n"_s + row + u"\n"_s;
        const CatalogCsv::Contents contents = CatalogCsv::read(utf8(file));
        // A refused row must not also turn up as a good one with its bad cell replaced.
        QVERIFY(contents.rows.isEmpty());
        QCOMPARE(contents.problems.size(), 1);
        QCOMPARE(contents.problems.at(0).line, 2);
        QCOMPARE(contents.problems.at(0).reason, reason);
    }

    void filesThatCannotBeUsed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("empty") << QByteArray() << u"File kosong."_s;
        // A line of separators alone counts as blank.
        QTest::newRow("blank lines") << QByteArray("\r\n;;\r\n") << u"File kosong."_s;
        QTest::newRow("no header") << QByteArray("Kopi;15000\n") << u"Baris pertama harus"_s;
        QTest::newRow("no price column")
            << QByteArray("Nama;SKU\nKopi;K1\n") << u"Baris pertama harus"_s;
        // "Harga Jual" and "harga_jual" name the same column.
        QTest::newRow("twice") << QByteArray("Nama;Harga Jual;harga_jual\n")
                               << u"Kolom \"Harga Jual\" ada dua kali"_s;
        // In UTF-8 the byte E9 opens a sequence of three bytes, which the semicolon after it
        // breaks off.
        QTest::newRow("latin-1") << QByteArray("Nama;Harga Jual\nCaf\xe9;1000\n")
                                 << u"File bukan teks UTF-8."_s;
        // The length is given because the data holds null bytes, at which a plain C string would
        // end.
        QTest::newRow("utf-16") << QByteArray("\xFF\xFEN\0a\0", 6)
                                << u"File disimpan sebagai UTF-16."_s;
        const QString header = u"Nama;Harga Jual\nKopi;1000\n"_s;
        // utf16() gives two bytes for each code unit in the machine's own byte order, hence size()
        // * 2.
        QTest::newRow("utf-16 without a mark")
            << QByteArray(reinterpret_cast<const char *>(header.utf16()), header.size() * 2)
            << u"File disimpan sebagai UTF-16."_s;
        const QByteArray bigEndian = QStringEncoder(QStringEncoder::Utf16BE).encode(header);
        QTest::newRow("utf-16 big-endian without a mark")
            << bigEndian << u"File disimpan sebagai UTF-16."_s;
        QTest::newRow("a picture")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << u"File bukan teks CSV."_s;
        // One byte past the limit. The data has no header either, yet the size is the reason
        // given.
        QTest::newRow("too large")
            << QByteArray(CatalogCsv::kMaxFileBytes + 1, 'x') << u"File terlalu besar"_s;
    }

    void filesThatCannotBeUsed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reasonStart);
        const QString failure = failureOf(bytes);
        QVERIFY2(failure.startsWith(reasonStart), qPrintable(failure));
    }

    // A quote left open swallows the rest of the file: that row says so and
    // nothing after it is taken for a row.
    void unclosedQuoteStopsAtItsRow()
    {
        // The quote before Teh takes in everything to the end, Roti included, while Kopi above it
        // stays a good row.
        const CatalogCsv::Contents contents =
            CatalogCsv::read("Nama,Harga Jual\nKopi,1000\n\"Teh,2000\nRoti,3000\n");
        QCOMPARE(contents.rows.size(), 1);
        QCOMPARE(contents.problems.size(), 1);
        QCOMPARE(contents.problems.at(0).line, 3);
        QCOMPARE(contents.problems.at(0).reason,
                 u"Tanda kutip (\") tidak ditutup sampai akhir file"_s);
    }

    // Rows written by write() read back as the same values, whatever the
    // names hold: separators, quotes, line breaks, formula starts, non-ASCII.
    void writtenRowsReadBack()
    {
        // The check on the bytes below looks for ";-;" and not for ";-", so the stock of -7 may be
        // a bare number while the unit "-" may not stay bare.
        const QList<CatalogCsv::ExportRow> written = {
            {u"Kopi \"Kapal Api\"; 165 g, spesial"_s, u"KP-165"_s, u"Minuman"_s, u"pcs"_s, 12500,
             15000, 14000, 24},
            {u"=HYPERLINK(\"http://contoh.test\")"_s, u"+62-1"_s, u"@Rumah"_s, u"-"_s, 0, 1,
             std::nullopt, -7},
            {u"Sabun Mandi\nMerah 85 g"_s, u"SB'85"_s, std::nullopt, u"batang"_s, 3000, 4500,
             std::nullopt, 0},
            {u"Kue Lapis Legit ☕ Äpfel"_s, std::nullopt, u"Kue Basah"_s, u"loyang"_s, 90000, 120000,
             99000, 1000000},
        };
        const QByteArray bytes = CatalogCsv::write(written);
        // read() has to skip this byte-order mark, or the first header would not be recognised as
        // Nama.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFNama;SKU;Kategori;Satuan;Harga Modal;Harga "
                                 "Jual;Harga Diskon;Stok\r\n"));
        // No written cell starts a formula.
        QVERIFY(!bytes.contains("\n=") && !bytes.contains(";=") && !bytes.contains(";+") &&
                !bytes.contains(";@") && !bytes.contains(";-;"));

        const CatalogCsv::Contents read = CatalogCsv::read(bytes);
        QCOMPARE(read.problems.size(), 0);
        QCOMPARE(read.rows.size(), written.size());
        const QList<int> lines = {2, 3, 4, 6}; // the third row's name has a line break
        for (int i = 0; i < written.size(); ++i) {
            const CatalogCsv::ExportRow &w = written.at(i);
            const CatalogCsv::Row &r = read.rows.at(i);
            QCOMPARE(r.line, lines.at(i));
            QCOMPARE(r.name, w.name);
            QCOMPARE(r.sku, w.sku);
            QCOMPARE(r.category, w.category);
            QCOMPARE(r.unit, w.unit);
            QCOMPARE(r.costPrice, w.costPrice);
            QCOMPARE(r.sellPrice, w.sellPrice);
            QCOMPARE(r.discountPrice, w.discountPrice);
            QCOMPARE(r.stock, std::optional<qint64>(w.stock));
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogCsv)
#include "tst_catalog_csv.moc"
