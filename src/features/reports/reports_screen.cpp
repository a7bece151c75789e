#include "features/reports/reports_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "features/reports/dashboard.h"
#include "features/reports/sales_summary_screen.h"
#include "features/reports/stock_report_screen.h"
#include "features/reports/top_products_screen.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kDashboardCardGap = 12;
const QStringList kCardLabels = {u"Omzet"_s, u"Transaksi"_s, u"Laba Kotor"_s, u"Stok Menipis"_s};

} // namespace

ReportsScreen::ReportsScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : ReportPage(u"Laporan"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"reportsScreen"_s);
    QVBoxLayout *col = column();
    col->addWidget(heading(u"Hari Ini"_s, this));

    m_figures = new QStackedWidget(this);
    m_spinner = ProgressSpinner::centredPage(u"dashboardLoading"_s, 40, m_figures);
    m_spinner->setMinimumHeight(2 * 90 + kDashboardCardGap);
    m_error = stateText(u"dashboardError"_s, m_figures);
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_cardsHost = new QWidget(m_figures);
    m_cards = new QGridLayout(m_cardsHost);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(kDashboardCardGap);
    for (int i = 0; i < kCardLabels.size(); ++i) {
        auto *card = new QFrame(m_cardsHost);
        card->setObjectName(u"dashboardCard"_s);
        card->setProperty("card", true);
        card->setAccessibleName(kCardLabels.at(i));
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(16, 12, 16, 12);
        inside->setSpacing(4);
        auto *label = new QLabel(kCardLabels.at(i), card);
        label->setProperty("role", u"muted"_s);
        inside->addWidget(label);
        inside->addStretch(1);
        auto *value = new QLabel(card);
        value->setObjectName(u"cardValue"_s);
        value->setStyleSheet(u"font-size: 20px; font-weight: 700;"_s);
        value->setTextFormat(Qt::PlainText);
        value->setMinimumWidth(1); // cut with an ellipsis, never widening the card
        inside->addWidget(value);
        m_cards->addWidget(card, i / 2, i % 2);
        m_cardWidgets.append(card);
        m_values.append(value);
    }
    m_figures->addWidget(m_spinner);
    m_figures->addWidget(m_error);
    m_figures->addWidget(m_cardsHost);
    col->addWidget(m_figures);

    col->addSpacing(8);
    m_entries = {
        entryRow(u"openSalesSummary"_s, u"receipt_long"_s, u"Ringkasan Penjualan"_s,
                 u"Omzet, jumlah transaksi, laba kotor"_s, this),
        entryRow(u"openTopProducts"_s, u"emoji_events"_s, u"Produk Terlaris"_s,
                 u"Qty & nilai penjualan per produk"_s, this),
        entryRow(u"openStockReport"_s, u"inventory"_s, u"Laporan Stok"_s,
                 u"Nilai persediaan, stok menipis, tak bergerak"_s, this),
    };
    connect(m_entries.at(0), &QPushButton::clicked, this, &ReportsScreen::openSalesSummary);
    connect(m_entries.at(1), &QPushButton::clicked, this, &ReportsScreen::openTopProducts);
    connect(m_entries.at(2), &QPushButton::clicked, this, &ReportsScreen::openStockReport);
    for (QPushButton *entry : m_entries)
        col->addWidget(entry);
    col->addStretch(1);
    setFocusProxy(m_entries.constFirst());

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);

    // Computed afresh each time the screen opens: a new day shows at once.
    m_figures->setCurrentWidget(m_spinner);
    const auto loaded =
        guarded::then(loadDashboard(m_context.reportRepository(), m_context.stockRepository()),
                      this, [this](const DashboardData &data) { showFigures(data); });
    guarded::onFailed(loaded, this, [this](const QString &error) {
        m_error->setText(u"Gagal memuat dashboard: "_s + error);
        m_figures->setCurrentWidget(m_error);
    });
    fitCards();
}

ReportsScreen::~ReportsScreen() = default;

bool ReportsScreen::isLoading() const
{
    return m_figures->currentWidget() == m_spinner;
}

QString ReportsScreen::errorText() const
{
    return m_figures->currentWidget() == m_error ? m_error->text() : QString();
}

QString ReportsScreen::cardValue(const QString &label) const
{
    const qsizetype at = kCardLabels.indexOf(label);
    return at >= 0 && m_figures->currentWidget() == m_cardsHost
               ? m_values.at(at)->property("fullText").toString()
               : QString();
}

void ReportsScreen::showFigures(const DashboardData &data)
{
    const QStringList values = {
        formatRupiah(data.summary.totalSales), QString::number(data.summary.transactionCount),
        formatRupiah(data.grossProfit), QString::number(data.lowStockCount) + u" produk"_s};
    for (int i = 0; i < values.size(); ++i) {
        m_values.at(i)->setProperty("fullText", values.at(i));
        m_values.at(i)->setToolTip(values.at(i));
    }
    m_figures->setCurrentWidget(m_cardsHost);
    fitCards();
}

void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    ReportPage::resizeEvent(event);
    fitCards();
}

void ReportsScreen::fitCards()
{
    // Half the column less the gap, as high as wide within 90 to 120.
    const int width = std::max((m_figures->width() - kDashboardCardGap) / 2, 1);
    const int height = std::clamp(width, 90, 120);
    for (int i = 0; i < m_cardWidgets.size(); ++i) {
        m_cardWidgets.at(i)->setFixedHeight(height);
        QLabel *value = m_values.at(i);
        const QString full = value->property("fullText").toString();
        const int room = std::max(width - 32, 1);
        value->setText(value->fontMetrics().elidedText(full, Qt::ElideRight, room));
    }
}

void ReportsScreen::openSalesSummary()
{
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

} // namespace warmika
