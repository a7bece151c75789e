#include "features/customers/customer_list_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/search_text_notifier.h"
#include "features/customers/add_customer_dialog.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/row_list_view.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"
#include "ui/floating_add_button.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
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

    m_appBar = new KasirAppBar(u"Pelanggan"_s, this);
    m_appBar->addBackButton();
    column->addWidget(m_appBar);

    auto *top = new QVBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    // The field opens empty; so does the shared text, so field and list agree.
    SearchTextNotifier &search = m_context.customerSearch();
    search.setText(QString());
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"customerSearch"_s);
    m_search->setPlaceholderText(u"Cari nama atau no. HP…"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(
        MaterialIcon::icon(u"search"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
        QLineEdit::LeadingPosition);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, &search, &SearchTextNotifier::setText);
    top->addWidget(m_search);
    column->addLayout(top);

    m_chips = new ChoiceChips(u"Semua"_s, this);
    m_chips->setObjectName(u"customerFilter"_s);
    m_chips->setChoices({{kDebtFilter, u"Berutang"_s}});
    m_chips->setSelected(std::nullopt);
    // Here the chips take Tab like any button (Enter or Space chooses), so the
    // filter is reachable without a mouse; the row itself takes no focus.
    m_chips->setFocusPolicy(Qt::NoFocus);
    for (QPushButton *chip : m_chips->chips())
        chip->setFocusPolicy(Qt::StrongFocus);
    connect(m_chips, &ChoiceChips::chosen, this,
            [this](const std::optional<QString> &id) { setDebtFilter(id == kDebtFilter); });
    column->addWidget(m_chips);

    // Who owes what, above the list while the filter is on.
    auto *summary = new QFrame(this);
    summary->setObjectName(u"receivablesSummary"_s);
    summary->setProperty("card", true);
    summary->setStyleSheet(u"QFrame#receivablesSummary { background: #FFF4F2;"
                           " border: 1px solid #F6D5D0; }"_s);
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(16, 12, 16, 12);
    summaryRow->setSpacing(14);
    summaryRow->addWidget(
        MaterialIcon::label(u"account_balance_wallet"_s, 28, AppTheme::color(AppTheme::kError)));
    auto *summaryText = new QVBoxLayout;
    summaryText->setSpacing(0);
    auto *caption = new QLabel(u"Total piutang"_s, summary);
    caption->setProperty("role", u"muted"_s);
    summaryText->addWidget(caption);
    m_total = new QLabel(summary);
    m_total->setObjectName(u"receivablesTotal"_s);
    m_total->setStyleSheet(u"font-size: 22px; font-weight: 700; color: %1;"_s.arg(
        AppTheme::color(AppTheme::kError).name()));
    summaryText->addWidget(m_total);
    summaryRow->addLayout(summaryText, 1);
    m_debtors = new QLabel(summary);
    m_debtors->setObjectName(u"receivablesCount"_s);
    m_debtors->setProperty("role", u"muted"_s);
    summaryRow->addWidget(m_debtors, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto *summaryHost = new QWidget(this);
    auto *summaryMargins = new QVBoxLayout(summaryHost);
    summaryMargins->setContentsMargins(16, 4, 16, 8);
    summaryMargins->addWidget(summary);
    m_summary = summaryHost;
    m_summary->hide();
    column->addWidget(m_summary);

    auto *pagesHost = new QWidget(this);
    m_pages = new QStackedLayout(pagesHost);
    m_loading = ProgressSpinner::centredPage(u"customerListLoading"_s, 40, pagesHost);
    m_pages->addWidget(m_loading);
    m_message = new QLabel(pagesHost);
    m_message->setObjectName(u"customerListMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setContentsMargins(24, 0, 24, 120);
    m_message->setStyleSheet(u"color: #44474E; font-size: 15px;"_s);
    m_pages->addWidget(m_message);
    m_list = new RowListView(pagesHost);
    m_list->setObjectName(u"customerList"_s);
    m_list->setBottomRoom(kBottomRoom);
    m_pages->addWidget(m_list);
    column->addWidget(pagesHost, 1);
    connect(m_list, &RowListView::rowActivated, this, [this](int row) {
        if (row >= 0 && row < m_list->rowCount())
            openCustomer(m_list->rows().at(row).key);
    });
    connect(m_list, &RowListView::leftAtTop, this, [this] { m_search->setFocus(); });

    m_add = new FloatingAddButton(u"Tambah Pelanggan"_s, pagesHost);
    m_add->setObjectName(u"addCustomer"_s);
    connect(m_add, &QPushButton::clicked, this, &CustomerListScreen::addCustomer);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);

    QWidget *previous = m_search;
    for (QPushButton *chip : m_chips->chips()) {
        setTabOrder(previous, chip);
        previous = chip;
    }
    setTabOrder(previous, m_list);
    setTabOrder(m_list, m_add);
    setFocusProxy(m_search);
    watch();
}

CustomerListScreen::~CustomerListScreen() = default;

bool CustomerListScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the search field goes into the list.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_list->rowCount() > 0 &&
        m_pages->currentWidget() == m_list) {
        m_list->setFocus(Qt::TabFocusReason);
        m_list->setCurrentRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerListScreen::setDebtFilter(bool on)
{
    m_chips->setSelected(on ? std::optional<QString>(kDebtFilter) : std::nullopt);
    if (on == m_debtOnly)
        return;
    m_debtOnly = on;
    watch();
}

void CustomerListScreen::watch()
{
    // Only the list on show is watched: the other one is dropped.
    m_customers.reset();
    m_receivables.reset();
    m_list->setRows({});
    m_summary->setVisible(m_debtOnly);
    if (m_debtOnly) {
        m_receivables =
            watchFilteredReceivables(m_context.customerRepository(), m_context.customerSearch());
        connect(m_receivables.get(), &LiveQueryBase::changed, this,
                &CustomerListScreen::showReceivables);
        showReceivables();
    } else {
        m_customers =
            watchFilteredCustomers(m_context.customerRepository(), m_context.customerSearch());
        connect(m_customers.get(), &LiveQueryBase::changed, this,
                &CustomerListScreen::showCustomers);
        showCustomers();
    }
}

void CustomerListScreen::showState(const QString &text, bool loading)
{
    if (loading) {
        m_pages->setCurrentWidget(m_loading);
    } else if (!text.isEmpty()) {
        m_message->setText(text);
        m_pages->setCurrentWidget(m_message);
    } else {
        m_pages->setCurrentWidget(m_list);
    }
    // A page change raises the page: the button floats above it again.
    m_add->raise();
}

void CustomerListScreen::showCustomers()
{
    if (m_customers->hasError()) {
        m_list->setRows({});
        showState(u"Gagal memuat pelanggan: "_s + m_customers->errorText(), false);
        return;
    }
    if (!m_customers->hasValue()) {
        showState({}, true);
        return;
    }
    QList<ListRow> rows;
    rows.reserve(m_customers->value().size());
    for (const Customer &customer : m_customers->value())
        rows.append({customer.id, u"person"_s, customer.name, customer.phone.value_or(QString()),
                     pointsText(customer.points), false});
    const bool empty = rows.isEmpty();
    m_list->setRows(std::move(rows));
    showState(empty ? u"Belum ada pelanggan."_s : QString(), false);
}

void CustomerListScreen::showReceivables()
{
    if (m_receivables->hasError()) {
        m_list->setRows({});
        m_total->clear();
        m_debtors->clear();
        showState(u"Gagal memuat pelanggan: "_s + m_receivables->errorText(), false);
        return;
    }
    if (!m_receivables->hasValue()) {
        showState({}, true);
        return;
    }
    const Receivables &owed = m_receivables->value();
    m_total->setText(formatRupiah(owed.total));
    m_debtors->setText(QString::number(owed.debtorCount) + u" pelanggan"_s);
    QList<ListRow> rows;
    rows.reserve(owed.debtors.size());
    for (const CustomerBalance &row : owed.debtors)
        rows.append({row.customer.id, u"person"_s, row.customer.name,
                     row.customer.phone.value_or(QString()), formatRupiah(row.balance), true});
    const bool empty = rows.isEmpty();
    m_list->setRows(std::move(rows));
    showState(empty ? u"Tidak ada pelanggan yang berutang."_s : QString(), false);
}

QString CustomerListScreen::stateText() const
{
    return m_pages->currentWidget() == m_message ? m_message->text() : QString();
}

QString CustomerListScreen::totalText() const
{
    return m_debtOnly ? m_total->text() : QString();
}

QString CustomerListScreen::debtorCountText() const
{
    return m_debtOnly ? m_debtors->text() : QString();
}

bool CustomerListScreen::isLoading() const
{
    return m_pages->currentWidget() == m_loading;
}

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
