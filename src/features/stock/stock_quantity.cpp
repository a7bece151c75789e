/*
 * Turns typed text into a whole number, or into an Indonesian message saying why it was refused.
 * check() builds on parse() and then works out what an empty result meant: too many digits, or no
 * whole number at all.
 */
#include "features/stock/stock_quantity.h"

#include "data/repositories/stock_repository.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace warmika {

std::optional<qint64> StockQuantity::parse(const QString &text)
{
    static const QRegularExpression wholeNumber(u"^[+-]?[0-9]+$"_s);
    const QString trimmed = text.trimmed();
    if (!wholeNumber.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // ok is false outside the 64-bit range, as for 9223372036854775808.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

StockQuantity::Check StockQuantity::check(const QString &text, qint64 least)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const std::optional<qint64> value = parse(trimmed);
    // A run of digits too long to hold is too large, not "not a number".
    const bool digits = !value && !trimmed.startsWith(u'-') &&
                        QRegularExpression(u"^[+]?[0-9]+$"_s).match(trimmed).hasMatch();
    // "99999999999999999999" does not parse but is all digits, so it is reported as too large;
    // with a minimum of 0, "-3" parses and fails the next test instead.
    if (digits || (value && *value > StockRepository::kMaxEntryQuantity)) {
        const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
        return {std::nullopt, u"Terlalu besar, paling banyak %1"_s.arg(
                                  indonesian.toString(StockRepository::kMaxEntryQuantity))};
    }
    if (!value || *value < least)
        return {std::nullopt, u"Harus angka bulat ≥ %1"_s.arg(least)};
    return {value, {}};
}

} // namespace warmika
