/*
 * Shows one of two live lists in the same list widget: customers with their points, or debtors
 * with their balances under a banner. m_debtOnly picks which, and watch() swaps the query behind
 * it, so at most one of m_customers and m_receivables is set at a time. Typing changes the shared
 * search text that the query was created with, and the query's changed signal leads to
 * showCustomers() or showReceivables(), which rebuild the rows. Opening a row pushes a page for
 * that customer's id.
 */
#include "features/customers/customer_list_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/search_text_notifier.h"
#include "features/customers/add_customer_dialog.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/receivables_banner.h"
#include "features/customers/row_list_view.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"
#include "ui/floating_add_button.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/search_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Room under the last row, so the floating add button never hides it.
constexpr int kBottomRoom = 88;

QString pointsText(qint64 points)
{
    return QString::number(points) + u" poin"_s;
}

} // namespace

CustomerListScreen::CustomerListScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"customerListScreen"_s);
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *appBar = new KasirAppBar(u"Pelanggan"_s, this);
    appBar->addBackButton();
    column->addWidget(appBar);

    addFilters(column);

    // Who owes what, above the list while the filter is on.
    m_summary = new ReceivablesBanner(this);
    m_summary->hide();
    column->addWidget(m_summary);

    column->addWidget(listPage(), 1);

    // Placed on the list page rather than in the column, so it takes no room from the list; the
    // room under the last row makes up for what it covers.
    m_add = new FloatingAddButton(u"Tambah Pelanggan"_s, m_page);
    m_add->setObjectName(u"addCustomer"_s);
    connect(m_add, &QPushButton::clicked, this, &CustomerListScreen::addCustomer);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);

    // Tab order is set in pairs, each starting where the one before ended: search field, chips
    // from first to last, list, add button.
    QWidget *previous = m_search;
    for (QPushButton *chip : m_chips->chips()) {
        setTabOrder(previous, chip);
        previous = chip;
    }
    setTabOrder(previous, m_list);
    setTabOrder(m_list, m_add);
    // Giving focus to the screen as a whole puts the cursor in the search field.
    setFocusProxy(m_search);
    // Last, because it uses the banner, the list and its page, and because addFilters() must have
    // emptied the search text before a query starts with it.
    watch();
}

CustomerListScreen::~CustomerListScreen() = default;

void CustomerListScreen::addFilters(QVBoxLayout *column)
{
    auto *top = new QVBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    // The field opens empty; so does the shared text, so field and list agree.
    SearchTextNotifier &search = m_context.customerSearch();
    search.setText(QString());
    m_search = searchField(u"customerSearch"_s, u"Cari nama atau no. HP…"_s, this);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, &search, &SearchTextNotifier::setText);
    top->addWidget(m_search);
    column->addLayout(top);

    m_chips = new ChoiceChips(u"Semua"_s, this);
    m_chips->setObjectName(u"customerFilter"_s);
    m_chips->setChoices({{kDebtFilter, u"Berutang"_s}});
    // No chip id means no filter, which matches m_debtOnly starting as false.
    m_chips->setSelected(std::nullopt);
    // Here the chips take Tab like any button (Enter or Space chooses), so the
    // filter is reachable without a mouse; the row itself takes no focus.
    m_chips->setFocusPolicy(Qt::NoFocus);
    for (QPushButton *chip : m_chips->chips())
        chip->setFocusPolicy(Qt::StrongFocus);
    // A choice without an id compares unequal to kDebtFilter, so it switches the filter off.
    connect(m_chips, &ChoiceChips::chosen, this,
            [this](const std::optional<QString> &id) { setDebtFilter(id == kDebtFilter); });
    column->addWidget(m_chips);
}

// Creates m_list along with its page, so it has to run before the add button and the tab order are
// set up.
ListPage *CustomerListScreen::listPage()
{
    m_list = new RowListView;
    m_list->setObjectName(u"customerList"_s);
    m_list->setBottomRoom(kBottomRoom);
    m_page = new ListPage(u"customerList"_s, m_list, this);
    m_page->setFailedWhat(u"pelanggan"_s);
    m_page->message()->setContentsMargins(24, 0, 24, 120);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->message()->setProperty("textSize", u"body"_s);
    connect(m_list, &RowListView::rowActivated, this, [this](int row) {
        // The row number comes from a signal, so it is checked against the rows held now before
        // one is looked up.
        if (row >= 0 && row < m_list->rowCount())
            openCustomer(m_list->rows().at(row).key);
    });
    // The way back from the list to the search field, the counterpart of the Down key in
    // eventFilter().
    connect(m_list, &RowListView::leftAtTop, this, [this] { m_search->setFocus(); });
    return m_page;
}

bool CustomerListScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the search field goes into the list.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_list->rowCount() > 0 &&
        m_page->state() == ListPage::State::List) {
        m_list->setFocus(Qt::TabFocusReason);
        m_list->setCurrentRow(0);
        // The key is used up here, so the field does not handle it as well. With no rows, or while
        // the page shows something other than the list, it goes on to the field as usual.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The chip is set even when the filter stays as it is, so chip and state agree whether the call
// came from a click or from code. The query restarts only on a real change, which spares the list
// from being emptied and read again.
void CustomerListScreen::setDebtFilter(bool on)
{
    m_chips->setSelected(on ? std::optional<QString>(kDebtFilter) : std::nullopt);
    if (on == m_debtOnly)
        return;
    // Must change before watch(), which reads it to choose the query, the banner and the empty
    // text.
    m_debtOnly = on;
    watch();
}

void CustomerListScreen::watch()
{
    // Only the list on show is watched: the other one is dropped.
    m_customers.reset();
    m_receivables.reset();
    // Emptied at once, so that rows of the dropped list cannot be opened while the new query has
    // no value yet.
    m_list->setRows({});
    m_summary->setVisible(m_debtOnly);
    m_page->setEmptyText(m_debtOnly ? u"Tidak ada pelanggan yang berutang."_s
                                    : u"Belum ada pelanggan."_s);
    if (m_debtOnly) {
        m_receivables =
            watchFilteredReceivables(m_context.customerRepository(), m_context.customerSearch());
        connect(m_receivables.get(), &LiveQueryBase::changed, this,
                &CustomerListScreen::showReceivables);
        // Draws the state the query is in right now, with or without a value; the connection above
        // covers the changes that come later.
        showReceivables();
    } else {
        m_customers =
            watchFilteredCustomers(m_context.customerRepository(), m_context.customerSearch());
        connect(m_customers.get(), &LiveQueryBase::changed, this,
                &CustomerListScreen::showCustomers);
        showCustomers();
    }
}

void CustomerListScreen::showCustomers()
{
    // An error wins over a value the query may still hold: the rows go, and the page follows the
    // query with a count of 0.
    if (m_customers->hasError() || !m_customers->hasValue()) {
        m_list->setRows({});
        m_page->follow(*m_customers, 0);
        return;
    }
    QList<ListRow> rows;
    rows.reserve(m_customers->value().size());
    for (const Customer &customer : m_customers->value())
        rows.append({customer.id, u"person"_s, customer.name, customer.phone.value_or(QString()),
                     pointsText(customer.points), false});
    m_list->setRows(std::move(rows));
    m_page->follow(*m_customers, m_list->rowCount());
}

// Handles the same states as showCustomers(), plus the banner, which is cleared on an error so
// that no total stands above a failed list.
void CustomerListScreen::showReceivables()
{
    if (m_receivables->hasError()) {
        m_list->setRows({});
        m_summary->clear();
    }
    if (m_receivables->hasError() || !m_receivables->hasValue()) {
        m_page->follow(*m_receivables, 0);
        return;
    }
    const Receivables &owed = m_receivables->value();
    // Total and count are taken as the query reports them, not added up from the rows below.
    m_summary->setReceivables(owed.total, owed.debtorCount);
    QList<ListRow> rows;
    rows.reserve(owed.debtors.size());
    for (const CustomerBalance &row : owed.debtors)
        rows.append({row.customer.id, u"person"_s, row.customer.name,
                     row.customer.phone.value_or(QString()), formatRupiah(row.balance), true});
    m_list->setRows(std::move(rows));
    m_page->follow(*m_receivables, m_list->rowCount());
}

// Hands over only the id, which the page copies and reads by itself; later changes to this list's
// rows do not reach it.
void CustomerListScreen::openCustomer(const QString &customerId)
{
    m_navigator.push(new CustomerDetailScreen(m_context, m_navigator, customerId));
}

void CustomerListScreen::addCustomer()
{
    // The new customer shows up through the live list.
    AddCustomerDialog::ask(m_context.customerRepository(), m_navigator);
}

} // namespace warmika
