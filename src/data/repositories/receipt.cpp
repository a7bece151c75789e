#include "data/repositories/receipt.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace warmika {

QString Receipt::changeRowLabel() const
{
    return change < 0 ? u"Sisa Utang"_s : u"Kembali"_s;
}

qint64 Receipt::changeRowAmount() const
{
    // The most negative value has no positive counterpart; it cannot come from a
    // real sale, but must not overflow either.
    if (change == std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::max();
    return change < 0 ? -change : change;
}

QString Receipt::title() const
{
    return isRefund() ? u"STRUK RETUR"_s : QString();
}

QString Receipt::numberRow() const
{
    return (isRefund() ? u"No. Retur: "_s : u"Invoice: "_s) + invoiceNo;
}

QString Receipt::servedBy() const
{
    return cashierName.value_or(u"Pemilik"_s);
}

} // namespace warmika
