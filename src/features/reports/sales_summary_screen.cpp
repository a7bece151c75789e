#include "features/reports/sales_summary_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/providers/report_device_filter.h"
#include "data/providers/report_person_notifier.h"
#include "data/repositories/report_repository.h"
#include "features/reports/computer_chooser.h"
#include "features/reports/date_range_selector.h"
#include "features/reports/export_menu.h"
#include "features/reports/person_chooser.h"
#include "features/reports/sales_summary_card.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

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
        ExportTable table{m_computer->titled(m_person->titled(u"Ringkasan Penjualan"_s)),
                          u"ringkasan_penjualan"_s,
                          {u"Metrik"_s, u"Nilai"_s},
                          {}};
        if (m_shown)
            table.rows = exportRows(*m_shown);
        return QtFuture::makeReadyFuture(table);
    });
    appBar()->addActionWidget(m_export);
    m_export->hide();

    QVBoxLayout *col = column();
    m_selector = new DateRangeSelector(m_context.reportDateRange(), m_navigator, this);
    col->addWidget(m_selector);
    m_person = PersonChooser::forReports(m_context, this, [this] { reload(); });
    // One computer of the shop, or all of them (shown once there are several).
    m_computer = ComputerChooser::forReports(m_context, this, [this] { reload(); });
    col->addLayout(ReportPage::filterRow({m_person, m_computer}));

    m_card = new SalesSummaryCard;
    m_page = new ListPage(u"summary"_s, m_card, this);
    ReportPage::styleStateText(m_page->message());
    m_page->message()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Loading and a failure keep the card's height: nothing below jumps.
    m_page->setMinimumHeight(m_card->sizeHint().height());
    col->addWidget(m_page);
    col->addStretch(1);

    setFocusProxy(m_selector);
    setTabOrder(m_selector->chips().constLast(), m_person);
    setTabOrder(m_person, m_computer);
    setTabOrder(m_computer, m_export);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    // The range is shared with the best sellers: a change there or here reads
    // the figures again.
    connect(&m_context.reportDateRange(), &ReportDateRangeNotifier::changed, this,
            &SalesSummaryScreen::reload);
    reload();
}

SalesSummaryScreen::~SalesSummaryScreen() = default;

QList<QStringList> SalesSummaryScreen::exportRows(const SalesFigures &figures)
{
    return {{u"Omzet"_s, QString::number(figures.summary.totalSales)},
            {u"Jumlah Transaksi"_s, QString::number(figures.summary.transactionCount)},
            {u"Rata-rata per Transaksi"_s, QString::number(figures.summary.averagePerTransaction)},
            {u"Jumlah Retur"_s, QString::number(figures.summary.refundCount)},
            {u"Retur"_s, QString::number(figures.summary.refundTotal)},
            {u"Penjualan Bersih"_s, QString::number(figures.summary.netSales())},
            {u"Laba Kotor"_s, QString::number(figures.grossProfit)}};
}

void SalesSummaryScreen::reload()
{
    // Only the last range asked for is shown, whatever order the reads end in.
    const int request = ++m_request;
    m_shown.reset();
    m_export->hide();
    m_page->showLoading();
    // The figures alone: the grouping of the lines by product is the best
    // sellers' work, not this screen's.
    const auto loaded = guarded::then(
        m_context.reportRepository().fetchSalesFigures(
            m_context.reportDateRange().value(),
            m_context.reportPerson().value().onComputer(m_context.reportDevice().deviceId())),
        this, [this, request](const SalesFigures &figures) {
            if (request != m_request)
                return;
            m_shown = figures;
            m_card->setFigures(figures);
            m_page->showList();
            m_export->show();
        });
    guarded::onFailed(loaded, this, [this, request](const QString &error) {
        if (request != m_request)
            return;
        m_page->showFailed(error);
    });
}

} // namespace warmika
