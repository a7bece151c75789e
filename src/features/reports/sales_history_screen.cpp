/*
 * Lists past sales page by page, filtered by invoice number, person and computer, and opens the
 * receipt of a chosen one. Each filter change ends in reload(), which drops the paging position
 * and reads the first page; scrolling near the end leads through loadMoreIfAtEnd() to loadMore(),
 * which continues from m_next. Reads finish later, so both compare the m_generation they started
 * with to the current one and ignore outdated results. m_loadingMore and m_reopening keep a second
 * read of the same kind from starting while one is pending.
 */
#include "features/reports/sales_history_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_device_filter.h"
#include "features/reports/computer_chooser.h"
#include "features/reports/person_chooser.h"
#include "features/reports/sales_history_card_delegate.h"
#include "features/reports/sales_history_model.h"
#include "ui/app_routes.h"
#include "ui/app_theme.h"
#include "ui/centred_column.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/search_field.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kListMaxWidth = 760;
// Rows from the end at which the next page is asked for.
constexpr int kLoadAheadRows = 3;
// The distance from one card to the next in pixels: 76 + 8 = 84.
constexpr int kCardStep =
    SalesHistoryCardDelegate::kCardHeight + SalesHistoryCardDelegate::kCardGap;

QListView *historyList(SalesHistoryModel *model)
{
    auto *list = new QListView;
    list->setObjectName(u"historyList"_s);
    list->setModel(model);
    // The view does not take ownership of its delegate, so the list is also made its parent and
    // deletes it.
    list->setItemDelegate(new SalesHistoryCardDelegate(model, list));
    // The view may measure one card and use that size for the rest, so the delegate must give
    // every row the same height.
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bar values are pixels in this mode. loadMoreIfAtEnd() depends on it, as it compares
    // them with a distance in pixels.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->verticalScrollBar()->setSingleStep(SalesHistoryCardDelegate::kCardHeight / 3);
    list->setMouseTracking(true);
    list->viewport()->setAttribute(Qt::WA_Hover);
    list->setCursor(Qt::PointingHandCursor);
    list->setProperty("look", u"transparent"_s);
    list->setProperty("focusRing", false); // the card itself shows where the keys are
    return list;
}

} // namespace

// The order of the steps matters: followSearch() needs the field from makeFilters(),
// addStatePage() needs m_page, and followList() needs m_list. reload() comes last because it
// touches the filters, the model, the page and the loading bar at once.
SalesHistoryScreen::SalesHistoryScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"salesHistoryScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(makeAppBar());

    QVBoxLayout *column = addCentredColumn(
        *outer, *this, {.maxWidth = kListMaxWidth, .margins = {16, 12, 16, 0}, .spacing = 8});
    QWidget *body = column->parentWidget();

    column->addLayout(makeFilters(body));
    followSearch();

    m_model = new SalesHistoryModel(this);
    m_list = historyList(m_model);
    m_list->installEventFilter(this);
    m_page = new ListPage(u"history"_s, m_list, body);
    addStatePage();
    followList();
    column->addWidget(m_page, 1);
    column->addWidget(makeMoreLoading(body));
    column->addSpacing(8);

    setTabOrder(m_search, m_person);
    setTabOrder(m_person, m_computer);
    setTabOrder(m_computer, m_list);
    setFocusProxy(m_search);
    m_search->setFocus();

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    // With a single computer the names are cleared, and servedWhere() then gives only who served
    // the sale.
    connect(m_computer, &ComputerChooser::listed, this, [this] {
        m_model->setComputerNames(m_computer->isShared() ? m_computer->names()
                                                         : QHash<QString, QString>{});
    });
    // reload() takes the computer from this filter in the context, not from the chooser, so a
    // change made anywhere else also refreshes the list.
    connect(&m_context.reportDevice(), &ReportDeviceFilter::changed, this,
            &SalesHistoryScreen::reload);
    reload();
}

KasirAppBar *SalesHistoryScreen::makeAppBar()
{
    auto *appBar = new KasirAppBar(u"Riwayat Penjualan"_s, this);
    appBar->addBackButton();
    // A desktop has no pull-down: the list is read again from here.
    QToolButton *refresh = appBar->addAction(u"refresh"_s, u"Muat ulang"_s, [this] { reload(); });
    refresh->setObjectName(u"reloadHistory"_s);
    return appBar;
}

// The thin bar under the list while the next page of sales is read.
QProgressBar *SalesHistoryScreen::makeMoreLoading(QWidget *body)
{
    m_moreLoading = new QProgressBar(body);
    m_moreLoading->setObjectName(u"historyMoreLoading"_s);
    // A minimum and maximum of 0 make this a busy indicator without a percentage.
    m_moreLoading->setRange(0, 0);
    m_moreLoading->setTextVisible(false);
    m_moreLoading->setFixedHeight(4);
    m_moreLoading->hide();
    return m_moreLoading;
}

QHBoxLayout *SalesHistoryScreen::makeFilters(QWidget *body)
{
    m_search = searchField(u"historySearch"_s, u"Cari no. invoice…"_s, body);
    m_search->setAccessibleName(u"Cari no. invoice"_s);
    // Lets eventFilter() see Down in the field before the line edit does.
    m_search->installEventFilter(this);
    // Whose sales: everyone's until one person is picked beside the search.
    m_person = new PersonChooser(m_context.cashierRepository(), SalesPerson::everyone(), body);
    connect(m_person, &PersonChooser::chosen, this, [this] { reload(); });
    // Where: every computer of the shop until one is picked (shown once the
    // shop has more than one); each card then names its computer.
    m_computer = new ComputerChooser(m_context, body);
    auto *filters = new QHBoxLayout;
    filters->setSpacing(8);
    filters->addWidget(m_search, 1);
    filters->addWidget(m_person);
    filters->addWidget(m_computer);
    return filters;
}

void SalesHistoryScreen::followSearch()
{
    // Each keystroke restarts the timer, so a burst of typing causes one read: keys at 0, 100 and
    // 200 ms search at about 450 ms.
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(kSearchDelayMs);
    connect(&m_searchDelay, &QTimer::timeout, this, &SalesHistoryScreen::reload);
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchDelay.start(); });
    // Enter skips the rest of the delay, and reload() stops the timer so the same search does not
    // run twice. Once the text has been searched, Enter does nothing. The comparison is with
    // trimmed text because m_query is stored trimmed.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_searchDelay.isActive() || m_search->text().trimmed() != m_query)
            reload();
    });
}

void SalesHistoryScreen::addStatePage()
{
    // The receipt icon above "Belum ada transaksi"; the other texts stand alone.
    auto *statePage = new QWidget;
    auto *stateColumn = new QVBoxLayout(statePage);
    stateColumn->addStretch(1);
    m_stateIcon =
        MaterialIcon::label(u"receipt_long"_s, 72, AppTheme::color(AppTheme::kOutline), statePage);
    stateColumn->addWidget(m_stateIcon, 0, Qt::AlignHCenter);
    auto *state = new QLabel(statePage);
    state->setObjectName(u"historyState"_s);
    state->setAlignment(Qt::AlignCenter);
    state->setWordWrap(true);
    // The message can quote what was typed in the search field. Plain text keeps input such as
    // "<b>" from being taken for markup.
    state->setTextFormat(Qt::PlainText);
    state->setProperty("role", u"muted"_s);
    stateColumn->addWidget(state);
    // A stretch of 1 above and 2 below places the message a third of the way down the free space.
    stateColumn->addStretch(2);
    m_page->setMessagePage(statePage, state);
    m_page->setFailedWhat(u"riwayat"_s);
}

void SalesHistoryScreen::followList()
{
    // Where the platform activates items on a single click, one click sends both this signal and
    // activated. m_reopening in reopen() then drops the second while the first read is pending.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            reopen(index.row());
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            reopen(index.row());
    });
    // Both signals are needed: the value changes when the user scrolls, the range when the window
    // grows or rows are added, possibly without any scrolling.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SalesHistoryScreen::loadMoreIfAtEnd);
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &SalesHistoryScreen::loadMoreIfAtEnd);
}

SalesHistoryScreen::~SalesHistoryScreen()
{
    // The model and the child widgets are deleted by the base destructors, after this body.
    // Detaching here leaves the list no rows to ask for in between.
    m_list->setModel(nullptr);
}

const QList<Transaction> &SalesHistoryScreen::sales() const
{
    return m_model->sales();
}

void SalesHistoryScreen::showState(const QString &text, bool receiptIcon)
{
    m_stateIcon->setVisible(receiptIcon);
    m_page->showText(text);
}

void SalesHistoryScreen::reload()
{
    m_searchDelay.stop();
    // Kept for loadMore(), which must continue the search that produced the listed rows, even if
    // the field has been edited since.
    m_query = m_search->text().trimmed();
    // A later read replaces an earlier one still on its way.
    const int generation = ++m_generation;
    // A page still on its way belongs to the old generation and will return without clearing
    // these, so it is done here. Emptying m_next also stops scrolling from asking for a page of
    // the old list.
    m_loadingMore = false;
    m_moreLoading->hide();
    m_next.reset();
    // Rows already listed stay visible until the new ones arrive; only an empty list shows the
    // loading state.
    if (m_model->rowCount() == 0)
        m_page->showLoading();
    const auto loaded = guarded::then(
        m_context.saleRepository().getTransactionsPage(
            m_query, std::nullopt, SaleRepository::kRecentLimit,
            m_person->person().onComputer(m_context.reportDevice().deviceId())),
        this, [this, generation](const SaleRepository::SalesPage &page) {
            if (generation != m_generation)
                return;
            // Read before the reset, since replacing the list by a message can take the focus away
            // from it.
            const bool listHadFocus = m_list->hasFocus();
            m_model->reset(page.sales, page.cashierNames, page.refunded);
            m_next = page.next;
            if (page.sales.isEmpty()) {
                if (m_query.isEmpty())
                    showState(u"Belum ada transaksi"_s, true);
                else
                    showState(u"Tidak ada transaksi dengan no. invoice \""_s + m_query + u"\"."_s,
                              false);
                // The list is no longer the page on show, so the keyboard goes back to the field,
                // where the search can be changed.
                if (listHadFocus)
                    m_search->setFocus();
                return;
            }
            m_page->showList();
            m_list->scrollToTop();
            // The reset cleared the current row. The first card takes it, and it exists because
            // the page is not empty here.
            if (listHadFocus)
                m_list->setCurrentIndex(m_model->index(0, 0));
            // Called after showList(), as the check requires the list state. It fills a tall
            // window when the first page leaves no room to scroll.
            loadMoreIfAtEnd();
        });
    guarded::onFailed(loaded, this, [this, generation](const QString &error) {
        if (generation != m_generation)
            return;
        m_model->reset({});
        // The icon may still be showing from an earlier empty result.
        m_stateIcon->hide();
        m_page->showFailed(error);
    });
}

void SalesHistoryScreen::loadMoreIfAtEnd()
{
    if (!m_next || m_loadingMore || m_page->state() != ListPage::State::List)
        return;
    const QScrollBar *bar = m_list->verticalScrollBar();
    // Three cards ahead means 3 * 84 = 252 pixels: with a maximum of 5000, loading starts at 4748.
    // When all the rows fit, the maximum is 0 and the test holds at once, so pages follow until
    // the list can scroll far enough or none is left.
    if (bar->value() >= bar->maximum() - kLoadAheadRows * kCardStep)
        loadMore();
}

void SalesHistoryScreen::loadMore()
{
    if (!m_next || m_loadingMore)
        return;
    m_loadingMore = true;
    m_moreLoading->show();
    const int generation = m_generation;
    // Found from where the last page ended, not by counting past every newer
    // sale, so the thousandth page comes as fast as the first.
    const auto loaded =
        guarded::then(m_context.saleRepository().getTransactionsPage(
                          m_query, m_next, SaleRepository::kRecentLimit,
                          m_person->person().onComputer(m_context.reportDevice().deviceId())),
                      this, [this, generation](const SaleRepository::SalesPage &page) {
                          if (generation != m_generation)
                              return;
                          m_loadingMore = false;
                          m_moreLoading->hide();
                          // Set before the rows are added: a range change caused by append() may
                          // ask for the next page, which must start from the new position and not
                          // read this one again.
                          m_next = page.next;
                          m_model->append(page.sales, page.cashierNames, page.refunded);
                          loadMoreIfAtEnd();
                      });
    guarded::onFailed(loaded, this, [this, generation](const QString &error) {
        if (generation != m_generation)
            return;
        // m_next is left as it was, so the next scroll near the end tries the same page again.
        // Nothing retries from here, which would repeat the message in a loop while reads keep
        // failing.
        m_loadingMore = false;
        m_moreLoading->hide();
        m_navigator.showMessage(u"Gagal memuat riwayat: "_s + error);
    });
}

void SalesHistoryScreen::reopen(int row)
{
    if (m_reopening || row < 0 || row >= m_model->rowCount())
        return;
    m_reopening = true;
    // A copy of the id, because a reload during the read can replace the rows and make the row
    // number point to another sale.
    const QString id = m_model->at(row).id;
    // The receipt is rebuilt from the stored sale, in one read, and opened
    // over the history while it is still shown.
    const auto opened = guarded::then(
        m_context.saleRepository().getSaleReceipt(id), this, [this](const Receipt &receipt) {
            // Cleared before the check below, so that cards can be opened again even when no
            // receipt is pushed.
            m_reopening = false;
            const auto &receiptScreen = m_navigator.appRoutes().receiptScreen;
            if (!receiptScreen || !m_navigator.isShown(this))
                return;
            m_navigator.push(receiptScreen(receipt, std::nullopt));
        });
    guarded::onFailed(opened, this, [this](const QString &error) {
        m_reopening = false;
        m_navigator.showMessage(u"Gagal membuka struk: "_s + error);
    });
}

// Returning true consumes the key, so the field or the list does not act on it as well. Down is
// left to the field while there are no cards to enter, and Up is left to the list from the second
// card on.
bool SalesHistoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Down from the field goes into the list, Up from its first card back.
        if (watched == m_search && key->key() == Qt::Key_Down &&
            m_page->state() == ListPage::State::List && m_model->rowCount() > 0) {
            m_list->setFocus(Qt::TabFocusReason);
            if (!m_list->currentIndex().isValid())
                m_list->setCurrentIndex(m_model->index(0, 0));
            return true;
        }
        if (watched == m_list && key->key() == Qt::Key_Up &&
            (!m_list->currentIndex().isValid() || m_list->currentIndex().row() == 0)) {
            m_search->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == m_list) {
        // Focus can also arrive by Tab. Without a current row no card would show where the
        // keyboard is.
        if (!m_list->currentIndex().isValid() && m_model->rowCount() > 0)
            m_list->setCurrentIndex(m_model->index(0, 0));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
