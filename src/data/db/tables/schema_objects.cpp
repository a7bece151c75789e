/*
 * Compares a list of expected tables, indexes and triggers with what SQLite's own sqlite_master
 * records, and drops or creates the triggers of such a list. The checks only read; a caller
 * replacing triggers drops them first and then creates them.
 */
#include "data/db/tables/schema_objects.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace warmika::schema_objects {

bool inPlace(SQLite::Database &db, const Objects &objects)
{
    // The names are pasted into the SQL as 'a', 'b', so a name must not contain a single quote.
    QByteArray names;
    for (const Object &o : objects)
        names += (names.isEmpty() ? "'" : ", '") + o.name + "'";
    SQLite::Statement st(
        db, QByteArray("SELECT type, name, sql FROM sqlite_master WHERE name IN (" + names + ")")
                .constData());
    size_t found = 0;
    while (st.executeStep()) {
        // Copied into QByteArray because SQLite's text pointers do not outlast the next step.
        const QByteArray type = st.getColumn(0).getText();
        const QByteArray name = st.getColumn(1).getText();
        const QByteArray sql = st.getColumn(2).getText();
        for (const Object &o : objects) {
            if (o.name != name)
                continue;
            // Compared byte for byte: a different space or letter case counts as a different
            // object.
            if (o.type != type || (!o.sql.isEmpty() && o.sql != sql))
                return false;
            ++found;
        }
    }
    // Names not in the file yield no row, so they show only here: 10 matches for 11 objects is
    // false.
    return found == objects.size();
}

bool isOwnTrigger(const Objects &objects, const char *name, const char *sql)
{
    if (!name || !sql)
        return false;
    for (const Object &o : objects) {
        if (o.type == "trigger" && o.name == name)
            return o.sql == sql;
    }
    return false;
}

bool tableExists(SQLite::Database &db, const char *table)
{
    SQLite::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, table);
    return st.executeStep();
}

bool tableAndTriggerExist(SQLite::Database &db, const char *table, const char *trigger)
{
    SQLite::Statement st(db, "SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND name "
                             "= ?) OR (type = 'trigger' AND name = ?)");
    st.bind(1, table);
    st.bind(2, trigger);
    // Names are unique among tables and among triggers, so 2 means one of each.
    return st.executeStep() && st.getColumn(0).getInt() == 2;
}

void dropTriggers(SQLite::Database &db, const Objects &objects)
{
    for (const Object &o : objects) {
        if (o.type == "trigger")
            db.exec(QByteArray("DROP TRIGGER IF EXISTS \"" + o.name + "\"").constData());
    }
}

// Run after dropTriggers when replacing: a plain CREATE TRIGGER fails if the name is still taken.
void createTriggers(SQLite::Database &db, const Objects &objects)
{
    for (const Object &o : objects) {
        if (o.type == "trigger")
            db.exec(o.sql.constData());
    }
}

} // namespace warmika::schema_objects
