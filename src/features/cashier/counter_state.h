#pragma once

namespace warmika {

class AppContext;
class CartNotifier;
class HeldCartsNotifier;

// The counter's shared in-memory state: the one cart and the held carts. Both
// are made on first use as children of the registry, so every screen of the
// run finds the same ones, and both end with the program.
class CounterState
{
public:
    static CartNotifier &cart(AppContext &context);
    static HeldCartsNotifier &heldCarts(AppContext &context);
};

} // namespace warmika
