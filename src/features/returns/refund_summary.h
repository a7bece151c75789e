#pragma once

#include "data/repositories/sale_returns.h"

#include <QFrame>
#include <QString>

class QLabel;

namespace warmika {

class SummaryRow;

// Where the money of an undo goes, before it is stored: the total, what is
// handed back in cash, what comes off the customer's debt, what goes back by
// the sale's own method (a void of a QRIS or card sale), and the points taken
// back. Rows with nothing in them stay hidden, the total and the cash never.
// In place of the figures it can show why they cannot be counted yet.
class RefundSummary : public QFrame
{
    Q_OBJECT

public:
    explicit RefundSummary(QWidget *parent = nullptr);

    // "Total Retur" unless told otherwise (a void's "Total Transaksi").
    void setTotalLabel(const QString &label);
    // `otherLabel`: how the rest goes back ("Dikembalikan lewat QRIS").
    void showAmounts(const ReturnAmounts &amounts, const QString &otherLabel = {});
    void showProblem(const QString &problem);
    QString problem() const;

private:
    SummaryRow *m_total = nullptr;
    SummaryRow *m_cash = nullptr;
    SummaryRow *m_debt = nullptr;
    SummaryRow *m_other = nullptr;
    QLabel *m_points = nullptr;
    QLabel *m_problem = nullptr;
};

} // namespace warmika
