#pragma once

#include <QFuture>
#include <QObject>

#include <chrono>
#include <functional>

namespace warmika {

// What happens between launch and the first screen, in this order:
//   1. (the caller holds the launch splash)
//   2. start a 900 ms timer that runs while the next steps run
//   3. load the locale data and wait for it
//   4. when the build has a backend, initialise its client and wait for it;
//      a failure is noted and start-up goes on (the login screen will report
//      the problem when it is used)
//   5. wait for the timer of step 2
// and then emits ready(), where the caller creates the registry, shows the
// window and releases the splash. So the first screen never comes before
// 900 ms, and later only when the work itself took longer.
//
// The timer is injected so tests can drive the clock.
class StartupSequence : public QObject
{
    Q_OBJECT

public:
    using Step = std::function<QFuture<void>()>;
    using Delay = std::function<QFuture<void>(std::chrono::milliseconds)>;

    static constexpr std::chrono::milliseconds kMinimumSplash{900};

    struct Steps
    {
        Step loadLocaleData;
        // Empty when the build carries no backend.
        Step initBackend;
    };

    // Without `delay`, a QTimer measures the minimum.
    explicit StartupSequence(Steps steps, Delay delay = {}, QObject *parent = nullptr);

    void start();
    bool isReady() const { return m_ready; }
    bool backendFailed() const { return m_backendFailed; }

    // The real step 3: prepares the id_ID date and number formats off the GUI
    // thread.
    static QFuture<void> loadLocaleData();

Q_SIGNALS:
    void ready();

private:
    static QFuture<void> runStep(const Step &step);
    void afterLocale();
    void afterBackend();

    Steps m_steps;
    Delay m_delay;
    QFuture<void> m_minimum;
    bool m_started = false;
    bool m_ready = false;
    bool m_backendFailed = false;
};

} // namespace warmika
