#pragma once

#include <QString>
#include <QtNumeric>

#include <optional>
#include <stdexcept>

// Sums and products of Rupiah amounts that never wrap: past the 64-bit range
// they give nothing, and the caller says so instead of showing a wrong total.
namespace warmika::money {

inline std::optional<qint64> add(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (qAddOverflow(a, b, &result))
        return std::nullopt;
    return result;
}

inline std::optional<qint64> subtract(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (qSubOverflow(a, b, &result))
        return std::nullopt;
    return result;
}

inline std::optional<qint64> multiply(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (qMulOverflow(a, b, &result))
        return std::nullopt;
    return result;
}

// The sum of `value(item)` over `items`, or nothing when it does not fit.
template <typename Items, typename Value>
std::optional<qint64> sum(const Items &items, Value value)
{
    qint64 total = 0;
    for (const auto &item : items) {
        const std::optional<qint64> part = value(item);
        if (!part || qAddOverflow(total, *part, &total))
            return std::nullopt;
    }
    return total;
}

// What the user reads when an amount leaves the range the program can count.
inline QString tooLargeMessage()
{
    return QStringLiteral("Jumlah transaksi terlalu besar");
}

// Fails the way every amount past the range fails: as std::overflow_error
// with the user's text.
[[noreturn]] inline void throwTooLarge()
{
    throw std::overflow_error(tooLargeMessage().toStdString());
}

// The value of an amount that must fit, or the failure of throwTooLarge().
inline qint64 checked(std::optional<qint64> value)
{
    if (!value)
        throwTooLarge();
    return *value;
}

} // namespace warmika::money
