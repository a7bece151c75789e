#pragma once

#include "data/db/tables/refunds_table.h"
#include "data/db/tables/sale_voids_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/repositories/shop_settings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace warmika {

// One line of a sale as a return sees it: what was sold and how much of it
// has come back already.
struct ReturnableLine
{
    TransactionItem item;
    qint64 returned = 0;

    bool operator==(const ReturnableLine &) const = default;

    qint64 remaining() const { return item.qty > returned ? item.qty - returned : 0; }
};

// Units of one line of the sale to take back, into stock or not (damaged).
struct ReturnLineRequest
{
    QString transactionItemId;
    qint64 qty = 0;
    bool restock = true;

    bool operator==(const ReturnLineRequest &) const = default;
};

// How the money of a return or a void goes back, integer Rupiah.
struct ReturnAmounts
{
    qint64 subtotal = 0; // the lines at the price they were sold at
    qint64 tax = 0;      // the part of the sale's tax they carried
    qint64 total = 0;    // subtotal + tax
    qint64 cash = 0;     // handed back in cash
    qint64 debt = 0;     // taken off the customer's debt
    // A void only: paid back by the sale's own method (QRIS, card, transfer),
    // outside the drawer.
    qint64 other = 0;
    qint64 points = 0; // loyalty points taken back

    bool operator==(const ReturnAmounts &) const = default;
};

// A sale with everything that undid it so far, read in one job: what the
// return and void screens show, and what a void or a refund checks again
// inside its own transaction, so the preview and the write count alike.
//
// The rules, in one place:
// - A void undoes a whole sale of today made on this computer that has no
//   refund yet: every line back into stock, the debt entry reversed, the
//   points taken back; the money goes back as it came in.
// - A return takes back units of lines, never more of a line than was sold
//   less what came back before, of a sale no older than the days the owner
//   allows. Its tax is the sale's tax in proportion to the goods returned so
//   far, rounded down, and the rest of it with the last unit; so returning in
//   steps pays back exactly what returning at once would.
// - The money of a credit sale's return goes first off the debt this sale
//   still has and the customer still owes, the rest in cash.
// - The points a sale keeps are what it would earn on what the customer kept:
//   (total − returned so far) ÷ 10.000, rounded down. A return takes back the
//   difference, a void or the last return all of it; the steps always add up
//   to the points the sale earned.
struct SaleReturns
{
    Transaction sale;
    QList<ReturnableLine> lines;
    std::optional<SaleVoid> voided;
    QList<Refund> refunds; // oldest first
    std::optional<QString> customerName;
    // The customer's row is in this file, so the sale's points were counted
    // to it.
    bool customerKnown = false;
    qint64 customerDebt = 0; // what the customer owes now
    qint64 saleDebtLeft = 0; // this sale's debt entry less what undid it
    bool thisComputer = false;
    bool ownerPinSet = false;
    ReturnSettings settings;

    bool operator==(const SaleReturns &) const = default;

    qint64 refundedSubtotal() const;
    qint64 refundedTax() const;
    qint64 refundedTotal() const;
    qint64 returnedUnits() const;
    qint64 soldUnits() const;
    bool fullyReturned() const;

    // Empty when a void or a return is allowed at `now` (UTC); else why not,
    // in the person's words.
    QString voidRefusal(const QDateTime &now) const;
    QString returnRefusal(const QDateTime &now) const;

    ReturnAmounts voidAmounts() const;
    // Lines with no units are left out. Fails (std::invalid_argument, in the
    // person's words) for a line that is not the sale's, a line named twice,
    // more units than remain, or nothing to return.
    ReturnAmounts returnAmounts(const QList<ReturnLineRequest> &lines) const;
    // `lines` without the ones of no units, as returnAmounts counts them.
    static QList<ReturnLineRequest> withUnits(const QList<ReturnLineRequest> &lines);

    const ReturnableLine *line(const QString &transactionItemId) const;

    // Reads a sale and its returns in the caller's job; fails when there is
    // no such sale.
    static SaleReturns read(SQLite::Database &db, const QString &saleId);
    static std::optional<SaleVoid> readVoid(SQLite::Database &db, const QString &saleId);
    static QList<Refund> readRefunds(SQLite::Database &db, const QString &saleId);

    static inline const QString kNoSale = QStringLiteral("Transaksi tidak ditemukan.");
};

} // namespace warmika
