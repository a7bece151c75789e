#pragma once

#include "platform/launch_splash.h"

#include <QPixmap>
#include <QPointer>

class QSplashScreen;

namespace warmika {

// A QSplashScreen with the given picture, shown from hold() until release().
class DesktopLaunchSplash : public LaunchSplash
{
public:
    explicit DesktopLaunchSplash(QPixmap picture);
    ~DesktopLaunchSplash() override;

    void hold() override;
    void release() override;

    bool isShown() const;

private:
    QPixmap m_picture;
    QPointer<QSplashScreen> m_splash;
};

} // namespace warmika
