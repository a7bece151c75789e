#pragma once

#include "data/providers/sales_report_cache.h"
#include "data/repositories/top_product_entry.h"
#include "features/reports/report_page.h"
#include "ui/key_hub.h"

#include <optional>

class QVBoxLayout;

namespace warmika {

class AppContext;
class DateRangeSelector;
class ComputerChooser;
class PersonChooser;
class ExportMenu;
class ListPage;
class Navigator;

// "Produk Terlaris": the range chips, then the ten best sellers of the shared
// range by units sold, each with its place, name, units and revenue. The
// export carries up to fifty.
class TopProductsScreen : public ReportPage
{
    Q_OBJECT

public:
    static constexpr qsizetype kShown = 10;
    static constexpr qsizetype kExported = SalesReportCache::kTopProducts;

    TopProductsScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~TopProductsScreen() override;

    // The entries read for the range (up to kExported), once read.
    const std::optional<QList<TopProductEntry>> &entries() const { return m_entries; }

    static QList<QStringList> exportRows(const QList<TopProductEntry> &entries);

private:
    void reload();
    void showEntries(const QList<TopProductEntry> &entries);

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    DateRangeSelector *m_selector = nullptr;
    PersonChooser *m_person = nullptr;
    ComputerChooser *m_computer = nullptr;
    ExportMenu *m_export = nullptr;
    ListPage *m_page = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    std::optional<QList<TopProductEntry>> m_entries;
    // The range shown, read once for this screen and the other sales report.
    SalesReportCache::Handle m_report;
    int m_request = 0;
};

} // namespace warmika
