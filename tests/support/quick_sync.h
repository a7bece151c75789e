#pragma once

#include "data/providers/sync_options.h"

namespace warmika::test {

// A quick pace for tests: a sale goes out at once and is read by the others
// within a fraction of a second; retries start after a tenth of a second.
inline SyncOptions quickSync()
{
    SyncOptions o;
    o.pollMs = 100;
    o.pushDelayMs = 10;
    o.heartbeatMs = 500;
    o.firstRetryMs = 100;
    o.maxRetryMs = 1000;
    o.unavailableRetryMs = 1000;
    return o;
}

} // namespace warmika::test
