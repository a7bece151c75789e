#pragma once

#include "data/db/tables/customers_table.h"

#include <QFrame>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace warmika {

// The card on a customer's page: phone and note (when there are), points,
// and what the customer owes with "Kirim pengingat" and "Catat Pembayaran"
// while there is a debt. Narrow, the actions go under the amount instead of
// beside it.
class CustomerCard : public QFrame
{
    Q_OBJECT

public:
    explicit CustomerCard(QWidget *parent = nullptr);

    QPushButton *payButton() const { return m_pay; }
    QPushButton *reminderButton() const { return m_reminder; }

    void setCustomer(const Customer &customer);
    // `canRemind`: the customer has a phone a WhatsApp link can carry.
    void setDebt(qint64 debt, bool canRemind);
    void fitWidth(int width);

Q_SIGNALS:
    void paymentRequested();
    void reminderRequested();

private:
    QWidget *m_phoneRow = nullptr;
    QLabel *m_phone = nullptr;
    QWidget *m_noteRow = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_points = nullptr;
    QBoxLayout *m_debtBlock = nullptr;
    QLabel *m_debt = nullptr;
    QPushButton *m_reminder = nullptr;
    QPushButton *m_pay = nullptr;
};

} // namespace warmika
