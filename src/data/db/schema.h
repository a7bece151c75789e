#pragma once

namespace SQLite {
class Database;
}

namespace warmika::schema {

// Brings a freshly opened file to the current schema version: creates a new file
// whole, upgrades an older one step by step, and refuses a newer one untouched.
void migrate(SQLite::Database &db);

// The statements a new file is created with, in order.
void createAll(SQLite::Database &db);

} // namespace warmika::schema
