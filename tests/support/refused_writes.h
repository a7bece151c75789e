#pragma once

// A full or read-only disk for one table: writes to it fail with the message
// SQLite would give, until they are allowed again. The refusals are temporary
// triggers on the test's own connection, so nothing of them is stored in the
// file.
#include "data/db/app_database.h"
#include "support/await_future.h"

#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>
#include <vector>

namespace warmika::test {

struct Refusal
{
    // The table's name, as the program names it (CustomersTable::kName).
    const char *table = nullptr;
    // What is refused: "INSERT", "UPDATE" or "DELETE".
    const char *on = "INSERT";
    // Only the rows for which this holds (an SQL condition on NEW or OLD).
    QString when{};
    QString message = QStringLiteral("disk penuh");
};

inline void refuseWrites(AppDatabase &db, const Refusal &refusal)
{
    static int made = 0;
    const QString sql =
        QStringLiteral("CREATE TEMP TRIGGER refused_%1 BEFORE %2 ON \"%3\"%4 "
                       "BEGIN SELECT RAISE(ABORT, '%5'); END")
            .arg(++made)
            .arg(QString::fromLatin1(refusal.on), QString::fromLatin1(refusal.table),
                 refusal.when.isEmpty() ? QString() : u" WHEN " + refusal.when, refusal.message);
    await(db.run([sql = sql.toStdString()](SQLite::Database &c) { c.exec(sql); }));
}

// Every refusal lifted.
inline void allowWrites(AppDatabase &db)
{
    await(db.run([](SQLite::Database &c) {
        SQLite::Statement names(c,
                                "SELECT name FROM sqlite_temp_master "
                                "WHERE type = 'trigger' AND name LIKE 'refused\\_%' ESCAPE '\\'");
        std::vector<std::string> found;
        while (names.executeStep())
            found.push_back(names.getColumn(0).getString());
        for (const std::string &name : found)
            c.exec("DROP TRIGGER temp." + name);
    }));
}

} // namespace warmika::test
