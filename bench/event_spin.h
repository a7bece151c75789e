#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <stdexcept>
#include <type_traits>

namespace warmika::bench {

// Runs the GUI thread's event loop until `done` holds. Futures hand their
// continuations and live queries their results over through this loop, so a
// measurement includes the hop back to the GUI thread, as the program sees it.
inline void spinUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until `done` holds; paints and layouts need no outside
// event, so the loop never waits for one. Gives up after `limitMs`: a screen
// that never settles ends the run instead of hanging it.
inline void settle(const std::function<bool()> &done, int limitMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            throw std::runtime_error("the screen did not settle");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// The result of `future` once the GUI thread has seen it finish; rethrows its
// failure.
template <typename T>
T await(QFuture<T> future)
{
    bool finished = false;
    // A watcher, as the program's guarded continuations use: the GUI thread
    // hears of the end through its event loop.
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, [&finished] { finished = true; });
    watcher.setFuture(future);
    spinUntil([&finished] { return finished; });
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

} // namespace warmika::bench
