#include "features/reports/top_products_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/providers/report_device_filter.h"
#include "features/reports/computer_chooser.h"
#include "features/reports/date_range_selector.h"
#include "features/reports/export_menu.h"
#include "ui/app_theme.h"
#include "ui/drop_down_box.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QWidget *topProductRow(qsizetype place, const TopProductEntry &entry, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"topProductRow"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(14);
    auto *rank = new QLabel(QString::number(place), row);
    rank->setAlignment(Qt::AlignCenter);
    rank->setFixedSize(36, 36);
    rank->setStyleSheet(u"background: %1; color: %2; border-radius: 18px; font-weight: 700;"_s.arg(
        AppTheme::color(AppTheme::kSecondaryContainer).name(),
        AppTheme::color(AppTheme::kNavy).name()));
    layout->addWidget(rank, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(entry.name, row);
    name->setObjectName(u"topProductName"_s);
    name->setWordWrap(true);
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(u"font-size: 15px;"_s);
    texts->addWidget(name);
    auto *sold = new QLabel(QString::number(entry.qtySold) + u" terjual"_s, row);
    sold->setProperty("role", u"muted"_s);
    texts->addWidget(sold);
    layout->addLayout(texts, 1);
    auto *revenue = new QLabel(formatRupiah(entry.revenue), row);
    revenue->setStyleSheet(u"font-size: 15px; font-weight: 600;"_s);
    layout->addWidget(revenue, 0, Qt::AlignVCenter);
    row->setAccessibleName(QString::number(place) + u". "_s + entry.name + u" · "_s + sold->text() +
                           u" · "_s + revenue->text());
    return row;
}

} // namespace

TopProductsScreen::TopProductsScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : ReportPage(u"Produk Terlaris"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"topProductsScreen"_s);
    m_export = new ExportMenu(m_context, m_navigator, [this] {
        ExportTable table{u"Produk Terlaris"_s,
                          u"produk_terlaris"_s,
                          {u"Produk"_s, u"Qty Terjual"_s, u"Nilai"_s},
                          {}};
        if (m_entries)
            table.rows = exportRows(*m_entries);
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
    m_spinner = ProgressSpinner::centredPage(u"topProductsLoading"_s, 40, m_stack);
    m_spinner->setMinimumHeight(120);
    m_state = ReportPage::stateText(u"topProductsState"_s, m_stack);
    m_state->setAlignment(Qt::AlignCenter);
    m_list = new QFrame(m_stack);
    m_list->setProperty("card", true);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(16, 4, 16, 4);
    m_listLayout->setSpacing(0);
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_state);
    m_stack->addWidget(m_list);
    col->addWidget(m_stack);
    col->addStretch(1);

    setFocusProxy(m_selector);
    setTabOrder(m_selector->chips().constLast(), m_computer->box());
    setTabOrder(m_computer->box(), m_export);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    connect(&m_context.reportDateRange(), &ReportDateRangeNotifier::changed, this,
            &TopProductsScreen::reload);
    connect(&m_context.reportDevice(), &ReportDeviceFilter::changed, this,
            &TopProductsScreen::reload);
    reload();
}

TopProductsScreen::~TopProductsScreen() = default;

QList<QStringList> TopProductsScreen::exportRows(const QList<TopProductEntry> &entries)
{
    QList<QStringList> rows;
    for (const TopProductEntry &entry : entries)
        rows.append({entry.name, QString::number(entry.qtySold), QString::number(entry.revenue)});
    return rows;
}

bool TopProductsScreen::isLoading() const
{
    return m_stack->currentWidget() == m_spinner;
}

QString TopProductsScreen::stateText() const
{
    return m_stack->currentWidget() == m_state ? m_state->text() : QString();
}

QStringList TopProductsScreen::shownRows() const
{
    QStringList rows;
    if (m_stack->currentWidget() != m_list)
        return rows;
    for (const QWidget *row : m_list->findChildren<QWidget *>(u"topProductRow"_s))
        rows << row->accessibleName();
    return rows;
}

void TopProductsScreen::reload()
{
    const int request = ++m_request;
    m_entries.reset();
    m_export->hide();
    m_stack->setCurrentWidget(m_spinner);
    // One read serves the screen's ten and the export's fifty (and the sales
    // summary of the same range, when it is open too).
    m_report = m_context.salesReports().report(m_context.reportDateRange().value(),
                                               m_context.reportDevice().deviceId());
    const auto loaded = guarded::then(*m_report, this, [this, request](const SalesReport &report) {
        if (request == m_request)
            showEntries(report.topProducts.mid(0, kExported));
    });
    guarded::onFailed(loaded, this, [this, request](const QString &error) {
        if (request != m_request)
            return;
        m_state->setText(u"Gagal memuat: "_s + error);
        m_stack->setCurrentWidget(m_state);
    });
}

void TopProductsScreen::showEntries(const QList<TopProductEntry> &entries)
{
    m_entries = entries;
    m_export->show();
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (entries.isEmpty()) {
        m_state->setText(u"Belum ada penjualan di rentang ini."_s);
        m_stack->setCurrentWidget(m_state);
        return;
    }
    for (qsizetype i = 0; i < std::min(entries.size(), kShown); ++i) {
        if (i > 0)
            m_listLayout->addWidget(divider(m_list));
        m_listLayout->addWidget(topProductRow(i + 1, entries.at(i), m_list));
    }
    m_stack->setCurrentWidget(m_list);
}

} // namespace warmika
