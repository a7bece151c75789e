/*
 * Builds a row of checkable buttons for the payment methods and reports a click as a signal
 * carrying the method. The choice itself belongs to the owner, which answers the signal with
 * setChosen; the widget keeps no record of it beyond the checked states.
 */
#include "features/cashier/payment_method_choice.h"

#include "ui/app_theme.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace warmika {

PaymentMethodChoice::PaymentMethodChoice(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(u"paymentMethods"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFixedHeight(52);
    auto *segments = new QWidget;
    auto *row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(0);
    // One choice at a time, kept by setChosen: an exclusive button group would
    // make only the checked segment a Tab stop.
    const std::pair<PaymentMethod, QString> choices[] = {
        {PaymentMethod::cash, u"Tunai"_s},
        {PaymentMethod::qris, u"QRIS"_s},
        {PaymentMethod::edc, u"EDC"_s},
        {PaymentMethod::credit, u"Utang"_s},
    };
    for (const auto &[method, label] : choices) {
        auto *button = new QPushButton(label, segments);
        button->setObjectName(u"methodSegment"_s);
        button->setProperty("look", u"methodSegment"_s);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        row->addWidget(button);
        m_buttons.insert(method, button);
        // A checkable button flips itself on a click, so clicking the checked segment unchecks it
        // until the owner calls setChosen again.
        connect(button, &QPushButton::clicked, this, [this, method] { Q_EMIT chosen(method); });
    }
    m_buttons.value(PaymentMethod::cash)->setProperty("edge", u"first"_s);
    m_buttons.value(PaymentMethod::cash)->setChecked(true);
    row->addStretch(1);
    setWidget(segments);
}

void PaymentMethodChoice::setChosen(PaymentMethod method)
{
    // Sets each button, so this also repairs a segment that a click has just flipped. setChecked
    // does not emit clicked, so no signal loops back.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setChecked(it.key() == method);
}

void PaymentMethodChoice::setCreditShown(bool shown)
{
    m_buttons.value(PaymentMethod::credit)->setVisible(shown);
    // The "last" edge moves to EDC while credit is hidden, so the visible row still ends in a
    // finished segment.
    AppTheme::setProperty(m_buttons.value(PaymentMethod::edc), "edge",
                          shown ? QString() : u"last"_s);
    AppTheme::setProperty(m_buttons.value(PaymentMethod::credit), "edge", u"last"_s);
}

} // namespace warmika
