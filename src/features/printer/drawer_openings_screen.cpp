/*
 * Builds the page with the drawer history and keeps it in step with a live query. The constructor
 * lays out the texts and the table, then starts the query; its changed signal runs onChanged,
 * which fills the model and picks the failed, loading or rows state of the page. The summary, page
 * and table are used there, so they have to exist before the query is connected.
 */
#include "features/printer/drawer_openings_screen.h"

#include "data/providers/app_context.h"
#include "data/repositories/printer_repository.h"
#include "ui/centred_column.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"
#include "ui/plain_table_view.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kMaxWidth = 760;

} // namespace

DrawerOpeningsScreen::DrawerOpeningsScreen(AppContext &context, Navigator &navigator,
                                           QWidget *parent)
    : QWidget(parent)
    , m_navigator(navigator)
    , m_model(this)
{
    setObjectName(u"drawerOpeningsScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *appBar = new KasirAppBar(u"Riwayat Laci Kas"_s, this);
    appBar->addBackButton();
    outer->addWidget(appBar);

    QVBoxLayout *column = addCentredColumn(
        *outer, *this, {.maxWidth = kMaxWidth, .margins = {16, 16, 16, 16}, .spacing = 12});
    QWidget *body = column->parentWidget();

    auto *intro = new QLabel(u"Setiap kali laci kas dibuka tanpa transaksi (F12 di kasir), "
                             u"waktunya dan siapa yang bertugas tercatat di sini."_s,
                             body);
    intro->setWordWrap(true);
    intro->setProperty("role", u"muted"_s);
    column->addWidget(intro);
    m_summary = new QLabel(body);
    m_summary->setObjectName(u"drawerOpeningsSummary"_s);
    m_summary->setProperty("textSize", u"body"_s);
    m_summary->setProperty("textWeight", u"semibold"_s);
    column->addWidget(m_summary);

    column->addWidget(listPage(), 1);

    m_openings = context.printerRepository().watchDrawerOpenings();
    connect(m_openings.get(), &LiveQueryBase::changed, this, &DrawerOpeningsScreen::onChanged);
    // Run once by hand, to show the state the query is already in without waiting for a signal.
    onChanged();

    setFocusProxy(m_table);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
}

ListPage *DrawerOpeningsScreen::listPage()
{
    m_table = new PlainTableView(u"drawerOpeningsTable"_s, &m_model);
    m_page = new ListPage(u"drawerOpenings"_s, m_table, this);
    m_page->setFailedWhat(u"riwayat laci"_s);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->setEmptyText(u"Belum ada pembukaan laci tanpa transaksi."_s);
    return m_page;
}

DrawerOpeningsScreen::~DrawerOpeningsScreen()
{
    m_table->setModel(nullptr); // the model is a member and goes first
}

void DrawerOpeningsScreen::onChanged()
{
    // The error is tested before the value, so it wins when both are there; the model is emptied
    // so that old rows do not outlive the failure.
    if (m_openings->hasError()) {
        m_model.setOpenings({});
        m_summary->hide();
        m_page->showFailed(m_openings->errorText());
        return;
    }
    // No value yet is not the same as an empty list: an empty list is a value and goes on to
    // showRows(0).
    if (!m_openings->hasValue()) {
        m_summary->hide();
        m_page->showLoading();
        return;
    }
    const QList<DrawerOpening> &openings = m_openings->value();
    m_model.setOpenings(openings);
    const QDate today = QDate::currentDate();
    // The day is the local one: at UTC+7 an opening at 18:30 UTC on 4 March is 01:30 on 5 March
    // and counts for the 5th.
    const auto todayCount = std::count_if(openings.begin(), openings.end(), [&](const auto &o) {
        return o.openedAt.toLocalTime().date() == today;
    });
    m_summary->setText(u"Hari ini: "_s + QString::number(todayCount) + u" kali · Seluruhnya: "_s +
                       QString::number(openings.size()) + u" kali"_s);
    m_summary->show();
    m_page->showRows(openings.size());
    if (openings.isEmpty())
        return;
    // A selection that is still there is kept; where the model reset has cleared it, the first row
    // is taken.
    if (!m_table->selectionModel()->hasSelection())
        m_table->selectRow(0);
}

} // namespace warmika
