#pragma once

#include <QDate>
#include <QDateTime>

namespace warmika {

// Whole local calendar days as UTC instants: `start` included, `end` excluded.
struct DateRange
{
    QDateTime start;
    QDateTime end;

    bool operator==(const DateRange &) const = default;
};

// From the local midnight that begins `first` to the one that ends `last`.
// Midnights are taken per calendar day, so a day across a clock change is still
// one whole day.
DateRange localDaysRangeUtc(QDate first, QDate last);

// The last `n` local days including `today` (n below 1 counts as 1).
DateRange lastNDaysRangeUtc(int n, QDate today);

// The same, ending with the computer's current local day.
DateRange lastNDaysRangeUtc(int n);

} // namespace warmika
