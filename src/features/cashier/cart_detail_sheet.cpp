/*
 * Wraps the shared cart view in a sheet and ties the sheet's life to it. The callbacks given to
 * the cart view pop the sheet from the navigator after a hold or a sale, and the sale then goes on
 * to the caller's callback. The static show method creates the sheet and hands it to the
 * navigator.
 */
#include "features/cashier/cart_detail_sheet.h"

#include "core/guarded_future.h"
#include "features/cashier/cart_content.h"
#include "ui/navigator.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

// The minimum height is worked out once, from the navigator's height at this moment: 800 gives 600
// - 58 = 542, and a very low window still gets 200.
CartDetailSheet::CartDetailSheet(AppContext &context, Navigator &navigator,
                                 std::function<void()> afterSale, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"cartDetailSheet"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<CartDetailSheet> self(this);
    Navigator *nav = &navigator;
    m_content = new CartContent(context, navigator,
                                {.afterHold =
                                     [self, nav] {
                                         if (self)
                                             nav->pop(self);
                                     },
                                 .afterSale =
                                     [self, nav, afterSale] {
                                         if (self)
                                             nav->pop(self);
                                         // Outside the check on the sheet, so the caller still
                                         // hears of a sale when the sheet has already gone.
                                         if (afterSale)
                                             afterSale();
                                     }},
                                this);
    layout->addWidget(m_content);
    // Three quarters of the window; the sheet's own padding comes on top.
    setMinimumHeight(std::max(200, navigator.height() * 3 / 4 - 58));
}

QFuture<void> CartDetailSheet::show(AppContext &context, Navigator &navigator,
                                    std::function<void()> afterSale)
{
    return guarded::then(
        navigator.showSheet<bool>(new CartDetailSheet(context, navigator, std::move(afterSale))),
        &navigator, [](const std::optional<bool> &) {});
}

} // namespace warmika
