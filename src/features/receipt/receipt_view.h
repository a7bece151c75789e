#pragma once

#include "data/repositories/receipt.h"

#include <QFrame>

namespace warmika {

// A receipt on screen: a read-only card with the shop's name and address, the
// sale, its lines and totals. It leaves out the phone, e-mail and cashier,
// and a card payment always reads "EDC / Kartu".
class ReceiptView : public QFrame
{
    Q_OBJECT

public:
    explicit ReceiptView(const Receipt &receipt, QWidget *parent = nullptr);

    const Receipt &receipt() const { return m_receipt; }
    // Every text on the card, top to bottom, one entry per label.
    QStringList texts() const;

private:
    Receipt m_receipt;
};

} // namespace warmika
