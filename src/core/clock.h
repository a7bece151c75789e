#pragma once

#include <QDateTime>

#include <functional>

namespace warmika {

// The computer's clock in UTC. Stored times keep whole seconds only.
QDateTime nowUtc();

// Where "now" comes from for work that looks at the calendar (which day's
// backup is due): nowUtc in the program, a clock a test moves forward.
using Clock = std::function<QDateTime()>;

// Seconds since the epoch as stored in every date-time column.
inline qint64 toStoredSeconds(const QDateTime &dateTime)
{
    return dateTime.toSecsSinceEpoch();
}

// Call first thing in main(), before any thread starts. Without TZ the C
// library looks at the zone file again on every local-time conversion (one
// system call per date read back, hundreds of thousands in a yearly report);
// naming the same file once keeps the computer's zone and skips that.
void pinLocalTimeZone();

// A stored value read back as a local date-time.
inline QDateTime fromStoredSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
}

} // namespace warmika
