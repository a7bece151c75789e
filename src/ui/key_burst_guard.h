#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace warmika {

// Tells a barcode scanner from a person at the keyboard. A scanner is a
// keyboard that types a whole code and Enter within a few milliseconds; a
// person leaves far more time between two keys. The guard reads the time the
// window system stamped on each key press, not the time the event is handled,
// so keys that queued up while the window was busy are still told apart
// correctly. Events without a stamp (made by a program) count as typed.
class KeyBurstGuard
{
public:
    // Keys this close together belong to one burst.
    static constexpr ulong kBurstGapMs = 30;
    // A run of this many close keys is a scanner, not a fast finger.
    static constexpr int kBurstKeys = 3;

    enum class Verdict {
        // A person's key: let it through.
        Typed,
        // This key showed that the keys before it were a scanner's: undo what
        // they typed, and drop this one.
        BurstStarted,
        // One more key of a scanner's burst: drop it.
        InBurst,
        // The Enter that ends a scanner's burst: drop it.
        BurstEnded,
    };

    Verdict take(const QKeyEvent &event);

    // Whether the key just taken started a new run, i.e. came long after the
    // one before: what the field holds now is what a burst would restore.
    bool startedRun() const { return m_run == 1; }

private:
    ulong m_lastStamp = 0;
    int m_run = 0;
    bool m_burst = false;
};

} // namespace warmika
