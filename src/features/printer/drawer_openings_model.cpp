/*
 * Turns a plain list of drawer openings into the rows and columns a Qt view asks for. setOpenings
 * swaps the whole list inside a model reset; the row count and the cell texts are then read from
 * that same list, one row per opening in the order given.
 */
#include "features/printer/drawer_openings_model.h"

#include "core/formatters.h"

using namespace Qt::StringLiterals;

namespace warmika {

void DrawerOpeningsModel::setOpenings(const QList<DrawerOpening> &openings)
{
    // The list must change between begin and end, so that views drop what they remember of the old
    // rows.
    beginResetModel();
    m_openings = openings;
    endResetModel();
}

int DrawerOpeningsModel::rowCount(const QModelIndex &parent) const
{
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_openings.size());
}

int DrawerOpeningsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DrawerOpeningsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_openings.size())
        return {};
    const DrawerOpening &opening = m_openings.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (index.column() == TimeColumn)
            return formatTanggalJam(opening.openedAt);
        if (index.column() == OnDutyColumn)
            return opening.onDuty();
    }
    return {};
}

QVariant DrawerOpeningsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return u"Waktu"_s;
    case OnDutyColumn:
        return u"Yang bertugas"_s;
    default:
        return {};
    }
}

} // namespace warmika
