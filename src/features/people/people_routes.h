#pragma once

#include <QFuture>

#include <functional>

class QWidget;

namespace warmika {

// Screens the people flows lead to but do not own. The program's wiring fills
// them in; tests put stand-ins there.
struct PeopleRoutes
{
    // The cashier screen, opened after a correct PIN.
    std::function<QWidget *()> cashierScreen;
    // Signs the owner's account out of the backend; the flows wait for it.
    std::function<QFuture<void>()> signOut;
    // The "Keluar dari akun" button at the foot of the user-selection screen.
    std::function<QWidget *(QWidget *screen)> logoutButton;
};

} // namespace warmika
