#pragma once

#include "data/db/tables/cashiers_table.h"
#include "data/repositories/receipt.h"
#include "data/repositories/sale_returns.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace warmika {

class AppDatabase;

// Undoes sales: a void of a whole sale of today, and returns of part or all
// of a past sale. Each is one transaction that checks everything again
// inside it (what is left to return, who may, how far back), so two screens
// or a second press can never undo more than was sold. Every undo is a row of
// its own, written once, with who did it, when and why; the sale's own row
// only changes its status.
class RefundRepository
{
public:
    // Who asks: the person on duty (none: the owner), and the owner PIN a
    // cashier typed. The owner may always; a cashier needs the owner PIN
    // while one is set.
    struct Actor
    {
        std::optional<Cashier> cashier{};
        std::optional<QString> ownerPin{};
    };

    struct VoidRequest
    {
        QString saleId{};
        QString reason{};
        Actor actor{};
        // Left empty, the job stamps this installation's id.
        QString deviceId{};
    };

    struct RefundRequest
    {
        QString saleId{};
        QList<ReturnLineRequest> lines{};
        QString reason{};
        Actor actor{};
        QString deviceId{};
    };

    // The movements' reference to what brought the stock back.
    static inline const QString kRefundRef = QStringLiteral("refund");
    static inline const QString kVoidRef = QStringLiteral("sale_void");

    static inline const QString kNeedsOwnerPin = QStringLiteral("Perlu PIN Pemilik.");
    static inline const QString kWrongOwnerPin = QStringLiteral("PIN Pemilik salah.");
    static inline const QString kNeedsReason = QStringLiteral("Alasan wajib diisi.");
    // With "Wajib buka shift sebelum berjualan" on: the cash of an undo goes
    // out of a counted drawer too.
    static inline const QString kNoShift =
        QStringLiteral("Shift belum dibuka. Buka shift dulu sebelum retur atau pembatalan.");

    explicit RefundRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // The sale with its lines, what came back of each, its void and refunds,
    // its customer's debt and the rules that apply now.
    QFuture<SaleReturns> getSaleReturns(const QString &saleId);

    // Voids the sale: status `void`, a `return` movement per line, the debt
    // entry reversed, the points taken back, one sale_voids row. Answers the
    // sale's receipt, which now says it was voided.
    QFuture<Receipt> voidSale(const VoidRequest &request);

    // Records a refund with its own number: its lines, a `return` movement
    // for each line that goes back into stock, the money off the debt and in
    // cash, the points taken back; the sale reads `refunded` once nothing of
    // it is left. Answers the "Struk Retur".
    QFuture<Receipt> createRefund(const RefundRequest &request);

    // A stored refund's "Struk Retur", for printing again.
    QFuture<Receipt> getRefundReceipt(const QString &refundId);

    // "RTR-yyyyMMdd-HHmmss-" and the first 8 characters of the refund's id;
    // the time is written in local time.
    static QString makeRefundNumber(const QDateTime &now, const QString &refundId);

private:
    AppDatabase &m_db;
};

} // namespace warmika
