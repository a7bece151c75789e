#pragma once

#include <QLineEdit>

namespace warmika {

// A money field that holds digits only: anything else typed or pasted is
// dropped on the spot. amount() reads it as whole Rupiah. A number too big for
// the money type is not taken: the field keeps what it held and says so with
// tooLarge().
class AmountField : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountField(QWidget *parent = nullptr);

    qint64 amount() const;
    void setAmount(qint64 amount);

Q_SIGNALS:
    // An edit was refused because its number does not fit.
    void tooLarge();

private:
    void keepDigits();

    QString m_accepted;
};

} // namespace warmika
