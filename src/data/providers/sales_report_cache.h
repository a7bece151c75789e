#pragma once

#include "core/date_range.h"
#include "data/repositories/sales_person.h"
#include "data/repositories/sales_report.h"

#include <QFuture>

#include <map>
#include <memory>
#include <tuple>

namespace warmika {

class ReportRepository;

// The best sellers' report of a date range (of one person, or all) while a
// screen shows it: a second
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

    // Keep the handle while the report is shown.
    Handle report(const DateRange &range, const SalesPerson &person = SalesPerson::everyone());

private:
    // The range's ends, the person's kind and cashier, the computer ("" for
    // every one).
    using Key = std::tuple<qint64, qint64, int, QString, QString>;

    ReportRepository &m_reports;
    std::map<Key, std::weak_ptr<const QFuture<SalesReport>>> m_shown;
};

} // namespace warmika
