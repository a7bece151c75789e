#pragma once

#include <QString>

#include <optional>

namespace warmika {

// The whole numbers the stock screens take: a quantity received or adjusted
// (at least 1), a count or a threshold (at least 0), never more than the
// ledger's limit for one entry.
class StockQuantity
{
public:
    struct Check
    {
        std::optional<qint64> value; // set when the text is acceptable
        QString message;             // why not, for a text that was typed
    };

    // Digits with an optional sign ("12", "+5", "-3"); nothing for "12.5",
    // "1.000", "abc" or a number too long to hold. Trims first.
    static std::optional<qint64> parse(const QString &text);

    // Whether `text` is a whole number from `least` to the limit. An empty text
    // has no value and no message (nothing typed yet).
    static Check check(const QString &text, qint64 least);
};

} // namespace warmika
