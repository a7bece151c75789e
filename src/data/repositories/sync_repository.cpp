/*
 * Keeps this file's side of the exchange with the shop's server. join() ties the file to a shop
 * and sets, per table, how far rows have been pulled and which older rows are still to be sent.
 * nextWindow() then gathers rows from the outbox and those older ranges; its entries stay until
 * acknowledge() or setAside() removes them, so an unconfirmed window is simply read again.
 * applyPulled() takes the other direction, writing a page and its position in one transaction.
 * Jobs that move rows first check that the file still belongs to the shop they were started for.
 */
#include "data/repositories/sync_repository.h"

#include "core/clock.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/shared_tables.h"
#include "data/db/sql.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/sync_state_table.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"

#include <QJsonDocument>
#include <QSet>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Kind = SharedTable::Kind;

// Statement text built with QStringBuilder, as SQLiteCpp takes it.
std::string sqlText(const QString &text)
{
    return text.toStdString();
}

// No row gives nullopt, and callers choose what that means: a missing joined mark reads as false,
// a missing sharing mark as true.
std::optional<QString> stateValue(SQLite::Database &db, const QString &key)
{
    SQLite::Statement st(db, "SELECT \"value\" FROM \"sync_state\" WHERE \"key\" = ?");
    sql::bind(st, 1, key);
    if (st.executeStep())
        return readText(st, 0);
    return std::nullopt;
}

// The upsert keeps one row per key, so callers need not know whether the key was stored before.
void setStateValue(SQLite::Database &db, const QString &key, const QString &value)
{
    SQLite::Statement st(db, "INSERT INTO \"sync_state\" (\"key\", \"value\") VALUES (?, ?) ON "
                             "CONFLICT (\"key\") DO UPDATE SET \"value\" = excluded.\"value\"");
    sql::bindAll(st, {key, value});
    st.exec();
}

void removeStateValue(SQLite::Database &db, const QString &key)
{
    SQLite::Statement st(db, "DELETE FROM \"sync_state\" WHERE \"key\" = ?");
    sql::bind(st, 1, key);
    st.exec();
}

// Every job that sends or takes in rows is for one shop; after a wipe for a
// new owner the file belongs to none until it joins again.
void requireShop(SQLite::Database &db, const QString &shopId)
{
    // A file with no shop holds nullopt, which is unequal to any id, even an empty one, so it is
    // refused as well.
    if (stateValue(db, SyncStateTable::kShopId) != shopId)
        throw SyncRepository::ShopMismatch();
}

// For callers that cannot go on without the table. nextWindow() looks names up itself, because
// there an unknown table only means entries to clear.
const SharedTable &tableNamed(const QString &server)
{
    const SharedTable *t = sharedtables::byServerName(server);
    if (!t)
        throw std::invalid_argument("Tabel bersama tidak dikenal: " + server.toStdString());
    return *t;
}

// The order of the list is kept, and rowValues() and bindValues() count on it when they match
// columns by index.
QString quotedColumns(const QStringList &columns, const QString &prefix = {})
{
    QStringList out;
    for (const QString &c : columns)
        out << prefix + u'"' + c + u'"';
    return out.join(u", "_s);
}

// " AND "<column>" IN (?, ?, ...)" for a table shared only in part, with the
// values bound from `first` on.
QString filterSql(const SharedTable &t)
{
    // The text starts with AND, so the caller's statement must already have a condition; join()
    // writes WHERE 1 for that reason. A table shared whole adds nothing.
    if (t.filterColumn.isEmpty())
        return {};
    QStringList marks;
    for (qsizetype i = 0; i < t.filterValues.size(); ++i)
        marks << u"?"_s;
    return u" AND \""_s + t.filterColumn + u"\" IN ("_s + marks.join(u", "_s) + u')';
}

// Returns the next free parameter index: starting at 3 with two filter values it binds 3 and 4 and
// returns 5, where nextWindow() puts its LIMIT.
int bindFilter(SQLite::Statement &st, const SharedTable &t, int first)
{
    for (const QString &value : t.filterValues)
        sql::bind(st, first++, value);
    return first;
}

// `first` is the result column that holds the table's first shared column: 0 for a read by key, 1
// where the rowid comes before it. The stamp column, if the table has one, gets the moment of
// reading in UTC seconds, not a stored time.
QJsonObject rowValues(SQLite::Statement &st, const SharedTable &t, int first)
{
    QJsonObject values;
    for (qsizetype i = 0; i < t.columns.size(); ++i)
        values.insert(t.columns.at(i), sharedtables::jsonValueOf(st.getColumn(int(first + i))));
    if (!t.stampColumn.isEmpty())
        values.insert(t.stampColumn, QJsonValue(nowUtc().toSecsSinceEpoch()));
    return values;
}

// Rowids above `from` up to and including `end` are still to be sent: 40 and 100 leave 41 to 100.
// Equal values mean nothing is left.
struct Backfill
{
    qint64 from = 0;
    qint64 end = 0;
};

Backfill backfillOf(SQLite::Database &db, const QString &table)
{
    SQLite::Statement st(db, "SELECT \"backfill_rowid\", \"backfill_end\" FROM "
                             "\"sync_positions\" WHERE \"table_name\" = ?");
    sql::bind(st, 1, table);
    // A table without a position row gets the empty range 0 to 0, so none of its rows count as
    // unsent.
    if (!st.executeStep())
        return {};
    return {st.getColumn(0).getInt64(), st.getColumn(1).getInt64()};
}

// Takes in the rows of one pulled page: the statements of one table made once.
class PageApplier
{
public:
    PageApplier(SQLite::Database &db, const SharedTable &t)
        : m_db(db)
        , m_t(t)
        , m_backfill(backfillOf(db, t.server))
    {
        // A table with its own apply step needs none of the statements below; take() hands its
        // rows over before it reaches them.
        if (m_t.apply)
            return;
        m_find = std::make_unique<SQLite::Statement>(
            db,
            sqlText(u"SELECT rowid FROM \""_s + t.local + u"\" WHERE \""_s + t.key + u"\" = ?"_s));
        QStringList marks;
        for (qsizetype i = 0; i < t.columns.size(); ++i)
            marks << u"?%1"_s.arg(i + 1);
        m_insert = std::make_unique<SQLite::Statement>(
            db, sqlText(u"INSERT INTO \""_s + t.local + u"\" ("_s + quotedColumns(t.columns) +
                        u") VALUES ("_s + marks.join(u", "_s) + u')'));
        // Without an update statement the class relies on take() returning early for rows of a
        // WrittenOnce table that are already here.
        if (t.kind != Kind::ChangedInPlace)
            return;
        QStringList sets;
        QStringList differs;
        for (qsizetype i = 0; i < t.columns.size(); ++i) {
            // Numbered parameters let SET and the comparison share one binding per column. With
            // three columns the values are ?1 to ?3 and the rowid is ?4.
            sets << u"\"%1\" = ?%2"_s.arg(t.columns.at(i)).arg(i + 1);
            // IS NOT also compares nulls, so a row equal in all its columns matches nothing, is
            // not written and reports zero changes.
            differs << u"\"%1\" IS NOT ?%2"_s.arg(t.columns.at(i)).arg(i + 1);
        }
        m_update = std::make_unique<SQLite::Statement>(
            db, sqlText(u"UPDATE \""_s + t.local + u"\" SET "_s + sets.join(u", "_s) +
                        u" WHERE rowid = ?%1 AND ("_s.arg(t.columns.size() + 1) +
                        differs.join(u" OR "_s) + u')'));
        m_pending =
            std::make_unique<SQLite::Statement>(db, sqlText(sharedtables::pendingEntrySql(t)));
    }

    // What became of the row: inserted, updated or skipped; throws when the
    // file cannot take it.
    enum class Outcome { Inserted, Updated, Skipped };
    // The checks run from the cheapest refusal to the write: the table's filter, its own apply
    // step, then a lookup by key that decides between insert and update. Prepared statements are
    // reset before and after use, since they are shared by all rows of the page.
    Outcome take(const QJsonObject &row)
    {
        // A statement that failed on the row before answers its error again on
        // reset: tryReset() forgets it.
        if (!m_t.filterColumn.isEmpty() && !m_t.shares(row.value(m_t.filterColumn).toString())) {
            return Outcome::Skipped; // never one of this computer's own settings
        }
        if (m_t.apply) {
            // The step reports nothing back, so such a row counts as updated whatever the step did
            // with it.
            m_t.apply(m_db, row);
            return Outcome::Updated;
        }
        const QJsonValue key = row.value(m_t.key);
        // Without a text key the row could not be found again on a later pull, so it is thrown out
        // and ends up among the refusals.
        if (!key.isString() || key.toString().isEmpty())
            throw std::invalid_argument("Baris tanpa kunci");
        m_find->tryReset();
        sql::bind(*m_find, 1, key.toString());
        if (!m_find->executeStep()) {
            m_find->tryReset();
            m_insert->tryReset();
            // The incoming step may replace the values to be stored; without one the row is stored
            // as it was pulled.
            bindValues(*m_insert, m_t.incoming ? m_t.incoming(m_db, row) : row);
            m_insert->exec();
            m_insert->tryReset();
            // This step receives the row as pulled, not the values the incoming step made of it,
            // and runs only for new rows. If it throws, the savepoint in applyPulled() undoes the
            // insert too.
            if (m_t.afterInsert)
                m_t.afterInsert(m_db, row);
            return Outcome::Inserted;
        }
        // The rowid has to be copied out before the reset, which ends the access to the result
        // row.
        const qint64 rowid = m_find->getColumn(0).getInt64();
        m_find->tryReset();
        // A row written once is complete as soon as it is here, so a page pulled a second time
        // leaves it alone.
        if (m_t.kind == Kind::WrittenOnce)
            return Outcome::Skipped;
        if (changedHere(key.toString(), rowid))
            return Outcome::Skipped;
        m_update->tryReset();
        bindValues(*m_update, m_t.incoming ? m_t.incoming(m_db, row) : row);
        sql::bind(*m_update, int(m_t.columns.size() + 1), rowid);
        const int changed = m_update->exec();
        m_update->tryReset();
        // Zero changes means the row already held these values, which counts as skipped.
        return changed > 0 ? Outcome::Updated : Outcome::Skipped;
    }

private:
    void bindValues(SQLite::Statement &st, const QJsonObject &row)
    {
        for (qsizetype i = 0; i < m_t.columns.size(); ++i)
            sql::bind(st, int(i + 1), sharedtables::sqlValueOf(row.value(m_t.columns.at(i))));
    }

    // A change made here and not sent yet is later in the server's order than
    // what the server has now, once it is sent: the server's older state of
    // the row does not overwrite it meanwhile.
    bool changedHere(const QString &key, qint64 rowid)
    {
        // Rows in the unsent range need no outbox entry to be waiting, since join() empties the
        // outbox and relies on the range. With 40 and 100, rowids 41 and 100 count as unsent, 40
        // and 101 do not.
        if (rowid > m_backfill.from && rowid <= m_backfill.end)
            return true;
        m_pending->tryReset();
        sql::bind(*m_pending, 1, key);
        const bool pending = m_pending->executeStep();
        m_pending->tryReset();
        return pending;
    }

    SQLite::Database &m_db;
    const SharedTable &m_t;
    Backfill m_backfill;
    std::unique_ptr<SQLite::Statement> m_find;
    std::unique_ptr<SQLite::Statement> m_insert;
    std::unique_ptr<SQLite::Statement> m_update;
    std::unique_ptr<SQLite::Statement> m_pending;
};

// Status 0 with an empty code marks a refusal that arose here; setAside() passes on the status and
// code it was given. The direction matters later: only "push" rows are retried and counted as
// waiting refusals. Each refusal gets a new id, so one row can appear several times.
void recordRefusal(SQLite::Database &db, const QString &table, const QString &rowId,
                   const QString &direction, int status, const QString &code,
                   const QString &message)
{
    SQLite::Statement st(db,
                         "INSERT INTO \"sync_refusals\" (\"id\", \"table_name\", \"row_id\", "
                         "\"direction\", \"status\", \"code\", \"message\", \"refused_at\") VALUES "
                         "(?, ?, ?, ?, ?, ?, ?, ?)");
    sql::bindAll(
        st, {newId(), table, rowId, direction, qint64(status), code, message, toSql(nowUtc())});
    st.exec();
}

// A number that is no longer in the outbox deletes nothing, so repeating a confirmation does no
// harm to other entries.
void deleteEntries(SQLite::Database &db, const QList<qint64> &seqs)
{
    SQLite::Statement st(db, "DELETE FROM \"sync_outbox\" WHERE \"seq\" = ?");
    for (qint64 seq : seqs) {
        sql::bind(st, 1, seq);
        st.exec();
        st.reset();
    }
}

// A row as it leaves, through its table's own step: nothing when it stays
// (its file is gone, or it cannot go: then the owner is told why).
std::optional<QJsonObject> leaving(SQLite::Database &db, const SharedTable &t, const QString &rowId,
                                   const QJsonObject &values)
{
    if (!t.outgoing)
        return values;
    try {
        return t.outgoing(db, values);
    } catch (const std::exception &e) {
        // Returning nothing makes nextWindow() list the entry as gone, so one row that cannot
        // leave does not hold up those behind it.
        recordRefusal(db, t.server, rowId, u"push"_s, 0, {}, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace

// Includes the entries that had nothing to send, so confirming the group clears them together with
// the sent ones.
QList<qint64> SyncRepository::OutGroup::seqs() const
{
    QList<qint64> out = goneSeqs;
    for (const OutRow &row : rows)
        out << row.seqs;
    return out;
}

// The array keeps the order of the rows, and no rows give the text [].
QByteArray SyncRepository::OutGroup::bodyOf(const QList<OutRow> &rows)
{
    QJsonArray array;
    for (const OutRow &row : rows)
        array.append(row.values);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

SyncRepository::Identity SyncRepository::identityOn(SQLite::Database &db)
{
    Identity id;
    id.deviceId = deviceIdOn(db);
    id.shopId = stateValue(db, SyncStateTable::kShopId);
    const std::optional<QString> owner = readSetting(db, SettingKeys::kOwnerUserId);
    // An empty owner setting counts as no owner; otherwise join() would compare it with the shop
    // id and refuse.
    if (owner && !owner->isEmpty())
        id.ownerUserId = owner;
    // The two marks have opposite defaults: joined needs a stored "true", while sharing stays on
    // until "false" is stored.
    id.joined = stateValue(db, SyncStateTable::kJoined) == u"true"_s;
    id.sharing = stateValue(db, SyncStateTable::kSharing) != u"false"_s;
    id.deviceName = stateValue(db, SyncStateTable::kDeviceName).value_or(QString());
    // Empty here means no products and no transactions; settings or other rows do not count. NOT
    // EXISTS stops at the first row found, so a large file costs no more.
    id.fileEmpty = db.execAndGet("SELECT NOT EXISTS (SELECT 1 FROM \"products\") AND NOT EXISTS "
                                 "(SELECT 1 FROM \"transactions\")")
                       .getInt() == 1;
    return id;
}

QFuture<SyncRepository::Identity> SyncRepository::identity()
{
    return m_db.run([](SQLite::Database &db) { return identityOn(db); });
}

// The shop id, the positions and the cleared outbox change in one transaction, so a failure
// halfway leaves the file as it was. Afterwards the shop is known but the joined mark is absent
// until markJoined() sets it.
QFuture<void> SyncRepository::join(const QString &shopId, const QString &deviceName,
                                   bool firstOfShop)
{
    return m_db.transaction([shopId, deviceName, firstOfShop](SQLite::Database &db) {
        const Identity id = identityOn(db);
        // Joining the same shop again changes nothing, so positions already reached are kept and
        // old rows are not sent a second time.
        if (id.shopId) {
            if (*id.shopId != shopId)
                throw ShopMismatch();
            return;
        }
        // The shop id is compared with the owner's user id, so a file that already has an owner
        // can join only the shop carrying that same id.
        if (id.ownerUserId && *id.ownerUserId != shopId)
            throw ShopMismatch();
        SQLite::Statement position(
            db, "INSERT INTO \"sync_positions\" (\"table_name\", \"pulled_seq\", "
                "\"backfill_rowid\", \"backfill_end\") VALUES (?, 0, 0, ?) ON CONFLICT "
                "(\"table_name\") DO UPDATE SET \"pulled_seq\" = 0, \"backfill_rowid\" = 0, "
                "\"backfill_end\" = excluded.\"backfill_end\"");
        // Each shared table gets a position row starting from zero, also when nothing is to be
        // sent from it. If the highest shared rowid is 120, rows 1 to 120 become the range to
        // send; an empty table, or one only the shop's first computer sends, gets the empty range
        // 0 to 0.
        for (const SharedTable &t : sharedtables::all()) {
            qint64 end = 0;
            if (t.viaOutbox && (firstOfShop || !t.firstComputerOnly)) {
                // What the file holds now goes from the table itself; whatever
                // is written from here on, through the outbox.
                SQLite::Statement last(db, sqlText(u"SELECT COALESCE(MAX(rowid), 0) FROM \""_s +
                                                   t.local + u"\" WHERE 1"_s + filterSql(t)));
                bindFilter(last, t, 1);
                last.executeStep();
                end = last.getColumn(0).getInt64();
            }
            sql::bindAll(position, {t.server, end});
            position.exec();
            position.reset();
        }
        // Older entries are dropped because the ranges just set already cover the rows of the
        // tables that are to be sent from here.
        db.exec("DELETE FROM \"sync_outbox\"");
        setStateValue(db, SyncStateTable::kShopId, shopId);
        removeStateValue(db, SyncStateTable::kJoined);
        // A name the file already has wins over the one passed in.
        const QString name = id.deviceName.isEmpty() ? deviceName : id.deviceName;
        setStateValue(db, SyncStateTable::kDeviceName, name);
        // If the device row exists, only its name changes and its time stays; setDeviceName()
        // renews both.
        SQLite::Statement own(db, "INSERT INTO \"sync_devices\" (\"id\", \"name\", "
                                  "\"updated_at\") VALUES (?, ?, ?) ON CONFLICT (\"id\") DO "
                                  "UPDATE SET \"name\" = excluded.\"name\"");
        sql::bindAll(own, {id.deviceId, name, toSql(nowUtc())});
        own.exec();
    });
}

// A separate step from join(), so a file whose joining was broken off can be told apart: it has a
// shop id but is not joined.
QFuture<void> SyncRepository::markJoined(const QString &shopId)
{
    return m_db.run([shopId](SQLite::Database &db) {
        requireShop(db, shopId);
        setStateValue(db, SyncStateTable::kJoined, u"true"_s);
    });
}

// Asks for no shop, so the choice can be stored before joining; join() leaves it as it is.
QFuture<void> SyncRepository::setSharing(bool on)
{
    return m_db.run([on](SQLite::Database &db) {
        setStateValue(db, SyncStateTable::kSharing, on ? u"true"_s : u"false"_s);
    });
}

// The name lives both in the state and in this device's row, and one transaction keeps the two
// equal.
QFuture<void> SyncRepository::setDeviceName(const QString &name)
{
    return m_db.transaction([name](SQLite::Database &db) {
        setStateValue(db, SyncStateTable::kDeviceName, name);
        SQLite::Statement own(db, "INSERT INTO \"sync_devices\" (\"id\", \"name\", "
                                  "\"updated_at\") VALUES (?, ?, ?) ON CONFLICT (\"id\") DO "
                                  "UPDATE SET \"name\" = excluded.\"name\", \"updated_at\" = "
                                  "excluded.\"updated_at\"");
        sql::bindAll(own, {deviceIdOn(db), name, toSql(nowUtc())});
        own.exec();
    });
}

// `limit` bounds what is read, not what is sent: merged, vanished and held-back rows use it up
// too. Outbox entries come first, and the older rows fill whatever room is left.
QFuture<SyncRepository::OutWindow> SyncRepository::nextWindow(const QString &shopId, int limit)
{
    return m_db.run([shopId, limit](SQLite::Database &db) {
        requireShop(db, shopId);
        OutWindow window;
        window.shopId = shopId;
        std::map<QString, OutGroup> groups;
        QHash<QString, QHash<QString, qsizetype>> placed; // table -> row id -> index
        int taken = 0;

        SQLite::Statement entries(db, "SELECT \"seq\", \"table_name\", \"row_id\" FROM "
                                      "\"sync_outbox\" ORDER BY \"seq\" LIMIT ?");
        sql::bind(entries, 1, qint64(limit));
        QHash<QString, std::shared_ptr<SQLite::Statement>> readers;
        while (entries.executeStep()) {
            ++taken;
            const qint64 seq = entries.getColumn(0).getInt64();
            const QString table = readText(entries, 1);
            const QString rowId = readText(entries, 2);
            const SharedTable *t = sharedtables::byServerName(table);
            OutGroup &group = groups[table];
            group.table = table;
            if (!t) {
                group.goneSeqs << seq; // a table no longer shared
                continue;
            }
            auto &index = placed[table];
            // Several changes of one row go out once, since the row is read in its present state.
            // Entries 7 and 12 for the same row give one OutRow with both numbers, so confirming
            // it clears both.
            if (const auto at = index.constFind(rowId); at != index.constEnd()) {
                group.rows[*at].seqs << seq;
                continue;
            }
            std::shared_ptr<SQLite::Statement> &reader = readers[table];
            if (!reader) {
                reader = std::make_shared<SQLite::Statement>(
                    db,
                    sqlText(u"SELECT "_s + quotedColumns(t->columns) + u" FROM \""_s + t->local +
                            u"\" WHERE \""_s + t->key + u"\" = ?"_s + filterSql(*t)));
            }
            reader->reset();
            sql::bind(*reader, 1, rowId);
            bindFilter(*reader, *t, 2);
            // The row was deleted or now falls outside the table's filter. Its entry is still
            // passed on as gone, or it would stay at the head of the outbox.
            if (!reader->executeStep()) {
                group.goneSeqs << seq;
                continue;
            }
            std::optional<QJsonObject> values = leaving(db, *t, rowId, rowValues(*reader, *t, 0));
            if (!values) {
                group.goneSeqs << seq;
                continue;
            }
            // The size before appending is the index the row is about to get, so this line has to
            // come first.
            index.insert(rowId, group.rows.size());
            group.rows.append(OutRow{rowId, {seq}, *values});
        }

        // The rows held before the file joined, table after table, while the
        // window has room.
        for (const SharedTable &t : sharedtables::all()) {
            if (taken >= limit)
                break;
            if (!t.viaOutbox)
                continue;
            const Backfill backfill = backfillOf(db, t.server);
            if (backfill.from >= backfill.end)
                continue;
            // The order by rowid is what makes `last` a usable position: rows up to it have been
            // read, rows after it have not.
            SQLite::Statement rows(db, sqlText(u"SELECT rowid, "_s + quotedColumns(t.columns) +
                                               u" FROM \""_s + t.local +
                                               u"\" WHERE rowid > ? AND rowid <= ?"_s +
                                               filterSql(t) + u" ORDER BY rowid LIMIT ?"_s));
            sql::bindAll(rows, {backfill.from, backfill.end});
            // Parameters 1 and 2 hold the range, the filter values follow from 3, and the limit
            // takes the index after them.
            const int next = bindFilter(rows, t, 3);
            const int room = limit - taken;
            sql::bind(rows, next, qint64(room));
            OutGroup &group = groups[t.server];
            group.table = t.server;
            auto &index = placed[t.server];
            int read = 0;
            qint64 last = backfill.from;
            while (rows.executeStep()) {
                ++read;
                last = rows.getColumn(0).getInt64();
                // Result column 1 is the first of the table's shared columns, so the key must
                // stand first there for these ids to match the outbox's row ids.
                const QString rowId = QString::fromStdString(rows.getColumn(1).getString());
                // Already in the window through an outbox entry. It still counts as read, so the
                // position moves past it.
                if (index.contains(rowId))
                    continue;
                std::optional<QJsonObject> values = leaving(db, t, rowId, rowValues(rows, t, 1));
                if (!values)
                    continue;
                index.insert(rowId, group.rows.size());
                // The list of entry numbers is empty, as these rows have none; they are confirmed
                // by the position in backfillTo instead.
                group.rows.append(OutRow{rowId, {}, *values});
            }
            taken += read;
            // A short read reached the end of what was here before joining.
            group.backfillTo = read < room ? backfill.end : last;
        }

        // Groups leave in the order of the shared table list, not in the map's order by name.
        // Taking each one out of the map leaves only the unknown tables for the loop after this.
        for (const SharedTable &t : sharedtables::all()) {
            auto it = groups.find(t.server);
            if (it != groups.end()) {
                window.groups.append(std::move(it->second));
                groups.erase(it);
            }
        }
        for (auto &[name, group] : groups)
            window.groups.append(std::move(group)); // tables no longer shared, to clear
        for (OutGroup &group : window.groups)
            group.body = OutGroup::bodyOf(group.rows);
        return window;
    });
}

// Entries and positions are confirmed together. MAX keeps a late or repeated confirmation from
// moving a position back: 90 stored and 60 given stays 90.
QFuture<void> SyncRepository::acknowledge(const QString &shopId, const QList<qint64> &seqs,
                                          const QHash<QString, qint64> &backfillTo)
{
    return m_db.transaction([shopId, seqs, backfillTo](SQLite::Database &db) {
        requireShop(db, shopId);
        deleteEntries(db, seqs);
        SQLite::Statement st(db, "UPDATE \"sync_positions\" SET \"backfill_rowid\" = "
                                 "MAX(\"backfill_rowid\", ?) WHERE \"table_name\" = ?");
        for (auto it = backfillTo.cbegin(); it != backfillTo.cend(); ++it) {
            sql::bindAll(st, {it.value(), it.key()});
            st.exec();
            st.reset();
        }
    });
}

// Recording the refusal and removing the entries in one transaction means the row is never lost
// between the two. A row from the older range has no entries to delete; its position moves through
// acknowledge().
QFuture<void> SyncRepository::setAside(const QString &shopId, const QString &table,
                                       const OutRow &row, int status, const QString &code,
                                       const QString &message)
{
    return m_db.transaction([=](SQLite::Database &db) {
        requireShop(db, shopId);
        recordRefusal(db, table, row.rowId, u"push"_s, status, code, message);
        deleteEntries(db, row.seqs);
    });
}

// The rows join the end of the outbox in the order they were refused, and nextWindow() will read
// their current values, so a correction made since then goes along. The insert must run before the
// delete because it selects from the same refusals. The result counts refusals, so a row refused
// twice counts twice.
QFuture<int> SyncRepository::retryRefused(const QString &shopId)
{
    return m_db.transaction([shopId](SQLite::Database &db) {
        requireShop(db, shopId);
        const int count = db.exec("INSERT INTO \"sync_outbox\" (\"table_name\", \"row_id\") "
                                  "SELECT \"table_name\", \"row_id\" FROM \"sync_refusals\" "
                                  "WHERE \"direction\" = 'push' ORDER BY \"refused_at\", rowid");
        db.exec("DELETE FROM \"sync_refusals\" WHERE \"direction\" = 'push'");
        return count;
    });
}

// join() writes a position for each shared table, so after joining a table not pulled yet is
// listed with 0.
QFuture<QHash<QString, qint64>> SyncRepository::pulledPositions(const QString &shopId)
{
    return m_db.run([shopId](SQLite::Database &db) {
        requireShop(db, shopId);
        QHash<QString, qint64> out;
        SQLite::Statement st(db, "SELECT \"table_name\", \"pulled_seq\" FROM \"sync_positions\"");
        while (st.executeStep())
            out.insert(readText(st, 0), st.getColumn(1).getInt64());
        return out;
    });
}

QFuture<SyncRepository::Applied>
SyncRepository::applyPulled(const QString &shopId, const QString &table, const QByteArray &page)
{
    return m_db.transaction([shopId, table, page](SQLite::Database &db) {
        requireShop(db, shopId);
        const SharedTable &t = tableNamed(table);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(page, &error);
        // Throwing here ends the transaction with the position unmoved, so the same page can be
        // asked for again.
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            throw std::runtime_error("Balasan server tidak dapat dibaca");
        const QJsonArray rows = doc.array();
        Applied applied;
        applied.rows = int(rows.size());
        // The highest number is taken over the whole page, whatever becomes of each row. Skipped
        // and refused rows therefore count as passed and do not come back with the next pull.
        for (const QJsonValue &value : rows)
            applied.lastSeq = std::max(applied.lastSeq, value[u"server_seq"_s].toInteger());
        // The mark exists only within this transaction: it is removed before the end, and an error
        // that leaves the job rolls it back too.
        setStateValue(db, SyncStateTable::kApplying, u"1"_s);
        // Holds only the row count and the last number, so a second pass starts its tallies from
        // zero instead of adding to those of the failed one.
        const Applied counted = applied;
        const auto applyRows = [&](bool rowByRow) {
            Applied out = counted;
            // Made anew for each pass and destroyed when the pass ends or throws, so its
            // statements are gone before the page's savepoint is rolled back or released.
            PageApplier applier(db, t);
            for (const QJsonValue &value : rows) {
                const QJsonObject row = value.toObject();
                if (rowByRow)
                    db.exec("SAVEPOINT pulled_row");
                try {
                    switch (applier.take(row)) {
                    case PageApplier::Outcome::Inserted:
                        ++out.inserted;
                        break;
                    case PageApplier::Outcome::Updated:
                        ++out.updated;
                        break;
                    case PageApplier::Outcome::Skipped:
                        ++out.skipped;
                        break;
                    }
                    if (rowByRow)
                        db.exec("RELEASE pulled_row");
                } catch (const std::exception &e) {
                    // On the first pass the error goes to the outer catch, which undoes the page
                    // and starts the pass row by row.
                    if (!rowByRow)
                        throw;
                    // ROLLBACK TO undoes the row but leaves the savepoint open, hence the RELEASE.
                    // The refusal is recorded only afterwards, or it would be undone with the row.
                    db.exec("ROLLBACK TO pulled_row");
                    db.exec("RELEASE pulled_row");
                    ++out.refused;
                    recordRefusal(db, table, row.value(t.key).toVariant().toString(), u"pull"_s, 0,
                                  {}, QString::fromUtf8(e.what()));
                }
            }
            return out;
        };
        // The whole page at once; only a page with a row this file cannot take
        // goes again row by row, that row set aside and the others taken in.
        db.exec("SAVEPOINT pulled_page");
        // If one row of 200 fails, the first pass is undone entirely and the second reports one
        // refused and 199 inserted, updated or skipped. Pages without trouble are spared a
        // savepoint per row.
        try {
            applied = applyRows(false);
            db.exec("RELEASE pulled_page");
        } catch (const std::exception &) {
            db.exec("ROLLBACK TO pulled_page");
            db.exec("RELEASE pulled_page");
            applied = applyRows(true);
        }
        removeStateValue(db, SyncStateTable::kApplying);
        // Stored in the same transaction as the rows, so a page is never counted without being
        // taken in. MAX keeps an older or empty page from setting the position back.
        SQLite::Statement position(
            db, "INSERT INTO \"sync_positions\" (\"table_name\", \"pulled_seq\") VALUES (?, ?) ON "
                "CONFLICT (\"table_name\") DO UPDATE SET \"pulled_seq\" = "
                "MAX(\"pulled_seq\", excluded.\"pulled_seq\")");
        sql::bindAll(position, {table, applied.lastSeq});
        position.exec();
        return applied;
    });
}

// Adds the outbox entries to the rowids left in each range: 3 entries and a range of 40 to 100
// give 63. A row with an entry that also lies in the range counts in both.
SyncRepository::Waiting SyncRepository::waitingOn(SQLite::Database &db)
{
    Waiting waiting;
    waiting.rows = db.execAndGet("SELECT COUNT(*) FROM \"sync_outbox\"").getInt64();
    // Rowids are handed out in order and rows are not deleted in daily use,
    // so the range is the count of what is left to send.
    waiting.rows += db.execAndGet("SELECT COALESCE(SUM(MAX(\"backfill_end\" - "
                                  "\"backfill_rowid\", 0)), 0) FROM \"sync_positions\"")
                        .getInt64();
    waiting.refused =
        db.execAndGet("SELECT COUNT(*) FROM \"sync_refusals\" WHERE \"direction\" = 'push'")
            .getInt64();
    return waiting;
}

QFuture<SyncRepository::Waiting> SyncRepository::waiting()
{
    return m_db.run([](SQLite::Database &db) { return waitingOn(db); });
}

QFuture<QList<SyncDevice>> SyncRepository::devices()
{
    return m_db.run([](SQLite::Database &db) {
        SQLite::Statement st(db, sqlText(u"SELECT "_s + selectList(SyncDevicesTable::info()) +
                                         u" FROM \"sync_devices\" ORDER BY \"name\", \"id\""_s));
        return readRecords<SyncDevice>(st);
    });
}

QFuture<QList<SyncRefusal>> SyncRepository::refusals()
{
    return m_db.run([](SQLite::Database &db) {
        // Newest first; the rowid settles the order of refusals recorded at the same moment.
        SQLite::Statement st(db,
                             sqlText(u"SELECT "_s + selectList(SyncRefusalsTable::info()) +
                                     u" FROM \"sync_refusals\" ORDER BY \"refused_at\" DESC, rowid "
                                     u"DESC"_s));
        return readRecords<SyncRefusal>(st);
    });
}

// Put together fresh at each call rather than read from sync_devices, so the waiting count is
// current. It covers rows still to be sent, not refused ones, and the time is in seconds since the
// epoch.
QFuture<QJsonObject> SyncRepository::ownDeviceRow()
{
    return m_db.run([](SQLite::Database &db) {
        const Identity id = identityOn(db);
        return QJsonObject{
            {u"id"_s, id.deviceId},
            {u"name"_s, id.deviceName},
            {u"rows_waiting"_s, waitingOn(db).rows},
            {u"updated_at"_s, nowUtc().toSecsSinceEpoch()},
        };
    });
}

} // namespace warmika
