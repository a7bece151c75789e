#include "data/repositories/sales_person.h"

using namespace Qt::StringLiterals;

namespace warmika {

QString SalesPerson::condition(const QString &column) const
{
    switch (kind) {
    case Kind::Everyone:
        return {};
    case Kind::Owner:
        return u" AND "_s + column + u" IS NULL"_s;
    case Kind::Cashier:
        return u" AND "_s + column + u" = ?"_s;
    }
    return {};
}

std::optional<SqlValue> SalesPerson::parameter() const
{
    if (kind == Kind::Cashier)
        return SqlValue(cashierId);
    return std::nullopt;
}

} // namespace warmika
