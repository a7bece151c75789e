#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/enums.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/repositories/low_stock_entry.h"
#include "data/repositories/low_stock_list.h"
#include "data/repositories/stock_by_product.h"
#include "data/repositories/stock_card_row.h"
#include "data/repositories/stock_take_result.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class AppDatabase;

// The stock ledger. Stock is the sum of qty_change per key (product, optional
// variant), and a product's own stock (movements without a variant) never
// includes its variants' stock. The ledger is the truth: a key's stock on hand
// and its stock card are read from it; the lists over the whole catalog (the
// low-stock list, the tiles' figures) read the balances that triggers keep
// equal to its sums (StockBalancesTable), and sum the ledger where a file has
// none.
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

    // The own stock of the given products in one read (bound in chunks of
    // kIdsPerRead), re-read after every committed write to stock_movements:
    // the figures of a screenful of tiles for one job.
    std::unique_ptr<LiveQuery<StockByProduct>> watchOwnStock(const QList<QString> &productIds);
    static LiveQuery<StockByProduct>::Reader ownStockReader(QList<QString> productIds);
    static StockByProduct readOwnStock(SQLite::Database &db, const QList<QString> &productIds);
    static constexpr qsizetype kIdsPerRead = 500;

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

    // ---- what the stock screens write: one transaction per call, with this
    // installation's device id read inside it ----

    // The most one entry may move or count. A mistyped run of zeros would
    // otherwise stay in the append-only ledger, and a sum of a few such rows
    // could overflow SQLite's integers and make the key unreadable.
    static constexpr qint64 kMaxEntryQuantity = 1'000'000;

    // Goods received ("purchase"): + quantity, 1 to kMaxEntryQuantity; a blank
    // note is stored as none. Returns the new movement's id.
    QFuture<QString> recordStockIn(const QString &productId, std::optional<QString> variantId,
                                   qint64 quantity, const QString &note);
    // A manual correction ("adjustment") of + or - 1 to kMaxEntryQuantity,
    // with its reason as the note; a blank reason is refused.
    QFuture<QString> recordAdjustment(const QString &productId, std::optional<QString> variantId,
                                      qint64 qtyChange, const QString &reason);
    // A physical count ("opname"): the recorded stock is read in the same
    // transaction as the write, so a sale that committed after the screen
    // showed its figure is counted in. Writes one movement of the difference
    // with the note "Stok opname", or nothing when the count matches.
    QFuture<StockTakeResult> recordStockTake(const QString &productId,
                                             std::optional<QString> variantId, qint64 counted);
    static inline const QString kStockTakeNote = QStringLiteral("Stok opname");

    // The stored threshold and the low-stock list drawn up with it, re-read
    // after every committed write to the ledger, the catalog or the settings.
    std::unique_ptr<LiveQuery<LowStockList>> watchLowStock();
    // Stores low_stock_threshold as the decimal text of 0 to kMaxEntryQuantity.
    QFuture<void> saveLowStockThreshold(qint64 threshold);

private:
    AppDatabase &m_db;
};

} // namespace warmika
