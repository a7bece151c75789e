/*
 * Shows one cart line and sends its edits to the cart. The stepper and the delete button change
 * the cart by line key, and setItem brings the line's current figures back into the widgets. The
 * constructor ends with the same setItem call, so a new row and a reused one are filled the same
 * way.
 */
#include "features/cashier/cart_line_row.h"

#include "core/formatters.h"
#include "data/providers/cart_notifier.h"
#include "ui/app_theme.h"
#include "ui/elided_label.h"
#include "ui/material_icon.h"
#include "ui/qty_stepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace warmika {

CartLineRow::CartLineRow(CartNotifier &cart, const CartItem &item, QWidget *parent)
    : QWidget(parent)
    , m_cart(cart)
    , m_item(item)
{
    setObjectName(u"cartLine"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(6);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new ElidedLabel(item.name, 2, this);
    m_name->setObjectName(u"cartLineName"_s);
    m_name->setProperty("textSize", u"small"_s);
    m_name->setProperty("textWeight", u"medium"_s);
    texts->addWidget(m_name);
    m_price = new QLabel(this);
    m_price->setObjectName(u"cartLinePrice"_s);
    m_price->setProperty("role", u"muted"_s);
    m_price->setProperty("textSize", u"small"_s);
    m_price->setProperty("textWeight", u"semibold"_s);
    texts->addWidget(m_price);
    row->addLayout(texts, 1);

    // The key is copied into both callbacks and stays fixed for the life of the row. A row may
    // therefore only be given items with this same key; otherwise its buttons would change another
    // line.
    const QString key = item.lineKey();
    // The 0 is a placeholder that setItem replaces before the constructor returns.
    m_stepper = new QtyStepper(
        0, [this, key](int qty) { m_cart.setQty(key, qty); }, this);
    row->addWidget(m_stepper);

    m_delete = new QToolButton(this);
    m_delete->setObjectName(u"cartLineDelete"_s);
    m_delete->setIcon(MaterialIcon::icon(u"delete_outline"_s, AppTheme::color(AppTheme::kError)));
    m_delete->setIconSize(QSize(22, 22));
    m_delete->setFixedSize(40, 40);
    m_delete->setToolTip(u"Hapus item"_s);
    m_delete->setAccessibleName(u"Hapus item"_s);
    // The button can be reached with Tab, but a click does not take the focus from the field being
    // typed in.
    m_delete->setFocusPolicy(Qt::TabFocus);
    m_delete->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_delete);
    connect(m_delete, &QToolButton::clicked, this, [this, key] { m_cart.removeItem(key); });

    setItem(item);
}

// Every widget must exist before this runs. The full quantity stays in m_item even where the
// stepper cannot show it: 3,000,000,000 appears as 2,147,483,647.
void CartLineRow::setItem(const CartItem &item)
{
    m_item = item;
    m_name->setText(item.name);
    m_price->setText(formatRupiah(item.price));
    // The stepper counts in int; a quantity past that is shown at its limit.
    m_stepper->setQty(int(std::min<qint64>(item.qty, std::numeric_limits<int>::max())));
}

} // namespace warmika
