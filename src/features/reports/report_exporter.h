#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace warmika {

class Sharer;

enum class ExportFormat { Csv, Excel, Pdf };

// One report's table as it leaves the program: the PDF's title, the file's base
// name (no extension, no date) and the rows, each in header order. Numbers are
// plain digits.
struct ExportTable
{
    QString title;
    QString fileName;
    QStringList headers;
    QList<QStringList> rows;
};

// Turns a report's table into the bytes of a CSV file, an Excel workbook or an
// A4 PDF, and hands the file to the platform's share facility. Making the bytes
// touches no widget, so a long table is made off the GUI thread.
class ReportExporter
{
public:
    // Rows done so far out of all of them; called from the thread that makes
    // the bytes.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;

    // Headers first, then one line per row; fields separated by "," and quoted
    // only when they hold a comma, a double quote, CR or LF (a quote inside
    // doubled); every line ends with CR LF; UTF-8 without a byte-order mark.
    static QByteArray toCsvBytes(const QStringList &headers, const QList<QStringList> &rows);
    // A workbook with one sheet: the headers in row 1, the rows below, every
    // cell a text cell (numbers too). Throws with the reason when the workbook
    // cannot be made.
    static QByteArray toExcelBytes(const QStringList &headers, const QList<QStringList> &rows);
    // A4 pages with 2 cm margins: the title in bold, then the table, whose
    // header row is repeated on every page it flows onto.
    static QByteArray toPdfBytes(const QString &title, const QStringList &headers,
                                 const QList<QStringList> &rows, const Progress &progress = {});

    static QByteArray bytesOf(ExportFormat format, const ExportTable &table,
                              const Progress &progress = {});
    // "ringkasan_penjualan" + ".csv" and so on.
    static QString fileNameOf(ExportFormat format, const QString &baseName);
    static QString mimeTypeOf(ExportFormat format);

    // Offers the file to the user (save a copy, open it); fails when it cannot
    // be written or shared.
    static QFuture<void> shareFile(Sharer &sharer, const QByteArray &bytes, const QString &fileName,
                                   const QString &mimeType);
};

} // namespace warmika
