#pragma once

#include <QString>

namespace warmika {

// One item line of a receipt.
struct ReceiptLine
{
    QString name;
    qint64 qty{};
    qint64 price{}; // per unit
    qint64 lineTotal{};

    bool operator==(const ReceiptLine &) const = default;
};

} // namespace warmika
