/*
 * Turns clicks on two buttons into proposals for a new quantity. A click goes through request() to
 * the callback and then the signal, and the number shown changes only when setQty() is called. At
 * 1, "−" proposes 0; once the owner answers with setQty(0), that button is disabled.
 */
#include "ui/qty_stepper.h"

#include "ui/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QToolButton *stepButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    button->setFixedSize(44, 44);
    // Reachable with Tab, but a click does not take the focus away from another field.
    button->setFocusPolicy(Qt::TabFocus);
    // Holding the button down makes one request, not a stream of them.
    button->setAutoRepeat(false);
    button->setStyleSheet(uR"CSS(
QToolButton { background: #FFFFFF; border: 1px solid #C4C7CE; border-radius: 10px;
    padding: 0; font-size: 22px; font-weight: 500; color: #0E2A4A; }
QToolButton:hover { background: #F1F4F8; }
QToolButton:pressed { background: #E3E9F1; }
QToolButton:disabled { color: rgba(26, 28, 32, 0.30); border-color: rgba(26, 28, 32, 0.12); }
)CSS"_s);
    return button;
}

} // namespace

QtyStepper::QtyStepper(int qty, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_minus = stepButton(u"\u2212"_s, u"qtyMinus"_s, this);
    m_minus->setToolTip(u"Kurangi"_s);
    m_plus = stepButton(u"+"_s, u"qtyPlus"_s, this);
    m_plus->setToolTip(u"Tambah"_s);
    m_value = new QLabel(this);
    m_value->setObjectName(u"qtyValue"_s);
    m_value->setFixedWidth(40);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setFont(AppTheme::font(16, QFont::DemiBold));

    layout->addWidget(m_minus);
    layout->addWidget(m_value);
    layout->addWidget(m_plus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // m_qty is read at the moment of the click, so two clicks on "+" at 3 before the owner answers
    // both propose 4.
    connect(m_minus, &QToolButton::clicked, this, [this] { request(m_qty - 1); });
    connect(m_plus, &QToolButton::clicked, this, [this] { request(m_qty + 1); });
    // Comes last because it uses the label and the minus button; it does not notify the owner.
    setQty(qty);
}

void QtyStepper::setQty(int qty)
{
    m_qty = qty;
    m_value->setText(QString::number(qty));
    m_minus->setEnabled(qty > 0);
}

void QtyStepper::request(int qty)
{
    // Both channels fire for each click, so an owner should act on one of them.
    if (m_onChanged)
        m_onChanged(qty);
    Q_EMIT qtyRequested(qty);
}

} // namespace warmika
