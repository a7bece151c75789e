#pragma once

namespace warmika {

// How the sync service paces itself; tests and benchmarks shorten it.
struct SyncOptions
{
    int windowRows = 500;  // rows sent in one request at most
    int pageRows = 1000;   // rows read in one request
    int pollMs = 1000;     // between reads while nothing happens
    int pushDelayMs = 100; // after a write here, before sending it
    int heartbeatMs = 30000;
    int firstRetryMs = 1000;
    int maxRetryMs = 60000;
    int unavailableRetryMs = 10 * 60 * 1000;
    // Windows sent in one cycle before the others' rows are read again.
    int windowsPerCycle = 20;
};

} // namespace warmika
