#include "data/db/shared_tables.h"

#include "data/db/schema.h"
#include "data/db/sql.h"
#include "data/db/tables/cash_movements_table.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/drawer_openings_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/refund_items_table.h"
#include "data/db/tables/refunds_table.h"
#include "data/db/tables/sale_voids_table.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/settings_table.h"
#include "data/db/tables/shifts_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/sync_devices_table.h"
#include "data/db/tables/sync_outbox_table.h"
#include "data/db/tables/sync_state_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/db/tables/z_reports_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Kind = SharedTable::Kind;

// The table's columns, then those the program adds to a file lacking them on
// opening (schema::addedColumns(): a sale's shift, later a location): a
// column added that way travels without a line here.
QStringList columnsOf(const TableInfo &table, const QStringList &keptHere = {})
{
    QStringList out;
    for (const char *column : table.columns)
        out << QString::fromLatin1(column);
    for (const schema::AddedColumn &added : schema::addedColumns()) {
        if (qstrcmp(added.table, table.name) == 0)
            out << QString::fromLatin1(added.column);
    }
    out.removeIf([&](const QString &name) { return keptHere.contains(name); });
    return out;
}

SharedTable writtenOnce(const TableInfo &table)
{
    SharedTable t;
    t.server = t.local = QString::fromLatin1(table.name);
    t.kind = Kind::WrittenOnce;
    t.columns = columnsOf(table);
    return t;
}

SharedTable changedInPlace(const TableInfo &table, const QStringList &keptHere = {})
{
    SharedTable t;
    t.server = t.local = QString::fromLatin1(table.name);
    t.kind = Kind::ChangedInPlace;
    t.columns = columnsOf(table, keptHere);
    return t;
}

// A record of the shop's selling (a sale and what follows it: its lines, its
// undoing, the drawer, the shifts): a computer joining the shop takes these
// after the catalog and the stock, its counter open by then.
SharedTable salesRecord(SharedTable t, SharedTable::RowStep afterInsert = {})
{
    t.laterWhenJoining = true;
    t.afterInsert = std::move(afterInsert);
    return t;
}

QString textOf(const QJsonObject &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// A customer's points, as every computer counts them: one per whole
// kRupiahPerPoint of each of their sales not voided, of what its refunds left
// of its total. The same as the counter the computer that sold or undid it
// keeps (each sale adds, each undo takes back).
const char *const kPointsOfSales =
    "SELECT COALESCE(SUM(MAX(t.\"total\" - (SELECT COALESCE(SUM(f.\"total\"), 0) FROM "
    "\"refunds\" AS f WHERE f.\"transaction_id\" = t.\"id\"), 0) / 10000), 0) FROM "
    "\"transactions\" AS t WHERE t.\"customer_id\" = ?1 AND t.\"status\" <> 'void'";
static_assert(CustomersTable::kRupiahPerPoint == 10000, "kPointsOfSales divides by 10000");

// Counts the customer's points again from their sales here; the time stamp
// stays (the points are no change the other computers are told of).
void recountPoints(SQLite::Database &db, const QString &customerId)
{
    SQLite::Statement sum(db, kPointsOfSales);
    sql::bind(sum, 1, customerId);
    const qint64 points = sum.executeStep() ? sum.getColumn(0).getInt64() : 0;
    SQLite::Statement st(
        db, "UPDATE \"customers\" SET \"points\" = ? WHERE \"id\" = ? AND \"points\" IS NOT ?");
    sql::bindAll(st, {points, customerId, points});
    st.exec();
}

std::optional<QString> customerOfSale(SQLite::Database &db, const QString &saleId)
{
    SQLite::Statement st(db, "SELECT \"customer_id\" FROM \"transactions\" WHERE \"id\" = ?");
    sql::bind(st, 1, saleId);
    if (!st.executeStep() || st.getColumn(0).isNull())
        return std::nullopt;
    return QString::fromStdString(st.getColumn(0).getString());
}

qint64 countOf(SQLite::Database &db, const char *sql, const QString &saleId)
{
    SQLite::Statement st(db, sql);
    sql::bind(st, 1, saleId);
    return st.executeStep() ? st.getColumn(0).getInt64() : 0;
}

// The sale's status from the undoing this file holds of it, in whatever order
// its rows came: void once its void is here; returned in full while the lines
// of the refunds here bring back every unit of the lines here (a line that
// came after its refund makes it partly returned again). True when anything
// undid it.
bool settleSale(SQLite::Database &db, const QString &saleId)
{
    if (countOf(db, "SELECT COUNT(*) FROM \"sale_voids\" WHERE \"transaction_id\" = ?", saleId) >
        0) {
        SQLite::Statement voided(
            db, "UPDATE \"transactions\" SET \"status\" = 'void', \"updated_at\" = (SELECT "
                "\"created_at\" FROM \"sale_voids\" WHERE \"transaction_id\" = ?1) WHERE "
                "\"id\" = ?1 AND \"status\" <> 'void'");
        sql::bind(voided, 1, saleId);
        voided.exec();
        return true;
    }
    if (countOf(db, "SELECT COUNT(*) FROM \"refunds\" WHERE \"transaction_id\" = ?", saleId) == 0)
        return false;
    const qint64 sold = countOf(
        db,
        "SELECT COALESCE(SUM(\"qty\"), 0) FROM \"transaction_items\" WHERE \"transaction_id\" = ?",
        saleId);
    const qint64 back = countOf(db,
                                "SELECT COALESCE(SUM(ri.\"qty\"), 0) FROM \"refund_items\" AS ri "
                                "JOIN \"refunds\" AS f ON f.\"id\" = ri.\"refund_id\" WHERE "
                                "ri.\"transaction_id\" = ?",
                                saleId);
    if (sold == 0)
        return true; // its lines come later, and settle it then
    SQLite::Statement st(
        db, back >= sold
                ? "UPDATE \"transactions\" SET \"status\" = 'refunded', \"updated_at\" = (SELECT "
                  "MAX(\"created_at\") FROM \"refunds\" WHERE \"transaction_id\" = ?1) WHERE "
                  "\"id\" = ?1 AND \"status\" = 'completed'"
                : "UPDATE \"transactions\" SET \"status\" = 'completed' WHERE \"id\" = ?1 AND "
                  "\"status\" = 'refunded'");
    sql::bind(st, 1, saleId);
    st.exec();
    return true;
}

// A customer row that arrives from another computer is given the points of
// the sales this file holds for them (never the other computer's counter);
// each sale that arrives later adds its own below.
void customerArrived(SQLite::Database &db, const QJsonObject &row)
{
    recountPoints(db, textOf(row, "id"));
}

// A sale of another computer adds its points here, as the sale did there
// (whether or not the customer is hidden; nothing for a customer this file
// does not hold yet: customerArrived counts the sale when the row comes). A
// sale undone before it came, or whose undoing came first, is counted again.
void saleArrived(SQLite::Database &db, const QJsonObject &row)
{
    const QString saleId = textOf(row, "id");
    const bool undone = settleSale(db, saleId);
    const QJsonValue customer = row.value(u"customer_id"_s);
    if (!customer.isString())
        return;
    if (undone || textOf(row, "status") != u"completed"_s) {
        recountPoints(db, customer.toString());
        return;
    }
    const qint64 points = row.value(u"total"_s).toInteger() / CustomersTable::kRupiahPerPoint;
    if (points < 1)
        return;
    SQLite::Statement st(db,
                         "UPDATE \"customers\" SET \"points\" = \"points\" + ? WHERE \"id\" = ?");
    sql::bindAll(st, {points, customer.toString()});
    st.exec();
}

// A void or refund of another computer: the sale's status, then what its
// customer keeps of the points. Nothing before the sale is here (its arrival
// settles it).
void undoArrived(SQLite::Database &db, const QJsonObject &row)
{
    const QString saleId = textOf(row, "transaction_id");
    settleSale(db, saleId);
    if (const std::optional<QString> customer = customerOfSale(db, saleId))
        recountPoints(db, *customer);
}

// A refund's line, or a sale's line after its refund: the sale may be
// returned in full (or no longer).
void lineArrived(SQLite::Database &db, const QJsonObject &row)
{
    settleSale(db, textOf(row, "transaction_id"));
}

// The shop's computers as the server lists them. This computer's name is
// what the owner gave it here; the server has it from this computer.
void deviceSeen(SQLite::Database &db, const QJsonObject &row)
{
    SQLite::Statement st(
        db, "INSERT INTO \"sync_devices\" (\"id\", \"name\", \"last_seen_at\", \"rows_waiting\", "
            "\"updated_at\") VALUES (?, ?, ?, ?, ?) ON CONFLICT (\"id\") DO UPDATE SET \"name\" = "
            "CASE WHEN \"sync_devices\".\"id\" = (SELECT \"value\" FROM \"settings\" WHERE "
            "\"key\" = 'device_id') THEN \"sync_devices\".\"name\" ELSE excluded.\"name\" END, "
            "\"last_seen_at\" = excluded.\"last_seen_at\", \"rows_waiting\" = "
            "excluded.\"rows_waiting\", \"updated_at\" = excluded.\"updated_at\"");
    sql::bind(st, 1, textOf(row, "id"));
    sql::bind(st, 2, textOf(row, "name"));
    sql::bind(st, 3, sharedtables::sqlValueOf(row.value(u"last_seen_at"_s)));
    sql::bind(st, 4, row.value(u"rows_waiting"_s).toInteger());
    sql::bind(st, 5, row.value(u"updated_at"_s).toInteger());
    st.exec();
}

// A picture of the shop travels as a data URL of its bytes, at most this large:
// a photo from a camera is for the shop's own computer, not for every till.
constexpr qint64 kMaxSharedPicture = 2 * 1024 * 1024;

// The picture's kind by its first bytes; empty when it is none the program shows.
QString pictureKind(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return u"png"_s;
    if (bytes.startsWith("\xff\xd8\xff"))
        return u"jpeg"_s;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return u"gif"_s;
    if (bytes.startsWith("BM"))
        return u"bmp"_s;
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return u"webp"_s;
    return {};
}

// The shop's pictures from other computers live beside the data file.
QString picturesFolder(SQLite::Database &db)
{
    const char *file = sqlite3_db_filename(db.getHandle(), "main");
    return QFileInfo(QString::fromUtf8(file ? file : "")).absoluteDir().filePath(u"shop_images"_s);
}

std::optional<QJsonObject> settingLeaving(SQLite::Database &, const QJsonObject &row)
{
    const QString key = textOf(row, "key");
    if (!SettingKeys::pictureKeys().contains(key))
        return row;
    QFile picture(textOf(row, "value"));
    if (!picture.exists())
        return std::nullopt; // a picture moved away: the others keep theirs
    if (picture.size() > kMaxSharedPicture) {
        throw std::runtime_error(
            QString(u"Gambar terlalu besar untuk dibagikan (lebih dari 2 MB): "_s +
                    QFileInfo(picture).fileName())
                .toStdString());
    }
    if (!picture.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = picture.readAll();
    const QString kind = pictureKind(bytes);
    if (kind.isEmpty())
        throw std::runtime_error("Berkas gambar tidak dikenali");
    QJsonObject out = row;
    out.insert(u"value"_s, QString(u"data:image/"_s + kind + u";base64,"_s +
                                   QString::fromLatin1(bytes.toBase64())));
    return out;
}

QJsonObject settingArriving(SQLite::Database &db, const QJsonObject &row)
{
    const QString key = textOf(row, "key");
    if (!SettingKeys::pictureKeys().contains(key))
        return row;
    // Only a picture the program can show is written, under a name of ours.
    const QString value = textOf(row, "value");
    const qsizetype comma = value.indexOf(u',');
    if (!value.startsWith(u"data:image/"_s) || comma < 0)
        throw std::invalid_argument("Gambar toko tidak dapat dibaca");
    const QByteArray bytes = QByteArray::fromBase64(value.mid(comma + 1).toLatin1());
    const QString kind = pictureKind(bytes);
    if (kind.isEmpty() || bytes.size() > kMaxSharedPicture)
        throw std::invalid_argument("Gambar toko tidak dapat dibaca");
    const QDir folder(picturesFolder(db));
    if (!QDir().mkpath(folder.path()))
        throw std::runtime_error("Folder gambar toko tidak dapat dibuat");
    const QString path = folder.filePath(key + u'.' + kind);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Gambar toko tidak dapat disimpan");
    QJsonObject out = row;
    out.insert(u"value"_s, path);
    return out;
}

QString sqlQuoted(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\'', u"''"_s);
    return u'\'' + escaped + u'\'';
}

QString columnRef(const QString &prefix, const QString &column)
{
    return prefix + u'"' + column + u'"';
}

// Recording only while the file belongs to a shop, and never the rows the
// sync itself is taking in.
QString recordingCondition(const SharedTable &t, const QString &row)
{
    QString condition = u"EXISTS (SELECT 1 FROM \"sync_state\" WHERE \"key\" = "_s +
                        sqlQuoted(SyncStateTable::kShopId) +
                        u") AND NOT EXISTS (SELECT 1 FROM \"sync_state\" WHERE \"key\" = "_s +
                        sqlQuoted(SyncStateTable::kApplying) + u')';
    if (!t.filterColumn.isEmpty()) {
        QStringList values;
        for (const QString &value : t.filterValues)
            values << sqlQuoted(value);
        condition +=
            u" AND "_s + columnRef(row, t.filterColumn) + u" IN ("_s + values.join(u", "_s) + u')';
    }
    return condition;
}

QString outboxBody(const SharedTable &t)
{
    const QString entry =
        u"\"table_name\" = "_s + sqlQuoted(t.server) + u" AND \"row_id\" = NEW.\""_s + t.key + u'"';
    QString body;
    // A record changed in place keeps one entry, at the place of its last change.
    if (t.kind == Kind::ChangedInPlace)
        body += u"DELETE FROM \"sync_outbox\" WHERE "_s + entry + u"; "_s;
    body += u"INSERT INTO \"sync_outbox\" (\"table_name\", \"row_id\") VALUES ("_s +
            sqlQuoted(t.server) + u", NEW.\""_s + t.key + u"\"); "_s;
    return body;
}

} // namespace

QString SharedTable::conflictTarget() const
{
    return conflict.isEmpty() ? key : conflict;
}

bool SharedTable::shares(const QString &filterValue) const
{
    return filterColumn.isEmpty() || filterValues.contains(filterValue);
}

namespace sharedtables {

const std::vector<SharedTable> &all()
{
    static const std::vector<SharedTable> tables = [] {
        std::vector<SharedTable> t;
        t.push_back(changedInPlace(CategoriesTable::info()));
        // A picture is a file on this computer: its path means nothing on another.
        t.push_back(changedInPlace(ProductsTable::info(), {u"image_path"_s}));
        t.push_back(changedInPlace(ProductVariantsTable::info()));
        // The points are the sum of the customer's sales, kept by each computer.
        SharedTable customers = changedInPlace(CustomersTable::info(), {u"points"_s});
        customers.afterInsert = customerArrived;
        t.push_back(std::move(customers));
        t.push_back(changedInPlace(CashiersTable::info()));
        // The shop-wide settings only; a computer's own (its id, printer,
        // backup folder, set-up, owner PIN) never leave it.
        SharedTable settings;
        settings.server = u"shop_settings"_s;
        settings.local = QString::fromLatin1(SettingsTable::kName);
        settings.kind = Kind::ChangedInPlace;
        settings.key = u"key"_s;
        settings.conflict = u"shop_id,key"_s;
        settings.columns = columnsOf(SettingsTable::info());
        settings.filterColumn = u"key"_s;
        settings.filterValues = SettingKeys::sharedKeys();
        settings.stampColumn = u"updated_at"_s;
        settings.firstComputerOnly = true;
        settings.outgoing = settingLeaving;
        settings.incoming = settingArriving;
        t.push_back(std::move(settings));

        t.push_back(salesRecord(writtenOnce(TransactionsTable::info()), saleArrived));
        t.push_back(salesRecord(writtenOnce(TransactionItemsTable::info()), lineArrived));
        // Voids and refunds, a refund's lines before it, all before the stock
        // movements and debt entries the server checks against them.
        t.push_back(salesRecord(writtenOnce(SaleVoidsTable::info()), undoArrived));
        t.push_back(salesRecord(writtenOnce(RefundItemsTable::info()), lineArrived));
        t.push_back(salesRecord(writtenOnce(RefundsTable::info()), undoArrived));
        t.push_back(writtenOnce(StockMovementsTable::info()));
        t.push_back(writtenOnce(CustomerDebtPaymentsTable::info()));
        t.push_back(salesRecord(writtenOnce(DrawerOpeningsTable::info())));
        // Another computer's shifts and Z reports are only shown here (never
        // counted in this computer's drawer); a Z report after its shift.
        t.push_back(salesRecord(writtenOnce(ShiftsTable::info())));
        t.push_back(salesRecord(writtenOnce(CashMovementsTable::info())));
        t.push_back(salesRecord(writtenOnce(ZReportsTable::info())));

        // Each computer sends its own row itself (its name, what it still has
        // to send); the server stamps when it was last seen.
        SharedTable devices;
        devices.server = u"devices"_s;
        devices.local = QString::fromLatin1(SyncDevicesTable::kName);
        devices.kind = Kind::ChangedInPlace;
        devices.columns = columnsOf(SyncDevicesTable::info());
        devices.conflict = u"shop_id,id"_s;
        devices.viaOutbox = false;
        devices.apply = deviceSeen;
        t.push_back(std::move(devices));
        return t;
    }();
    return tables;
}

const SharedTable *byServerName(const QString &server)
{
    for (const SharedTable &t : all()) {
        if (t.server == server)
            return &t;
    }
    return nullptr;
}

SqlValue sqlValueOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return qint64(value.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const qint64 whole = value.toInteger();
        if (double(whole) == value.toDouble() || value.toDouble() != value.toDouble())
            return whole;
        return value.toDouble();
    }
    case QJsonValue::String:
        return value.toString();
    default:
        return SqlValue{};
    }
}

QJsonValue jsonValueOf(const SQLite::Column &column)
{
    if (column.isNull())
        return QJsonValue::Null;
    if (column.isInteger())
        return QJsonValue(qint64(column.getInt64()));
    if (column.isFloat())
        return QJsonValue(column.getDouble());
    return QJsonValue(QString::fromStdString(column.getString()));
}

std::vector<Trigger> outboxTriggers()
{
    std::vector<Trigger> triggers;
    for (const SharedTable &t : all()) {
        if (!t.viaOutbox)
            continue;
        const QString prefix = u"sync_outbox_"_s + t.local;
        triggers.push_back({prefix + u"_insert"_s,
                            u"CREATE TRIGGER \""_s + prefix + u"_insert\" AFTER INSERT ON \""_s +
                                t.local + u"\" WHEN "_s + recordingCondition(t, u"NEW."_s) +
                                u" BEGIN "_s + outboxBody(t) + u"END"_s});
        if (t.kind != Kind::ChangedInPlace)
            continue;
        // A change of the time stamp alone (a sale adding points) is no change
        // for the other computers.
        QStringList changed;
        for (const QString &column : t.columns) {
            if (column != u"updated_at"_s && column != t.stampColumn)
                changed << columnRef(u"NEW."_s, column) + u" IS NOT "_s +
                               columnRef(u"OLD."_s, column);
        }
        triggers.push_back({prefix + u"_update"_s,
                            u"CREATE TRIGGER \""_s + prefix + u"_update\" AFTER UPDATE ON \""_s +
                                t.local + u"\" WHEN "_s + recordingCondition(t, u"NEW."_s) +
                                u" AND ("_s + changed.join(u" OR "_s) + u") BEGIN "_s +
                                outboxBody(t) + u"END"_s});
    }
    return triggers;
}

void createOutboxTriggers(SQLite::Database &db)
{
    QHash<QString, QString> existing;
    {
        SQLite::Statement st(db, "SELECT \"name\", \"sql\" FROM \"sqlite_master\" WHERE \"type\" "
                                 "= 'trigger' AND \"name\" LIKE 'sync\\_outbox\\_%' ESCAPE '\\'");
        while (st.executeStep()) {
            existing.insert(QString::fromStdString(st.getColumn(0).getString()),
                            QString::fromStdString(st.getColumn(1).getString()));
        }
    }
    const std::vector<Trigger> wanted = outboxTriggers();
    bool upToDate = existing.size() == qsizetype(wanted.size());
    for (const Trigger &trigger : wanted)
        upToDate = upToDate && existing.value(trigger.name) == trigger.sql;
    if (upToDate)
        return; // the usual opening: nothing is written
    // Inside the caller's savepoint: all the triggers change, or none.
    for (auto it = existing.cbegin(); it != existing.cend(); ++it)
        db.exec(QString(u"DROP TRIGGER IF EXISTS \""_s + it.key() + u'"').toStdString());
    for (const Trigger &trigger : wanted)
        db.exec(trigger.sql.toStdString());
}

QString outboxIndexSql()
{
    QStringList tables;
    for (const SharedTable &t : all()) {
        if (t.kind == Kind::ChangedInPlace)
            tables << u"\"table_name\" = "_s + sqlQuoted(t.server);
    }
    return u"CREATE INDEX \""_s + QLatin1String(SyncOutboxTable::kRowIndexName) +
           u"\" ON \"sync_outbox\" (\"table_name\", \"row_id\") WHERE "_s + tables.join(u" OR "_s);
}

void createOutboxIndex(SQLite::Database &db)
{
    db.exec(QString(u"DROP INDEX IF EXISTS \""_s +
                    QLatin1String(SyncOutboxTable::kOldRowIndexName) + u'"')
                .toStdString());
    const QString wanted = outboxIndexSql();
    SQLite::Statement st(db, "SELECT \"sql\" FROM \"sqlite_master\" WHERE \"type\" = 'index' "
                             "AND \"name\" = ?");
    st.bind(1, SyncOutboxTable::kRowIndexName);
    const bool found = st.executeStep();
    if (found && QString::fromStdString(st.getColumn(0).getString()) == wanted)
        return; // the usual opening: nothing is written
    st.reset();
    if (found) {
        db.exec(QString(u"DROP INDEX \""_s + QLatin1String(SyncOutboxTable::kRowIndexName) + u'"')
                    .toStdString());
    }
    db.exec(wanted.toStdString());
}

QString pendingEntrySql(const SharedTable &t)
{
    return u"SELECT 1 FROM \"sync_outbox\" WHERE \"table_name\" = "_s + sqlQuoted(t.server) +
           u" AND \"row_id\" = ?"_s;
}

void dropOutboxTriggers(SQLite::Database &db)
{
    for (const Trigger &trigger : outboxTriggers())
        db.exec(QString(u"DROP TRIGGER IF EXISTS \""_s + trigger.name + u'"').toStdString());
}

bool isOwnTrigger(const QString &name, const QString &sql)
{
    for (const Trigger &trigger : outboxTriggers()) {
        if (trigger.name == name)
            return trigger.sql == sql;
    }
    return false;
}

} // namespace sharedtables

} // namespace warmika
