/*
 * Keeps the length limits of the free-text columns in one table that of() searches, and words the
 * refusal shown for a text that is too long.
 */
#include "data/db/text_limits.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace warmika::TextLimits {

const std::vector<ColumnLimit> &columns()
{
    static const std::vector<ColumnLimit> limits = {
        {"products", "name", kProductName},   {"products", "sku", kCode},
        {"products", "unit", kUnit},          {"product_variants", "name", kVariantName},
        {"product_variants", "sku", kCode},   {"categories", "name", kCategoryName},
        {"customers", "name", kCustomerName}, {"customers", "phone", kPhone},
        {"customers", "note", kNote},         {"cashiers", "name", kCashierName},
        {"stock_movements", "note", kNote},   {"customer_debt_payments", "note", kNote},
        {"transactions", "note", kNote},      {"drawer_openings", "cashier_name", kCashierName},
    };
    return limits;
}

// Names are compared case-sensitively. A pair that is not listed, such as "products" with "id", is
// no error: it gets kAnyText, 4096.
int of(const QString &table, const QString &column)
{
    for (const ColumnLimit &limit : columns()) {
        if (table == QLatin1String(limit.table) && column == QLatin1String(limit.column))
            return limit.maxChars;
    }
    return kAnyText;
}

QString tooLongMessage(const QString &what, int maxChars)
{
    // One arg() call fills both places, so a "%2" inside `what` stays as it is. The locale groups
    // digits: 1000 becomes "1.000".
    return u"%1 paling banyak %2 karakter"_s.arg(
        what, QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(maxChars));
}

} // namespace warmika::TextLimits
