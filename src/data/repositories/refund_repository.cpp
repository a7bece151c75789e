#include "data/repositories/refund_repository.h"

#include "core/clock.h"
#include "core/formatters.h"
#include "core/ids.h"
#include "core/pin_hash.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/refund_items_table.h"
#include "data/db/tables/setting_keys.h"
#include "data/repositories/receipt_service.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_movement_writer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

[[noreturn]] void refuseUndo(const QString &why)
{
    throw std::invalid_argument(why.toStdString());
}

// Whether the owner stands behind this undo: the owner on duty, or a cashier
// with the owner PIN typed; a cashier alone only while no owner PIN is set
// (then anyone may open the owner's mode anyway). Checked in the job, against
// the PIN the file holds at that moment.
bool ownerApproves(SQLite::Database &db, const RefundRepository::Actor &actor)
{
    if (!actor.cashier)
        return true;
    const QString stored = readSetting(db, SettingKeys::kOwnerPinHash).value_or(QString());
    if (stored.isEmpty())
        return false;
    if (!actor.ownerPin || actor.ownerPin->isEmpty())
        refuseUndo(RefundRepository::kNeedsOwnerPin);
    if (hashPin(*actor.ownerPin) != stored)
        refuseUndo(RefundRepository::kWrongOwnerPin);
    return true;
}

QString trimmedReason(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        refuseUndo(RefundRepository::kNeedsReason);
    return trimmed;
}

void takeBackPoints(SQLite::Database &db, const QString &customerId, qint64 points,
                    const QDateTime &now)
{
    if (points <= 0)
        return;
    SQLite::Statement st(db, "UPDATE \"customers\" SET \"points\" = \"points\" - ?, "
                             "\"updated_at\" = ? WHERE \"id\" = ?");
    sql::bindAll(st, {points, toSql(now), customerId});
    st.exec();
}

// The debt an undo takes off, as the customer's ledger's own row. It carries
// the id of the void or refund it belongs to, so the shop's server can tell
// it from a repayment and refuse it with its refund.
void reverseDebt(SQLite::Database &db, const QString &entryId, const Transaction &sale,
                 qint64 amount, const QString &note, const QDateTime &now, const QString &deviceId,
                 const std::optional<Shift> &shift)
{
    if (amount <= 0 || !sale.customerId)
        return;
    CustomerDebtPaymentsCompanion entry;
    entry.id = entryId;
    entry.customerId = *sale.customerId;
    entry.transactionId = std::optional<QString>(sale.id);
    entry.amount = -amount;
    entry.note = std::optional<QString>(note);
    entry.createdAt = now;
    entry.deviceId = deviceId;
    if (shift)
        entry.shiftId = std::optional<QString>(shift->id);
    sql::insert(db, CustomerDebtPaymentsTable::info(), entry);
}

void setSaleStatus(SQLite::Database &db, const QString &saleId, TransactionStatus status,
                   const QDateTime &now)
{
    TransactionsCompanion change;
    change.status = status;
    change.updatedAt = now;
    sql::updateByKey(db, TransactionsTable::info(), change.toColumns(), saleId);
}

Receipt readRefundReceipt(SQLite::Database &db, const QString &refundId)
{
    const std::optional<Refund> refund = readById<Refund>(db, RefundsTable::info(), refundId);
    if (!refund)
        throw std::runtime_error("Retur tidak ditemukan.");
    const std::optional<Transaction> sale =
        readById<Transaction>(db, TransactionsTable::info(), refund->transactionId);
    if (!sale)
        throw std::runtime_error(SaleReturns::kNoSale.toStdString());
    SQLite::Statement lines = sql::prepare(db, selectFrom(RefundItemsTable::info()) +
                                                   u"WHERE \"refund_id\" = ? ORDER BY rowid"_s);
    sql::bind(lines, 1, refundId);
    const SettingValues stored =
        SettingsRepository::readValues(db, StoreIdentity::keys() + ReceiptSettings::keys());
    return ReceiptService::fromStoredRefund(*refund, readRecords<RefundItem>(lines), *sale,
                                            StoreIdentity::fromValues(stored),
                                            ReceiptSettings::fromValues(stored));
}

// What a void's row and a refund's share: where the money went, why, who
// did it and whether the owner stood behind it, when and where.
// The shift is the one open on this computer: the cash went out of its
// drawer. With "Wajib buka shift" on an undo needs one, a cashier's their own.
template <typename Companion>
void stampUndo(Companion &row, const ReturnAmounts &amounts, const QString &reason,
               const RefundRepository::Actor &actor, bool approved, const QDateTime &now,
               const QString &deviceId, const std::optional<Shift> &shift)
{
    row.shiftId = shift ? std::optional<QString>(shift->id) : std::nullopt;
    row.cashAmount = amounts.cash;
    row.debtAmount = amounts.debt;
    row.pointsTaken = amounts.points;
    row.reason = reason;
    row.cashierId = actor.cashier ? std::optional<QString>(actor.cashier->id) : std::nullopt;
    row.cashierName = actor.cashier ? std::optional<QString>(actor.cashier->name) : std::nullopt;
    row.ownerApproved = approved;
    row.createdAt = now;
    row.deviceId = deviceId;
}

} // namespace

QString RefundRepository::makeRefundNumber(const QDateTime &now, const QString &refundId)
{
    return u"RTR-"_s + formatInvoiceStamp(now) + u'-' + refundId.left(8);
}

QFuture<SaleReturns> RefundRepository::getSaleReturns(const QString &saleId)
{
    return m_db.run([saleId](SQLite::Database &db) { return SaleReturns::read(db, saleId); });
}

QFuture<Receipt> RefundRepository::voidSale(const VoidRequest &request)
{
    const QString voidId = newId();
    const QDateTime now = nowUtc();
    return m_db.transaction([request, voidId, now](SQLite::Database &db) {
        const SaleReturns sale = SaleReturns::read(db, request.saleId);
        const QString reason = trimmedReason(request.reason);
        if (const QString refusal = sale.voidRefusal(now); !refusal.isEmpty())
            refuseUndo(refusal);
        const bool approved = ownerApproves(db, request.actor);
        const ReturnAmounts amounts = sale.voidAmounts();
        const QString deviceId = request.deviceId.isEmpty() ? deviceIdOn(db) : request.deviceId;
        const std::optional<Shift> shift =
            SaleRepository::shiftFor(db, deviceId, request.actor.cashier, kNoShift);

        SaleVoidsCompanion row;
        row.id = voidId;
        row.transactionId = sale.sale.id;
        stampUndo(row, amounts, reason, request.actor, approved, now, deviceId, shift);
        sql::insert(db, SaleVoidsTable::info(), row);

        // Every unit back where it was taken from, product and variant as sold.
        const QString note = u"Batal "_s + sale.sale.invoiceNo;
        StockMovementWriter movements(db, deviceId, now);
        for (const ReturnableLine &line : sale.lines) {
            if (line.item.qty == 0)
                continue;
            movements.add({.productId = line.item.productId,
                           .variantId = line.item.variantId,
                           .qtyChange = line.item.qty,
                           .type = StockMovementType::returnStock,
                           .note = note,
                           .refType = kVoidRef,
                           .refId = voidId});
        }
        reverseDebt(db, voidId, sale.sale, amounts.debt, note, now, deviceId, shift);
        if (sale.sale.customerId)
            takeBackPoints(db, *sale.sale.customerId, amounts.points, now);
        setSaleStatus(db, sale.sale.id, TransactionStatus::voidStatus, now);
        return SaleRepository::reopenedReceipt(db, sale.sale.id);
    });
}

QFuture<Receipt> RefundRepository::createRefund(const RefundRequest &request)
{
    const QString refundId = newId();
    const QDateTime now = nowUtc();
    const QString refundNo = makeRefundNumber(now, refundId);
    return m_db.transaction([request, refundId, refundNo, now](SQLite::Database &db) {
        const SaleReturns sale = SaleReturns::read(db, request.saleId);
        const QString reason = trimmedReason(request.reason);
        if (const QString refusal = sale.returnRefusal(now); !refusal.isEmpty())
            refuseUndo(refusal);
        // Counted from what the file holds now: a return that another screen
        // stored a moment ago is part of it.
        const ReturnAmounts amounts = sale.returnAmounts(request.lines);
        const bool approved = ownerApproves(db, request.actor);
        const QList<ReturnLineRequest> lines = SaleReturns::withUnits(request.lines);
        const QString deviceId = request.deviceId.isEmpty() ? deviceIdOn(db) : request.deviceId;
        const std::optional<Shift> shift =
            SaleRepository::shiftFor(db, deviceId, request.actor.cashier, kNoShift);

        // The lines before the refund that counts them: the shop's server
        // takes a refund only once all of its lines are there.
        for (const ReturnLineRequest &wanted : lines) {
            const TransactionItem &item = sale.line(wanted.transactionItemId)->item;
            RefundItemsCompanion row;
            row.id = newId();
            row.refundId = refundId;
            row.transactionId = sale.sale.id;
            row.transactionItemId = item.id;
            row.productId = item.productId;
            row.variantId = item.variantId;
            row.nameSnapshot = item.nameSnapshot;
            row.priceSnapshot = item.priceSnapshot;
            row.costSnapshot = item.costSnapshot;
            row.qty = wanted.qty;
            row.lineTotal = item.priceSnapshot * wanted.qty;
            row.restock = wanted.restock;
            sql::insert(db, RefundItemsTable::info(), row);
        }

        RefundsCompanion header;
        header.id = refundId;
        header.refundNo = refundNo;
        header.transactionId = sale.sale.id;
        header.lineCount = qint64(lines.size());
        header.subtotal = amounts.subtotal;
        header.tax = amounts.tax;
        header.total = amounts.total;
        stampUndo(header, amounts, reason, request.actor, approved, now, deviceId, shift);
        sql::insert(db, RefundsTable::info(), header);

        // Damaged goods do not go back on the shelf.
        StockMovementWriter movements(db, deviceId, now);
        for (const ReturnLineRequest &wanted : lines) {
            if (!wanted.restock)
                continue;
            const TransactionItem &item = sale.line(wanted.transactionItemId)->item;
            movements.add({.productId = item.productId,
                           .variantId = item.variantId,
                           .qtyChange = wanted.qty,
                           .type = StockMovementType::returnStock,
                           .note = refundNo,
                           .refType = kRefundRef,
                           .refId = refundId});
        }
        reverseDebt(db, refundId, sale.sale, amounts.debt, u"Retur "_s + refundNo, now, deviceId,
                    shift);
        if (sale.sale.customerId)
            takeBackPoints(db, *sale.sale.customerId, amounts.points, now);

        qint64 returnedAfter = sale.returnedUnits();
        for (const ReturnLineRequest &wanted : lines)
            returnedAfter += wanted.qty;
        if (returnedAfter >= sale.soldUnits())
            setSaleStatus(db, sale.sale.id, TransactionStatus::refunded, now);
        return readRefundReceipt(db, refundId);
    });
}

QFuture<Receipt> RefundRepository::getRefundReceipt(const QString &refundId)
{
    return m_db.run([refundId](SQLite::Database &db) { return readRefundReceipt(db, refundId); });
}

} // namespace warmika
