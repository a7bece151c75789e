#pragma once

#include "data/db/tables/enums.h"

#include <QMap>
#include <QScrollArea>

class QPushButton;

namespace warmika {

// The payment sheet's ways of payment as one segmented row, scrolled
// sideways when the sheet is narrow: "Tunai", "QRIS", "EDC" and, once a
// customer is chosen, "Utang". One is chosen at a time; each is a Tab stop.
class PaymentMethodChoice : public QScrollArea
{
    Q_OBJECT

public:
    explicit PaymentMethodChoice(QWidget *parent = nullptr);

    void setChosen(PaymentMethod method);
    // "Utang" only for a sale with a customer; the row's rounded end follows.
    void setCreditShown(bool shown);

Q_SIGNALS:
    void chosen(PaymentMethod method);

private:
    QMap<PaymentMethod, QPushButton *> m_buttons;
};

} // namespace warmika
