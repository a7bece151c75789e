/*
 * Counts splash holds and releases, so a test sees the splash as held while holds outnumber
 * releases.
 */
#pragma once

#include "platform/launch_splash.h"

namespace warmika::testing {

class RecordingSplash : public LaunchSplash
{
public:
    int holds = 0;
    int releases = 0;

    void hold() override { ++holds; }
    void release() override { ++releases; }
    bool isHeld() const { return holds > releases; }
};

} // namespace warmika::testing
