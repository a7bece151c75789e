#pragma once

#include <QString>
#include <QStringList>

namespace warmika::test {

// What the shifts of a stored shop must always hold, whatever stopped the
// program in the middle of a closing:
//   - at most one open shift (one without a Z report) per computer;
//   - one Z report at most per shift, numbered 1, 2, 3, ... per computer
//     without a gap or a repeat;
//   - every Z report whole: its lines readable, its expected cash the sum
//     of its cash terms and the same as the shift's ledgers give now (no row
//     joined a shift after its closing), its counted cash and difference on
//     its lines and counted − expected;
//   - every cash movement in a shift of its own computer.
struct ShiftInvariantReport
{
    QStringList violations;
    int shifts = 0;
    int closed = 0;
};

ShiftInvariantReport checkShiftInvariants(const QString &databasePath);
// The same over a copy of the data folder's file (with its journal).
ShiftInvariantReport checkShiftsInCopyOfDataFile(const QString &dataDir);

} // namespace warmika::test
