/*
 * Runs start-up as a chain: start() leads to afterLocale(), that to afterBackend(), and that to
 * ready(). The links wait on futures rather than blocking. Success and failure of a step lead to
 * the same next method; only a backend failure leaves a mark, in m_backendFailed. The minimum-time
 * future is created first and waited for last.
 */
#include "app/startup_sequence.h"

#include "core/guarded_future.h"

#include <QDateTime>
#include <QLocale>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

StartupSequence::StartupSequence(Steps steps, Delay delay, QObject *parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_delay(std::move(delay))
{
    if (!m_delay) {
        m_delay = [this](std::chrono::milliseconds duration) {
            auto promise = std::make_shared<QPromise<void>>();
            promise->start();
            // With `this` as context, the callback is dropped if the sequence is destroyed first.
            QTimer::singleShot(duration, this, [promise] { promise->finish(); });
            return promise->future();
        };
    }
}

QFuture<void> StartupSequence::loadLocaleData()
{
    return QtConcurrent::run([] {
        const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
        // Formatting once pulls in the month names and number symbols.
        (void)indonesian.toString(QDateTime::currentDateTime(), u"d MMM yyyy HH:mm"_s);
        (void)indonesian.toString(qint64(1234567));
    });
}

QFuture<void> StartupSequence::runStep(const Step &step)
{
    if (!step)
        return QtFuture::makeReadyFuture();
    // A step that throws before returning a future becomes a failed future, so callers have one
    // kind of failure to handle.
    try {
        return step();
    } catch (...) {
        return QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }
}

void StartupSequence::start()
{
    if (m_started)
        return;
    m_started = true;
    // Started before the load, so work counts towards the minimum: 300 ms of work leaves about 600
    // to wait, 1200 leaves none.
    m_minimum = m_delay(kMinimumSplash);
    // Locale data that fails to load only costs the month names their
    // polish; start-up goes on.
    const auto loaded =
        guarded::then(runStep(m_steps.loadLocaleData), this, [this] { afterLocale(); });
    guarded::onFailed(loaded, this, [this](const QString &) { afterLocale(); });
}

void StartupSequence::afterLocale()
{
    if (!m_steps.initBackend) {
        afterBackend();
        return;
    }
    const auto started =
        guarded::then(runStep(m_steps.initBackend), this, [this] { afterBackend(); });
    guarded::onFailed(started, this, [this](const QString &) {
        m_backendFailed = true;
        afterBackend();
    });
}

void StartupSequence::afterBackend()
{
    // The minimum time ends either way.
    const auto waited = guarded::then(m_minimum, this, [this] {
        // Set before the signal, so a slot that asks isReady() gets true.
        m_ready = true;
        Q_EMIT ready();
    });
    guarded::onFailed(waited, this, [this](const QString &) {
        m_ready = true;
        Q_EMIT ready();
    });
}

} // namespace warmika
