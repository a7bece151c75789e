/*
 * Shows today's figures above four rows that each open a detail report. The constructor builds the
 * page, then load starts reading the dashboard data and later switches m_figures from loading to
 * the cards or to a failure text. fitCards ties the height of that area to the cards and runs on
 * construction, on resize and when figures arrive. The open methods push a new screen onto the
 * navigator.
 */
#include "features/reports/reports_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "features/reports/dashboard.h"
#include "features/reports/dashboard_cards.h"
#include "features/reports/sales_summary_screen.h"
#include "features/reports/stock_report_screen.h"
#include "features/reports/top_products_screen.h"
#include "features/reports/z_reports_screen.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ReportsScreen::ReportsScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : ReportPage(u"Laporan"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"reportsScreen"_s);
    QVBoxLayout *col = column();
    col->addWidget(heading(u"Hari Ini"_s, this));

    m_cards = new DashboardCards;
    m_figures = new ListPage(u"dashboard"_s, m_cards, this);
    m_figures->setFailedWhat(u"dashboard"_s);
    ReportPage::styleStateText(m_figures->message());
    m_figures->message()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    col->addWidget(m_figures);

    col->addSpacing(8);
    // Each entry pairs its texts with a member function pointer, so one loop builds and connects
    // every row; the order here is the order on screen.
    const struct
    {
        QString name, icon, title, subtitle;
        void (ReportsScreen::*open)();
    } entries[] = {
        {u"openSalesSummary"_s, u"receipt_long"_s, u"Ringkasan Penjualan"_s,
         u"Omzet, jumlah transaksi, laba kotor"_s, &ReportsScreen::openSalesSummary},
        {u"openTopProducts"_s, u"emoji_events"_s, u"Produk Terlaris"_s,
         u"Qty & nilai penjualan per produk"_s, &ReportsScreen::openTopProducts},
        {u"openStockReport"_s, u"inventory"_s, u"Laporan Stok"_s,
         u"Nilai persediaan, stok menipis, tak bergerak"_s, &ReportsScreen::openStockReport},
        {u"openShiftReports"_s, u"point_of_sale"_s, u"Laporan Shift"_s,
         u"Laporan Z tiap penutupan: kas, selisih, per metode"_s, &ReportsScreen::openShiftReports},
    };
    for (const auto &entry : entries) {
        QPushButton *row = entryRow(entry.name, entry.icon, entry.title, entry.subtitle, this);
        connect(row, &QPushButton::clicked, this, entry.open);
        col->addWidget(row);
        // Only the first row finds no proxy set, so focus given to the screen lands on the sales
        // summary row.
        if (!focusProxy())
            setFocusProxy(row);
    }
    col->addStretch(1);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    load();
    fitCards();
}

ReportsScreen::~ReportsScreen() = default;

void ReportsScreen::load()
{
    // Computed afresh each time the screen opens: a new day shows at once.
    m_figures->showLoading();
    const auto loaded =
        guarded::then(loadDashboard(m_context.reportRepository(), m_context.stockRepository()),
                      this, [this](const DashboardData &data) {
                          // The cards get their figures before showList switches to them; the
                          // height is fitted again afterwards, as new figures may need a different
                          // one.
                          m_cards->showFigures(data);
                          m_figures->showList();
                          fitCards();
                      });
    // A failed read puts its error text where the cards would be, with the height fitCards has
    // set.
    guarded::onFailed(loaded, this, [this](const QString &error) { m_figures->showFailed(error); });
}

void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    ReportPage::resizeEvent(event);
    fitCards();
}

void ReportsScreen::fitCards()
{
    // Every state keeps the height of the cards, so the entries below stay put.
    m_figures->setMinimumHeight(m_cards->fit(m_figures->width()));
}

void ReportsScreen::openSalesSummary()
{
    // The screen is made without a parent and handed to the navigator; no pointer to it is kept
    // here. A new one is made at each opening, so nothing carries over from the last visit.
    m_navigator.push(new SalesSummaryScreen(m_context, m_navigator));
}

void ReportsScreen::openTopProducts()
{
    m_navigator.push(new TopProductsScreen(m_context, m_navigator));
}

void ReportsScreen::openStockReport()
{
    m_navigator.push(new StockReportScreen(m_context, m_navigator));
}

void ReportsScreen::openShiftReports()
{
    m_navigator.push(new ZReportsScreen(m_context, m_navigator));
}

} // namespace warmika
