#pragma once

#include "core/clock.h"
#include "data/repositories/backup_entry.h"

#include <QFuture>
#include <QList>
#include <QString>

namespace warmika {

class AppDatabase;

// Where backups go: the folder chosen in the store settings, or "Warmika
// Backup" beside the data file.
struct BackupFolder
{
    QString path;
    bool isDefault = true;

    bool operator==(const BackupFolder &) const = default;
};

// Where backups go now and how many rows this run's connection has written,
// read together.
struct BackupState
{
    BackupFolder folder;
    qint64 changes = 0;
};

struct BackupListing
{
    BackupFolder folder;
    // Newest first.
    QList<BackupEntry> entries;
};

// Copies of the data file, made with SQLite's online backup and put back on
// request. The copy runs on the database worker a few pages per job, so a sale
// waits one step at most; the slow work with the backup folder (copying to a
// flashdisk, checking the copy, syncing) runs on a thread of its own.
//
// A backup is written under a temporary name beside the data file, moved or
// copied into the folder under a name ending in ".part", checked (PRAGMA quick_check) and
// only then renamed over the day's older copy; so a file being written is
// never taken for a finished one, and a failed backup leaves the older copy
// as it was. The futures of backUp() and restore() report their progress
// (0 to 100); cancelling backUp()'s future stops it and leaves nothing behind.
class BackupRepository
{
public:
    static inline const QString kDefaultFolderName = QStringLiteral("Warmika Backup");
    // Pages copied per worker job: about a millisecond of work on the
    // reference machine (bench: backup_step).
    static constexpr int kPagesPerStep = 64;

    explicit BackupRepository(AppDatabase &db, Clock clock = nowUtc)
        : m_db(db)
        , m_clock(std::move(clock))
    {
    }

    QFuture<BackupFolder> folder();
    // Chooses `path` as the folder once it is found to take files; an empty
    // path goes back to the default folder.
    QFuture<void> setFolder(const QString &path);
    // The finished backups in the folder. A chosen folder that has gone (a
    // flashdisk taken out) fails with the owner's words; the default one
    // that does not exist yet has no backups.
    QFuture<BackupListing> listBackups();

    // Today's backup, in place of today's older one, then the old ones the
    // retention does not keep are removed (BackupRetention).
    QFuture<BackupEntry> backUp(int pagesPerStep = kPagesPerStep);

    // Puts the backup at `backupPath` in the data file's place while no other
    // job runs: the file is checked first (not a backup of this program,
    // damaged or of a newer version: refused, nothing changes), the current
    // data is backed up ("…-sebelum-pulihkan.sqlite"), then the chosen file
    // replaces the data file and is opened. The chosen backup folder stays
    // as it is now. Resolves with the copy made before the restore.
    QFuture<BackupEntry> restore(const QString &backupPath);

    // Removes at once what a run that was killed left: a copy under way
    // beside the data file or in the backup folder, a file being prepared
    // for a restore (with its journal). A file another running copy of the
    // program is writing is marked and stays. Resolves with how many went.
    QFuture<int> clearLeftovers();

    // How many rows this run's connection has written: a backup at closing is
    // needed only when it has moved since the last one.
    QFuture<qint64> changeCount();
    // The folder and changeCount() in one job: what the closing compares with
    // this run's last backup.
    QFuture<BackupState> state();

private:
    AppDatabase &m_db;
    Clock m_clock;
};

} // namespace warmika
