#include "features/reports/sales_summary_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/providers/report_device_filter.h"
#include "data/repositories/report_repository.h"
#include "features/reports/computer_chooser.h"
#include "features/reports/date_range_selector.h"
#include "features/reports/export_menu.h"
#include "ui/drop_down_box.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"
#include "ui/summary_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

SalesSummaryScreen::SalesSummaryScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : ReportPage(u"Ringkasan Penjualan"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"salesSummaryScreen"_s);
    m_export = new ExportMenu(m_context, m_navigator, [this] {
        ExportTable table{
            u"Ringkasan Penjualan"_s, u"ringkasan_penjualan"_s, {u"Metrik"_s, u"Nilai"_s}, {}};
        if (m_shown)
            table.rows = exportRows(*m_shown);
        return QtFuture::makeReadyFuture(table);
    });
    appBar()->addActionWidget(m_export);
    m_export->hide();

    QVBoxLayout *col = column();
    m_selector = new DateRangeSelector(m_context.reportDateRange(), m_navigator, this);
    col->addWidget(m_selector);
    // One computer of the shop, or all of them.
    m_computer = new ComputerChooser(m_context, this);
    col->addWidget(m_computer);

    m_stack = new QStackedWidget(this);
    m_spinner = ProgressSpinner::centredPage(u"summaryLoading"_s, 40, m_stack);
    m_error = stateText(u"summaryError"_s, m_stack);
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_rows = new QFrame(m_stack);
    m_rows->setProperty("card", true);
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(16, 8, 16, 8);
    rows->setSpacing(10);
    m_sales = new SummaryRow(u"Omzet"_s, 0, true, m_rows);
    m_sales->setObjectName(u"summarySales"_s);
    auto *countRow = new QWidget(m_rows);
    auto *countLayout = new QHBoxLayout(countRow);
    countLayout->setContentsMargins(0, 0, 0, 0);
    auto *countLabel = new QLabel(u"Jumlah Transaksi"_s, countRow);
    countLabel->setStyleSheet(u"font-size: 15px;"_s);
    m_count = new QLabel(u"0"_s, countRow);
    m_count->setObjectName(u"summaryCount"_s);
    m_count->setStyleSheet(u"font-size: 15px;"_s);
    countLayout->addWidget(countLabel, 1);
    countLayout->addWidget(m_count);
    m_average = new SummaryRow(u"Rata-rata per Transaksi"_s, 0, false, m_rows);
    m_average->setObjectName(u"summaryAverage"_s);
    m_profit = new SummaryRow(u"Laba Kotor"_s, 0, true, m_rows);
    m_profit->setObjectName(u"summaryProfit"_s);
    const QList<QWidget *> lines{m_sales, countRow, m_average, m_profit};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            rows->addWidget(divider(m_rows));
        rows->addWidget(lines.at(i));
    }
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_rows);
    m_stack->setMinimumHeight(m_rows->sizeHint().height());
    col->addWidget(m_stack);
    col->addStretch(1);

    setFocusProxy(m_selector);
    setTabOrder(m_selector->chips().constLast(), m_computer->box());
    setTabOrder(m_computer->box(), m_export);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    // The range is shared with the best sellers: a change there or here reads
    // the figures again.
    connect(&m_context.reportDateRange(), &ReportDateRangeNotifier::changed, this,
            &SalesSummaryScreen::reload);
    connect(&m_context.reportDevice(), &ReportDeviceFilter::changed, this,
            &SalesSummaryScreen::reload);
    reload();
}

SalesSummaryScreen::~SalesSummaryScreen() = default;

QList<QStringList> SalesSummaryScreen::exportRows(const SalesFigures &figures)
{
    return {{u"Omzet"_s, QString::number(figures.summary.totalSales)},
            {u"Jumlah Transaksi"_s, QString::number(figures.summary.transactionCount)},
            {u"Rata-rata per Transaksi"_s, QString::number(figures.summary.averagePerTransaction)},
            {u"Laba Kotor"_s, QString::number(figures.grossProfit)}};
}

bool SalesSummaryScreen::isLoading() const
{
    return m_stack->currentWidget() == m_spinner;
}

QString SalesSummaryScreen::errorText() const
{
    return m_stack->currentWidget() == m_error ? m_error->text() : QString();
}

QString SalesSummaryScreen::rowValue(const QString &label) const
{
    if (m_stack->currentWidget() != m_rows)
        return {};
    if (label == u"Jumlah Transaksi"_s)
        return m_count->text();
    for (SummaryRow *row : {m_sales, m_average, m_profit}) {
        if (row->labelText() == label)
            return row->amountText();
    }
    return {};
}

void SalesSummaryScreen::reload()
{
    // Only the last range asked for is shown, whatever order the reads end in.
    const int request = ++m_request;
    m_shown.reset();
    m_export->hide();
    m_stack->setCurrentWidget(m_spinner);
    // The figures alone: the grouping of the lines by product is the best
    // sellers' work, not this screen's.
    const auto loaded =
        guarded::then(m_context.reportRepository().fetchSalesFigures(
                          m_context.reportDateRange().value(), m_context.reportDevice().deviceId()),
                      this, [this, request](const SalesFigures &figures) {
                          if (request != m_request)
                              return;
                          m_shown = figures;
                          m_sales->setAmount(figures.summary.totalSales);
                          m_count->setText(QString::number(figures.summary.transactionCount));
                          m_average->setAmount(figures.summary.averagePerTransaction);
                          m_profit->setAmount(figures.grossProfit);
                          m_stack->setCurrentWidget(m_rows);
                          m_export->show();
                      });
    guarded::onFailed(loaded, this, [this, request](const QString &error) {
        if (request != m_request)
            return;
        m_error->setText(u"Gagal memuat: "_s + error);
        m_stack->setCurrentWidget(m_error);
    });
}

} // namespace warmika
