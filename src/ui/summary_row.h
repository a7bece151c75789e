#pragma once

#include <QWidget>

class QLabel;

namespace warmika {

// One line of a money summary: a label at the left and the amount in Rupiah at
// the right. Emphasised rows (the total) use the bold headline size.
class SummaryRow : public QWidget
{
    Q_OBJECT

public:
    SummaryRow(const QString &label, qint64 amount, bool emphasis = false,
               QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setAmount(qint64 amount);
    void setEmphasis(bool emphasis);

    QString labelText() const;
    QString amountText() const;
    qint64 amount() const { return m_amount; }
    bool emphasis() const { return m_emphasis; }

private:
    QLabel *m_label = nullptr;
    QLabel *m_value = nullptr;
    qint64 m_amount = 0;
    bool m_emphasis = false;
};

} // namespace warmika
