/*
 * Lets holders share one read per key through weak pointers, so the cache itself keeps no report
 * alive.
 */
#include "data/providers/sales_report_cache.h"

#include "core/clock.h"
#include "data/repositories/report_repository.h"

namespace warmika {

SalesReportCache::Handle SalesReportCache::report(const DateRange &range, const SalesPerson &person)
{
    // Reports no screen holds any more are forgotten here.
    for (auto it = m_shown.begin(); it != m_shown.end();)
        it = it->second.expired() ? m_shown.erase(it) : std::next(it);
    const Key key{toStoredSeconds(range.start), toStoredSeconds(range.end), int(person.kind),
                  person.cashierId, person.deviceId.value_or(QString())};
    // A new key gets an empty entry here, whose lock() gives null; a failed read still held is
    // handed out again.
    if (Handle shown = m_shown[key].lock())
        return shown;
    auto read = std::make_shared<const QFuture<SalesReport>>(
        m_reports.fetchSalesReport(range, kTopProducts, person));
    m_shown[key] = read;
    return read;
}

} // namespace warmika
