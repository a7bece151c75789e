#pragma once

#include "data/repositories/low_stock_entry.h"

#include <QList>
#include <QStringList>

namespace warmika::test {

// The low-stock list as "name=stock" texts, in its order: one line to compare.
inline QStringList entryTexts(const QList<LowStockEntry> &entries)
{
    QStringList out;
    for (const LowStockEntry &e : entries)
        out << e.name + u'=' + QString::number(e.stock);
    return out;
}

} // namespace warmika::test
