/*
 * Turns the two stored tax texts into settings and computes the tax in whole numbers, without
 * floating point.
 */
#include "features/cashier/tax_settings.h"

#include "data/repositories/settings_repository.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {
__extension__ typedef __int128 Wide;
} // namespace

TaxSettings TaxSettings::fromStored(const std::optional<QString> &taxEnabled,
                                    const std::optional<QString> &taxRate)
{
    TaxSettings settings;
    settings.enabled = taxEnabled == u"true"_s;
    settings.rate = SettingsRepository::taxRateOrDefault(taxRate);
    return settings;
}

qint64 TaxSettings::taxFor(qint64 subtotal) const
{
    if (!enabled)
        return 0;
    // Exact in 128 bits, so a big subtotal never loses a Rupiah to rounding.
    const Wide scaled = static_cast<Wide>(subtotal) * rate;
    // Division cuts toward zero and the rest keeps the sign, so both directions need a step: 150
    // at 11 percent gives 1650, thus 16 rest 50, rounded to 17; -150 gives -17.
    Wide tax = scaled / 100;
    const Wide rest = scaled % 100;
    if (rest * 2 >= 100)
        ++tax;
    else if (rest * 2 <= -100)
        --tax;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // Clamped, because a rate above 100 can exceed 64 bits.
    if (tax > max)
        return max;
    if (tax < min)
        return min;
    return static_cast<qint64>(tax);
}

} // namespace warmika
