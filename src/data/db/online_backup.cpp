#include "data/db/online_backup.h"

#include "data/db/backup_files.h"
#include "data/db/database_error.h"

#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace warmika {

OnlineBackup::OnlineBackup(SQLite::Database &source, const QString &path)
    : m_path(path)
{
    // New, or made empty and marked by its maker (backupfiles::FileMark).
    const QFileInfo existing(path);
    if (existing.exists() && (!existing.isFile() || existing.size() > 0))
        backupfiles::fail(EEXIST, path);
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_target,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK)
        fail(opened);
    // Nothing to roll back and nothing to sync page by page: an unfinished
    // copy is thrown away, a finished one is synced whole before it counts.
    for (const char *pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF"}) {
        const int set = sqlite3_exec(m_target, pragma, nullptr, nullptr, nullptr);
        if (set != SQLITE_OK)
            fail(set);
    }
    m_backup = sqlite3_backup_init(m_target, "main", source.getHandle(), "main");
    if (!m_backup)
        fail(sqlite3_extended_errcode(m_target));
}

OnlineBackup::~OnlineBackup()
{
    if (m_backup)
        sqlite3_backup_finish(m_backup);
    if (m_target)
        sqlite3_close_v2(m_target);
}

void OnlineBackup::fail(int code) const
{
    const int systemError = m_target ? sqlite3_system_errno(m_target) : 0;
    if (systemError != 0)
        backupfiles::fail(systemError, QFileInfo(m_path).absolutePath());
    const QString detail = QString::fromUtf8(sqlite3_errstr(code));
    switch (code & 0xff) {
    case SQLITE_FULL:
        backupfiles::fail(ENOSPC, QFileInfo(m_path).absolutePath());
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        backupfiles::fail(EACCES, QFileInfo(m_path).absolutePath());
    case SQLITE_IOERR:
        backupfiles::fail(EIO, QFileInfo(m_path).absolutePath());
    default:
        throw DatabaseError(DatabaseError::Kind::Other, u"Cadangan gagal dibuat: "_s + detail,
                            m_path, detail);
    }
}

bool OnlineBackup::step(int pages)
{
    const int result = sqlite3_backup_step(m_backup, pages);
    m_started = true;
    switch (result) {
    case SQLITE_DONE:
        return false;
    case SQLITE_OK:
    // Another connection holds the file for a moment: the next step tries again.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return true;
    default:
        fail(result);
    }
}

double OnlineBackup::progress() const
{
    if (!m_backup || !m_started)
        return m_backup ? 0.0 : 1.0;
    const int total = sqlite3_backup_pagecount(m_backup);
    if (total <= 0)
        return 1.0;
    return double(total - sqlite3_backup_remaining(m_backup)) / total;
}

void OnlineBackup::close()
{
    const int finished = sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (finished != SQLITE_OK)
        fail(finished);
    // The pages carry the source's journal mode: a copy of a file in WAL mode
    // would make whoever opens it (its check, a restore) leave -wal and -shm
    // files beside it. A copy is always in the program's own rollback mode.
    char **mode = nullptr;
    int rows = 0;
    int columns = 0;
    if (sqlite3_get_table(m_target, "PRAGMA journal_mode", &mode, &rows, &columns, nullptr) ==
            SQLITE_OK &&
        rows == 1 && mode[1] != nullptr && qstricmp(mode[1], "wal") == 0) {
        const int set =
            sqlite3_exec(m_target, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        if (set != SQLITE_OK) {
            sqlite3_free_table(mode);
            fail(set);
        }
    }
    sqlite3_free_table(mode);
    const int closed = sqlite3_close(m_target);
    if (closed != SQLITE_OK)
        fail(closed);
    m_target = nullptr;
}

} // namespace warmika
