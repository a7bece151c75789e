/*
 * Lists the stored Z reports and opens the chosen one. The constructor builds the table and its
 * page, ties row activation to reopen() and starts load() once, so the list stays as it was when
 * the screen was made. load() fills the model, which the table shows, while reopen() takes the id
 * from the model's row and asks the repository for the full report before it pushes the report
 * screen. Both requests answer later through guarded futures, so each has a branch for failure.
 */
#include "features/reports/z_reports_screen.h"

#include "core/guarded_future.h"
#include "core/responsive.h"
#include "data/providers/app_context.h"
#include "ui/app_routes.h"
#include "ui/centred_column.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"
#include "ui/plain_table_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kMaxWidth = 1040;

} // namespace

ZReportsScreen::ZReportsScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_model(this)
{
    setObjectName(u"zReportsScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *appBar = new KasirAppBar(u"Laporan Shift"_s, this);
    appBar->addBackButton();
    outer->addWidget(appBar);

    QVBoxLayout *column = addCentredColumn(
        *outer, *this, {.maxWidth = kMaxWidth, .margins = {16, 16, 16, 16}, .spacing = 12});
    QWidget *body = column->parentWidget();
    auto *intro = new QLabel(u"Setiap penutupan shift menyimpan satu Laporan Z yang tidak bisa "
                             u"diubah. Pilih satu untuk dibuka, dicetak ulang, atau diekspor."_s,
                             body);
    intro->setWordWrap(true);
    intro->setProperty("role", u"muted"_s);
    column->addWidget(intro);
    // listPage() sets m_table and m_page, so it has to run before the connect, the focus proxy and
    // load() below, which use them.
    column->addWidget(listPage(), 1);

    connect(m_table, &QTableView::activated, this,
            [this](const QModelIndex &index) { reopen(index.row()); });
    // Focus given to the screen itself lands in the table, so the arrow keys and Enter work there.
    setFocusProxy(m_table);
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    load();
}

ZReportsScreen::~ZReportsScreen()
{
    m_table->setModel(nullptr); // the model is a member and goes first
}

ListPage *ZReportsScreen::listPage()
{
    m_table = new PlainTableView(u"zReportsTable"_s, &m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_page = new ListPage(u"zReports"_s, m_table, this);
    m_page->setFailedWhat(u"laporan shift"_s);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->setEmptyText(u"Belum ada shift yang ditutup."_s);
    return m_page;
}

// Runs on each change of size, so the column comes back when the window grows wide again.
void ZReportsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrow window keeps the closing's time and leaves out the opening's.
    m_table->setColumnHidden(ZReportsModel::OpenedColumn, !Responsive::isTablet(width()));
}

void ZReportsScreen::load()
{
    m_page->showLoading();
    const auto loaded = guarded::then(m_context.shiftRepository().getZReports(), this,
                                      [this](const QList<ShiftRepository::ZReportEntry> &reports) {
                                          // The rows go into the model before the page is told
                                          // their number and before selectRow(0), which needs a
                                          // row to exist.
                                          m_model.setReports(reports);
                                          m_page->showRows(reports.size());
                                          if (reports.isEmpty())
                                              return;
                                          m_table->selectRow(0);
                                          // The table was hidden behind the busy sign when the
                                          // screen opened: the keys go to it now.
                                          if (m_navigator.isOnTop(this))
                                              m_table->setFocus(Qt::OtherFocusReason);
                                      });
    guarded::onFailed(loaded, this, [this](const QString &error) { m_page->showFailed(error); });
}

// A row outside the model, such as -1 from an invalid index, is ignored, and so is a second
// activation while one report is still being fetched: m_reopening holds until either branch below
// clears it, so an impatient second Enter does not push the screen twice.
void ZReportsScreen::reopen(int row)
{
    if (m_reopening || row < 0 || row >= m_model.rowCount())
        return;
    m_reopening = true;
    const QString id = m_model.reports().at(row).id;
    const auto opened = guarded::then(m_context.shiftRepository().getZReport(id), this,
                                      [this](const ShiftReport &report) {
                                          m_reopening = false;
                                          // The answer may come after another screen has opened
                                          // above this one, or with no route set; then nothing is
                                          // pushed.
                                          const auto &screen = m_navigator.appRoutes().shiftReport;
                                          if (screen && m_navigator.isOnTop(this))
                                              m_navigator.push(screen(report));
                                      });
    guarded::onFailed(opened, this, [this](const QString &error) {
        m_reopening = false;
        m_navigator.showMessage(u"Gagal membuka Laporan Z: "_s + error);
    });
}

} // namespace warmika
