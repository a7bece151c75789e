/*
 * Declares a read-only table model over one list of openings, which comes in as a whole through
 * setOpenings and goes out as cell texts through the model overrides.
 */
#pragma once

#include "data/db/tables/drawer_openings_table.h"

#include <QAbstractTableModel>
#include <QList>

namespace warmika {

// The drawer openings as a table: when ("Waktu") and who was on duty
// ("Yang bertugas").
class DrawerOpeningsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // ColumnCount stays last, so that its value, here 2, is the number of columns.
    enum Column { TimeColumn, OnDutyColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setOpenings(const QList<DrawerOpening> &openings);
    const QList<DrawerOpening> &openings() const { return m_openings; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<DrawerOpening> m_openings;
};

} // namespace warmika
