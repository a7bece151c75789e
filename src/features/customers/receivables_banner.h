#pragma once

#include <QWidget>

class QLabel;

namespace warmika {

// "Total piutang" above the list of who owes: the sum on a light red card,
// the number of debtors at its right.
class ReceivablesBanner : public QWidget
{
    Q_OBJECT

public:
    explicit ReceivablesBanner(QWidget *parent = nullptr);

    void setReceivables(qint64 total, qint64 debtors);
    void clear();

private:
    QLabel *m_total = nullptr;
    QLabel *m_debtors = nullptr;
};

} // namespace warmika
