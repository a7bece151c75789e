#pragma once

#include <QString>

#include <optional>

namespace warmika {

// The shop's tax as the payment sheet uses it, read afresh at every opening.
struct TaxSettings
{
    static constexpr int kDefaultRate = 11;

    bool enabled = false;
    int rate = kDefaultRate; // whole percent

    bool operator==(const TaxSettings &) const = default;

    // Tax is on only for the exact text "true"; a rate that is missing or not
    // a whole number is 11.
    static TaxSettings fromStored(const std::optional<QString> &taxEnabled,
                                  const std::optional<QString> &taxRate);

    // subtotal × rate ÷ 100 to the nearest Rupiah, halves away from zero; 0
    // while tax is off.
    qint64 taxFor(qint64 subtotal) const;
};

} // namespace warmika
