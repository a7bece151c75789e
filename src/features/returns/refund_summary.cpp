/*
 * Lays the parts of a refund out in rows and switches between two states: figures, through
 * showAmounts(), or a text that says why there are none, through showProblem(). Either call undoes
 * what the other hid or showed, so they can follow each other in any order, and problem() is empty
 * while the figures are on.
 */
#include "features/returns/refund_summary.h"

#include "ui/summary_row.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

RefundSummary::RefundSummary(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"refundSummary"_s);
    setProperty("card", true);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(8);
    m_total = new SummaryRow(u"Total Retur"_s, 0, true, this);
    m_total->setObjectName(u"refundTotal"_s);
    m_cash = new SummaryRow(u"Tunai Dikembalikan"_s, 0, false, this);
    m_cash->setObjectName(u"refundCash"_s);
    m_debt = new SummaryRow(u"Potong Utang"_s, 0, false, this);
    m_debt->setObjectName(u"refundDebt"_s);
    m_other = new SummaryRow(QString(), 0, false, this);
    m_other->setObjectName(u"refundOther"_s);
    m_points = new QLabel(this);
    m_points->setObjectName(u"refundPoints"_s);
    m_points->setProperty("role", u"muted"_s);
    m_problem = new QLabel(this);
    m_problem->setObjectName(u"refundProblem"_s);
    m_problem->setProperty("role", u"error"_s);
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    for (QWidget *row :
         std::initializer_list<QWidget *>{m_total, m_cash, m_debt, m_other, m_points, m_problem})
        rows->addWidget(row);
    showAmounts({});
}

void RefundSummary::setTotalLabel(const QString &label)
{
    m_total->setLabel(label);
}

// With a total of 50000, cash 30000 and debt 20000, the total, cash and debt rows show; other and
// points, at 0, are hidden.
void RefundSummary::showAmounts(const ReturnAmounts &amounts, const QString &otherLabel)
{
    m_problem->hide();
    m_total->setAmount(amounts.total);
    m_cash->setAmount(amounts.cash);
    m_debt->setAmount(amounts.debt);
    m_debt->setVisible(amounts.debt > 0);
    m_other->setLabel(otherLabel);
    m_other->setAmount(amounts.other);
    m_other->setVisible(amounts.other > 0);
    m_points->setText(u"Poin pelanggan dikurangi %1"_s.arg(amounts.points));
    m_points->setVisible(amounts.points > 0);
    // showProblem() hides the cash row, so it has to be brought back here, even at 0.
    for (QWidget *row : std::initializer_list<QWidget *>{m_total, m_cash})
        row->show();
}

void RefundSummary::showProblem(const QString &problem)
{
    for (QWidget *row : std::initializer_list<QWidget *>{m_cash, m_debt, m_other, m_points})
        row->hide();
    // The total row stays in view, so it is set to 0 lest it keep the last good figure.
    m_total->setAmount(0);
    m_problem->setText(problem);
    m_problem->show();
}

QString RefundSummary::problem() const
{
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // a parent is not on show, and a real problem would be lost.
    return m_problem->isHidden() ? QString() : m_problem->text();
}

} // namespace warmika
