#pragma once

#include "core/date_range.h"
#include "data/repositories/sales_report.h"

#include <QFuture>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace warmika {

class ReportRepository;

// The best sellers' report of a date range while a screen shows it: a second
// request for the same range (the range chosen again while its read is under
// way) gets the read already started instead of grouping the year's lines
// again. The report goes when the last holder lets go, so opening the screen
// again reads afresh.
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

    // Keep the handle while the report is shown. With a device id, the sales
    // of that computer of the shop only.
    Handle report(const DateRange &range, const std::optional<QString> &deviceId = std::nullopt);

private:
    using Key = std::tuple<qint64, qint64, QString>;
    ReportRepository &m_reports;
    std::map<Key, std::weak_ptr<const QFuture<SalesReport>>> m_shown;
};

} // namespace warmika
