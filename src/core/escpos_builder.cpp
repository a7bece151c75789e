/*
 * Builds a print job by appending commands and text to one byte buffer, in the order of the calls.
 * Text passes through toAscii() first and is then cut into rows for the current line width, each
 * closed with a line feed. That width depends on the size last set, so size() has to come before
 * the text it applies to, and initialise() puts it back to normal. The buffer is not revisited: a
 * later call cannot change what an earlier one wrote.
 */
#include "core/escpos_builder.h"

#include <QHash>

#include <algorithm>

namespace warmika {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;
constexpr char kLf = 0x0A;

// Characters that have a closest ASCII form of their own, not a letter
// decomposition: punctuation, symbols and letters Unicode does not decompose.
const QHash<char32_t, const char *> &asciiForms()
{
    // Built once on first use. It serves whole characters as well as the parts left by a
    // decomposition.
    static const QHash<char32_t, const char *> forms{
        {U'\u00A0', " "},   {U'\u00A1', "!"},   {U'\u00A2', "c"},  {U'\u00A3', "GBP"},
        {U'\u00A5', "JPY"}, {U'\u00A6', "|"},   {U'\u00A7', "S"},  {U'\u00A9', "(c)"},
        {U'\u00AB', "\""},  {U'\u00AE', "(R)"}, {U'\u00B0', "o"},  {U'\u00B1', "+/-"},
        {U'\u00B4', "'"},   {U'\u00B5', "u"},   {U'\u00B6', "P"},  {U'\u00B7', "-"},
        {U'\u00BB', "\""},  {U'\u00BF', "?"},   {U'\u00C6', "AE"}, {U'\u00D0', "D"},
        {U'\u00D7', "x"},   {U'\u00D8', "O"},   {U'\u00DE', "Th"}, {U'\u00DF', "ss"},
        {U'\u00E6', "ae"},  {U'\u00F0', "d"},   {U'\u00F7', "/"},  {U'\u00F8', "o"},
        {U'\u00FE', "th"},  {U'\u0110', "D"},   {U'\u0111', "d"},  {U'\u0126', "H"},
        {U'\u0127', "h"},   {U'\u0131', "i"},   {U'\u0141', "L"},  {U'\u0142', "l"},
        {U'\u0152', "OE"},  {U'\u0153', "oe"},  {U'\u2010', "-"},  {U'\u2011', "-"},
        {U'\u2012', "-"},   {U'\u2013', "-"},   {U'\u2014', "-"},  {U'\u2015', "-"},
        {U'\u2018', "'"},   {U'\u2019', "'"},   {U'\u201A', "'"},  {U'\u201B', "'"},
        {U'\u201C', "\""},  {U'\u201D', "\""},  {U'\u201E', "\""}, {U'\u201F', "\""},
        {U'\u2022', "*"},   {U'\u2026', "..."}, {U'\u2032', "'"},  {U'\u2033', "\""},
        {U'\u2039', "<"},   {U'\u203A', ">"},   {U'\u2044', "/"},  {U'\u20AC', "EUR"},
        {U'\u2122', "TM"},  {U'\u2190', "<-"},  {U'\u2192', "->"}, {U'\u2212', "-"},
        {U'\u2219', "."},   {U'\u22C5', "."},   {U'\u2248', "~"},  {U'\u2260', "!="},
        {U'\u2264', "<="},  {U'\u2265', ">="},  {U'\u25CF', "*"},  {U'\u2713', "v"},
    };
    return forms;
}

// Marks that change no letter's look on paper: combining accents, zero-width
// joiners and spaces, variation selectors, the soft hyphen.
bool isInvisible(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || c == 0x00AD || c == 0xFEFF;
}

// The order of the tests matters: control characters go first so none is copied as ASCII, and the
// decomposition comes last, for what no earlier rule has settled.
void appendAscii(QByteArray &out, char32_t c)
{
    // Line feeds and tabs inside the text end up here too, so they never start a new row.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        out.append(' '); // never a command byte
        return;
    }
    if (c < 0x7F) {
        out.append(char(c));
        return;
    }
    // Dropped before the fallback below, which would print a "?" for a lone mark or a zero-width
    // character.
    if (isInvisible(c))
        return;
    if (c >= 0x2000 && c <= 0x200A) {
        out.append(' ');
        return;
    }
    // Looked up before decomposing, since some forms would come out worse: U+00B4 decomposes to a
    // space and a combining accent, which would print as a space instead of "'".
    if (const auto it = asciiForms().constFind(c); it != asciiForms().constEnd()) {
        out.append(it.value());
        return;
    }
    // A letter with marks, a ligature, a full-width or circled form: what its
    // compatibility decomposition holds in ASCII.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QByteArray kept;
    // "é" splits into "e" and a combining accent, and only the "e" is kept. "½" splits into "1",
    // U+2044 and "2"; the table turns the middle part into "/", giving "1/2".
    for (const char32_t part : decomposed.toUcs4()) {
        if (part >= 0x20 && part < 0x7F)
            kept.append(char(part));
        else if (const auto form = asciiForms().constFind(part); form != asciiForms().constEnd())
            kept.append(form.value());
    }
    // A character with no ASCII part still leaves a visible mark, so its loss shows on paper.
    out.append(kept.isEmpty() ? QByteArray("?") : kept);
}

} // namespace

EscPosBuilder::EscPosBuilder(int columns)
    : m_columns(std::max(columns, 1))
{
}

EscPosBuilder &EscPosBuilder::initialise()
{
    m_bytes.append(kEsc).append('@');
    // The command resets the printer's character size, so the width used for wrapping must follow
    // it.
    m_widthTimes = 1;
    return *this;
}

EscPosBuilder &EscPosBuilder::align(Align align)
{
    m_bytes.append(kEsc).append('a').append(char(align));
    return *this;
}

EscPosBuilder &EscPosBuilder::bold(bool on)
{
    m_bytes.append(kEsc).append('E').append(char(on ? 1 : 0));
    return *this;
}

EscPosBuilder &EscPosBuilder::size(int widthTimes, int heightTimes)
{
    m_widthTimes = std::clamp(widthTimes, 1, 2);
    const int height = std::clamp(heightTimes, 1, 2);
    // The high four bits hold the width and the low four the height, each less one: size(2, 1)
    // sends 0x10 and size(2, 2) sends 0x11. On 32 columns both leave 16 characters per row.
    m_bytes.append(kGs).append('!').append(char(((m_widthTimes - 1) << 4) | (height - 1)));
    return *this;
}

EscPosBuilder &EscPosBuilder::line(const QString &text)
{
    const QList<QByteArray> rows = wrap(toAscii(text), lineWidth());
    // wrap() gives no rows for an empty text, so the blank row is written here.
    if (rows.isEmpty())
        m_bytes.append(kLf);
    for (const QByteArray &row : rows)
        m_bytes.append(row).append(kLf);
    return *this;
}

EscPosBuilder &EscPosBuilder::columns(const QString &left, const QString &right)
{
    const int width = lineWidth();
    // The left part keeps its indent (an item's quantity row).
    QByteArray l = toAscii(left);
    while (l.endsWith(' '))
        l.chop(1);
    const QByteArray r = toAscii(right).trimmed();
    // The extra 1 demands at least one space between the parts. On 32 columns "Total:" (6) and "Rp
    // 15.000" (9) fit, with 32 - 6 - 9 = 17 spaces between them.
    if (l.size() + 1 + r.size() <= width) {
        m_bytes.append(l).append(QByteArray(width - l.size() - r.size(), ' ')).append(r);
        m_bytes.append(kLf);
        return *this;
    }
    for (const QByteArray &row : wrap(l, width))
        m_bytes.append(row).append(kLf);
    // Each row is padded by itself, so a right part long enough to wrap stays flush with the
    // line's end on every row. An empty part adds no row.
    for (const QByteArray &row : wrap(r, width))
        m_bytes.append(QByteArray(width - row.size(), ' ')).append(row).append(kLf);
    return *this;
}

EscPosBuilder &EscPosBuilder::rule(char mark)
{
    m_bytes.append(QByteArray(lineWidth(), mark)).append(kLf);
    return *this;
}

EscPosBuilder &EscPosBuilder::feed(int rows)
{
    // The count travels as a single byte, hence the limit of 255.
    m_bytes.append(kEsc).append('d').append(char(std::clamp(rows, 0, 255)));
    return *this;
}

EscPosBuilder &EscPosBuilder::feedAndCut()
{
    feed(kTearFeed);
    m_bytes.append(kGs).append('V').append(char(66)).append(char(0));
    return *this;
}

EscPosBuilder &EscPosBuilder::drawerPulse()
{
    m_bytes.append(kEsc).append('p').append(char(0)).append(char(25)).append(char(250));
    return *this;
}

EscPosBuilder &EscPosBuilder::raster(const MonoBitmap &picture)
{
    // Both sizes are sent as 16-bit numbers. A picture past that is left out whole, since a
    // shortened size would make the printer take the remaining dots for text and commands.
    if (picture.isNull() || picture.height > 0xFFFF || picture.bytesPerRow() > 0xFFFF)
        return *this;
    const int rowBytes = picture.bytesPerRow();
    m_bytes.append(kGs).append('v').append('0').append(char(0));
    // Low byte first: 48 bytes per row go out as 0x30 0x00, and a height of 300 as 0x2C 0x01.
    m_bytes.append(char(rowBytes & 0xFF)).append(char(rowBytes >> 8));
    m_bytes.append(char(picture.height & 0xFF)).append(char(picture.height >> 8));
    // At most the number of bytes just announced; anything beyond it would be read as further
    // commands.
    m_bytes.append(picture.bits.left(qsizetype(rowBytes) * picture.height));
    return *this;
}

QByteArray EscPosBuilder::toAscii(const QString &text)
{
    QByteArray out;
    // A first guess only, as one character can become several ("€" gives "EUR").
    out.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs, so an emoji becomes one "?" and not two.
    for (const char32_t c : text.toUcs4())
        appendAscii(out, c);
    return out;
}

QList<QByteArray> EscPosBuilder::wrap(const QByteArray &text, int width)
{
    // One pass over the text: each row looks back at most one row's width
    // for its break, so a text of any length takes time in proportion to it.
    QList<QByteArray> rows;
    // With a width of 0 the loop below would never move forward.
    width = std::max(width, 1);
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (size - start > width) {
        // Break at the last space that leaves a non-empty row.
        qsizetype cut = start + width;
        while (cut > start && text.at(cut) != ' ')
            --cut;
        while (cut > start && text.at(cut - 1) == ' ')
            --cut;
        // No space to break at, or only leading ones: the row is filled to the width and the word
        // is cut.
        if (cut <= start) {
            rows.append(text.mid(start, width));
            start += width;
        } else {
            rows.append(text.mid(start, cut - start));
            start = cut;
            // The spaces at a break are swallowed, so the next row begins with a word; an indent
            // survives on the first row only.
            while (start < size && text.at(start) == ' ')
                ++start;
        }
    }
    if (start < size || rows.isEmpty())
        rows.append(text.mid(start));
    // Empty text ends as no rows at all. line() and columns() both rely on this.
    if (rows.size() == 1 && rows.first().isEmpty())
        rows.clear();
    return rows;
}

} // namespace warmika
