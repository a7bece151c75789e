#pragma once

#include "data/repositories/receipt.h"

#include <QFrame>

class QVBoxLayout;

namespace warmika {

// A receipt on screen: a read-only card with the shop's name and address, the
// sale, its lines and totals. It leaves out the phone, e-mail and cashier,
// and a card payment always reads "EDC / Kartu".
class ReceiptView : public QFrame
{
    Q_OBJECT

public:
    explicit ReceiptView(const Receipt &receipt, QWidget *parent = nullptr);

private:
    void addHeader(QVBoxLayout *column, const Receipt &receipt);
    void addLines(QVBoxLayout *column, const Receipt &receipt);
    void addTotals(QVBoxLayout *column, const Receipt &receipt);
};

} // namespace warmika
