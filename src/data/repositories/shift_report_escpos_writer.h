#pragma once

#include "data/repositories/shift_report.h"

#include <QByteArray>

namespace warmika {

// A shift's report on the counter's roll printer: the shop's name, the
// report's title, what it is about, then every section with its lines, the
// amounts flush right and the totals in bold, then the paper fed and cut.
class ShiftReportEscPosWriter
{
public:
    // `columns`: 32 on 58 mm paper, 48 on 80 mm.
    static QByteArray render(const ShiftReport &report, int columns);
};

} // namespace warmika
