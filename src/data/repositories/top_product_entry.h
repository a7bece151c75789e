#pragma once

#include <QString>

namespace warmika {

// One best seller: a product without variants, or one variant of a product.
struct TopProductEntry
{
    QString name;
    qint64 qtySold{};
    qint64 revenue{};

    bool operator==(const TopProductEntry &) const = default;
};

} // namespace warmika
