/*
 * Finds or creates the counter's two notifiers among the direct children of the context.
 */
#include "features/cashier/counter_state.h"

#include "data/providers/app_context.h"
#include "features/cashier/cart_notifier.h"
#include "features/cashier/held_carts_notifier.h"

namespace warmika {

namespace {

// The lookup goes by type, so a second call finds the first call's object. As a child, it is
// deleted with the context.
template <typename T>
T &childOf(AppContext &context)
{
    if (auto *existing = context.findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new T(context.platform().sounds, &context);
}

} // namespace

CartNotifier &CounterState::cart(AppContext &context)
{
    return childOf<CartNotifier>(context);
}

HeldCartsNotifier &CounterState::heldCarts(AppContext &context)
{
    return childOf<HeldCartsNotifier>(context);
}

} // namespace warmika
