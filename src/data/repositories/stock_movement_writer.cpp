/*
 * Adds rows to the stock ledger through one prepared insert. The constructor fixes the device id
 * and the time shared by all rows, and each call to add binds one entry, runs the insert and
 * returns the row's new id.
 */
#include "data/repositories/stock_movement_writer.h"

#include "core/ids.h"
#include "data/db/sql.h"
#include "data/db/tables/table_support.h"

namespace warmika {

namespace {

// The values bound in add follow this column order.
const char *const kInsert =
    "INSERT INTO \"stock_movements\" (\"id\", \"product_id\", \"variant_id\", \"qty_change\", "
    "\"type\", \"ref_type\", \"ref_id\", \"note\", \"created_at\", \"device_id\") "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

StockMovementWriter::StockMovementWriter(SQLite::Database &db, QString deviceId, QDateTime at)
    : m_insert(db, kInsert)
    , m_deviceId(std::move(deviceId))
    , m_at(std::move(at))
{
}

QString StockMovementWriter::add(const Entry &entry)
{
    const QString id = newId();
    // SQLite refuses new bindings on a statement that has run until it is reset.
    m_insert.reset();
    sql::bindAll(m_insert, {id, entry.productId, toSql(entry.variantId), entry.qtyChange,
                            toSql(entry.type), toSql(entry.refType), toSql(entry.refId),
                            toSql(entry.note), toSql(m_at), m_deviceId});
    m_insert.exec();
    return id;
}

} // namespace warmika
