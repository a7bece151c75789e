/*
 * Shows the inventory value, the low stock preview and the slow movers, filled by three separate
 * reads that start at the end of construction. Each read has its own success and failure handler,
 * so one that fails leaves the other two parts alone. The export menu is hidden until the
 * inventory value has arrived, and its rows come from a fourth read made on demand.
 */
#include "features/reports/stock_report_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/reports/export_menu.h"
#include "features/reports/stock_report_lists.h"
#include "ui/app_routes.h"
#include "ui/app_theme.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Turns the entries into the export table, one row each in the order given. Amounts go out as
// plain digits, not through formatRupiah() as on the screen.
ExportTable stockValueTable(const QList<StockValueEntry> &entries)
{
    ExportTable table{u"Nilai Persediaan"_s,
                      u"nilai_persediaan"_s,
                      {u"Produk"_s, u"Stok"_s, u"Harga Modal"_s, u"Nilai"_s},
                      {}};
    table.rows.reserve(entries.size());
    for (const StockValueEntry &entry : entries) {
        table.rows.append({entry.name, QString::number(entry.stock),
                           QString::number(entry.costPrice), QString::number(entry.value())});
    }
    return table;
}

} // namespace

StockReportScreen::StockReportScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : ReportPage(u"Laporan Stok"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"stockReportScreen"_s);
    // The rows are read when an export is chosen: the screen itself shows
    // only their sum.
    m_export = new ExportMenu(m_context, m_navigator, [this] {
        // The conversion touches nothing of the screen, so no context object is passed, unlike in
        // load().
        return guarded::then(m_context.reportRepository().stockValueEntries(), &stockValueTable);
    });
    appBar()->addActionWidget(m_export);
    m_export->hide();

    QVBoxLayout *col = column();
    col->addWidget(heading(u"Nilai Persediaan"_s, this));
    m_value = new QLabel(u"Menghitung…"_s, this);
    m_value->setObjectName(u"inventoryValue"_s);
    m_value->setWordWrap(true);
    m_value->setProperty("textSize", u"hero"_s);
    m_value->setProperty("textWeight", u"bold"_s);
    col->addWidget(m_value);
    col->addSpacing(8);

    // The preview's button is enabled by whether a low stock route is set, the same test
    // openLowStock() makes before it pushes a page.
    m_low = new LowStockPreview(bool(m_navigator.appRoutes().lowStock), this);
    connect(m_low, &LowStockPreview::seeAllRequested, this, &StockReportScreen::openLowStock);
    col->addWidget(m_low);
    col->addSpacing(8);
    m_slow = new SlowMoversList(this);
    col->addWidget(m_slow);
    col->addStretch(1);

    // The keyboard scrolls the page (arrows, Page Up and Down) once Tab has
    // reached it: the rows themselves open nothing.
    scrollArea()->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(m_low->seeAllButton(), scrollArea());
    setTabOrder(scrollArea(), m_export);
    setFocusProxy(m_low->seeAllButton());

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    // Comes last because the handlers write to the label, the lists and the export menu created
    // above.
    load();
}

StockReportScreen::~StockReportScreen() = default;

void StockReportScreen::load()
{
    // Passing this as the context ties the handler to the screen, whose label and menu it changes.
    const auto value = guarded::then(m_context.reportRepository().totalInventoryValue(), this,
                                     [this](qint64 total) {
                                         m_value->setText(formatRupiah(total));
                                         // The value's arrival reveals the export. If this read
                                         // fails the menu stays hidden, even when both lists have
                                         // loaded.
                                         m_export->show();
                                     });
    guarded::onFailed(value, this, [this](const QString &error) {
        // The error is a sentence, not a figure, so the large bold look is taken off first.
        // Setting an invalid QVariant removes a dynamic property in Qt.
        m_value->setProperty("textSize", QVariant());
        m_value->setProperty("textWeight", QVariant());
        AppTheme::setProperty(m_value, "role", u"muted"_s);
        m_value->setText(u"Gagal memuat: "_s + error);
    });

    const auto low =
        guarded::then(m_context.stockRepository().lowStockEntries(), this,
                      [this](const QList<LowStockEntry> &entries) { m_low->setEntries(entries); });
    // The failure text goes to the list's own page, so it appears in place of those rows alone.
    guarded::onFailed(low, this, [this](const QString &error) { m_low->showFailed(error); });

    const auto slow = guarded::then(m_context.reportRepository().slowMovingNames(), this,
                                    [this](const QStringList &names) { m_slow->setNames(names); });
    guarded::onFailed(slow, this, [this](const QString &error) { m_slow->showFailed(error); });
}

void StockReportScreen::openLowStock()
{
    // This method is public and can be called without the button, so the route is checked again.
    // With no route set, nothing happens.
    if (const auto &lowStock = m_navigator.appRoutes().lowStock)
        m_navigator.push(lowStock());
}

} // namespace warmika
