/*
 * Adds up a drawer count held as pieces per denomination and turns it to and from compact JSON
 * text. Writing walks the denomination list and reading refuses a key outside it. Failure gives an
 * empty optional, not a partial result.
 */
#include "data/repositories/cash_count.h"

#include "core/money.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace warmika {

const QList<qint64> &CashCount::denominations()
{
    static const QList<qint64> values{100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100};
    return values;
}

std::optional<qint64> CashCount::total() const
{
    qint64 sum = 0;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
        // Either the product or the running sum can leave the money range, and then there is no
        // total. Two of 100000 and three of 500 give 200000, then 201500.
        const std::optional<qint64> part = money::multiply(it.key(), it.value());
        const std::optional<qint64> next = part ? money::add(sum, *part) : std::nullopt;
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    return sum;
}

bool CashCount::isEmpty() const
{
    // A key may be present with zero pieces, so the map's size alone does not tell.
    for (qint64 count : pieces) {
        if (count != 0)
            return false;
    }
    return true;
}

QString CashCount::toStored() const
{
    QJsonObject out;
    for (qint64 denomination : denominations()) {
        // Zero counts are dropped: {500: 0} is written as {} and reads back without the key.
        if (const qint64 count = piecesOf(denomination); count != 0)
            out.insert(QString::number(denomination), count);
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

std::optional<CashCount> CashCount::fromStored(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    CashCount count;
    const QJsonObject stored = document.object();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        bool number = false;
        const qint64 denomination = it.key().toLongLong(&number);
        if (!number || !denominations().contains(denomination) || !it.value().isDouble())
            return std::nullopt;
        // The default -1 also comes back for a number that is not whole, such as 2.5, so the check
        // below refuses both.
        const qint64 pieces = it.value().toInteger(-1);
        if (pieces < 0)
            return std::nullopt;
        count.pieces.insert(denomination, pieces);
    }
    return count;
}

} // namespace warmika
