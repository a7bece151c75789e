/*
 * Runs an asynchronous yes/no computation and keeps its latest outcome, value or error. Each run
 * takes a new generation number, and its outcome comes back through the event loop, where it is
 * stored only if no newer run has begun.
 */
#include "data/providers/computed_flag.h"

#include "core/guarded_future.h"

#include <exception>

namespace warmika {

ComputedFlag::ComputedFlag(Compute compute, QObject *parent)
    : QObject(parent)
    , m_compute(std::move(compute))
{
}

void ComputedFlag::ensureComputed()
{
    if (m_started)
        return;
    m_started = true;
    start();
}

void ComputedFlag::markStale()
{
    if (!m_started)
        return;
    start();
}

void ComputedFlag::start()
{
    // If run 1 is still going when markStale() starts run 2, the outcome of run 1 finds 2 here and
    // is dropped; the flag stays computing until run 2 settles.
    const quint64 generation = ++m_generation;
    const bool wasRunning = m_running;
    m_running = true;

    QFuture<bool> future;
    // A computation that throws before it returns a future takes the same failure path as one
    // whose future fails.
    try {
        future = m_compute();
    } catch (...) {
        future = QtFuture::makeExceptionalFuture<bool>(std::current_exception());
    }

    // Always delivered from the event loop: a read that finished before the
    // continuation was attached would otherwise settle inside markStale(),
    // under the feet of the caller.
    const auto settle = [this, generation](std::optional<bool> value, const QString &error) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, value, error] {
                if (generation != m_generation)
                    return;
                m_running = false;
                m_settled = true;
                m_value = value;
                m_error = error;
                Q_EMIT changed();
            },
            Qt::QueuedConnection);
    };
    const QFuture<void> done =
        guarded::then(future, this, [settle](bool value) { settle(value, QString()); });
    guarded::onFailed(done, this, [settle](const QString &error) { settle(std::nullopt, error); });

    // A run that replaces one under way leaves isComputing() as it was, so nothing is announced.
    if (!wasRunning && generation == m_generation && m_running)
        Q_EMIT changed();
}

} // namespace warmika
