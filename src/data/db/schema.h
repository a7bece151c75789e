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

// Tables the program keeps beside the numbered schema, made whenever the file
// is opened (CREATE TABLE IF NOT EXISTS), so a file stays at the current
// version and an older program still opens it: the record of cash drawer
// openings without a sale, and what the sharing between the shop's computers
// keeps (outbox, positions, refusals, the shop's computers) with the triggers
// that fill its outbox.
void createSideTables(SQLite::Database &db);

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

} // namespace warmika::schema
