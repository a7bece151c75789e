#pragma once

#include <QFuture>
#include <QString>
#include <QWidget>

#include <optional>

namespace warmika {

class AmountField;
class BusySave;
class CustomerRepository;
class Navigator;
class PrimaryButton;

// "Catat Pembayaran Utang": one amount, "Jumlah dibayar", filled in with what
// the customer owes. "Simpan" records the repayment and closes with the
// balance it leaves; an empty amount or 0 closes with nothing written. A
// failed write says so and keeps the dialog open with the amount, so it can be
// tried again. Enter in the field submits nothing: Tab reaches "Simpan".
class DebtPaymentDialog : public QWidget
{
    Q_OBJECT

public:
    DebtPaymentDialog(CustomerRepository &customers, const QString &customerId,
                      qint64 outstandingDebt, QWidget *parent = nullptr);

    // Shows the dialog; the customer's new balance, or nothing when nothing
    // was recorded.
    static QFuture<std::optional<qint64>> ask(CustomerRepository &customers, Navigator &navigator,
                                              const QString &customerId, qint64 outstandingDebt);

private:
    void save();

    CustomerRepository &m_customers;
    QString m_customerId;
    AmountField *m_amount = nullptr;
    PrimaryButton *m_save = nullptr;
    BusySave *m_busy = nullptr;
};

} // namespace warmika
