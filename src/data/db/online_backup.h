#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_backup;

namespace SQLite {
class Database;
}

namespace warmika {

// A copy of the open database into a new file through SQLite's online backup,
// a few pages at a time while the connection goes on serving other jobs.
// Writes made through the same connection meanwhile are carried into the copy
// by SQLite, so the finished copy holds every commit made before its last
// step. Never a file copy: that could catch a page in the middle of a write.
//
// The copy is written without a journal and without syncing: it counts only
// once its maker has checked it and put it in place (backupfiles::commit). It
// is in rollback-journal mode whatever the source's mode is.
class OnlineBackup
{
public:
    // Writes into `path`, which must not exist yet or be empty (made and
    // marked by the caller); throws a DatabaseError in the owner's words when
    // it cannot be made.
    OnlineBackup(SQLite::Database &source, const QString &path);
    // An unfinished copy is abandoned; removing its file is the caller's.
    ~OnlineBackup();

    OnlineBackup(const OnlineBackup &) = delete;
    OnlineBackup &operator=(const OnlineBackup &) = delete;

    // Copies up to `pages` more pages (-1: all of them); true while pages remain.
    bool step(int pages);
    // How much is copied, from 0 to 1.
    double progress() const;
    // Closes the finished copy.
    void close();

private:
    [[noreturn]] void fail(int code) const;

    QString m_path;
    sqlite3 *m_target = nullptr;
    sqlite3_backup *m_backup = nullptr;
    bool m_started = false;
};

} // namespace warmika
