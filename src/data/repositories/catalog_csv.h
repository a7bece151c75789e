#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace warmika {

// The catalog as a CSV file, as spreadsheet programs write it: comma or
// semicolon separated, UTF-8 with or without a byte-order mark, a first line
// that names the columns. Reading checks every row with the product form's
// rules; writing gives the same columns, so a written file reads back as the
// rows it was made from.
class CatalogCsv
{
public:
    // One row that can be read.
    struct Row
    {
        // Where the row starts in the file, counting from 1 (a quoted cell may
        // run over several lines).
        int line = 0;
        QString name;
        std::optional<QString> sku;
        std::optional<QString> category;
        QString unit;
        qint64 costPrice = 0;
        qint64 sellPrice = 0;
        std::optional<qint64> discountPrice;
        // Nothing when the cell is empty: the stock is left as it is.
        std::optional<qint64> stock;

        bool operator==(const Row &) const = default;
    };

    // A row that cannot be read, and why, in the owner's words.
    struct Problem
    {
        int line = 0;
        QString reason;

        bool operator==(const Problem &) const = default;
    };

    struct Contents
    {
        QList<Row> rows;
        QList<Problem> problems; // in line order
    };

    // One product as it is written.
    struct ExportRow
    {
        QString name;
        std::optional<QString> sku;
        std::optional<QString> category;
        QString unit;
        qint64 costPrice = 0;
        qint64 sellPrice = 0;
        std::optional<qint64> discountPrice;
        qint64 stock = 0;
    };

    // A catalog of tens of thousands of products is a few megabytes; anything
    // far larger is not a catalog.
    static constexpr qint64 kMaxFileBytes = 32ll * 1024 * 1024;
    // Written between cells. A spreadsheet set to Indonesian, whose decimal
    // sign is the comma, splits the columns at a semicolon when the file is
    // opened with a double click.
    static constexpr char16_t kSeparator = u';';

    // The first line written, in column order.
    static const QStringList &headers();

    // Reads a whole file. Fails (std::runtime_error, the reason in the owner's
    // words) only when the file as a whole cannot be used: too large, not
    // UTF-8 text, or no first line with at least the name and selling price
    // columns. Everything else is a Problem of its row.
    static Contents read(const QByteArray &bytes);
    // The same for the file at `path`, read with readFileBytes().
    static Contents readFile(const QString &path);
    // The bytes of the file at `path`: only a regular file, and never more
    // than kMaxFileBytes of it (a larger one fails as too large). A pipe, a
    // device or a folder fails at once, as does a file that cannot be opened.
    static QByteArray readFileBytes(const QString &path);
    // The file for `rows`: UTF-8 with a byte-order mark (so a spreadsheet
    // reads the names right), cells separated by kSeparator and quoted where
    // needed, lines ending in CR LF.
    static QByteArray write(const QList<ExportRow> &rows);

    // A cell as a reason quotes it: a long one cut to its first characters
    // and "…", so a row's reason stays one a list can show.
    static QString shownInReason(const QString &cell);

    // A text cell that a spreadsheet would run as a formula when the file is
    // opened ("=", "+", "-", "@", tab or CR first) is written with an
    // apostrophe in front, and so is one that starts with an apostrophe; the
    // reader takes exactly that apostrophe off again.
    static QString protectCell(const QString &text);
    static QString unprotectCell(const QString &text);
};

} // namespace warmika
