#pragma once

#include "data/db/tables/shifts_table.h"
#include "data/repositories/cash_count.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace warmika {

// One line of a shift's report: a term of the expected cash, a payment
// method's sales, a cash movement, a counted denomination. The screen, the
// receipt printer, the PDF and the spreadsheet all print these same lines.
struct ShiftReportLine
{
    enum class Section {
        Sales,     // sales by payment method
        Cash,      // the expected cash, term by term
        NotCash,   // taken, but not in the drawer
        Movements, // each cash in and out with its reason
        Count,     // the count at the closing
        Drawer,    // the drawer opened without a sale
    };

    Section section = Section::Cash;
    // What the line is, for the code ("opening", "cash_sales", "expected"):
    // the label is what the person reads.
    QString key;
    QString label;
    qint64 amount = 0;
    // How many sales (or openings) the line stands for, when it counts them.
    std::optional<qint64> count;
    // A sum of the lines above it in its section.
    bool total = false;

    bool operator==(const ShiftReportLine &) const = default;
};

// A shift's figures: the mid-shift "Laporan X", computed afresh and stored
// nowhere, or the "Laporan Z" stored once at the closing and read back
// unchanged ever after.
struct ShiftReport
{
    enum class Kind { X, Z };
    using Section = ShiftReportLine::Section;

    Kind kind = Kind::X;
    // The shop's name as the settings hold it when the report is read.
    QString storeName;
    Shift shift;
    // X: when the figures were read; Z: when the shift was closed.
    QDateTime at;
    // Z only.
    QString zReportId;
    std::optional<qint64> zNumber;
    std::optional<QString> countedBy; // "Pemilik" when the owner counted
    std::optional<qint64> countedCash;
    std::optional<CashCount> countedCount;

    qint64 expectedCash = 0;
    qint64 salesCount = 0;
    qint64 salesTotal = 0;
    std::optional<QString> firstInvoice;
    std::optional<QString> lastInvoice;
    QList<ShiftReportLine> lines;

    bool operator==(const ShiftReport &) const = default;

    // "Laporan X", "Laporan Z #12".
    QString title() const;
    // Counted − expected, once counted.
    std::optional<qint64> difference() const;
    // "Lebih Rp 5.000", "Kurang Rp 5.000", "Pas".
    static QString differenceText(qint64 difference);

    static QString sectionTitle(Section section);
    // The sections that have lines, in print order.
    QList<Section> sections() const;
    QList<ShiftReportLine> linesOf(Section section) const;
    // The line with that key, or null.
    const ShiftReportLine *line(const QString &key) const;
    // A line's amount as printed: "Rp 25.000", "-Rp 10.000" for cash out, the
    // difference as differenceText.
    static QString valueText(const ShiftReportLine &line);
    // "3 transaksi" and the like, or empty.
    static QString countText(const ShiftReportLine &line);

    // What the report is about, label and value: who opened it, when, who
    // counted, the invoices.
    QList<std::pair<QString, QString>> facts() const;

    // For the spreadsheet and the A4 PDF: the headers and one row per fact
    // and line ("Bagian", "Keterangan", "Jumlah"); amounts as plain digits.
    static QStringList tableHeaders();
    QList<QStringList> tableRows() const;
    // "laporan_z_12", "laporan_x".
    QString fileName() const;

    // The lines as the Z report's row keeps them (JSON), and back; none for a
    // text that is not such a list.
    static QString linesToStored(const QList<ShiftReportLine> &lines);
    static std::optional<QList<ShiftReportLine>> linesFromStored(const QString &text);
};

} // namespace warmika
