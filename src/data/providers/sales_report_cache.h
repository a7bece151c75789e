#pragma once

#include "core/date_range.h"
#include "data/repositories/sales_report.h"

#include <QFuture>

#include <map>
#include <memory>
#include <utility>

namespace warmika {

class ReportRepository;

// The sales report of a date range while screens show it. The sales summary
// and the best sellers show the same range: the second screen to ask gets the
// read the first one started instead of reading the year's lines again. The
// report goes when the last screen holding it lets go, so opening a report
// screen again, or choosing the range again, reads afresh.
class SalesReportCache
{
public:
    // How many best sellers a report keeps: the best-sellers export's fifty.
    static constexpr qsizetype kTopProducts = 50;

    using Handle = std::shared_ptr<const QFuture<SalesReport>>;

    explicit SalesReportCache(ReportRepository &reports)
        : m_reports(reports)
    {
    }

    // Keep the handle while the report is shown.
    Handle report(const DateRange &range);

private:
    ReportRepository &m_reports;
    std::map<std::pair<qint64, qint64>, std::weak_ptr<const QFuture<SalesReport>>> m_shown;
};

} // namespace warmika
