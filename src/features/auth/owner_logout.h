#pragma once

#include <QFuture>

class QObject;

namespace warmika {

class AppContext;
class Navigator;

// Logging the owner out of this computer, the same from the user-selection
// screen's button and the drawer's "Keluar": the business data, the owner PIN
// and owner_user_id all stay, so the same account signs back in to the same shop.
class OwnerLogout
{
public:
    // has_device_setup = "false", then the backend sign-out, then the gate is
    // told to read the flag again. A failed step stops the rest.
    static QFuture<void> logOut(AppContext &context);

    // "Keluar dari akun?"; yes when "Keluar" was pressed.
    static QFuture<bool> confirm(Navigator &navigator);

    // Asks, logs out and shows the gate (which shows the login) in place of
    // every screen. A failure is not reported: the screen simply stays. `host`
    // (the navigator when none) carries the flow: once it is gone, nothing
    // more is done.
    static void confirmAndLogOut(AppContext &context, Navigator &navigator,
                                 QObject *host = nullptr);
};

} // namespace warmika
