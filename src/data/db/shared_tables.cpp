#include "data/db/shared_tables.h"

#include "data/db/sql.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/drawer_openings_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/settings_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/sync_devices_table.h"
#include "data/db/tables/sync_outbox_table.h"
#include "data/db/tables/sync_state_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"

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

QStringList columnsOf(const TableInfo &table, const QStringList &keptHere = {})
{
    QStringList out;
    for (const char *column : table.columns) {
        const QString name = QString::fromLatin1(column);
        if (!keptHere.contains(name))
            out << name;
    }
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

QString textOf(const QJsonObject &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// The points a sale earns: one per whole kRupiahPerPoint of its total.
const char *const kPointsOfSales = "SELECT COALESCE(SUM(\"total\" / 10000), 0) FROM "
                                   "\"transactions\" WHERE \"customer_id\" = ? AND \"total\" >= "
                                   "10000";
static_assert(CustomersTable::kRupiahPerPoint == 10000, "kPointsOfSales divides by 10000");

// A customer's points are the sum of what their sales earned, on every
// computer: a customer row that arrives from another computer is given the
// points of the sales this file holds for them (never the other computer's
// counter), and each sale that arrives later adds its own below.
void customerArrived(SQLite::Database &db, const QJsonObject &row)
{
    SQLite::Statement sum(db, kPointsOfSales);
    sum.bind(1, textOf(row, "id").toStdString());
    const qint64 points = sum.executeStep() ? sum.getColumn(0).getInt64() : 0;
    if (points == 0)
        return;
    SQLite::Statement st(db, "UPDATE \"customers\" SET \"points\" = ? WHERE \"id\" = ?");
    sql::bindAll(st, {points, textOf(row, "id")});
    st.exec();
}

// A sale of another computer adds its points here, as the sale did there
// (whether or not the customer is hidden; nothing for a customer this file
// does not hold yet: customerArrived counts the sale when the row comes).
void saleArrived(SQLite::Database &db, const QJsonObject &row)
{
    const QJsonValue customer = row.value(u"customer_id"_s);
    if (!customer.isString())
        return;
    const qint64 points = row.value(u"total"_s).toInteger() / CustomersTable::kRupiahPerPoint;
    if (points < 1)
        return;
    SQLite::Statement st(db,
                         "UPDATE \"customers\" SET \"points\" = \"points\" + ? WHERE \"id\" = ?");
    sql::bindAll(st, {points, customer.toString()});
    st.exec();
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

bool SharedTable::isSalesRecord() const
{
    return server == QLatin1String(TransactionsTable::kName) ||
           server == QLatin1String(TransactionItemsTable::kName) ||
           server == QLatin1String(DrawerOpeningsTable::kName);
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

        SharedTable sales = writtenOnce(TransactionsTable::info());
        sales.afterInsert = saleArrived;
        t.push_back(std::move(sales));
        t.push_back(writtenOnce(TransactionItemsTable::info()));
        t.push_back(writtenOnce(StockMovementsTable::info()));
        t.push_back(writtenOnce(CustomerDebtPaymentsTable::info()));
        t.push_back(writtenOnce(DrawerOpeningsTable::info()));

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
