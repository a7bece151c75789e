/*
 * Hands the gate its login and user selection screens as factories, so a screen is built only when
 * its factory is called.
 */
#include "app/first_screens.h"

#include "app/app_routes.h"
#include "features/auth/login_screen.h"
#include "features/people/user_selection_screen.h"
#include "ui/navigator.h"

namespace warmika {

AuthGate::Screens firstScreens(AppContext &context, Navigator &navigator)
{
    AuthGate::Screens screens;
    // Both factories capture by reference, so the context and the navigator must outlive the gate.
    screens.login = [&context, &navigator] { return new LoginScreen(context, navigator); };
    screens.userSelection = [&context, &navigator] {
        return new UserSelectionScreen(context, navigator);
    };
    return screens;
}

QWidget *makeHome(AppContext &context, Navigator &navigator)
{
    navigator.setAppRoutes(appRoutes(context, navigator));
    return new AuthGate(context, firstScreens(context, navigator));
}

} // namespace warmika
