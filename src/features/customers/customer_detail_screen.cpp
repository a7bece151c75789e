#include "features/customers/customer_detail_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/responsive.h"
#include "core/whatsapp_link.h"
#include "data/providers/app_context.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/payment_method_label.h"
#include "features/customers/debt_payment_dialog.h"
#include "features/customers/debt_reminder.h"
#include "features/customers/row_list_view.h"
#include "platform/url_opener.h"
#include "ui/app_theme.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The page keeps a readable width on a wide window.
constexpr int kMaxContentWidth = 880;

QWidget *infoRow(const QString &iconName, QLabel *text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        MaterialIcon::label(iconName, 20, AppTheme::color(AppTheme::kOnSurfaceVariant), row));
    text->setParent(row);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setStyleSheet(u"font-size: 15px;"_s);
    layout->addWidget(text, 1);
    return row;
}

QPushButton *textButton(const QString &label, const QString &iconName, const QString &objectName,
                        QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", u"text"_s);
    button->setIcon(MaterialIcon::icon(iconName, AppTheme::color(AppTheme::kPrimary), 20));
    button->setIconSize({20, 20});
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    return button;
}

// The phone a reminder goes to, or empty when the customer has none that a
// WhatsApp link can carry.
QString reminderPhone(const Customer &customer)
{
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

    auto *pagesHost = new QWidget(this);
    m_pages = new QStackedLayout(pagesHost);
    m_loading = ProgressSpinner::centredPage(u"customerDetailLoading"_s, 40, pagesHost);
    m_pages->addWidget(m_loading);
    m_message = new QLabel(pagesHost);
    m_message->setObjectName(u"customerDetailMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setContentsMargins(24, 0, 24, 120);
    m_message->setStyleSheet(u"color: #44474E; font-size: 15px;"_s);
    m_pages->addWidget(m_message);
    column->addWidget(pagesHost, 1);

    // The page: the customer's card, then the history, centred on a wide window.
    auto *contentHost = new QWidget(pagesHost);
    auto *centring = new QHBoxLayout(contentHost);
    centring->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(contentHost);
    m_content->setMaximumWidth(kMaxContentWidth);
    centring->addWidget(m_content);
    m_pages->addWidget(contentHost);
    auto *body = new QVBoxLayout(m_content);
    body->setContentsMargins(16, 16, 16, 0);
    body->setSpacing(12);

    auto *card = new QFrame(m_content);
    card->setObjectName(u"customerCard"_s);
    card->setProperty("card", true);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 16, 20, 12);
    cardColumn->setSpacing(10);
    m_phone = new QLabel;
    m_phone->setObjectName(u"customerPhone"_s);
    m_phoneRow = infoRow(u"phone"_s, m_phone, card);
    cardColumn->addWidget(m_phoneRow);
    m_note = new QLabel;
    m_note->setObjectName(u"customerNote"_s);
    m_noteRow = infoRow(u"notes"_s, m_note, card);
    cardColumn->addWidget(m_noteRow);
    m_points = new QLabel;
    m_points->setObjectName(u"customerPoints"_s);
    cardColumn->addWidget(infoRow(u"stars"_s, m_points, card));
    auto *line = new QFrame(card);
    line->setProperty("divider", true);
    cardColumn->addWidget(line);

    m_debtBlock = new QBoxLayout(QBoxLayout::LeftToRight);
    m_debtBlock->setSpacing(4);
    m_debt = new QLabel(card);
    m_debt->setObjectName(u"customerDebt"_s);
    m_debt->setTextFormat(Qt::PlainText);
    m_debt->setMinimumHeight(40);
    m_debtBlock->addWidget(m_debt, 1);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->addStretch(1);
    m_reminder = textButton(u"Kirim pengingat"_s, u"chat"_s, u"sendReminder"_s, card);
    connect(m_reminder, &QPushButton::clicked, this, &CustomerDetailScreen::sendReminder);
    actions->addWidget(m_reminder);
    m_pay = textButton(u"Catat Pembayaran"_s, u"payments"_s, u"recordPayment"_s, card);
    connect(m_pay, &QPushButton::clicked, this, &CustomerDetailScreen::recordPayment);
    actions->addWidget(m_pay);
    m_debtBlock->addLayout(actions);
    cardColumn->addLayout(m_debtBlock);
    body->addWidget(card);

    auto *heading = new QLabel(u"Riwayat Transaksi"_s, m_content);
    heading->setObjectName(u"historyHeading"_s);
    heading->setProperty("role", u"title"_s);
    heading->setContentsMargins(4, 8, 0, 0);
    body->addWidget(heading);

    auto *historyHost = new QWidget(m_content);
    m_historyPages = new QStackedLayout(historyHost);
    m_noHistory = new QLabel(u"Belum ada transaksi."_s, historyHost);
    m_noHistory->setObjectName(u"noHistory"_s);
    m_noHistory->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noHistory->setContentsMargins(0, 24, 0, 0);
    m_noHistory->setProperty("role", u"muted"_s);
    m_historyPages->addWidget(m_noHistory);
    m_history = new RowListView(historyHost);
    m_history->setObjectName(u"customerHistory"_s);
    m_history->setCursor(Qt::ArrowCursor); // rows open nothing
    m_historyPages->addWidget(m_history);
    body->addWidget(historyHost, 1);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);

    setTabOrder(m_reminder, m_pay);
    setTabOrder(m_pay, m_history);
    updateLayout();
    reload();
}

CustomerDetailScreen::~CustomerDetailScreen() = default;

void CustomerDetailScreen::reload()
{
    const auto loaded =
        guarded::then(m_context.customerRepository().getCustomerDetail(m_customerId), this,
                      [this](const std::optional<CustomerDetail> &detail) {
                          if (!detail) {
                              m_detail.reset();
                              m_appBar->setTitle(u"Pelanggan"_s);
                              m_message->setText(u"Pelanggan tidak ditemukan."_s);
                              m_pages->setCurrentWidget(m_message);
                              return;
                          }
                          showDetail(*detail);
                      });
    guarded::onFailed(loaded, this, [this](const QString &error) {
        const QString text = u"Gagal memuat pelanggan: "_s + error;
        // What was shown stays; on the first opening the reason takes the
        // spinner's place.
        if (!m_detail) {
            m_message->setText(text);
            m_pages->setCurrentWidget(m_message);
        }
        m_navigator.showMessage(text);
    });
}

void CustomerDetailScreen::showDetail(const CustomerDetail &detail)
{
    m_detail = detail;
    const Customer &customer = detail.customer;
    m_appBar->setTitle(customer.name);
    m_phone->setText(customer.phone.value_or(QString()));
    m_phoneRow->setVisible(customer.phone.has_value());
    m_note->setText(customer.note.value_or(QString()));
    m_noteRow->setVisible(customer.note.has_value());
    m_points->setText(QString::number(customer.points) + u" poin"_s);
    showDebt(detail.outstandingDebt);
    showHistory(detail.history);
    m_pages->setCurrentIndex(2);
    focusFirstAction();
}

void CustomerDetailScreen::showDebt(qint64 debt)
{
    if (m_detail)
        m_detail->outstandingDebt = debt;
    m_debt->setText(u"Hutang: "_s + formatRupiah(debt));
    m_debt->setStyleSheet(u"font-size: 17px; font-weight: 600; color: %1;"_s.arg(
        debt > 0 ? AppTheme::color(AppTheme::kError).name()
                 : AppTheme::color(AppTheme::kOnSurface).name()));
    const bool owes = debt > 0;
    m_pay->setVisible(owes);
    m_reminder->setVisible(owes && m_detail && !reminderPhone(m_detail->customer).isEmpty());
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
    const bool empty = rows.isEmpty();
    m_history->setRows(std::move(rows));
    m_historyPages->setCurrentWidget(empty ? static_cast<QWidget *>(m_noHistory) : m_history);
    m_history->setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
}

void CustomerDetailScreen::focusFirstAction()
{
    // Once, when the page first shows, and only while it is the one on top
    // and the focus is not somewhere the person put it.
    if (m_focusedOnce || !m_navigator.isOnTop(this))
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus))
        return;
    m_focusedOnce = true;
    if (m_pay->isVisibleTo(this))
        m_pay->setFocus(Qt::OtherFocusReason);
    else if (m_history->focusPolicy() != Qt::NoFocus)
        m_history->setFocus(Qt::OtherFocusReason);
}

void CustomerDetailScreen::recordPayment()
{
    if (m_paying || !m_detail || m_detail->outstandingDebt <= 0)
        return;
    m_paying = true;
    const auto paid =
        guarded::then(DebtPaymentDialog::ask(m_context.customerRepository(), m_navigator,
                                             m_customerId, m_detail->outstandingDebt),
                      this, [this](const std::optional<qint64> &balance) {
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

void CustomerDetailScreen::sendReminder()
{
    if (!m_detail || m_detail->outstandingDebt <= 0)
        return;
    const QString phone = reminderPhone(m_detail->customer);
    if (phone.isEmpty())
        return;
    const QUrl link = DebtReminder::link(phone, m_detail->customer.name, m_detail->outstandingDebt,
                                         m_detail->storeName);
    guarded::then(m_context.platform().urlOpener->open(link), this, [this](bool opened) {
        if (!opened)
            m_navigator.showMessage(u"Gagal: Tidak bisa membuka WhatsApp"_s);
    });
}

QString CustomerDetailScreen::stateText() const
{
    return m_pages->currentWidget() == m_message ? m_message->text() : QString();
}

QString CustomerDetailScreen::debtText() const
{
    return m_detail ? m_debt->text() : QString();
}

QString CustomerDetailScreen::phoneText() const
{
    return m_detail && m_phoneRow->isVisibleTo(this) ? m_phone->text() : QString();
}

QString CustomerDetailScreen::noteText() const
{
    return m_detail && m_noteRow->isVisibleTo(this) ? m_note->text() : QString();
}

QString CustomerDetailScreen::pointsText() const
{
    return m_detail ? m_points->text() : QString();
}

QString CustomerDetailScreen::historyStateText() const
{
    return m_historyPages->currentWidget() == m_noHistory ? m_noHistory->text() : QString();
}

void CustomerDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void CustomerDetailScreen::updateLayout()
{
    // Narrow: the actions go under the amount owed instead of beside it.
    m_debtBlock->setDirection(Responsive::isTablet(width()) ? QBoxLayout::LeftToRight
                                                            : QBoxLayout::TopToBottom);
}

} // namespace warmika
