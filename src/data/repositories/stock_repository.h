#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/enums.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/repositories/low_stock_entry.h"
#include "data/repositories/stock_card_row.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class AppDatabase;

// The stock ledger. Stock is never stored: it is the sum of qty_change per key
// (product, optional variant), and a product's own stock (movements without a
// variant) never includes its variants' stock.
class StockRepository
{
public:
    struct NewMovement
    {
        QString productId{};
        std::optional<QString> variantId{};
        qint64 qtyChange = 0;
        StockMovementType type = StockMovementType::adjustment;
        std::optional<QString> note{};
        // Left empty, the job stamps this installation's id.
        QString deviceId{};
    };

    explicit StockRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // Inserts one movement as given (nothing is checked) and returns its id.
    QFuture<QString> addMovement(const NewMovement &movement);

    QFuture<qint64> stockOnHand(const QString &productId,
                                std::optional<QString> variantId = std::nullopt);
    // The same figure, re-read after every committed write to stock_movements.
    std::unique_ptr<LiveQuery<qint64>> watchStockOnHand(const QString &productId,
                                                        std::optional<QString> variantId);

    // Every movement of the key, oldest first.
    QFuture<QList<StockMovement>> history(const QString &productId,
                                          std::optional<QString> variantId = std::nullopt);
    // The movements of the key, oldest first, each with the balance after it.
    QFuture<QList<StockCardRow>> stockCard(const QString &productId,
                                           std::optional<QString> variantId = std::nullopt);

    // created_at of the product's newest sale movement (any variant), if any.
    QFuture<std::optional<QDateTime>> lastMovementDate(const QString &productId);

    // The setting low_stock_threshold as a whole number; 5 when it is missing or
    // not a number.
    QFuture<int> lowStockThreshold();
    static int readLowStockThreshold(SQLite::Database &db);
    // Active, not hidden products (per variant when has_variants is set) whose
    // stock is at most the threshold, lowest stock first. Without a threshold
    // the job reads the stored one.
    QFuture<QList<LowStockEntry>> lowStockEntries();
    QFuture<QList<LowStockEntry>> lowStockEntries(qint64 threshold);
    static QList<LowStockEntry> readLowStockEntries(SQLite::Database &db, qint64 threshold);

    // Display label of a movement type ("Stok Awal", "Penjualan", ...).
    static QString typeLabel(StockMovementType type);

    // Stock of a key inside a job already on the worker.
    static qint64 readStockOnHand(SQLite::Database &db, const QString &productId,
                                  const std::optional<QString> &variantId);

private:
    AppDatabase &m_db;
};

} // namespace warmika
