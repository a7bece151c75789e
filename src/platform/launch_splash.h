#pragma once

namespace warmika {

// The picture shown while the program starts. Start-up holds it until the
// first screen is ready and then releases it.
class LaunchSplash
{
public:
    virtual ~LaunchSplash() = default;

    virtual void hold() = 0;
    virtual void release() = 0;
};

} // namespace warmika
