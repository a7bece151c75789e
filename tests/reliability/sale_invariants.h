#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace warmika::test {

// What a stored shop must always hold, whatever stopped the program:
//   - PRAGMA integrity_check is ok;
//   - every sale has at least one line, and no line or sale movement is
//     without its sale;
//   - per sale the lines sum to the subtotal, total = subtotal + tax and
//     change = paid - total;
//   - one `sale` movement per line, for the same quantities;
//   - a debt row exactly for credit sales paid short, of total - paid;
//   - a refund or void is whole or absent: a refund with all of its lines,
//     its money adding up (total = subtotal + tax = cash + debt), one
//     `return` movement per line back in stock, its debt entry, never more of
//     a line back than was sold, the sale `refunded` exactly when all of it
//     came back; a void sale with its void row and a `return` movement per
//     line; every customer's points what their sales keep.
struct InvariantReport
{
    QStringList violations;
    int sales = 0;
    QSet<QString> invoices;
    int refunds = 0;
    QSet<QString> refundNumbers;
    // The invoices of the sales with units left to return.
    QStringList returnable;

    // The confirmed invoices the file lacks.
    QStringList missing(const QStringList &confirmed) const;
    // The confirmed refunds the file lacks.
    QStringList missingRefunds(const QStringList &confirmed) const;
};

// PRAGMA integrity_check of a file: "ok", or what it found.
QString integrityOf(const QString &databasePath);

// Checks the file itself. Opening it lets SQLite roll back a journal left by a
// killed program, as the program's next start would.
InvariantReport checkSaleInvariants(const QString &databasePath);

// Checks a copy of the data folder's file (with its journal), leaving the file
// itself for the program to open next.
InvariantReport checkCopyOfDataFile(const QString &dataDir);

// The data folder's file copied with its journal into `scratch`; its path, or
// empty (with the reason in `failure`) when it cannot be copied.
QString copyOfDataFile(const QString &dataDir, const QTemporaryDir &scratch, QString &failure);

} // namespace warmika::test
