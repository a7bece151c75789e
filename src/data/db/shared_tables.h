#pragma once

#include "data/db/tables/table_support.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace SQLite {
class Column;
class Database;
} // namespace SQLite

namespace warmika {

// A table of this file that the shop's computers share through the shop's
// server. The one place a table is registered: a new shared table is a line in
// sharedtables::all() (and a table of the same name on the server, with its
// head tracked).
struct SharedTable
{
    enum class Kind {
        // Inserted once, never changed: sales, their lines, stock movements,
        // debt entries. Sent in commit order; the server ignores a row it has.
        WrittenOnce,
        // Changed in place (the catalog, customers, cashiers, shop settings):
        // the last change in the server's order wins, per row.
        ChangedInPlace,
    };

    using RowStep = std::function<void(SQLite::Database &db, const QJsonObject &row)>;
    // A row on its way out: nothing leaves it unsent (its file is gone);
    // throws when it cannot be sent (the reason is shown to the owner).
    using Outgoing =
        std::function<std::optional<QJsonObject>(SQLite::Database &db, const QJsonObject &row)>;
    // A pulled row before it is stored; throws when the file cannot take it.
    using Incoming = std::function<QJsonObject(SQLite::Database &db, const QJsonObject &row)>;

    QString server; // the server's table
    QString local;  // the table in this file
    Kind kind = Kind::WrittenOnce;
    QString key = QStringLiteral("id");
    // PostgREST's on_conflict target when it is not the key alone (the
    // server keys some tables by shop and key).
    QString conflict;
    // The columns that travel, the key first. A column of the file left out
    // (a picture's path on this computer, the points counter) is kept here
    // when a pulled row changes the rest, and never sent.
    QStringList columns;
    // Only the rows whose `filterColumn` is one of `filterValues` are shared
    // (the shop-wide settings among all settings); empty: every row.
    QString filterColumn;
    QStringList filterValues;
    // A column the server has and this file lacks, filled with the time of
    // sending (the settings' updated_at).
    QString stampColumn;
    // Sent through the outbox; false for a table the sync writes itself.
    bool viaOutbox = true;
    // What the file held before it joined the shop is sent only by the shop's
    // first computer: one that joins later takes the shop's (its settings).
    bool firstComputerOnly = false;
    Outgoing outgoing;
    Incoming incoming;
    // What a row pulled from another computer changes beyond itself, run in
    // the same transaction right after the row was inserted here (never for a
    // row this file already held).
    RowStep afterInsert;
    // Takes a pulled row in instead of the plain insert or update.
    RowStep apply;
    // A record of the shop's selling (sales and what follows them): a
    // computer joining the shop takes these after the catalog and the stock.
    bool laterWhenJoining = false;

    // PostgREST's on_conflict target.
    QString conflictTarget() const;
    bool shares(const QString &filterValue) const;
};

namespace sharedtables {

// Every shared table, in the order rows are sent and taken in: a table
// before the tables that refer to it.
const std::vector<SharedTable> &all();
// The table of that server name, or null.
const SharedTable *byServerName(const QString &server);

// A value as it travels in JSON, and back: numbers are whole (no column of
// the shared tables holds a fraction), yes/no stays 0/1.
SqlValue sqlValueOf(const QJsonValue &value);
QJsonValue jsonValueOf(const SQLite::Column &column);

// The triggers that fill the outbox: inert until the file has joined a shop
// (sync_state holds shop_id) and while pulled rows are applied. Made on every
// opening beside the side tables, inside the caller's transaction or
// savepoint; a trigger whose text changed is made anew.
struct Trigger
{
    QString name;
    QString sql;
};
std::vector<Trigger> outboxTriggers();
void createOutboxTriggers(SQLite::Database &db);
// Takes them away, as a file an older program wrote has none (made anew on
// the next opening).
void dropOutboxTriggers(SQLite::Database &db);
// The index of the outbox's entries of the records changed in place, by
// table and row; made anew when its text changed. The lookup of an entry
// names its table as a literal (pendingEntrySql), or the index is not used.
QString outboxIndexSql();
void createOutboxIndex(SQLite::Database &db);
QString pendingEntrySql(const SharedTable &t);
// A trigger this program makes, word for word: a backup holding it is ours.
bool isOwnTrigger(const QString &name, const QString &sql);

} // namespace sharedtables

} // namespace warmika
