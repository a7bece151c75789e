/*
 * Builds the cart view and keeps it in step with the shared cart notifier. Each change signal of
 * the cart runs showCart, which lays the lines out again around reused row widgets, then sets the
 * sums and the buttons. A hold goes to the held carts and empties the cart; a payment is left to
 * the payment sheet. The two callbacks in Actions carry what the host wants done afterwards, so
 * the same view serves more than one host.
 */
#include "features/cashier/cart_content.h"

#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/held_carts_notifier.h"
#include "features/cashier/cart_line_row.h"
#include "features/cashier/payment_sheet.h"
#include "ui/primary_button.h"
#include "ui/secondary_button.h"
#include "ui/summary_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    line->setFixedHeight(1);
    return line;
}

} // namespace

CartContent::CartContent(AppContext &context, Navigator &navigator, Actions actions,
                         QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_cart(context.cart())
    , m_actions(std::move(actions))
{
    setObjectName(u"cartContent"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *title = new QLabel(u"Keranjang"_s, this);
    title->setObjectName(u"cartTitle"_s);
    title->setProperty("role", u"title"_s);
    column->addWidget(title);

    // The lines and the empty label both stretch, but showCart shows just one of them at a time.
    // The visible one takes the spare height and keeps the sums and buttons at the bottom.
    column->addWidget(makeLines(), 1);

    m_empty = new QLabel(u"Keranjang kosong."_s, this);
    m_empty->setObjectName(u"cartEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("role", u"muted"_s);
    column->addWidget(m_empty, 1);

    column->addWidget(divider(this));
    m_subtotal = new SummaryRow(u"Subtotal"_s, 0, false, this);
    m_subtotal->setObjectName(u"cartSubtotal"_s);
    column->addWidget(m_subtotal);
    m_total = new SummaryRow(u"Total"_s, 0, true, this);
    m_total->setObjectName(u"cartTotal"_s);
    column->addWidget(m_total);

    column->addLayout(makeButtons());

    // This comes last because showCart uses the scroll area, the labels, the sums and both
    // buttons. The direct call fills the view from a cart that may already hold items.
    connect(&m_cart, &CartNotifier::changed, this, &CartContent::showCart);
    showCart();
}

QScrollArea *CartContent::makeLines()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"cartLines"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It has no parent until setWidget hands it to the scroll area, which then owns it together
    // with m_lines.
    auto *list = new QWidget;
    m_lines = new QVBoxLayout(list);
    m_lines->setContentsMargins(0, 0, 4, 0);
    m_lines->setSpacing(0);
    m_scroll->setWidget(list);
    return m_scroll;
}

QHBoxLayout *CartContent::makeButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_hold = new SecondaryButton(
        u"Tahan"_s, [this] { hold(); }, this);
    m_hold->setObjectName(u"holdButton"_s);
    m_hold->setIconName(u"pause"_s);
    m_hold->setKeyBadge(u"F9"_s);
    // The search box keeps the keyboard while the mouse works the cart.
    m_hold->setFocusPolicy(Qt::NoFocus);
    m_pay = new PrimaryButton(
        u"Bayar"_s, [this] { pay(); }, this);
    m_pay->setObjectName(u"payButton"_s);
    m_pay->setKeyBadge(u"F2"_s);
    m_pay->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(m_hold, 1);
    buttons->addWidget(m_pay, 1);
    return buttons;
}

void CartContent::showCart()
{
    const QList<CartItem> &items = m_cart.items();
    // Deleting an entry frees the layout item, not its widget. The rows stay children of the list
    // and reachable through m_rows; the closing stretch has no widget at all.
    while (QLayoutItem *entry = m_lines->takeAt(0)) {
        if (QWidget *widget = entry->widget(); widget && !qobject_cast<CartLineRow *>(widget))
            widget->deleteLater(); // an old divider
        delete entry;
    }
    QHash<QString, CartLineRow *> rows;
    QWidget *list = m_scroll->widget();
    for (const CartItem &item : items) {
        const QString key = item.lineKey();
        // Taking a row out of m_rows marks it as still in use. With rows A, B, C and items A, C,
        // D, the loop reuses A and C, creates D and leaves B behind for removal. This relies on
        // each line key occurring once in the cart.
        CartLineRow *row = m_rows.take(key);
        if (row)
            row->setItem(item);
        else
            row = new CartLineRow(m_cart, item, list);
        // The new map is still empty at the first item, so three lines get two dividers.
        if (!rows.isEmpty())
            m_lines->addWidget(divider(list));
        m_lines->addWidget(row);
        row->show();
        rows.insert(key, row);
    }
    m_lines->addStretch(1);
    // Rows of removed lines may be the sender of this change: delete them later.
    for (CartLineRow *gone : std::as_const(m_rows)) {
        // Hidden at once, because deleteLater waits for the event loop and the row has already
        // left the layout.
        gone->hide();
        gone->deleteLater();
    }
    m_rows = std::move(rows);

    const bool empty = items.isEmpty();
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    m_subtotal->setAmount(m_cart.subtotal());
    m_total->setAmount(m_cart.subtotal());
    // The actions stay set (a click may be running one right now); only
    // whether the buttons take clicks follows the cart.
    m_hold->setEnabled(!empty);
    m_pay->setEnabled(!empty);
}

void CartContent::hold()
{
    if (m_cart.isEmpty())
        return;
    // The items must be handed over before the cart is cleared. The callback comes last because
    // the detail sheet uses it to close itself, and this widget with it.
    m_context.heldCarts().hold(m_cart.items());
    m_cart.clear();
    if (m_actions.afterHold)
        m_actions.afterHold();
}

void CartContent::pay()
{
    showPaymentSheet(m_context, m_navigator, m_actions.afterSale);
}

} // namespace warmika
