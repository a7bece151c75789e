#pragma once

#include "data/db/tables/enums.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/providers/cart_item.h"
#include "data/repositories/receipt.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace warmika {

class SettingsRepository;

// Builds a finished sale's receipt and renders it as text (the PDF is the
// receipt area's ReceiptPdfWriter). Holds no state; one shared instance serves
// the whole program.
class ReceiptService
{
public:
    // What the checkout knows once the sale is stored.
    struct SaleDetails
    {
        std::optional<QString> cashierName; // none: the owner served
        qint64 change = 0;
        std::optional<QString> edcBank;
        QString invoiceNo;
        QList<CartItem> items;
        qint64 paid = 0;
        PaymentMethod paymentMethod = PaymentMethod::cash;
        qint64 tax = 0;
    };

    static inline const QString kDefaultStoreName = QStringLiteral("Toko");
    static inline const QString kDefaultFooter = QStringLiteral("Terima kasih atas kunjungan Anda");

    // Reads the shop's identity and the footer from the settings and stamps the
    // receipt with the current time.
    QFuture<Receipt> buildReceipt(const SaleDetails &sale, SettingsRepository &settings) const;

    // The same from settings already read; a missing key is std::nullopt.
    static Receipt assemble(const SaleDetails &sale, const std::optional<QString> &storeName,
                            const std::optional<QString> &storeAddress,
                            const std::optional<QString> &storePhone,
                            const std::optional<QString> &storeEmail,
                            const std::optional<QString> &footer, const QDateTime &now);

    // A stored sale's receipt as it was sold: the stored lines, totals and
    // time, the method with the bank of a card sale, and no cashier (sales do
    // not record who served). A missing setting takes the default; a store
    // name stored empty stays empty.
    static Receipt fromStoredSale(const Transaction &sale, const QList<TransactionItem> &items,
                                  const std::optional<QString> &storeName,
                                  const std::optional<QString> &storeAddress,
                                  const std::optional<QString> &storePhone,
                                  const std::optional<QString> &storeEmail,
                                  const std::optional<QString> &footer);

    // One row per line, each ending with a line feed; no alignment or wrapping.
    static QString renderAsText(const Receipt &receipt);
};

} // namespace warmika
