/*
 * Turns local calendar days into UTC ranges, with both lastNDaysRangeUtc forms ending in
 * localDaysRangeUtc.
 */
#include "core/date_range.h"

#include <algorithm>

namespace warmika {

DateRange localDaysRangeUtc(QDate first, QDate last)
{
    return DateRange{first.startOfDay().toUTC(), last.addDays(1).startOfDay().toUTC()};
}

DateRange lastNDaysRangeUtc(int n, QDate today)
{
    const int days = std::max(n, 1);
    // Today counts too: n = 7 on 10 March starts on 4 March.
    return localDaysRangeUtc(today.addDays(-(days - 1)), today);
}

DateRange lastNDaysRangeUtc(int n)
{
    return lastNDaysRangeUtc(n, QDate::currentDate());
}

} // namespace warmika
