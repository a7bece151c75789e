#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace warmika {

// A shared yes/no value read from the store: computed on first use, then kept
// until a flow marks it stale. While it recomputes it keeps its last value (or
// failure), so whoever shows it does not fall back to "loading" in between.
//
//     ComputedFlag &flag = context.deviceSetup();
//     connect(&flag, &ComputedFlag::changed, this, &AuthGate::rebuild);
//     flag.ensureComputed();
//     if (!flag.hasSettled()) ... // still computing for the first time
//     else if (flag.failed()) ... // flag.error() says why
//     else if (*flag.value()) ...
//
//     // after writing the setting:
//     context.deviceSetup().markStale();
class ComputedFlag : public QObject
{
    Q_OBJECT

public:
    using Compute = std::function<QFuture<bool>()>;

    explicit ComputedFlag(Compute compute, QObject *parent = nullptr);

    // Starts the first computation; does nothing once one has started.
    void ensureComputed();
    // Recomputes now if the flag was ever asked for; otherwise the next
    // ensureComputed() will.
    void markStale();

    // A value or a failure has arrived at least once.
    bool hasSettled() const { return m_settled; }
    // The last value; nothing before the first one or after a failure.
    std::optional<bool> value() const { return m_value; }
    bool failed() const { return m_settled && !m_value.has_value(); }
    QString error() const { return m_error; }
    // Computing, either for the first time or after markStale().
    bool isComputing() const { return m_running; }

Q_SIGNALS:
    // The value, the failure or the computing state changed.
    void changed();

private:
    void start();

    Compute m_compute;
    bool m_started = false;
    bool m_running = false;
    bool m_settled = false;
    std::optional<bool> m_value;
    QString m_error;
    // Results of a run that a later markStale() overtook are dropped.
    quint64 m_generation = 0;
};

} // namespace warmika
