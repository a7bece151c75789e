#pragma once

#include <QString>

namespace SQLite {
class Database;
}

namespace warmika {

// Whether a file is a backup this program can put back: an SQLite file with
// the shop's tables, of schema version 1 to the current one, that passes
// SQLite's quick check. Refusals are DatabaseErrors in the owner's words
// ("Berkas ini bukan cadangan Warmika.", "Berkas cadangan rusak.", "…versi
// program yang lebih baru."); the file is only read.
class BackupFileCheck
{
public:
    // Checks the file at `path`; returns its schema version.
    static int verify(const QString &path);
    // The same checks over a connection already open on `path`.
    static int verifyOpen(SQLite::Database &db, const QString &path);

    static QString notABackupMessage();
    static QString damagedMessage();
    static QString newerVersionMessage();
};

} // namespace warmika
