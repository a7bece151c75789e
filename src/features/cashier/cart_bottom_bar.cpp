/*
 * Shows the cart as a bar with a summary that opens the detail sheet and a button that opens
 * payment. The cart is the only source of what is shown: each change signal leads to showCart(),
 * which redraws everything from it. The after-sale callback is not called here, only passed on to
 * whichever sheet is opened.
 */
#include "features/cashier/cart_bottom_bar.h"

#include "core/formatters.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "features/cashier/cart_detail_sheet.h"
#include "features/cashier/payment_sheet.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

CartBottomBar::CartBottomBar(AppContext &context, Navigator &navigator,
                             std::function<void()> afterSale, QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_cart(context.cart())
    , m_afterSale(std::move(afterSale))
{
    setObjectName(u"cartBottomBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("look", u"bottomBar"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 12);
    row->setSpacing(12);

    row->addWidget(makeSummary(), 1);

    // The callback is read from the member at click time, so it stays available for every later
    // sale.
    m_pay = new PrimaryButton(
        u"Bayar"_s, [this] { showPaymentSheet(m_context, m_navigator, m_afterSale); }, this);
    m_pay->setObjectName(u"barPayButton"_s);
    m_pay->setKeyBadge(u"F2"_s);
    // Tab passes this button by, and clicking it leaves the focus where it was.
    m_pay->setFocusPolicy(Qt::NoFocus);
    m_pay->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pay->setMinimumWidth(150);
    row->addWidget(m_pay);

    connect(&m_cart, &CartNotifier::changed, this, &CartBottomBar::showCart);
    // The signal reports later changes only, so the cart as it stands now has to be drawn once by
    // hand.
    showCart();
}

QPushButton *CartBottomBar::makeSummary()
{
    m_summary = new QPushButton(this);
    m_summary->setObjectName(u"cartSummary"_s);
    m_summary->setProperty("variant", u"text"_s);
    // A stop of its own: the narrow cart's lines open by keys too.
    m_summary->setFocusPolicy(Qt::StrongFocus);
    m_summary->setCursor(Qt::PointingHandCursor);
    m_summary->setProperty("look", u"cartSummary"_s);
    auto *summary = new QHBoxLayout(m_summary);
    summary->setContentsMargins(6, 4, 6, 4);
    summary->setSpacing(10);
    m_chevron = new QLabel(m_summary);
    m_chevron->setObjectName(u"cartChevron"_s);
    m_chevron->setFixedSize(36, 36);
    m_chevron->setAlignment(Qt::AlignCenter);
    m_chevron->setProperty("look", u"chevronBadge"_s);
    summary->addWidget(m_chevron);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_count = new QLabel(m_summary);
    m_count->setObjectName(u"cartCount"_s);
    m_count->setProperty("role", u"muted"_s);
    m_count->setProperty("textSize", u"small"_s);
    texts->addWidget(m_count);
    m_subtotal = new QLabel(m_summary);
    m_subtotal->setObjectName(u"cartBarSubtotal"_s);
    m_subtotal->setProperty("textSize", u"larger"_s);
    m_subtotal->setProperty("textWeight", u"bold"_s);
    texts->addWidget(m_subtotal);
    summary->addLayout(texts, 1);
    // The labels lie on top of the button, so mouse events are let through to it. This has to come
    // after all three labels are created, as findChildren() sees only those that exist.
    for (QLabel *label : m_summary->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_summary, &QPushButton::clicked, this, [this] {
        // The same condition by which showCart() enables the button, so an empty cart opens no
        // sheet.
        if (m_cart.itemCount() > 0)
            CartDetailSheet::show(m_context, m_navigator, m_afterSale);
    });
    return m_summary;
}

void CartBottomBar::showCart()
{
    const qint64 count = m_cart.itemCount();
    const bool hasItems = count > 0;
    m_summary->setEnabled(hasItems);
    // Drawn for the screen's pixel ratio to stay sharp on dense displays. The 24 icon in the 36
    // badge leaves 6 on each side.
    m_chevron->setPixmap(MaterialIcon::pixmap(
        u"keyboard_arrow_up"_s, 24,
        AppTheme::color(hasItems ? AppTheme::kPrimary : AppTheme::kOutline), devicePixelRatioF()));
    // Touches the property only when it really changes. Before it is first set it reads as false,
    // so a bar that starts with an empty cart skips this.
    if (m_chevron->property("active").toBool() != hasItems)
        AppTheme::setProperty(m_chevron, "active", hasItems);
    // Three items read "3 item" with the subtotal below. At zero the subtotal is hidden rather
    // than cleared; its old text is replaced before it shows again.
    if (hasItems) {
        m_count->setText(QString::number(count) + u" item"_s);
        m_subtotal->setText(formatRupiah(m_cart.subtotal()));
        m_subtotal->show();
    } else {
        m_count->setText(u"Keranjang kosong"_s);
        m_subtotal->hide();
    }
    m_pay->setEnabled(!m_cart.isEmpty());
}

} // namespace warmika
