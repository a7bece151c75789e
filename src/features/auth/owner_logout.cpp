/*
 * Logs the owner out in a fixed chain: clear the device setup, sign out, then mark the setup flag
 * stale so that the gate decides again.
 */
#include "features/auth/owner_logout.h"

#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/settings_repository.h"
#include "ui/navigator.h"

#include <QCoreApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace warmika {

// Steps hang on the application object, which outlives every screen and the
// registry; each step checks that what it needs is still there.
QFuture<void> OwnerLogout::logOut(AppContext &context)
{
    QPointer<AppContext> guard(&context);
    return context.settingsRepository()
        .clearDeviceSetup()
        .then(qApp,
              [guard] {
                  // Throwing skips the remaining steps and delivers the failure to the caller's
                  // onFailed.
                  if (!guard)
                      throw std::runtime_error("Program sedang ditutup");
                  // This step returns a future itself; unwrap() makes the next one wait until the
                  // sign-out has finished, not merely started.
                  return guard->authRepository().signOut();
              })
        .unwrap()
        .then(qApp, [guard] {
            if (guard)
                guard->deviceSetup().markStale();
        });
}

QFuture<bool> OwnerLogout::confirm(Navigator &navigator)
{
    return navigator.confirm(
        {u"Keluar dari akun?"_s,
         u"Perangkat ini perlu login ulang dengan akun pemilik pada buka berikutnya."_s,
         u"Keluar"_s, true});
}

// The answer comes later, when either object may be gone, hence the two guards. The home reset
// runs only after logOut() has succeeded.
void OwnerLogout::confirmAndLogOut(AppContext &context, Navigator &navigator)
{
    QPointer<AppContext> contextGuard(&context);
    QPointer<Navigator> navigatorGuard(&navigator);
    confirm(navigator).then(qApp, [contextGuard, navigatorGuard](bool yes) {
        if (!yes || !contextGuard || !navigatorGuard)
            return;
        logOut(*contextGuard)
            .then(qApp,
                  [navigatorGuard] {
                      if (navigatorGuard)
                          navigatorGuard->resetToHome();
                  })
            .onFailed(qApp, [] {});
    });
}

} // namespace warmika
