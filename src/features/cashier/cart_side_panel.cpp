/*
 * Hosts the shared cart view in a fixed-width panel and draws the line on its left edge. A hold
 * leaves the panel in place and just shows a message through the navigator, while the caller's
 * callback is passed on for sales.
 */
#include "features/cashier/cart_side_panel.h"

#include "features/cashier/cart_content.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

CartSidePanel::CartSidePanel(AppContext &context, Navigator &navigator,
                             std::function<void()> afterSale, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"cartSidePanel"_s);
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    // The left margin is one more than the right, which leaves room for the line painted at x = 0.
    layout->setContentsMargins(17, 12, 16, 16);
    Navigator *nav = &navigator;
    m_content = new CartContent(context, navigator,
                                {.afterHold = [nav] { nav->showMessage(u"Keranjang ditahan"_s); },
                                 .afterSale = std::move(afterSale)},
                                this);
    layout->addWidget(m_content);
}

void CartSidePanel::paintEvent(QPaintEvent *event)
{
    // The frame paints first, so the line lies on top of it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1, height()), AppTheme::color(AppTheme::kDivider));
}

} // namespace warmika
