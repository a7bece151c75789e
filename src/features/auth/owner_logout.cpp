/*
 * Signs the owner out as a chain of futures, so the window stays responsive while the question or
 * the backend is open. Since any object may be destroyed between two links, the screen side holds
 * guarded pointers instead of plain ones.
 */
#include "features/auth/owner_logout.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/settings_repository.h"
#include "ui/navigator.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace warmika {

// The steps belong to the registry: they stop when it is gone.
QFuture<void> OwnerLogout::logOut(AppContext &context)
{
    const auto signedOut = guarded::then(context.settingsRepository().clearDeviceSetup(), &context,
                                         [&context] { return context.authRepository().signOut(); });
    // Marked stale last: a gate that read the flag before it was cleared would still find this
    // computer set up.
    return guarded::then(signedOut, &context, [&context] { context.deviceSetup().markStale(); });
}

QFuture<bool> OwnerLogout::confirm(Navigator &navigator)
{
    return navigator.confirm(
        {u"Keluar dari akun?"_s,
         u"Perangkat ini perlu login ulang dengan akun pemilik pada buka berikutnya."_s,
         u"Keluar"_s, true});
}

void OwnerLogout::confirmAndLogOut(AppContext &context, Navigator &navigator, QObject *host)
{
    QObject *owner = host ? host : &navigator;
    // The answer comes later, when the host may be gone; this pointer then reads null.
    QPointer<QObject> guard(owner);
    QPointer<Navigator> window(&navigator);
    guarded::then(confirm(navigator), owner, [&context, guard, window](bool yes) {
        if (!yes)
            return;
        // A failed step stops the ones after it, and the counter stays.
        const auto done = guarded::then(logOut(context), guard, [window] {
            // Checked on its own, because a separate host can outlive the navigator.
            if (window)
                window->resetToHome();
        });
        guarded::onFailed(done, window, [window](const QString &error) {
            window->showMessage(u"Gagal keluar: "_s + error);
        });
    });
}

} // namespace warmika
