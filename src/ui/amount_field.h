#pragma once

#include <QLineEdit>

namespace warmika {

// A money field that holds the digits of a whole Rupiah amount of 0 or more.
// A key that would make the text no amount (a letter, a comma) does nothing;
// a pasted text is read as every amount entrance reads it (money::read), so
// "Rp 15.000" becomes 15000 and "12,5" is not taken at all. amount() reads it
// as whole Rupiah. A number too big for the money type is not taken either:
// the field keeps what it held and says so with tooLarge().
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
    void keepAmount();

    QString m_accepted;
};

} // namespace warmika
