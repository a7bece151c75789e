#pragma once

#include "data/db/tables/refund_items_table.h"
#include "data/db/tables/refunds_table.h"
#include "data/db/tables/sale_voids_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/repositories/receipt.h"
#include "data/repositories/shop_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace warmika {

// Builds a stored sale's receipt and renders it as text (the PDF is the
// receipt area's ReceiptPdfWriter). Holds no state.
class ReceiptService
{
public:
    // The receipt handed out at the counter always names the shop; one
    // reopened from the sales history shows the name as stored, even empty.
    enum class Occasion { Sale, Reopened };

    static inline const QString kDefaultStoreName = QStringLiteral("Toko");

    // The one receipt of a sale, from its stored rows: the stored lines,
    // totals and time, the method with the bank of a card sale, and the shop
    // as the settings hold it now. `cashierName` none: the owner served.
    static Receipt fromStoredSale(const Transaction &sale, const QList<TransactionItem> &items,
                                  const StoreIdentity &shop, const ReceiptSettings &wording,
                                  const std::optional<QString> &cashierName, Occasion occasion);

    // A refund's receipt, the "Struk Retur", from its stored rows: the goods
    // that came back at the price they were sold at, the money as it went
    // back, and the sale's invoice number. `cashierName` none: the owner did it.
    static Receipt fromStoredRefund(const Refund &refund, const QList<RefundItem> &items,
                                    const Transaction &sale, const StoreIdentity &shop,
                                    const ReceiptSettings &wording);

    // What a reopened receipt says of what undid its sale since: a void, or
    // each refund with its number and amount.
    static QStringList remarksFor(const std::optional<SaleVoid> &voided,
                                  const QList<Refund> &refunds);

    // The rows of the left-aligned block under the shop: the number, the time,
    // who served and how it was paid (for a refund: the sale it returns and who
    // approved it).
    static QStringList infoRows(const Receipt &receipt);

    // One amount row of the totals: its label and its amount as printed.
    struct AmountRow
    {
        QString label;
        QString amount;
        bool bold = false;
    };
    // Subtotal, tax (when there is any), total, paid and change; for a refund
    // the total returned and how it went back.
    static QList<AmountRow> amountRows(const Receipt &receipt);
    // The rows after the totals: the reason of a refund; empty for a sale.
    static QStringList closingRows(const Receipt &receipt);

    // One row per line, each ending with a line feed; no alignment or wrapping.
    static QString renderAsText(const Receipt &receipt);
};

} // namespace warmika
