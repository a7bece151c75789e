#pragma once

#include <QByteArray>

#include <vector>

namespace SQLite {
class Database;
}

namespace warmika::schema_objects {

// A table, index or trigger the program keeps beside the numbered schema, as
// it makes it. An empty `sql` takes any text (a table made with IF NOT EXISTS).
struct Object
{
    QByteArray type; // "table", "index" or "trigger"
    QByteArray name;
    QByteArray sql;
};
using Objects = std::vector<Object>;

// Whether every object is in the file, each trigger with exactly its text: one
// look at the schema.
bool inPlace(SQLite::Database &db, const Objects &objects);
// Whether `name` is one of the triggers and `sql` exactly its text.
bool isOwnTrigger(const Objects &objects, const char *name, const char *sql);
// Whether the table is in the file, and whether the table and one of its
// triggers both are (they are made and dropped together).
bool tableExists(SQLite::Database &db, const char *table);
bool tableAndTriggerExist(SQLite::Database &db, const char *table, const char *trigger);

void dropTriggers(SQLite::Database &db, const Objects &objects);
void createTriggers(SQLite::Database &db, const Objects &objects);

} // namespace warmika::schema_objects
