#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "z_reports": the closing of a shift, numbered per computer
// (1, 2, 3, … without gaps or repeats) and written once, in the same
// transaction that decides the shift is closed. It keeps the whole report as
// it was shown at the closing (`lines`, ShiftReport's stored text), so a
// reprint years later reads exactly the same.
struct ZReportRow
{
    QString id;
    QString shiftId;
    QString deviceId;
    qint64 zNumber{};
    QDateTime closedAt;
    std::optional<QString> cashierId;   // who counted; none: the owner
    std::optional<QString> cashierName; // as the cashier was called then
    qint64 expectedCash{};
    qint64 countedCash{};
    qint64 difference{}; // counted − expected: above 0 "Lebih", below "Kurang"
    // The notes and coins counted (CashCount's stored text), or none when
    // only the total was typed.
    std::optional<QString> countedCount;
    qint64 salesCount{};
    qint64 salesTotal{};
    std::optional<QString> firstInvoice;
    std::optional<QString> lastInvoice;
    QString lines;

    bool operator==(const ZReportRow &) const = default;

    static ZReportRow fromRow(SQLite::Statement &s, int first = 0);
};

struct ZReportsCompanion
{
    Value<QString> id;
    Value<QString> shiftId;
    Value<QString> deviceId;
    Value<qint64> zNumber;
    Value<QDateTime> closedAt;
    Value<std::optional<QString>> cashierId;
    Value<std::optional<QString>> cashierName;
    Value<qint64> expectedCash;
    Value<qint64> countedCash;
    Value<qint64> difference;
    Value<std::optional<QString>> countedCount;
    Value<qint64> salesCount;
    Value<qint64> salesTotal;
    Value<std::optional<QString>> firstInvoice;
    Value<std::optional<QString>> lastInvoice;
    Value<QString> lines;

    bool operator==(const ZReportsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace ZReportsTable {
inline constexpr const char *kName = "z_reports";
const TableInfo &info();
// One closing per shift, one number per computer: a second closing of the
// same shift, or a number used twice, fails in the file itself.
inline constexpr const char *kUniqueShift =
    "CREATE UNIQUE INDEX IF NOT EXISTS \"idx_z_reports_shift\" ON \"z_reports\" (\"shift_id\")";
inline constexpr const char *kUniqueNumber =
    "CREATE UNIQUE INDEX IF NOT EXISTS \"idx_z_reports_number\" ON \"z_reports\" "
    "(\"device_id\", \"z_number\")";
} // namespace ZReportsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::ZReportRow, Q_RELOCATABLE_TYPE);
