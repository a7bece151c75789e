/*
 * Fills in the default range without emitting changed; a range set before the first read takes its
 * place.
 */
#include "data/providers/report_date_range_notifier.h"

namespace warmika {

DateRange ReportDateRangeNotifier::value()
{
    if (!m_range)
        m_range = lastNDaysRangeUtc(1);
    return *m_range;
}

void ReportDateRangeNotifier::setRange(const DateRange &range)
{
    if (m_range == range)
        return;
    m_range = range;
    Q_EMIT changed(range);
}

} // namespace warmika
