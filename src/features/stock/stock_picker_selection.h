#pragma once

#include <QString>

#include <optional>

namespace warmika {

// What the product picker gives back: the ledger key (product, optional
// variant) and how to name it ("Kaos" or "Kaos - Merah").
struct StockPickerSelection
{
    QString productId;
    std::optional<QString> variantId;
    QString label;

    bool operator==(const StockPickerSelection &) const = default;
};

} // namespace warmika
