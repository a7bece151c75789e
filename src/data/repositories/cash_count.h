#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace warmika {

// The notes and coins counted in the drawer, piece by piece: how many of each
// from Rp 100.000 down to Rp 100 (Rp 1.000 notes and coins together).
struct CashCount
{
    // Largest first: the order the count is typed in and printed.
    static const QList<qint64> &denominations();

    // Pieces per denomination; a denomination not listed counts none.
    QMap<qint64, qint64> pieces;

    bool operator==(const CashCount &) const = default;

    qint64 piecesOf(qint64 denomination) const { return pieces.value(denomination); }
    // The sum of pieces × value, or none past the money range.
    std::optional<qint64> total() const;
    bool isEmpty() const;

    // {"100000":2,"500":3}: the denominations that were counted, as the
    // file and the shop's server keep them.
    QString toStored() const;
    // None for a text that is no such count (a denomination the drawer does
    // not hold, a negative number of pieces).
    static std::optional<CashCount> fromStored(const QString &text);
};

} // namespace warmika
