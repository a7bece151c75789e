#include "data/providers/computed_flag.h"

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
    const quint64 generation = ++m_generation;
    const bool wasRunning = m_running;
    m_running = true;

    QFuture<bool> future;
    try {
        future = m_compute();
    } catch (...) {
        future = QtFuture::makeExceptionalFuture<bool>(std::current_exception());
    }

    const auto settle = [this, generation](std::optional<bool> value, const QString &error) {
        if (generation != m_generation)
            return;
        m_running = false;
        m_settled = true;
        m_value = value;
        m_error = error;
        Q_EMIT changed();
    };
    future
        .then(this, [settle](bool value) { settle(value, QString()); })
        .onFailed(this, [settle](const std::exception &e) {
            settle(std::nullopt, QString::fromUtf8(e.what()));
        })
        .onFailed(this, [settle] { settle(std::nullopt, QStringLiteral("gagal")); });

    if (!wasRunning && generation == m_generation && m_running)
        Q_EMIT changed();
}

} // namespace warmika
