#include "app/first_screens.h"

namespace warmika {

AuthGate::Screens firstScreens(AppContext &, Navigator &)
{
    AuthGate::Screens screens;
    // Wired as the screens arrive:
    //   screens.login = [&] { return new LoginScreen(context, navigator); };
    //   screens.userSelection = [&] { return new UserSelectionScreen(context, navigator, ...); };
    return screens;
}

QWidget *makeHome(AppContext &context, Navigator &navigator)
{
    return new AuthGate(context, firstScreens(context, navigator));
}

} // namespace warmika
