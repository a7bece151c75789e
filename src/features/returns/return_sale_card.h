#pragma once

#include "data/repositories/sale_returns.h"

#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace warmika {

// The sale a return is made from: its invoice, time, method, customer and
// total, and the refunds made of it so far, each a button that opens its
// "Struk Retur" again.
class ReturnSaleCard : public QFrame
{
    Q_OBJECT

public:
    explicit ReturnSaleCard(QWidget *parent = nullptr);

    void showSale(const SaleReturns &sale);
    QList<QPushButton *> refundButtons() const { return m_refundButtons; }

Q_SIGNALS:
    void reprintRequested(const QString &refundId);

private:
    QLabel *m_invoice = nullptr;
    QLabel *m_details = nullptr;
    QLabel *m_total = nullptr;
    QVBoxLayout *m_refunds = nullptr;
    QList<QPushButton *> m_refundButtons;
};

} // namespace warmika
