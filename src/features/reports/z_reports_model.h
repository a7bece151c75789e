/*
 * Holds the entries of a Z report table in one list and serves them through the Qt model calls;
 * the screen hands the list over with setReports and reads it back to learn which entry a row
 * stands for.
 */
#pragma once

#include "data/repositories/shift_repository.h"

#include <QAbstractTableModel>
#include <QList>

namespace warmika {

// The past Z reports as table rows: number, who, opened, closed, sales and
// the difference.
class ZReportsModel : public QAbstractTableModel
{
public:
    enum Column {
        NumberColumn,
        PersonColumn,
        OpenedColumn,
        ClosedColumn,
        SalesColumn,
        DifferenceColumn,
        // Counts the columns before it: numbering starts at 0, so this comes to 6.
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setReports(const QList<ShiftRepository::ZReportEntry> &reports);
    const QList<ShiftRepository::ZReportEntry> &reports() const { return m_reports; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ShiftRepository::ZReportEntry> m_reports;
};

} // namespace warmika
