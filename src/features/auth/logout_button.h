#pragma once

#include <QPushButton>

namespace warmika {

class AppContext;
class Navigator;

// "Keluar dari akun" at the foot of the user-selection screen: asks, then logs
// the owner out of this computer (OwnerLogout).
class LogoutButton : public QPushButton
{
    Q_OBJECT

public:
    LogoutButton(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
};

} // namespace warmika
