/*
 * Lists the best sellers for the shared date range, narrowed by the chosen person and computer. A
 * change to any of the three runs reload(), which clears the old result, asks the shared report
 * cache and passes the answer to showEntries(). The entries kept in m_entries feed both the rows
 * on screen and the export, so an export needs no read of its own. A request counter makes sure
 * that just the latest reload may change the page.
 */
#include "features/reports/top_products_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/providers/report_device_filter.h"
#include "data/providers/report_person_notifier.h"
#include "features/reports/computer_chooser.h"
#include "features/reports/date_range_selector.h"
#include "features/reports/export_menu.h"
#include "features/reports/person_chooser.h"
#include "ui/app_theme.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Builds one row: place, name over units sold, and revenue. The accessible name joins them in
// reading order, so place 1 with 12 sold starts "1. ", then the name, then "12 terjual" and the
// revenue.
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
    rank->setProperty("look", u"rankBadge"_s);
    layout->addWidget(rank, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(entry.name, row);
    name->setObjectName(u"topProductName"_s);
    name->setWordWrap(true);
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textSize", u"body"_s);
    texts->addWidget(name);
    auto *sold = new QLabel(QString::number(entry.qtySold) + u" terjual"_s, row);
    sold->setProperty("role", u"muted"_s);
    texts->addWidget(sold);
    layout->addLayout(texts, 1);
    auto *revenue = new QLabel(formatRupiah(entry.revenue), row);
    revenue->setProperty("textSize", u"body"_s);
    revenue->setProperty("textWeight", u"semibold"_s);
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
    // Runs when an export is chosen, not here, so it may use the choosers that are created further
    // down. The title then names the person and computer selected at that moment.
    m_export = new ExportMenu(m_context, m_navigator, [this] {
        ExportTable table{m_computer->titled(m_person->titled(u"Produk Terlaris"_s)),
                          u"produk_terlaris"_s,
                          {u"Produk"_s, u"Qty Terjual"_s, u"Nilai"_s},
                          {}};
        // Without entries the table keeps its headers and has no rows.
        if (m_entries)
            table.rows = exportRows(*m_entries);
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

    m_list = new QFrame;
    m_list->setProperty("card", true);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(16, 4, 16, 4);
    m_listLayout->setSpacing(0);
    m_page = new ListPage(u"topProducts"_s, m_list, this);
    m_page->setMinimumHeight(120);
    ReportPage::styleStateText(m_page->message());
    m_page->setEmptyText(u"Belum ada penjualan di rentang ini."_s);
    col->addWidget(m_page);
    col->addStretch(1);

    setFocusProxy(m_selector);
    // Tab leaves the selector from its last chip, then passes the two filters and ends at the
    // export in the title bar.
    setTabOrder(m_selector->chips().constLast(), m_person);
    setTabOrder(m_person, m_computer);
    setTabOrder(m_computer, m_export);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    // The choosers call reload() through their own callbacks, but the date range is shared, so its
    // change signal is what brings a new range here.
    connect(&m_context.reportDateRange(), &ReportDateRangeNotifier::changed, this,
            &TopProductsScreen::reload);
    reload();
}

TopProductsScreen::~TopProductsScreen() = default;

// Keeps the order of the entries and writes plain digits. It cuts nothing, as the list was already
// limited in reload().
QList<QStringList> TopProductsScreen::exportRows(const QList<TopProductEntry> &entries)
{
    QList<QStringList> rows;
    for (const TopProductEntry &entry : entries)
        rows.append({entry.name, QString::number(entry.qtySold), QString::number(entry.revenue)});
    return rows;
}

void TopProductsScreen::reload()
{
    // Numbers this read. If the range changes while read 1 is pending, m_request becomes 2, and
    // the late answer still carries 1 and is dropped.
    const int request = ++m_request;
    // The old entries go before the new read starts, so figures from the previous range can't be
    // exported under the new filters.
    m_entries.reset();
    m_export->hide();
    m_page->showLoading();
    // One read serves the screen's ten and the export's fifty (and the sales
    // summary of the same range, when it is open too).
    m_report = m_context.salesReports().report(
        m_context.reportDateRange().value(),
        m_context.reportPerson().value().onComputer(m_context.reportDevice().deviceId()));
    const auto loaded = guarded::then(*m_report, this, [this, request](const SalesReport &report) {
        // Limits the entries to kExported. A shorter list passes through whole.
        if (request == m_request)
            showEntries(report.topProducts.mid(0, kExported));
    });
    guarded::onFailed(loaded, this, [this, request](const QString &error) {
        // A late failure is dropped as well, otherwise it would cover the rows of a newer read.
        // For the current read, m_entries stays unset and the export hidden.
        if (request != m_request)
            return;
        m_page->showFailed(error);
    });
}

void TopProductsScreen::showEntries(const QList<TopProductEntry> &entries)
{
    // Keeps the full list for the export, although at most kShown of it becomes rows below.
    m_entries = entries;
    m_export->show();
    // Empties the layout of rows and dividers alike. A layout item doesn't own its widget, so each
    // is deleted separately, and the loop ends when takeAt() returns null.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Checked after the clearing, so rows of an earlier range don't linger behind the empty text.
    if (entries.isEmpty()) {
        m_page->showEmpty();
        return;
    }
    for (qsizetype i = 0; i < std::min(entries.size(), kShown); ++i) {
        if (i > 0)
            m_listLayout->addWidget(divider(m_list));
        // Places count from 1 while the index counts from 0. Twelve entries give places 1 to 10.
        m_listLayout->addWidget(topProductRow(i + 1, entries.at(i), m_list));
    }
    m_page->showList();
}

} // namespace warmika
