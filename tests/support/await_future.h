#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QString>
#include <QTest>

#include <exception>
#include <stdexcept>

namespace warmika::test {

// Spins the event loop until the future is done, so continuations that need the
// GUI thread still run. Fails the test on a time-out instead of hanging.
template <typename T>
bool waitFor(const QFuture<T> &future, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!future.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return future.isFinished();
}

// The result of a finished future; rethrows its failure.
template <typename T>
T await(QFuture<T> future, int timeoutMs = 10000)
{
    if (!waitFor(future, timeoutMs))
        throw std::runtime_error("future did not finish in time");
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished(); // rethrows a stored exception
    } else {
        return future.result();
    }
}

// The text of the failure a future finished with, or an empty string.
template <typename T>
QString failureOf(QFuture<T> future, int timeoutMs = 10000)
{
    if (!waitFor(future, timeoutMs))
        return QStringLiteral("<timeout>");
    try {
        future.waitForFinished();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("<unknown>");
    }
    return {};
}

} // namespace warmika::test
