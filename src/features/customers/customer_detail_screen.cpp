/*
 * Reads one customer by id and fills a card and a sales history from the answer, keeping that
 * answer in m_detail as the state the actions work from. reload() starts the read and showDetail()
 * spreads the result over title, card, debt and history. recordPayment() and sendReminder() do
 * nothing until a detail with a debt is held. A repayment first passes its new balance through
 * showDebt(), then reloads, so the amount is current before the history is.
 */
#include "features/customers/customer_detail_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/whatsapp_link.h"
#include "data/providers/app_context.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/payment_method_label.h"
#include "features/customers/customer_card.h"
#include "features/customers/debt_payment_dialog.h"
#include "features/customers/debt_reminder.h"
#include "features/customers/row_list_view.h"
#include "platform/url_opener.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The page keeps a readable width on a wide window.
constexpr int kMaxContentWidth = 880;

// The phone a reminder goes to, or empty when the customer has none that a
// WhatsApp link can carry.
QString reminderPhone(const Customer &customer)
{
    // Normalising serves only as the test here; the phone goes back as stored, and the link is
    // built from that.
    const QString phone = customer.phone.value_or(QString());
    return WhatsAppLink::normalizePhoneForWhatsApp(phone).isEmpty() ? QString() : phone;
}

} // namespace

CustomerDetailScreen::CustomerDetailScreen(AppContext &context, Navigator &navigator,
                                           const QString &customerId, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_customerId(customerId)
{
    setObjectName(u"customerDetailScreen"_s);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_appBar = new KasirAppBar(u"Pelanggan"_s, this);
    m_appBar->addBackButton();
    column->addWidget(m_appBar);

    // The page: the customer's card, then the history, centred on a wide window.
    auto *contentHost = new QWidget;
    auto *centring = new QHBoxLayout(contentHost);
    centring->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(contentHost);
    // A box layout centres a widget that has reached its maximum width: with 1200 to share out,
    // the content takes 880 and leaves 160 on either side.
    content->setMaximumWidth(kMaxContentWidth);
    centring->addWidget(content);
    m_page = new ListPage(u"customerDetail"_s, contentHost, this);
    m_page->setFailedWhat(u"pelanggan"_s);
    m_page->message()->setContentsMargins(24, 0, 24, 120);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->message()->setProperty("textSize", u"body"_s);
    // On this page "empty" means that the read succeeded but found no customer; reload() shows it
    // in that case.
    m_page->setEmptyText(u"Pelanggan tidak ditemukan."_s);
    column->addWidget(m_page, 1);

    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 0);
    body->setSpacing(12);
    m_card = new CustomerCard(content);
    connect(m_card, &CustomerCard::reminderRequested, this, &CustomerDetailScreen::sendReminder);
    connect(m_card, &CustomerCard::paymentRequested, this, &CustomerDetailScreen::recordPayment);
    body->addWidget(m_card);
    auto *heading = new QLabel(u"Riwayat Transaksi"_s, content);
    heading->setObjectName(u"historyHeading"_s);
    heading->setProperty("role", u"title"_s);
    heading->setContentsMargins(4, 8, 0, 0);
    body->addWidget(heading);
    body->addWidget(historyPage(content), 1);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);

    // Has to follow the historyPage() call above, which is what creates m_history.
    setTabOrder(m_card->payButton(), m_history);
    updateLayout();
    reload();
}

// Besides returning the page, sets m_history and m_historyPage, which showHistory() and the tab
// order rely on.
ListPage *CustomerDetailScreen::historyPage(QWidget *parent)
{
    m_history = new RowListView;
    m_history->setObjectName(u"customerHistory"_s);
    m_history->setCursor(Qt::ArrowCursor); // rows open nothing
    m_historyPage = new ListPage(u"customerHistory"_s, m_history, parent);
    QLabel *none = m_historyPage->message();
    none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    none->setContentsMargins(0, 24, 0, 0);
    none->setProperty("role", u"muted"_s);
    m_historyPage->setEmptyText(u"Belum ada transaksi."_s);
    return m_historyPage;
}

CustomerDetailScreen::~CustomerDetailScreen() = default;

// Can run again at any time: nothing on the page is cleared when the read starts, so earlier
// content stays up until the answer arrives.
void CustomerDetailScreen::reload()
{
    const auto loaded =
        guarded::then(m_context.customerRepository().getCustomerDetail(m_customerId), this,
                      [this](const std::optional<CustomerDetail> &detail) {
                          if (!detail) {
                              // Dropping the old detail makes isLoaded() false and turns
                              // recordPayment() and sendReminder() into no-ops, so neither can act
                              // on a customer that was not found.
                              m_detail.reset();
                              m_appBar->setTitle(u"Pelanggan"_s);
                              m_page->showEmpty();
                              return;
                          }
                          showDetail(*detail);
                      });
    guarded::onFailed(loaded, this, [this](const QString &error) {
        // What was shown stays; on the first opening the reason takes the
        // spinner's place.
        if (!m_detail)
            m_page->showFailed(error);
        // Shown in both cases, so a failed re-read is noticed even though the page itself does not
        // change.
        m_navigator.showMessage(u"Gagal memuat pelanggan: "_s + error);
    });
}

// The order matters. m_detail is set first because showDebt() takes the phone for the reminder
// from it; focusFirstAction() comes last because it asks whether the payment button is visible and
// whether the history accepts focus, which the calls before it settle.
void CustomerDetailScreen::showDetail(const CustomerDetail &detail)
{
    m_detail = detail;
    const Customer &customer = detail.customer;
    m_appBar->setTitle(customer.name);
    m_card->setCustomer(customer);
    showDebt(detail.outstandingDebt);
    showHistory(detail.history);
    m_page->showList();
    focusFirstAction();
}

// Also writes the amount back into m_detail, so the next payment or reminder starts from it. After
// paying 20000 of 50000, the card, m_detail and the signal all carry 30000 before the re-read
// answers.
void CustomerDetailScreen::showDebt(qint64 debt)
{
    if (m_detail)
        m_detail->outstandingDebt = debt;
    // m_detail may be gone here, if a reload found no customer while the payment dialog was open;
    // the reminder is then off.
    m_card->setDebt(debt, m_detail && !reminderPhone(m_detail->customer).isEmpty());
    Q_EMIT debtShown(debt);
}

void CustomerDetailScreen::showHistory(const QList<Transaction> &history)
{
    QList<ListRow> rows;
    rows.reserve(history.size());
    for (const Transaction &sale : history) {
        rows.append(
            {sale.id, u"receipt_long"_s, sale.invoiceNo,
             formatTanggalJam(sale.createdAt) + u" · "_s + paymentMethodLabel(sale.paymentMethod),
             formatRupiah(sale.total), false});
    }
    // Taken before the rows are moved into the list, since `rows` must not be relied on
    // afterwards.
    const bool empty = rows.isEmpty();
    m_history->setRows(std::move(rows));
    m_historyPage->showRows(m_history->rowCount());
    // An empty history drops out of the Tab order, and focusFirstAction() reads this same policy
    // to pass it by.
    m_history->setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
}

void CustomerDetailScreen::focusFirstAction()
{
    // Once, when the page first shows, and only while it is the one on top
    // and the focus is not somewhere the person put it.
    if (m_focusedOnce || !m_navigator.isOnTop(this))
        return;
    QWidget *focus = QApplication::focusWidget();
    // No focus at all, the page itself or one of its children lets the page go on; focus in a
    // widget outside it is left alone.
    if (focus && focus != this && !isAncestorOf(focus))
        return;
    // Set before a target is chosen, so a page with neither a debt nor a history also uses up its
    // one try, and a later reload does not pull the focus away.
    m_focusedOnce = true;
    if (m_card->payButton()->isVisibleTo(this))
        m_card->payButton()->setFocus(Qt::OtherFocusReason);
    else if (m_history->focusPolicy() != Qt::NoFocus)
        m_history->setFocus(Qt::OtherFocusReason);
}

// The dialog gets the debt as last shown. m_paying stays set while it is open, so a second call
// returns at once instead of opening another.
void CustomerDetailScreen::recordPayment()
{
    if (m_paying || !m_detail || m_detail->outstandingDebt <= 0)
        return;
    m_paying = true;
    const auto paid =
        guarded::then(DebtPaymentDialog::ask(m_context.customerRepository(), m_navigator,
                                             m_customerId, m_detail->outstandingDebt),
                      this, [this](const std::optional<qint64> &balance) {
                          // Cleared on an answer, on a cancel and, below, on a failure; a path
                          // that left it set would block further payments on this page.
                          m_paying = false;
                          if (!balance)
                              return;
                          // The balance the repayment's own transaction left, at once; then
                          // the page is read again for the card and the history.
                          showDebt(*balance);
                          reload();
                      });
    guarded::onFailed(paid, this, [this](const QString &) { m_paying = false; });
}

// Repeats the conditions under which the card shows its button, because this is public and can be
// called without a click.
void CustomerDetailScreen::sendReminder()
{
    if (!m_detail || m_detail->outstandingDebt <= 0)
        return;
    const QString phone = reminderPhone(m_detail->customer);
    if (phone.isEmpty())
        return;
    const QUrl link = DebtReminder::link(phone, m_detail->customer.name, m_detail->outstandingDebt,
                                         m_detail->storeName);
    // Success is silent; a message appears only when the opener reports false.
    guarded::then(m_context.platform().urlOpener->open(link), this, [this](bool opened) {
        if (!opened)
            m_navigator.showMessage(u"Gagal: Tidak bisa membuka WhatsApp"_s);
    });
}

void CustomerDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void CustomerDetailScreen::updateLayout()
{
    // Narrow: the actions go under the amount owed instead of beside it.
    m_card->fitWidth(width());
}

} // namespace warmika
