/*
 * Turns a total into a group of buttons and emits picked with the amount of the one clicked. The
 * amounts come from PaymentCalculations, and the buttons are rebuilt only when the total changes.
 */
#include "features/cashier/quick_amounts.h"

#include "core/formatters.h"
#include "features/cashier/payment_calculations.h"
#include "ui/flow_layout.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace warmika {

QuickAmounts::QuickAmounts(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"quickAmounts"_s);
    new FlowLayout(this, 8);
}

bool QuickAmounts::setTotal(qint64 total)
{
    // m_total starts at -1, so a first total of 0 still gets its buttons.
    if (total == m_total)
        return false;
    m_total = total;
    for (QPushButton *button : std::as_const(m_buttons)) {
        // Deletion waits for the event loop, since a button may be in the middle of its own click;
        // hiding takes it off the sheet at once.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    for (const qint64 amount : PaymentCalculations::quickAmounts(total)) {
        auto *button = new QPushButton(formatRupiah(amount), this);
        button->setObjectName(u"quickAmount"_s);
        button->setProperty("variant", u"outlined"_s);
        button->setProperty("look", u"amountChip"_s);
        button->setProperty("amount", amount);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, amount] { Q_EMIT picked(amount); });
        layout()->addWidget(button);
        m_buttons.append(button);
    }
    return true;
}

} // namespace warmika
