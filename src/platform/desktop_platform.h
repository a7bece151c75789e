#pragma once

#include "platform/platform_services.h"

#include <QPixmap>

#include <functional>

namespace warmika {

// The real desktop facilities. `sounds` comes from the UI layer (AppSounds);
// `notify` shows a short message in the main window. `directories` replaces
// the desktop's own folders when given (the test driver's scratch folder).
PlatformServices makeDesktopPlatform(std::shared_ptr<Sounds> sounds, QPixmap splashPicture,
                                     std::function<void(const QString &)> notify,
                                     std::shared_ptr<Directories> directories = {});

} // namespace warmika
