#pragma once

#include "data/repositories/customer_detail.h"
#include "ui/key_hub.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace warmika {

class AppContext;
class CustomerCard;
class KasirAppBar;
class ListPage;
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

    bool isLoaded() const { return m_detail.has_value(); }
    const std::optional<CustomerDetail> &detail() const { return m_detail; }

    void recordPayment();
    void sendReminder();
    void reload();

Q_SIGNALS:
    // Every balance the page shows, as it shows it.
    void debtShown(qint64 debt);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ListPage *historyPage(QWidget *parent);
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
    ListPage *m_page = nullptr;
    CustomerCard *m_card = nullptr;
    ListPage *m_historyPage = nullptr;
    RowListView *m_history = nullptr;
    KeyHub::Registration m_keys;
};

} // namespace warmika
