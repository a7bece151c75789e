#pragma once

#include "features/reports/report_page.h"
#include "ui/key_hub.h"

namespace warmika {

class AppContext;
class DashboardCards;
class ListPage;
class Navigator;

// "Laporan": today's figures in four cards ("Omzet", "Transaksi", "Laba Kotor",
// "Stok Menipis"), read when the screen opens, and the three detail reports
// below them. Esc goes back.
class ReportsScreen : public ReportPage
{
    Q_OBJECT

public:
    ReportsScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~ReportsScreen() override;

    void openSalesSummary();
    void openTopProducts();
    void openStockReport();
    void openShiftReports();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    void fitCards();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    ListPage *m_figures = nullptr;
    DashboardCards *m_cards = nullptr;
};

} // namespace warmika
