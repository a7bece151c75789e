#pragma once

#include <QLineEdit>

namespace warmika {

// A money field that holds digits only: anything else typed or pasted is
// dropped on the spot. amount() reads it as whole Rupiah; a text too long for
// the money type reads as 0.
class AmountField : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountField(QWidget *parent = nullptr);

    qint64 amount() const;
    void setAmount(qint64 amount);

private:
    void keepDigits();
};

} // namespace warmika
