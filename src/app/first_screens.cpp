/*
 * Wires the app's first screens together as factories, so a screen is built only when its factory
 * is called. makeHome hands them to the AuthGate. The lambdas hold context and navigator by
 * reference, so both must outlive the gate and its screens.
 */
#include "app/first_screens.h"

#include "data/providers/app_context.h"
#include "data/repositories/auth_repository.h"
#include "features/auth/login_screen.h"
#include "features/auth/logout_button.h"
#include "features/cashier/cashier_screen.h"
#include "features/people/people_routes.h"
#include "features/people/user_selection_screen.h"
#include "features/shell/owner_drawer.h"

namespace warmika {

namespace {

// The routes lead back to themselves through the drawer. That inner call sits in a lambda; made
// directly, it would recurse without end.
PeopleRoutes peopleRoutes(AppContext &context, Navigator &navigator)
{
    PeopleRoutes routes;
    // The drawer's "Pilih Pengguna" builds the same routes again when it is used.
    routes.cashierScreen = CashierScreen::factory(
        context, navigator, OwnerDrawer::factory(context, navigator, [&context, &navigator] {
            return peopleRoutes(context, navigator);
        }));
    routes.signOut = [&context] { return context.authRepository().signOut(); };
    routes.logoutButton = [&context, &navigator](QWidget *) {
        return new LogoutButton(context, navigator);
    };
    return routes;
}

} // namespace

AuthGate::Screens firstScreens(AppContext &context, Navigator &navigator)
{
    AuthGate::Screens screens;
    screens.login = [&context, &navigator] { return new LoginScreen(context, navigator); };
    screens.userSelection = [&context, &navigator] {
        return new UserSelectionScreen(context, navigator, peopleRoutes(context, navigator));
    };
    return screens;
}

// The gate is created without a parent here, so the caller has to take ownership of it.
QWidget *makeHome(AppContext &context, Navigator &navigator)
{
    return new AuthGate(context, firstScreens(context, navigator));
}

} // namespace warmika
