#pragma once

#include "data/db/tables/enums.h"

#include <QDateTime>
#include <QString>

#include <SQLiteCpp/Statement.h>

#include <optional>

namespace SQLite {
class Database;
}

namespace warmika {

// The one place a stock movement row is filled: every write to the ledger
// (opening stock, stock in, adjustments, counts, sales, imports) adds its rows
// through a writer, inside the caller's own job and transaction. The ledger
// is append-only; what a row means is its type and its reference.
//
// The insert is prepared once per writer, so the thousands of rows of an
// import cost no more than the inserts themselves.
class StockMovementWriter
{
public:
    struct Entry
    {
        QString productId{};
        std::optional<QString> variantId{}; // none: the product's own stock
        qint64 qtyChange = 0;
        StockMovementType type = StockMovementType::adjustment;
        std::optional<QString> note{};
        // What the movement belongs to: a sale's lines point at the sale.
        std::optional<QString> refType{};
        std::optional<QString> refId{};
    };

    // What a sale's movements refer to: the sale's row in "transactions".
    static inline const QString kSaleRef = QStringLiteral("transaction");

    // Every row this writer adds is stamped with `deviceId` and the instant
    // `at` (stored in whole seconds).
    StockMovementWriter(SQLite::Database &db, QString deviceId, QDateTime at);

    // Inserts one row with a new id and returns that id.
    QString add(const Entry &entry);

private:
    SQLite::Statement m_insert;
    const QString m_deviceId;
    const QDateTime m_at;
};

} // namespace warmika
