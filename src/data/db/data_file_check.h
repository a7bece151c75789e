#pragma once

#include <QString>

namespace SQLite {
class Database;
}

namespace warmika {

// What can be told about the data file before SQLite opens it, by reading its
// first bytes only, and SQLite's own check once it is open. Nothing here
// writes: a file that fails these checks is left exactly as it was found.
class DataFileCheck
{
public:
    // Throws a DatabaseError when `path` names a folder, cannot be read, is not
    // an SQLite file, or is shorter than its own header says (cut off). An
    // empty file passes: it becomes a new shop.
    static void beforeOpen(const QString &path);

    // A rollback journal left by a program that stopped in the middle of a
    // write: SQLite puts the file back from it on the first read.
    static bool hasHotJournal(const QString &path);

    // PRAGMA quick_check over an open file, reading every page: "ok", or the
    // first problem it found.
    static QString quickCheck(SQLite::Database &db);
};

} // namespace warmika
