#pragma once

#include "data/repositories/customer_detail.h"
#include "ui/key_hub.h"

#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace warmika {

class AppContext;
class KasirAppBar;
class Navigator;
class RowListView;

// One customer's page: phone, note, points and what they owe, with
// "Catat Pembayaran" while they owe something and "Kirim pengingat" (a polite
// WhatsApp reminder of the amount) when they also have a phone; below, every
// sale linked to them, newest first. It shows what it read when it opened and
// reads again after a repayment; the balance a repayment leaves is shown at
// once, as the repayment's own transaction left it.
class CustomerDetailScreen : public QWidget
{
    Q_OBJECT

public:
    CustomerDetailScreen(AppContext &context, Navigator &navigator, const QString &customerId,
                         QWidget *parent = nullptr);
    ~CustomerDetailScreen() override;

    KasirAppBar *appBar() const { return m_appBar; }
    bool isLoaded() const { return m_detail.has_value(); }
    const std::optional<CustomerDetail> &detail() const { return m_detail; }
    // The text shown in place of the page (not found, failed), or empty.
    QString stateText() const;
    QString debtText() const;
    QString phoneText() const;
    QString noteText() const;
    QString pointsText() const;
    QPushButton *payButton() const { return m_pay; }
    QPushButton *reminderButton() const { return m_reminder; }
    RowListView *history() const { return m_history; }
    QString historyStateText() const;

    void recordPayment();
    void sendReminder();
    void reload();

Q_SIGNALS:
    // Every balance the page shows, as it shows it.
    void debtShown(qint64 debt);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDetail(const CustomerDetail &detail);
    void showDebt(qint64 debt);
    void showHistory(const QList<Transaction> &history);
    void focusFirstAction();
    void updateLayout();

    AppContext &m_context;
    Navigator &m_navigator;
    QString m_customerId;
    std::optional<CustomerDetail> m_detail;
    bool m_paying = false;
    bool m_focusedOnce = false;
    KasirAppBar *m_appBar = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_phoneRow = nullptr;
    QLabel *m_phone = nullptr;
    QWidget *m_noteRow = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_points = nullptr;
    QBoxLayout *m_debtBlock = nullptr;
    QLabel *m_debt = nullptr;
    QPushButton *m_reminder = nullptr;
    QPushButton *m_pay = nullptr;
    QStackedLayout *m_historyPages = nullptr;
    QLabel *m_noHistory = nullptr;
    RowListView *m_history = nullptr;
    KeyHub::Registration m_keys;
};

} // namespace warmika
