/*
 * Turns the bytes of a CSV file into checked catalog rows, and catalog rows back into such bytes.
 * Reading decodes the bytes to text, picks the separator, splits the text into records, matches
 * the header line to the columns and then checks the records one by one. A record that is not
 * blank ends up either as a row or as a problem with its reasons joined, while a file that cannot
 * be used as a whole throws. Writing puts on the apostrophe and then the quotes; reading takes
 * them off in the reverse order.
 */
#include "data/repositories/catalog_csv.h"

#include "core/money_text.h"
#include "data/db/text_limits.h"
#include "data/repositories/product_form_rules.h"
#include "data/repositories/stock_repository.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The columns, in the order they are written.
enum CsvColumn {
    // headerAliases(), headers() and the list of cells in write() follow this order by position,
    // so a column added or moved here has to move in all three.
    ColName,
    ColSku,
    ColCategory,
    ColUnit,
    ColCost,
    ColSell,
    ColDiscount,
    ColStock,
    kColumnCount
};

// Header texts as other programs and hand-made sheets write them, after
// normalising (see headerKey).
const std::array<QStringList, kColumnCount> &headerAliases()
{
    // A text listed here has to be in the form headerKey() gives, in lower case with single spaces
    // and without "rp", or no header can match it.
    static const std::array<QStringList, kColumnCount> aliases = {{
        {u"nama"_s, u"nama produk"_s, u"nama barang"_s, u"produk"_s, u"name"_s, u"product name"_s,
         u"product"_s},
        {u"sku"_s, u"sku barcode"_s, u"barcode"_s, u"kode"_s, u"kode barang"_s, u"kode produk"_s},
        {u"kategori"_s, u"category"_s},
        {u"satuan"_s, u"unit"_s},
        {u"harga modal"_s, u"modal"_s, u"harga beli"_s, u"cost price"_s, u"cost"_s},
        {u"harga jual"_s, u"harga"_s, u"sell price"_s, u"price"_s},
        {u"harga diskon"_s, u"diskon"_s, u"discount price"_s, u"discount"_s},
        {u"stok"_s, u"stock"_s, u"stok awal"_s, u"qty"_s, u"jumlah"_s},
    }};
    return aliases;
}

// "Harga Jual (Rp)", "harga_jual" and "HARGA JUAL" all become "harga jual".
QString headerKey(const QString &text)
{
    QString key;
    for (const QChar c : CatalogCsv::unprotectCell(text.trimmed()).toCaseFolded())
        key += c.isLetterOrNumber() ? c : u' ';
    // Working on whole words means "Stok (opsional)" becomes "stok", while a longer word that
    // merely contains "rp" is kept.
    QStringList words = key.split(u' ', Qt::SkipEmptyParts);
    words.removeAll(u"rp"_s);
    words.removeAll(u"opsional"_s);
    words.removeAll(u"optional"_s);
    return words.join(u' ');
}

// One record of the file before its fields have a meaning: splitRecords() fills it, read() assigns
// the columns.
struct CsvRecord
{
    int line = 0;
    QStringList fields;
    // Set when the text ended inside a quoted cell. Only the last record can have it, since such a
    // cell takes in all that follows.
    bool unterminated = false;
};

// Cells of nothing but white space count as empty, so a line such as ";;;" is blank too.
bool isBlank(const CsvRecord &record)
{
    for (const QString &field : record.fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The separator of the first line that is not blank: the one of ";" and ","
// that occurs more often outside quotes.
QChar detectSeparator(const QString &text)
{
    int semicolons = 0;
    int commas = 0;
    // A doubled quote inside a quoted cell flips this twice and leaves it as it was, so it needs
    // no case of its own.
    bool quoted = false;
    bool started = false;
    for (const QChar c : text) {
        const bool lineBreak = c == u'\n' || c == u'\r';
        // Line breaks before the first visible character do not end the scan, so empty lines at
        // the top are passed over.
        if (lineBreak && !quoted && started)
            break;
        started = started || !c.isSpace();
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    // "Nama;Harga Jual;Stok" counts 2 against 0 and gives the semicolon. A tie gives the comma,
    // also when neither sign occurs.
    return semicolons > commas ? u';' : u',';
}

// RFC 4180 records, lenient as spreadsheets are: CR LF, LF or CR end a line,
// a quoted cell may hold separators, line breaks and doubled quotes, and text
// after a closing quote is kept.
QList<CsvRecord> splitRecords(const QString &text, QChar separator)
{
    // Only a quote at FieldStart opens a quoted cell; in Unquoted and AfterQuote a quote is plain
    // text. The cell "a""b"c stays in Quoted at the doubled quote, goes to AfterQuote at the
    // closing one and ends as a"bc.
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
    QList<CsvRecord> records;
    CsvRecord current;
    current.line = 1;
    QString field;
    State state = State::FieldStart;
    int line = 1;
    const qsizetype size = text.size();

    const auto endField = [&] {
        current.fields.append(field);
        field.clear();
        state = State::FieldStart;
    };
    // Closes the open field as well, so even an empty line gives a record with one field. The next
    // record takes the line counter as it stands, which is why the loop advances the counter
    // before the switch.
    const auto endRecord = [&] {
        endField();
        records.append(std::move(current));
        current = CsvRecord{};
        current.line = line;
    };

    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        const bool lineBreak = c == u'\n' || c == u'\r';
        if (lineBreak) {
            // CR LF is one break: skipping the LF keeps it from counting as a second line or
            // making an empty record. Inside quotes each kind of break is stored as LF.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            ++line;
        }
        switch (state) {
        case State::Quoted:
            if (c == u'"') {
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    state = State::AfterQuote;
                }
            } else {
                field += lineBreak ? QChar(u'\n') : c;
            }
            break;
        case State::FieldStart:
            if (c == u'"') {
                state = State::Quoted;
                break;
            }
            [[fallthrough]];
        case State::Unquoted:
        case State::AfterQuote:
            if (c == separator) {
                endField();
            } else if (lineBreak) {
                endRecord();
            } else {
                field += c;
                if (state == State::FieldStart)
                    state = State::Unquoted;
            }
            break;
        }
    }
    // The rest of the file has gone into this field; the record is kept so that read() can report
    // the line where it starts.
    if (state == State::Quoted) {
        current.unterminated = true;
        endRecord();
    } else if (state != State::FieldStart || !current.fields.isEmpty()) {
        // A text that ends in a line break does not come here, so no empty record is added. A last
        // line without a break does, and if it ends in a separator it still gets its last, empty
        // field.
        endRecord();
    }
    return records;
}

// Text in UTF-16 without a byte-order mark: every other byte of its Latin
// letters and digits is zero, which a CSV file in UTF-8 never holds.
bool looksLikeUtf16(const QByteArray &bytes)
{
    // Looks at 4096 bytes at most, cut to an even count so that at(i + 1) stays in range.
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (sample < 2)
        return false;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenZeros += bytes.at(i) == '\0';
        oddZeros += bytes.at(i + 1) == '\0';
    }
    const qsizetype pairs = sample / 2;
    // Counting even and odd places apart covers both byte orders. "Nama" in little-endian UTF-16
    // has 4 pairs with 4 zeros in odd places, and 4 * 2 > 4 holds.
    return std::max(evenZeros, oddZeros) * 2 > pairs;
}

// Gives the text of the file or throws with advice on saving it again. The UTF-16 test has to come
// before the one for zero bytes, or a UTF-16 file would get the more general message.
QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || looksLikeUtf16(bytes)) {
        throw std::runtime_error("File disimpan sebagai UTF-16. Simpan ulang dari program "
                                 "spreadsheet sebagai \"CSV UTF-8\".");
    }
    // Not text at all (a picture, a spreadsheet's own file): no line of it
    // can be read.
    if (bytes.contains('\0')) {
        throw std::runtime_error("File bukan teks CSV. Pilih file CSV, atau simpan ulang dari "
                                 "program spreadsheet sebagai \"CSV UTF-8\".");
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The conversion runs as the result is assigned to the QString, so hasError() means something
    // only after this line. With the Stateless flag, a sequence cut off at the end of the bytes is
    // an error as well.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw std::runtime_error("File bukan teks UTF-8. Simpan ulang dari program "
                                 "spreadsheet sebagai \"CSV UTF-8\".");
    }
    // A mark left in front of a quoted first header would make splitRecords() treat its quotes as
    // plain text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString quotedValue(const QString &raw)
{
    return u" \""_s + CatalogCsv::shownInReason(raw) + u'"';
}

// What one cell of a column holds, for the message: `Harga jual "12,5"`.
QString cellLabel(const QString &label, const QString &raw)
{
    return raw.isEmpty() ? label : label + quotedValue(raw);
}

QString stockRangeText()
{
    // The locale groups digits with dots, so ten thousand reads 10.000.
    const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    return u"Harus angka bulat "_s + indonesian.toString(-StockRepository::kMaxEntryQuantity) +
           u" sampai "_s + indonesian.toString(StockRepository::kMaxEntryQuantity);
}

std::string tooLargeText()
{
    return "File terlalu besar untuk daftar produk (lebih dari " +
           std::to_string(CatalogCsv::kMaxFileBytes / (1024 * 1024)) + " MB).";
}

const QString kMissingColumns =
    u"Baris pertama harus berisi judul kolom: Nama, SKU, Kategori, Satuan, Harga Modal, "
    u"Harga Jual, Harga Diskon, Stok (sekurang-kurangnya Nama dan Harga Jual)."_s;

} // namespace

const QStringList &CatalogCsv::headers()
{
    static const QStringList list = {u"Nama"_s,         u"SKU"_s,         u"Kategori"_s,
                                     u"Satuan"_s,       u"Harga Modal"_s, u"Harga Jual"_s,
                                     u"Harga Diskon"_s, u"Stok"_s};
    return list;
}

QString CatalogCsv::shownInReason(const QString &cell)
{
    constexpr qsizetype kShown = 40;
    return cell.size() <= kShown ? cell : cell.left(kShown) + QChar(0x2026);
}

QString CatalogCsv::protectCell(const QString &text)
{
    // Has to stay the same set as in unprotectCell(). The apostrophe belongs to it so that a text
    // that begins with one survives: '=A is written as ''=A and loses exactly one on reading.
    static const QString triggers = u"=+-@\t\r'"_s;
    if (!text.isEmpty() && triggers.contains(text.front()))
        return u'\'' + text;
    return text;
}

QString CatalogCsv::unprotectCell(const QString &text)
{
    static const QString triggers = u"=+-@\t\r'"_s;
    // An apostrophe goes only when a trigger follows it, so 'Abc in a hand-made sheet keeps its
    // own.
    if (text.size() >= 2 && text.front() == u'\'' && triggers.contains(text.at(1)))
        return text.mid(1);
    return text;
}

QByteArray CatalogCsv::readFileBytes(const QString &path)
{
    const auto fail = [&path](const QString &what, int errorNumber) {
        throw std::runtime_error(QString(what + QDir::toNativeSeparators(path) + u" ("_s +
                                         QString::fromLocal8Bit(std::strerror(errorNumber)) + u')')
                                     .toStdString());
    };
    // Opened without waiting, so a named pipe with no writer cannot hold the
    // reader; then only a regular file is read: a pipe, a device such as
    // /dev/zero or a folder is no catalog, however it was named.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(u"File tidak bisa dibuka: "_s, errno);
    // Closes the descriptor on each way out, the throws below included.
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    // Asks the open descriptor and not the path, so the answer is about the very file that is
    // read, even if the path is replaced meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0)
        fail(u"File tidak bisa dibuka: "_s, errno);
    if (S_ISDIR(info.st_mode))
        throw std::runtime_error("Yang dipilih adalah folder, bukan file CSV.");
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("Yang dipilih bukan file biasa (mis. perangkat atau pipa), "
                                 "jadi tidak bisa dibaca sebagai daftar produk.");
    }
    // The limit holds for what is read, not for the size the file claims: a
    // file that grows while it is read stops one byte past it.
    QByteArray bytes;
    constexpr qsizetype kPiece = 1024 * 1024;
    for (;;) {
        // One byte of room past the limit tells a full file from a larger one. At exactly 33554432
        // bytes the room is 1, the next read gives 0 and the loop ends; with one byte more the
        // room falls to 0 and the call fails.
        const qsizetype room = kMaxFileBytes + 1 - bytes.size();
        if (room <= 0)
            throw std::runtime_error(tooLargeText());
        const qsizetype start = bytes.size();
        bytes.resize(start + std::min(kPiece, room));
        const ssize_t got = ::read(fd, bytes.data() + start, size_t(bytes.size() - start));
        if (got < 0) {
            bytes.resize(start);
            // A signal interrupted the call before it gave data, so the same piece is tried again
            // from the same start.
            if (errno == EINTR)
                continue;
            fail(u"File tidak bisa dibaca: "_s, errno);
        }
        // read() may give less than was asked for; the buffer is cut to what arrived and the next
        // turn goes on from there.
        bytes.resize(start + got);
        if (got == 0)
            break;
    }
    return bytes;
}

CatalogCsv::Contents CatalogCsv::readFile(const QString &path)
{
    return read(readFileBytes(path));
}

CatalogCsv::Contents CatalogCsv::read(const QByteArray &bytes)
{
    // readFileBytes() keeps this limit too; the test here covers bytes that a caller got in
    // another way.
    if (bytes.size() > kMaxFileBytes)
        throw std::runtime_error(tooLargeText());
    const QString text = decode(bytes);
    const QList<CsvRecord> records = splitRecords(text, detectSeparator(text));

    qsizetype first = 0;
    while (first < records.size() && isBlank(records.at(first)))
        ++first;
    if (first == records.size())
        throw std::runtime_error("File kosong. " + kMissingColumns.toStdString());

    // Which field holds which column.
    std::array<int, kColumnCount> at;
    // -1 marks a column the header does not have; cell() then gives an empty text for it.
    at.fill(-1);
    const CsvRecord &header = records.at(first);
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString key = headerKey(header.fields.at(i));
        for (int column = 0; column < kColumnCount; ++column) {
            // A header that matches no column is passed over, and its cells are ignored.
            if (!headerAliases().at(column).contains(key))
                continue;
            // Two different texts can mean one column: "Harga" and "Harga Jual" both match
            // ColSell, and nothing tells which one to use.
            if (at.at(column) >= 0) {
                throw std::runtime_error(QString(u"Kolom \""_s + headers().at(column) +
                                                 u"\" ada dua kali di baris pertama."_s)
                                             .toStdString());
            }
            at[column] = i;
        }
    }
    if (at[ColName] < 0 || at[ColSell] < 0)
        throw std::runtime_error(kMissingColumns.toStdString());
    const int width = int(header.fields.size());

    Contents contents;
    QHash<QString, int> skuLines; // the first line that holds each SKU
    for (qsizetype r = first + 1; r < records.size(); ++r) {
        const CsvRecord &record = records.at(r);
        if (record.unterminated) {
            contents.problems.append(
                {record.line, u"Tanda kutip (\") tidak ditutup sampai akhir file"_s});
            // The open quote has taken in the rest of the file, so nothing follows; the rows
            // before it stay in the result.
            break;
        }
        if (isBlank(record))
            continue;

        // Collects all that is wrong with the record, so the owner can correct it in one go. Only
        // a record that leaves this empty becomes a row.
        QStringList reasons;
        // One past the last cell with content, so empty cells at the end of a row do not count as
        // extra. Under the header Nama,Harga Jual,Stok the row Teh,12,500,3 has 4 filled cells
        // against a width of 3 and is refused.
        int filled = 0;
        for (int i = 0; i < record.fields.size(); ++i) {
            if (!record.fields.at(i).trimmed().isEmpty())
                filled = i + 1;
        }
        if (filled > width) {
            reasons << QString::number(filled) + u" kolom, padahal judulnya "_s +
                           QString::number(width) +
                           u" kolom (teks yang berisi \",\" atau \";\" harus diapit tanda "
                           u"kutip)"_s;
        }
        // A row shorter than the header reads as if its missing cells were empty.
        const auto cell = [&](CsvColumn column) {
            const int index = at.at(column);
            if (index < 0 || index >= record.fields.size())
                return QString();
            return record.fields.at(index).trimmed();
        };
        // For text columns only: prices and stock take cell() as it is, since write() puts no
        // apostrophe on numbers.
        const auto textCell = [&](CsvColumn column) {
            return unprotectCell(cell(column)).trimmed();
        };

        Row row;
        row.line = record.line;
        row.name = textCell(ColName);
        const QString sku = textCell(ColSku);
        if (!sku.isEmpty())
            row.sku = sku;
        const QString category = textCell(ColCategory);
        if (!category.isEmpty())
            row.category = category;
        row.unit = textCell(ColUnit);
        if (row.unit.isEmpty())
            row.unit = ProductFormRules::kDefaultUnit;

        const QString cost = cell(ColCost);
        const QString sell = cell(ColSell);
        const QString discount = cell(ColDiscount);
        ProductFormRules::Texts texts;
        texts.name = row.name;
        texts.sku = sku;
        // Any unit of a file is one the owner typed, as "Lainnya" takes it.
        texts.customUnitShown = true;
        texts.customUnit = row.unit;
        texts.costPrice = cost;
        texts.sellPrice = sell;
        texts.discountPrice = discount;
        const ProductFormRules::Errors errors = ProductFormRules::validate(texts);
        if (!errors.name.isEmpty())
            reasons << errors.name;
        if (!errors.sku.isEmpty())
            reasons << errors.sku;
        if (!errors.customUnit.isEmpty())
            reasons << errors.customUnit;
        if (category.size() > TextLimits::kCategoryName)
            reasons << TextLimits::tooLongMessage(u"Kategori"_s, TextLimits::kCategoryName);
        if (!errors.costPrice.isEmpty())
            reasons << cellLabel(u"Harga modal"_s, cost) + u": "_s + errors.costPrice;
        if (!errors.sellPrice.isEmpty())
            reasons << cellLabel(u"Harga jual"_s, sell) + u": "_s + errors.sellPrice;
        if (!errors.discountPrice.isEmpty())
            reasons << cellLabel(u"Harga diskon"_s, discount) + u": "_s + errors.discountPrice;
        // Read as the form's rules read them: a row they pass holds exactly
        // these amounts.
        row.costPrice = ProductFormRules::parsePrice(cost).value_or(0);
        row.sellPrice = ProductFormRules::parsePrice(sell).value_or(0);
        // An empty cell leaves no value, which is not the same as 0: on import it removes the
        // discount a matched product has.
        if (!discount.isEmpty())
            row.discountPrice = ProductFormRules::parsePrice(discount);

        const QString stock = cell(ColStock);
        if (!stock.isEmpty()) {
            const auto value = money::readCount(stock).value;
            if (!value)
                reasons << cellLabel(u"Stok"_s, stock) + u": Harus angka bulat"_s;
            else if (*value < -StockRepository::kMaxEntryQuantity ||
                     *value > StockRepository::kMaxEntryQuantity)
                reasons << cellLabel(u"Stok"_s, stock) + u": "_s + stockRangeText();
            else
                row.stock = value;
        }

        // The first line that names a SKU keeps it, readable or not, so the
        // owner sees both lines instead of one quietly winning.
        if (row.sku) {
            // SKUs are compared exactly, upper and lower case apart. Each later line is reported
            // against the first one, so the rows that come out hold a SKU once at most, and the
            // import can match them all before it writes.
            const auto seen = skuLines.constFind(*row.sku);
            if (seen != skuLines.cend())
                reasons << u"SKU \""_s + shownInReason(*row.sku) + u"\" sudah dipakai di baris "_s +
                               QString::number(*seen);
            else
                skuLines.insert(*row.sku, row.line);
        }

        if (reasons.isEmpty())
            contents.rows.append(row);
        else
            contents.problems.append({row.line, reasons.join(u"; "_s)});
    }
    return contents;
}

QByteArray CatalogCsv::write(const QList<ExportRow> &rows)
{
    // Both separator signs call for quotes, whichever one is written. Kopi "Susu" becomes "Kopi
    // ""Susu""", which splitRecords() turns back.
    const auto field = [](const QString &value) {
        if (value.contains(kSeparator) || value.contains(u',') || value.contains(u'"') ||
            value.contains(u'\n') || value.contains(u'\r')) {
            QString quoted = value;
            quoted.replace(u"\""_s, u"\"\""_s);
            return QString(u'"' + quoted + u'"');
        }
        return value;
    };
    // The apostrophe goes on before the quotes, because the reader drops the quotes in
    // splitRecords() and the apostrophe later in textCell().
    const auto text = [&](const QString &value) { return field(protectCell(value)); };
    const QString separator(kSeparator);

    QString out;
    // A rough guess at the final length to save reallocations; longer rows just make the string
    // grow.
    out.reserve(qsizetype(rows.size()) * 80 + 128);
    out += headers().join(separator);
    out += u"\r\n"_s;
    for (const ExportRow &row : rows) {
        // In the order of headers(). Numbers bypass text(), or a stock of -3 would get an
        // apostrophe that the reader does not take off a number cell.
        const QStringList cells = {
            text(row.name),
            text(row.sku.value_or(QString())),
            text(row.category.value_or(QString())),
            text(row.unit),
            QString::number(row.costPrice),
            QString::number(row.sellPrice),
            row.discountPrice ? QString::number(*row.discountPrice) : QString(),
            QString::number(row.stock),
        };
        out += cells.join(separator);
        out += u"\r\n"_s;
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace warmika
