/*
 * Presents stored Z reports as a read-only table, one row per entry, with the text formatted each
 * time a view asks for it. setReports() replaces the whole list at once. data() and headerData()
 * switch on the same column constants, so a new column needs a case in both.
 */
#include "features/reports/z_reports_model.h"

#include "core/formatters.h"
#include "data/repositories/shift_report.h"

using namespace Qt::StringLiterals;

namespace warmika {

void ZReportsModel::setReports(const QList<ShiftRepository::ZReportEntry> &reports)
{
    // The list must change between these two calls, so that attached views drop their old indexes
    // and read the rows again.
    beginResetModel();
    m_reports = reports;
    endResetModel();
}

int ZReportsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_reports.size());
}

int ZReportsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ZReportsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_reports.size())
        return {};
    // Screen readers get the same text as the cell shows, and other roles fall back to the view's
    // defaults.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const ShiftRepository::ZReportEntry &entry = m_reports.at(index.row());
    switch (index.column()) {
    // Number 7 reads "Z #7" for this computer and "Z #7 (komputer lain)" for another, which tells
    // equal numbers apart.
    case NumberColumn:
        // Another computer of the shop numbers its own.
        return QString(u"Z #"_s + QString::number(entry.zNumber) +
                       (entry.thisComputer ? QString() : u" (komputer lain)"_s));
    case PersonColumn:
        return entry.openedBy;
    case OpenedColumn:
        // An entry without a valid opening time shows a dash.
        return entry.openedAt.isValid() ? formatTanggalJam(entry.openedAt) : u"-"_s;
    case ClosedColumn:
        return formatTanggalJam(entry.closedAt);
    case SalesColumn:
        return formatRupiah(entry.salesTotal);
    case DifferenceColumn:
        return ShiftReport::differenceText(entry.difference);
    default:
        return {};
    }
}

QVariant ZReportsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NumberColumn:
        return u"Nomor"_s;
    case PersonColumn:
        return u"Kasir"_s;
    case OpenedColumn:
        return u"Dibuka"_s;
    case ClosedColumn:
        return u"Ditutup"_s;
    case SalesColumn:
        return u"Penjualan"_s;
    case DifferenceColumn:
        return u"Selisih"_s;
    default:
        return {};
    }
}

} // namespace warmika
