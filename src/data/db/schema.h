#pragma once

#include <vector>

namespace SQLite {
class Database;
}

namespace warmika::schema {

// Brings a freshly opened file to the current schema version: creates a new file
// whole, upgrades an older one step by step, and refuses a newer one untouched.
// Then builds the speed indexes it lacks.
void migrate(SQLite::Database &db);

// The first half of migrate(): the tables, without the speed indexes. Refuses a
// file of a newer version (a DatabaseError of kind NewerVersion) before writing
// anything. The creation or upgrade is one transaction, version included.
void bringToCurrentVersion(SQLite::Database &db);

// The statements a new file is created with, in order.
void createAll(SQLite::Database &db);

// The tables a file of schema `version` holds as this program made them, made
// in `db`, an empty scratch database: the creation of a new file, less what
// the upgrade steps from `version` add. For comparing other files with.
void createAsOfVersion(SQLite::Database &db, int version);

// Tables the program keeps beside the numbered schema, made whenever the file
// is opened (CREATE TABLE IF NOT EXISTS), so a file stays at the current
// version and an older program still opens it: the record of cash drawer
// openings without a sale, the shifts with their cash movements and Z
// reports, the voids and refunds of sales with their lines, and what the
// sharing between the shop's computers keeps (outbox, positions, refusals,
// the shop's computers) with the triggers that fill its outbox; and the
// columns of addedColumns() a table lacks. All of it or nothing: a file that
// cannot take them stays as it was.
void createSideTables(SQLite::Database &db);

// A column the program adds to an existing table when the file lacks it, on
// every opening (an older program ignores it): the shift a sale, a debt
// repayment or a drawer opening was made in. Nullable, without a default.
struct AddedColumn
{
    const char *table;
    const char *column;
    const char *type; // "TEXT" or "INTEGER"
};
const std::vector<AddedColumn> &addedColumns();

// An index a file gets whenever it is opened, not tied to a schema version: it
// speeds up reads of a shop with years of sales and changes no stored value.
struct SpeedIndex
{
    const char *name;
    const char *createSql; // CREATE INDEX IF NOT EXISTS ...
};
const std::vector<SpeedIndex> &speedIndexes();

// How many of the speed indexes the file lacks.
int missingSpeedIndexes(SQLite::Database &db);

// Creates the missing speed indexes, in one transaction. On a large file that
// has none yet this takes a few seconds, once.
void createSpeedIndexes(SQLite::Database &db);

// What the program derives from the shop's rows and keeps beside them with
// triggers, so that every writer keeps it right: the stock balance of every
// key (StockBalancesTable) and the search index of the products
// (ProductSearchTable). Neither changes a stored row of the shop.
bool derivedDataInPlace(SQLite::Database &db);
// Builds what is missing or of an older make, in one transaction. Over a large
// file that has none yet this takes a few seconds, once.
void buildDerivedData(SQLite::Database &db);
// Compares the derived data with the rows it is made of (a pass over the
// ledger and the catalog) and builds again what is wrong, in one transaction.
// Returns whether anything was wrong.
bool repairDerivedData(SQLite::Database &db);
// Takes the derived data out of the file, triggers and all (a bulk load that
// builds it once at the end).
void dropDerivedData(SQLite::Database &db);
// Drops what the wipe for a new owner would otherwise unwind row by row, and
// puts it back over the emptied tables: the caller's transaction wraps both.
void beforeWipe(SQLite::Database &db);
void afterWipe(SQLite::Database &db);

} // namespace warmika::schema
