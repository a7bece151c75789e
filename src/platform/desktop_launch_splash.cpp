/*
 * Shows and removes a splash window. A repeated hold() or release() does nothing, since the
 * guarded pointer tells whether a window exists.
 */
#include "platform/desktop_launch_splash.h"

#include <QSplashScreen>

namespace warmika {

DesktopLaunchSplash::DesktopLaunchSplash(QPixmap picture)
    : m_picture(std::move(picture))
{
}

DesktopLaunchSplash::~DesktopLaunchSplash()
{
    // The splash has no parent widget, so one never released is deleted here.
    delete m_splash.data();
}

void DesktopLaunchSplash::hold()
{
    if (m_splash)
        return;
    m_splash = new QSplashScreen(m_picture);
    m_splash->show();
}

void DesktopLaunchSplash::release()
{
    if (!m_splash)
        return;
    m_splash->close();
    m_splash->deleteLater();
    m_splash = nullptr;
}

bool DesktopLaunchSplash::isShown() const
{
    return m_splash && m_splash->isVisible();
}

} // namespace warmika
