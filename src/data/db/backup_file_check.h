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

    // What a backup chosen for a restore must pass before anything of it is
    // read: a regular file, not empty, an SQLite file by its header, and
    // nothing of it in a journal beside it (a "-wal" with content, or a
    // rollback journal of a write that did not finish): the main file alone
    // would then be a different file from the one SQLite shows. SQLite does
    // not open the file here, so nothing (no "-shm") appears beside it.
    static void checkBeforeCopy(const QString &path);
    // The checks of verifyOpen() and, for a restore, the tables
    // (schemacheck::tableProblem at the file's version), over a private copy
    // of the backup; `shownPath` is the backup's own path for the messages.
    // Returns the schema version.
    static int verifyForRestore(SQLite::Database &copy, const QString &shownPath);
    // The copy once upgraded: its tables at the current version and every
    // value in them (schemacheck::valueProblem).
    static void verifyUpgraded(SQLite::Database &copy, const QString &shownPath);

    static QString notABackupMessage();
    static QString damagedMessage();
    static QString newerVersionMessage();
    static QString liveJournalMessage(const QString &journalName);
    // "Isi berkas cadangan tidak cocok dengan program ini: <reason>."
    static QString mismatchMessage(const QString &reason);
    // "Isi berkas cadangan tidak bisa dipakai: <reason>."
    static QString unusableMessage(const QString &reason);
};

} // namespace warmika
