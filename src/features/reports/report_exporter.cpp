/*
 * Turns a table of strings into the bytes of a CSV, xlsx or PDF file; only the workbook passes
 * through a temporary folder on disk. bytesOf picks the maker by format, while fileNameOf and
 * mimeTypeOf give the name and type that shareFile needs next to the bytes. CSV is appended field
 * by field, but a PDF takes two passes: PdfTable measures every cell to fix its column widths
 * before it draws the first row. While drawing, it carries the vertical position and the page
 * number from row to row, so rows must be drawn in order.
 */
#include "features/reports/report_exporter.h"

#include "core/guarded_future.h"
#include "core/product_name.h"
#include "platform/sharer.h"
#include "ui/app_theme.h"
#include "ui/pdf_text.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTextOption>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// ---- CSV ----

void appendCsvField(QByteArray &out, const QString &field)
{
    // The scan runs over UTF-8 bytes, which works because no byte of a multi-byte character equals
    // an ASCII comma, quote or line break. For example Kopi "A", 1 becomes "Kopi ""A"", 1", while
    // Kopi A goes out unchanged.
    const QByteArray bytes = field.toUtf8();
    const bool quoted =
        bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n');
    if (!quoted) {
        out += bytes;
        return;
    }
    out += '"';
    for (char c : bytes) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvLine(QByteArray &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        appendCsvField(out, fields.at(i));
    }
    out += "\r\n";
}

// ---- PDF ----

constexpr int kResolution = 1200; // device units per inch
// A point is 1/72 inch, so it takes about 16.67 device units; sizes are kept in points and
// converted with this for layout and drawing.
constexpr qreal kUnitsPerPt = kResolution / 72.0;
constexpr qreal kMarginPt = 56.69; // 2 cm
constexpr qreal kTitlePt = 18.0;
constexpr qreal kTitleGapPt = 12.0;
constexpr qreal kBodyPt = 9.0;
constexpr qreal kCellPadXPt = 4.0;
constexpr qreal kCellPadYPt = 3.0;
constexpr qreal kFooterPt = 7.5;
constexpr qreal kFooterRoomPt = 16.0;
constexpr qreal kNumberColumnShare = 0.22; // of the table's width, at most
constexpr qsizetype kProgressStep = 250;

bool isNumber(const QString &text)
{
    // An empty cell, a lone minus sign or a separator makes the text no number: -12 passes, while
    // 1.500 and 3,5 do not. One such cell turns its whole column into a text column in
    // measureColumns.
    if (text.isEmpty())
        return false;
    const qsizetype from = text.startsWith(u'-') ? 1 : 0;
    if (from == text.size())
        return false;
    return std::all_of(text.cbegin() + from, text.cend(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Writes the table page by page. Columns of numbers are right-aligned and only
// as wide as their widest figure; the other columns share the rest and wrap.
class PdfTable
{
public:
    PdfTable(QPdfWriter &writer, const QStringList &headers, const QList<QStringList> &rows)
        : m_writer(writer)
        , m_headers(headers)
        , m_rows(rows)
        , m_body(pdfFont(kBodyPt, false))
        , m_bold(pdfFont(kBodyPt, true))
        , m_width((QPageSize(QPageSize::A4).size(QPageSize::Point).width() - 2 * kMarginPt) *
                  kUnitsPerPt)
        , m_height((QPageSize(QPageSize::A4).size(QPageSize::Point).height() - 2 * kMarginPt -
                    kFooterRoomPt) *
                   kUnitsPerPt)
    {
        measureColumns();
    }

    void write(QPainter &painter, const QString &title, const ReportExporter::Progress &progress)
    {
        // Painter coordinates start inside the page margins, so (0, 0) is the top left corner of
        // the printable area and m_y counts down from there.
        const auto titleLayout =
            layOutText(title, pdfFont(kTitlePt, true), m_width, Qt::AlignLeft, &m_writer);
        titleLayout->draw(&painter, QPointF(0, 0));
        m_y = titleLayout->boundingRect().height() + kTitleGapPt * kUnitsPerPt;
        drawFooter(painter);
        drawRow(painter, m_headers, true);
        const qsizetype total = m_rows.size();
        for (qsizetype i = 0; i < total; ++i) {
            drawRow(painter, m_rows.at(i), false);
            // Reports at every 250th row to keep the calls few: 600 rows give 250, 500 and, from
            // the call after the loop, 600. An empty table still reports 0 of 0.
            if (progress && (i + 1) % kProgressStep == 0)
                progress(i + 1, total);
        }
        if (progress)
            progress(total, total);
    }

private:
    void measureColumns()
    {
        const qsizetype columns = m_headers.size();
        // The padding, and a point to spare: a text laid out in exactly its
        // measured width may still wrap its last letter.
        const qreal pad = (2 * kCellPadXPt + 1) * kUnitsPerPt;
        const QFontMetricsF body(m_body, &m_writer);
        const QFontMetricsF bold(m_bold, &m_writer);
        std::vector<qreal> natural(size_t(columns), 0);
        // A column counts as figures until a cell proves otherwise. Without rows there is nothing
        // to judge by, so the columns are all treated as text.
        m_rightAligned.assign(size_t(columns), !m_rows.isEmpty());
        for (qsizetype c = 0; c < columns; ++c)
            natural[size_t(c)] = bold.horizontalAdvance(m_headers.at(c)) + pad;
        for (const QStringList &row : m_rows) {
            for (qsizetype c = 0; c < columns; ++c) {
                // A row shorter than the headers gives an empty text here, which also ends the
                // column's right alignment.
                const QString text = row.value(c);
                natural[size_t(c)] =
                    std::max(natural[size_t(c)], body.horizontalAdvance(text) + pad);
                if (!isNumber(text))
                    m_rightAligned[size_t(c)] = false;
            }
        }
        // Figures keep their natural width (within a share of the page), the
        // text columns share what is left in proportion to their own.
        m_columnWidths.assign(size_t(columns), 0);
        qreal left = m_width;
        qreal textNatural = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            if (m_rightAligned[size_t(c)]) {
                m_columnWidths[size_t(c)] =
                    std::min(natural[size_t(c)], m_width * kNumberColumnShare);
                left -= m_columnWidths[size_t(c)];
            } else {
                textNatural += natural[size_t(c)];
            }
        }
        // With 300 points left and two text columns of natural width 100 and 300, they get 300 x
        // 100 / 400 = 75 and 225 points. The padding keeps each natural width above zero, so
        // textNatural is zero only when there is no text column.
        for (qsizetype c = 0; c < columns; ++c) {
            if (!m_rightAligned[size_t(c)]) {
                m_columnWidths[size_t(c)] =
                    textNatural > 0 ? left * natural[size_t(c)] / textNatural : 0;
            }
        }
        // Only figures: they share the whole width.
        if (textNatural == 0 && left > 0 && columns > 0) {
            for (qreal &width : m_columnWidths)
                width += left / qreal(columns);
        }
    }

    void drawRow(QPainter &painter, const QStringList &cells, bool header)
    {
        const qreal padX = kCellPadXPt * kUnitsPerPt;
        const qreal padY = kCellPadYPt * kUnitsPerPt;
        // All cells are laid out before anything is drawn, because the tallest one sets the row's
        // height and that decides whether the row still fits on the page.
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        qreal rowHeight = 0;
        for (qsizetype c = 0; c < m_headers.size(); ++c) {
            const Qt::Alignment alignment =
                m_rightAligned[size_t(c)] ? Qt::AlignRight : Qt::AlignLeft;
            // The lower bound of 1 keeps the layout width positive when a column is narrower than
            // its padding.
            layouts.push_back(layOutText(cells.value(c), header ? m_bold : m_body,
                                         std::max<qreal>(m_columnWidths[size_t(c)] - 2 * padX, 1),
                                         alignment, &m_writer));
            rowHeight = std::max(rowHeight, layouts.back()->boundingRect().height());
        }
        rowHeight += 2 * padY;
        // A row that does not fit starts a new page, under the header row again.
        if (m_y + rowHeight > m_height && m_y > 0) {
            // The new page comes first so that the footer and header land on it, and m_y is reset
            // before the header row adds its own height. The header flag ends the recursion: a
            // header that had to move is not preceded by another one.
            m_writer.newPage();
            ++m_page;
            m_y = 0;
            drawFooter(painter);
            if (!header)
                drawRow(painter, m_headers, true);
        }
        const QRectF rowRect(0, m_y, m_width, rowHeight);
        if (header)
            painter.fillRect(rowRect, AppTheme::color(AppTheme::kMenuSelected));
        qreal x = 0;
        for (qsizetype c = 0; c < m_headers.size(); ++c) {
            painter.setPen(Qt::black);
            layouts[size_t(c)]->draw(&painter, QPointF(x + padX, m_y + padY));
            x += m_columnWidths[size_t(c)];
        }
        QPen line(AppTheme::color(AppTheme::kTableRule));
        line.setWidthF(0.5 * kUnitsPerPt);
        painter.setPen(line);
        painter.drawLine(rowRect.bottomLeft(), rowRect.bottomRight());
        if (header)
            painter.drawLine(rowRect.topLeft(), rowRect.topRight());
        m_y += rowHeight;
    }

    void drawFooter(QPainter &painter)
    {
        const auto footer =
            layOutText(u"Halaman "_s + QString::number(m_page), pdfFont(kFooterPt, false), m_width,
                       Qt::AlignRight, &m_writer);
        painter.setPen(AppTheme::color(AppTheme::kOnSurfaceVariant));
        // The footer starts 16 - 7.5 = 8.5 points below the table area, in the strip that m_height
        // leaves free for it.
        footer->draw(&painter, QPointF(0, m_height + (kFooterRoomPt - kFooterPt) * kUnitsPerPt));
    }

    QPdfWriter &m_writer;
    // Headers and rows are held by reference, so the caller's lists must outlive the table.
    const QStringList &m_headers;
    const QList<QStringList> &m_rows;
    QFont m_body;
    QFont m_bold;
    qreal m_width;
    qreal m_height;
    std::vector<qreal> m_columnWidths;
    std::vector<bool> m_rightAligned;
    qreal m_y = 0;
    int m_page = 1;
};

} // namespace

QByteArray ReportExporter::toCsvBytes(const QStringList &headers, const QList<QStringList> &rows)
{
    QByteArray out;
    appendCsvLine(out, headers);
    for (const QStringList &row : rows)
        appendCsvLine(out, row);
    return out;
}

QByteArray ReportExporter::toExcelBytes(const QStringList &headers, const QList<QStringList> &rows)
{
    // The library writes a file (and its own scratch files) by name: both go to
    // a folder of this user's alone that is removed at once.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error("folder sementara untuk berkas Excel tidak bisa dibuat");
    const QByteArray path = QFile::encodeName(scratch.filePath(u"laporan.xlsx"_s));
    QByteArray tmpdir = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        throw std::runtime_error("berkas Excel tidak bisa dibuat");
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    // Holds the first error. The loops below test it and stop at the first cell that fails, such
    // as a text longer than an Excel cell can hold.
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (sheet) {
        worksheet_set_column(sheet, 0, 0, 40, nullptr);
        if (headers.size() > 1)
            worksheet_set_column(sheet, 1, lxw_col_t(headers.size() - 1), 16, nullptr);
    }
    // Every cell is text, figures included, as the report shows them.
    const auto writeRow = [&](lxw_row_t row, const QStringList &cells) {
        for (qsizetype c = 0; c < cells.size() && error == LXW_NO_ERROR; ++c) {
            const QByteArray text = cells.at(c).toUtf8();
            error = worksheet_write_string(sheet, row, lxw_col_t(c), text.constData(), nullptr);
        }
    };
    if (sheet)
        writeRow(0, headers);
    for (qsizetype r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r)
        writeRow(lxw_row_t(r + 1), rows.at(r));
    // Closing is also what writes the file, so it must come before the read below. An earlier cell
    // error is kept in preference to the one from closing.
    const lxw_error closed = workbook_close(workbook); // frees the workbook in any case
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        throw std::runtime_error(std::string("berkas Excel tidak bisa dibuat (") +
                                 lxw_strerror(error) + ")");
    }
    // The bytes are read into memory before scratch goes out of scope and removes the folder;
    // file, declared later, is destroyed and so closed first.
    QFile file(QFile::decodeName(path));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty())
        throw std::runtime_error("berkas Excel tidak bisa dibuat");
    return bytes;
}

QByteArray ReportExporter::toPdfBytes(const QString &title, const QStringList &headers,
                                      const QList<QStringList> &rows, const Progress &progress)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer before the buffer is read, so the bytes hold the
        // finished document. Resolution and page layout are set before the table measures its
        // texts and the painter begins, as both depend on them.
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setCreator(kProductName);
        writer.setTitle(title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt),
                                         QPageLayout::Point));
        PdfTable table(writer, headers, rows);
        QPainter painter(&writer);
        table.write(painter, title, progress);
        painter.end();
    }
    return buffer.data();
}

QByteArray ReportExporter::bytesOf(ExportFormat format, const ExportTable &table,
                                   const Progress &progress)
{
    // Only the PDF reports progress; the other formats ignore the callback. With no default case,
    // a compiler can point out a format added to the enum but not here; a value outside the enum
    // gives empty bytes.
    switch (format) {
    case ExportFormat::Csv:
        return toCsvBytes(table.headers, table.rows);
    case ExportFormat::Excel:
        return toExcelBytes(table.headers, table.rows);
    case ExportFormat::Pdf:
        return toPdfBytes(table.title, table.headers, table.rows, progress);
    }
    return {};
}

QString ReportExporter::fileNameOf(ExportFormat format, const QString &baseName)
{
    switch (format) {
    case ExportFormat::Csv:
        return baseName + u".csv"_s;
    case ExportFormat::Excel:
        return baseName + u".xlsx"_s;
    case ExportFormat::Pdf:
        return baseName + u".pdf"_s;
    }
    return baseName;
}

QString ReportExporter::mimeTypeOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return u"text/csv"_s;
    case ExportFormat::Excel:
        return u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s;
    case ExportFormat::Pdf:
        return u"application/pdf"_s;
    }
    return u"application/octet-stream"_s;
}

QFuture<void> ReportExporter::shareFile(Sharer &sharer, const QByteArray &bytes,
                                        const QString &fileName, const QString &mimeType)
{
    // The empty continuation drops the outcome: the caller learns that sharing finished, not in
    // which way.
    return guarded::then(sharer.shareFile(bytes, fileName, mimeType), [](Sharer::Outcome) {});
}

} // namespace warmika
