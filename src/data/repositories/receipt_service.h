#pragma once

#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/repositories/receipt.h"
#include "data/repositories/shop_settings.h"

#include <QList>
#include <QString>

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

    // One row per line, each ending with a line feed; no alignment or wrapping.
    static QString renderAsText(const Receipt &receipt);
};

} // namespace warmika
