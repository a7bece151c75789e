#pragma once

#include <QByteArray>
#include <QString>

namespace warmika::test {

// A shop file written by the first version of the program (schema version 1,
// seven tables, products without discount_price), large enough that its
// upgrade and index build take a while.
void writeVersion1Shop(const QString &path, int sales);

// What an upgrade must keep: a digest of the rows of the seven first tables,
// over their first-version columns.
QByteArray version1Digest(const QString &path);

// How far the upgrade of that file got: 1 when it is untouched (version 1 and
// nothing new), 5 when it is whole (version 5 with every new table and
// column), 0 for anything in between.
int upgradeState(const QString &path);

} // namespace warmika::test
