#pragma once

#include "core/date_range.h"
#include "data/db/tables/products_table.h"
#include "data/repositories/report_data.h"
#include "data/repositories/stock_value_entry.h"

#include <QDateTime>
#include <QFuture>
#include <QList>

namespace warmika {

class AppDatabase;

// Read-only queries behind the owner's reports. Every call reads afresh; nothing
// is cached.
class ReportRepository
{
public:
    // Sales older than this count as no movement for the slow-moving list.
    static constexpr qint64 kSlowMovingSeconds = 30LL * 24 * 60 * 60;

    explicit ReportRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // Completed sales with `start` <= created_at < `end` and their lines. Void and
    // refunded sales are left out, lines included.
    QFuture<ReportData> fetchReportData(const QDateTime &start, const QDateTime &end);
    QFuture<ReportData> fetchReportData(const DateRange &range);

    // Active, not hidden products in catalog order: one entry per product without
    // variants, one per variant still in use otherwise.
    QFuture<QList<StockValueEntry>> stockValueEntries();

    // Active, not hidden products without a sale since `now` minus 30 days,
    // in catalog order.
    QFuture<QList<Product>> slowMovingProducts(const QDateTime &now);
    QFuture<QList<Product>> slowMovingProducts();

private:
    AppDatabase &m_db;
};

} // namespace warmika
