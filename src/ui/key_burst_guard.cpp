/*
 * Measures the gap between key stamps and counts close keys as a run, which turns into a burst at
 * kBurstKeys and ends with Enter or a longer gap.
 */
#include "ui/key_burst_guard.h"

#include <QKeyEvent>

namespace warmika {

KeyBurstGuard::Verdict KeyBurstGuard::take(const QKeyEvent &event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const ulong stamp = event.timestamp();
    if (stamp == 0) {
        m_lastStamp = 0;
        m_run = 0;
        m_burst = false;
        return Verdict::Typed;
    }
    const bool close = m_run > 0 && stamp >= m_lastStamp && stamp - m_lastStamp <= kBurstGapMs;
    m_lastStamp = stamp;
    if (close) {
        ++m_run;
    } else {
        m_run = 1;
        m_burst = false;
    }

    if (enter) {
        // Enter counts too: keys at 100 and 110 ms and Enter at 120 ms make a run of three, so
        // BurstEnded comes without a BurstStarted before it.
        const bool burst = m_burst || m_run >= kBurstKeys;
        // Whatever follows starts afresh.
        m_run = 0;
        m_burst = false;
        return burst ? Verdict::BurstEnded : Verdict::Typed;
    }
    if (m_burst)
        return Verdict::InBurst;
    if (m_run >= kBurstKeys) {
        m_burst = true;
        return Verdict::BurstStarted;
    }
    return Verdict::Typed;
}

} // namespace warmika
