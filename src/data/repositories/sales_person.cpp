/*
 * Turns a choice of person and computer into a piece of WHERE text and the values for its
 * placeholders, which must be bound in the same order.
 */
#include "data/repositories/sales_person.h"

using namespace Qt::StringLiterals;

namespace warmika {

QString SalesPerson::condition(const QString &column) const
{
    QString out;
    switch (kind) {
    case Kind::Everyone:
        break;
    case Kind::Owner:
        out = u" AND "_s + column + u" IS NULL"_s;
        break;
    case Kind::Cashier:
        out = u" AND "_s + column + u" = ?"_s;
        break;
    }
    if (deviceId) {
        QString device = column;
        // Only the name is swapped, so "t"."cashier_id" becomes "t"."device_id" with its alias and
        // quotes.
        device.replace(u"cashier_id"_s, u"device_id"_s);
        out += u" AND "_s + device + u" = ?"_s;
    }
    return out;
}

QList<SqlValue> SalesPerson::parameters() const
{
    QList<SqlValue> out;
    if (kind == Kind::Cashier)
        out << SqlValue(cashierId);
    if (deviceId)
        out << SqlValue(*deviceId);
    return out;
}

} // namespace warmika
