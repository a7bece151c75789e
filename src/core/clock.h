#pragma once

#include <QDateTime>

namespace warmika {

// The computer's clock in UTC. Stored times keep whole seconds only.
QDateTime nowUtc();

// Seconds since the epoch as stored in every date-time column.
inline qint64 toStoredSeconds(const QDateTime &dateTime)
{
    return dateTime.toSecsSinceEpoch();
}

// A stored value read back as a local date-time.
inline QDateTime fromStoredSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
}

} // namespace warmika
