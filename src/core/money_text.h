#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Whole numbers as a shop writes them, read the same way wherever an amount is
// typed, pasted or imported: the product form, the amount fields and the
// catalog file take exactly the same texts, so no entrance can read a text
// another one refuses, or read it as something else.
namespace warmika::money {

struct Reading
{
    enum class Problem {
        None,
        Empty,    // nothing but spaces
        NotWhole, // decimals, text, a misplaced separator
        TooLarge, // digits past the 64-bit range
    };

    std::optional<qint64> value;
    Problem problem = Problem::None;

    explicit operator bool() const { return value.has_value(); }
};

// Whole Rupiah: "15000", "15.000" ("." between thousands), "Rp 15.000",
// "Rp15.000", "Rp. 15.000", "Rp 15.000,00", "Rp 15.000,-", each with an
// optional sign in front of the number or of "Rp" ("+5000", "-Rp 5.000").
// Spaces around the text are ignored. Refused: decimals ("12,5", "15000.50",
// "6.500,50"), other grouping ("1,000", "15 000", "15.00"), text, and numbers
// past the 64-bit range.
Reading read(QStringView text);

// A count (a stock figure): the same texts without "Rp" and ",-".
Reading readCount(QStringView text);

} // namespace warmika::money
