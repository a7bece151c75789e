/*
 * Builds a danger-toned text button whose click hands the whole sign-out, question included, to
 * the shared logout flow; the button keeps no state of its own.
 */
#include "features/auth/logout_button.h"

#include "features/auth/owner_logout.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

using namespace Qt::StringLiterals;

namespace warmika {

LogoutButton::LogoutButton(AppContext &context, Navigator &navigator, QWidget *parent)
    : QPushButton(u"Keluar dari akun"_s, parent)
{
    setObjectName(u"logoutButton"_s);
    setProperty("variant", u"text"_s);
    setCursor(Qt::PointingHandCursor);
    setProperty("tone", u"danger"_s);
    setIcon(MaterialIcon::icon(u"logout"_s, AppTheme::color(AppTheme::kError), 20));
    // Both references are captured, so the context and the navigator must outlive the button.
    connect(this, &QPushButton::clicked, this,
            [&context, &navigator] { OwnerLogout::confirmAndLogOut(context, navigator); });
}

} // namespace warmika
