#include "data/repositories/backup_repository.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/backup_file_check.h"
#include "data/db/backup_files.h"
#include "data/db/database_error.h"
#include "data/db/file_work.h"
#include "data/db/online_backup.h"
#include "data/db/schema.h"
#include "data/repositories/backup_retention.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/settings_repository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStorageInfo>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// What a copy beside the data file must leave free on its disk, for the
// sales made while it is written.
constexpr qint64 kRoomLeftAfterCopy = 32ll * 1024 * 1024;

// Pages per step of the copy made just before a restore: nothing else runs
// then, so the steps are only there to report progress.
constexpr int kRestoreCopyPages = 1024;

// Beside the data file: the backup's copy, checked and upgraded before it
// takes the data file's place in one rename.
const QString kIncomingSuffix = QStringLiteral(".pulihkan");

// A leftover on a file system that keeps no file locks is taken for one only
// once this old: its writer might still be at work.
constexpr qint64 kUnmarkedLeftoverSeconds = 24 * 60 * 60;

BackupFolder backupFolderOn(SQLite::Database &db)
{
    const QString chosen = SettingsRepository::readBackupFolder(db).trimmed();
    if (!chosen.isEmpty())
        return {QDir::cleanPath(chosen), false};
    const QFileInfo dataFile(QString::fromStdString(db.getFilename()));
    return {dataFile.dir().filePath(BackupRepository::kDefaultFolderName), true};
}

qint64 changesOn(SQLite::Database &db)
{
    return qint64(sqlite3_total_changes64(db.getHandle()));
}

// The default folder is made when it is first needed; a chosen one must be
// there: a flashdisk that is not plugged in is said so, instead of the backup
// quietly landing on the computer's own disk under the flashdisk's path.
void prepareBackupFolder(const BackupFolder &folder)
{
    const QFileInfo info(folder.path);
    if (info.isDir())
        return;
    if (!folder.isDefault || info.exists())
        backupfiles::fail(info.exists() ? ENOTDIR : ENOENT, folder.path);
    if (!QDir().mkpath(folder.path))
        backupfiles::fail(EACCES, QFileInfo(folder.path).absolutePath());
}

// What a stopped run left in `folder` under one of `patterns`: files whose
// writer has gone (backupfiles::FileMark), and their journals. A file another
// running copy is writing is marked and stays. Returns how many went.
int removeLeftovers(const QString &folder, const QStringList &patterns)
{
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        if (!backupfiles::removeIfAbandoned(path, kUnmarkedLeftoverSeconds))
            continue;
        ++removed;
        for (const QString &side : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(path + side);
    }
    return removed;
}

// The leftovers beside the data file: a copy under way to the backup folder,
// a file being prepared for a restore.
QStringList dataFolderLeftovers(const QString &dataFileName)
{
    return {dataFileName + u".backup-*"_s, dataFileName + kIncomingSuffix};
}

const QStringList kBackupFolderLeftovers = {u"warmika-*.sqlite.*.part"_s};

// The finished backups among the folder's files, in no particular order.
QList<BackupEntry> entriesIn(const QString &folder)
{
    QList<BackupEntry> entries;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        if (auto entry = BackupEntry::fromFile(file.absoluteFilePath()))
            entries.append(*entry);
    }
    return entries;
}

BackupListing listBackupFolder(const BackupFolder &folder)
{
    BackupListing listing{folder, {}};
    const QFileInfo info(folder.path);
    if (!info.isDir()) {
        if (folder.isDefault && !info.exists())
            return listing;
        backupfiles::fail(info.exists() ? ENOTDIR : ENOENT, folder.path);
    }
    listing.entries = entriesIn(folder.path);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const BackupEntry &a, const BackupEntry &b) {
                  if (a.day != b.day)
                      return a.day > b.day;
                  return a.writtenAt > b.writtenAt;
              });
    return listing;
}

// Removing an old copy that will not go (a read-only flashdisk) is no reason
// to call the new backup failed; the next backup tries again.
void pruneBackupFolder(const QString &folder)
{
    for (const BackupEntry &old : BackupRetention::toRemove(entriesIn(folder)))
        QFile::remove(old.path);
    removeLeftovers(folder, kBackupFolderLeftovers);
}

// Where a copy is written in the folder before it counts: its own name, so
// two copies under way (a closing copy abandoned at the bound and the next
// start's) never touch each other's file, and never a finished backup's name.
QString partNameFor(const QString &target)
{
    return target + u"."_s + newId().left(8) + u".part"_s;
}

// A copy that has just been made and fails its check: the disk wrote it
// wrongly. The older copy is kept.
void checkNewCopy(const QString &path)
{
    try {
        (void)BackupFileCheck::verify(path);
    } catch (const DatabaseError &error) {
        throw DatabaseError(error.kind(),
                            u"Cadangan yang baru dibuat tidak lolos pemeriksaan; cadangan lama "
                            u"tetap disimpan. Coba lagi, atau pilih folder lain."_s,
                            path, error.detail());
    }
}

// The whole file into `target`, as one piece of work on the worker (just
// before a restore, while nothing else runs).
void writeWholeCopy(SQLite::Database &db, const QString &target,
                    const std::function<void(double)> &progress)
{
    const QString part = partNameFor(target);
    const auto mark = backupfiles::FileMark::create(part);
    try {
        {
            OnlineBackup copy(db, part);
            while (copy.step(kRestoreCopyPages))
                progress(copy.progress());
            copy.close();
        }
        checkNewCopy(part);
        backupfiles::commit(part, target);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

// One run of backUp(), shared by its steps on the worker and its end on the
// backup thread.
struct BackupRun
{
    QPromise<BackupEntry> promise;
    QDateTime now;
    BackupFolder folder;
    QString staging;
    QString target;
    // Goes after the copy and its file: the mark outlives every descriptor
    // SQLite has on the file.
    std::unique_ptr<backupfiles::FileMark> mark;
    std::unique_ptr<OnlineBackup> copy;
    std::unique_ptr<backupfiles::GrowingWriteOut> writeOut;
    std::atomic<bool> settled = false;

    void succeed(const BackupEntry &entry)
    {
        if (settled.exchange(true))
            return;
        promise.addResult(entry);
        promise.finish();
    }
    void fail(std::exception_ptr error)
    {
        if (settled.exchange(true))
            return;
        promise.setException(error);
        promise.finish();
    }
    // The copy under way lets go of the connection, and its file goes.
    void discardCopy()
    {
        copy.reset();
        if (!staging.isEmpty())
            QFile::remove(staging);
    }
    // Cancelled: whatever was written goes.
    void stop()
    {
        discardCopy();
        if (settled.exchange(true))
            return;
        promise.finish();
    }
};

// The copy is made beside the data file first: on a disk that would be left
// nearly full by it, the sales come first and the backup is not made.
void checkRoomForCopy(const QFileInfo &dataFile)
{
    const QStorageInfo disk(dataFile.absolutePath());
    const qint64 available = disk.isValid() ? disk.bytesAvailable() : -1;
    if (available < 0 || available >= dataFile.size() + kRoomLeftAfterCopy)
        return;
    throw DatabaseError(
        DatabaseError::Kind::DiskFull,
        u"Ruang disk tidak cukup untuk membuat cadangan (perlu %1, tersedia %2). Kosongkan "
        u"sebagian ruang disk agar penjualan tetap bisa disimpan."_s.arg(
            formatDataSize(dataFile.size() + kRoomLeftAfterCopy), formatDataSize(available)),
        dataFile.absoluteFilePath());
}

void startBackup(BackupRun &run, SQLite::Database &db)
{
    run.folder = backupFolderOn(db);
    prepareBackupFolder(run.folder);
    run.target = QDir(run.folder.path).filePath(BackupEntry::dailyFileName(run.now.date()));
    // Beside the data file, on the computer's own disk: the steps on the
    // worker never wait for a slow flashdisk or a network folder.
    const QFileInfo dataFile(QString::fromStdString(db.getFilename()));
    checkRoomForCopy(dataFile);
    removeLeftovers(dataFile.absolutePath(), {dataFile.fileName() + u".backup-*"_s});
    run.staging = dataFile.absoluteFilePath() + u".backup-"_s + newId().left(8);
    run.mark = backupfiles::FileMark::create(run.staging);
    run.copy = std::make_unique<OnlineBackup>(db, run.staging);
    run.writeOut = std::make_unique<backupfiles::GrowingWriteOut>(run.staging);
}

// On the backup thread: into the folder, checked, in place of the older copy.
void finishBackup(const std::shared_ptr<BackupRun> &run)
{
    QPromise<BackupEntry> &promise = run->promise;
    const QString part = partNameFor(run->target);
    try {
        // Moved, the staging copy keeps its mark; copied, the copy gets one.
        std::unique_ptr<backupfiles::FileMark> partMark;
        if (!backupfiles::moveOnSameDisk(run->staging, part)) {
            partMark = backupfiles::FileMark::create(part);
            const bool complete =
                backupfiles::copy(run->staging, part, [&promise](qint64 done, qint64 total) {
                    promise.setProgressValue(80 + int(15 * done / std::max<qint64>(total, 1)));
                    return !promise.isCanceled();
                });
            QFile::remove(run->staging);
            if (!complete) {
                run->stop();
                return;
            }
        }
        if (promise.isCanceled()) {
            QFile::remove(part);
            run->stop();
            return;
        }
        backupfiles::writeOutInPieces(part, [&promise] { return !promise.isCanceled(); });
        promise.setProgressValue(95);
        checkNewCopy(part);
        backupfiles::commit(part, run->target);
        pruneBackupFolder(run->folder.path);
        const std::optional<BackupEntry> entry = BackupEntry::fromFile(run->target);
        if (!entry)
            backupfiles::fail(ENOENT, run->folder.path);
        promise.setProgressValue(100);
        run->succeed(*entry);
    } catch (...) {
        QFile::remove(part);
        QFile::remove(run->staging);
        run->fail(std::current_exception());
    }
}

// The copy for a restore and what SQLite made beside it.
void discardIncoming(const QString &incoming)
{
    for (const QString &side : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(incoming + side);
}

// The backup's copy made ready to be the data file, or refused with the
// reason: checked (tables, columns, what the program relies on), in the
// program's own journal mode, upgraded, checked again with every value, and
// given this computer's backup folder.
void prepareIncoming(const QString &incoming, const QString &source, const QString &keptFolder)
{
    SQLite::Database copy(incoming.toStdString(), SQLite::OPEN_READWRITE);
    (void)BackupFileCheck::verifyForRestore(copy, source);
    // A backup in WAL mode would turn the shop's file into one: the data file
    // keeps the rollback journal the program makes its files with.
    if (QString::fromStdString(copy.execAndGet("PRAGMA journal_mode").getString())
            .compare(u"delete"_s, Qt::CaseInsensitive) != 0)
        (void)copy.execAndGet("PRAGMA journal_mode = DELETE");
    schema::bringToCurrentVersion(copy);
    schema::createSideTables(copy);
    BackupFileCheck::verifyUpgraded(copy, source);
    // The folder belongs to this computer, not to the day of the backup; and
    // an old failure is no news.
    SettingsRepository::writeBackupFolder(copy, keptFolder);
    SettingsRepository::forgetBackupFailure(copy);
}

} // namespace

QFuture<BackupFolder> BackupRepository::folder()
{
    return m_db.run([](SQLite::Database &db) { return backupFolderOn(db); });
}

QFuture<void> BackupRepository::setFolder(const QString &path)
{
    const QString chosen =
        path.trimmed().isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto write = [chosen](SQLite::Database &db) {
        SettingsRepository::writeBackupFolder(db, chosen);
    };
    if (chosen.isEmpty())
        return m_db.run(write);
    // Tried off the worker: a slow flashdisk never holds a sale up.
    AppDatabase &database = m_db;
    return guarded::then(filework::run([chosen] { backupfiles::probeWritable(chosen); }), &database,
                         [&database, write] { return database.run(write); });
}

QFuture<BackupListing> BackupRepository::listBackups()
{
    // The folder from the file, then the folder itself off the worker: a slow
    // flashdisk never holds a sale up.
    return guarded::then(folder(), [](const BackupFolder &where) {
        return filework::run([where] { return listBackupFolder(where); });
    });
}

QFuture<BackupEntry> BackupRepository::backUp(int pagesPerStep)
{
    auto run = std::make_shared<BackupRun>();
    run->now = m_clock().toLocalTime();
    run->promise.start();
    run->promise.setProgressRange(0, 100);
    QFuture<BackupEntry> future = run->promise.future();
    const int pages = std::max(1, pagesPerStep);
    const QFuture<void> steps = m_db.runInSteps(
        [run, pages](SQLite::Database &db) {
            if (run->promise.isCanceled()) {
                run->stop();
                return false;
            }
            try {
                if (!run->copy)
                    startBackup(*run, db);
                if (run->copy->step(pages)) {
                    run->writeOut->nudge();
                    run->promise.setProgressValue(int(run->copy->progress() * 80));
                    return true;
                }
                run->writeOut.reset();
                run->copy->close();
                run->copy.reset();
                run->promise.setProgressValue(80);
                filework::startOnPool([run] { finishBackup(run); });
                return false;
            } catch (...) {
                run->discardCopy();
                throw;
            }
        },
        [run] {
            // The connection closes before the copy is done (the program ends, or
            // a restore puts another file in place): nothing of it is kept.
            run->discardCopy();
            run->fail(std::make_exception_ptr(DatabaseError(
                DatabaseError::Kind::Other, u"Pencadangan berhenti sebelum selesai."_s)));
        });
    // A step's failure, or the file that could not be opened for the first.
    guarded::onFailed(steps, guarded::carrier(),
                      [run](std::exception_ptr error) { run->fail(error); });
    return future;
}

QFuture<BackupEntry> BackupRepository::restore(const QString &backupPath)
{
    auto promise = std::make_shared<QPromise<BackupEntry>>();
    promise->start();
    promise->setProgressRange(0, 100);
    QFuture<BackupEntry> future = promise->future();
    const QString source = QFileInfo(backupPath).absoluteFilePath();
    const QDateTime now = m_clock().toLocalTime();
    auto madeBefore = std::make_shared<std::optional<BackupEntry>>();
    // The copy of the backup, marked while it is prepared.
    auto incomingMark = std::make_shared<std::unique_ptr<backupfiles::FileMark>>();

    m_db.replaceFile(
        [=](SQLite::Database &db) {
            // The bytes of the backup are copied once, and everything after
            // looks at that copy only: what is checked is what is put in
            // place. Refused here, the copy goes and nothing else has been
            // written anywhere.
            BackupFileCheck::checkBeforeCopy(source);
            const QString incoming = QString::fromStdString(db.getFilename()) + kIncomingSuffix;
            discardIncoming(incoming);
            *incomingMark = backupfiles::FileMark::create(incoming);
            try {
                backupfiles::copy(source, incoming, [&promise](qint64 done, qint64 total) {
                    promise->setProgressValue(int(30 * done / std::max<qint64>(total, 1)));
                    return true;
                });
                prepareIncoming(incoming, source, SettingsRepository::readBackupFolder(db));
                promise->setProgressValue(40);

                const BackupFolder folder = backupFolderOn(db);
                prepareBackupFolder(folder);
                const QString target =
                    QDir(folder.path).filePath(BackupEntry::beforeRestoreFileName(now));
                writeWholeCopy(db, target, [&promise](double done) {
                    promise->setProgressValue(40 + int(done * 55));
                });
                *madeBefore = BackupEntry::fromFile(target);
                if (!*madeBefore)
                    backupfiles::fail(ENOENT, folder.path);
            } catch (...) {
                discardIncoming(incoming);
                incomingMark->reset();
                throw;
            }
            promise->setProgressValue(95);
        },
        [=](const QString &dataPath) {
            // Renamed over the data file in one step: a stop half-way leaves
            // the old file or the new one.
            const QString incoming = dataPath + kIncomingSuffix;
            try {
                backupfiles::commit(incoming, dataPath);
            } catch (...) {
                discardIncoming(incoming);
                incomingMark->reset();
                throw;
            }
            incomingMark->reset();
        },
        [promise, madeBefore](std::exception_ptr failure) {
            if (failure) {
                promise->setException(failure);
            } else {
                promise->setProgressValue(100);
                promise->addResult(**madeBefore);
            }
            promise->finish();
        });
    return future;
}

QFuture<int> BackupRepository::clearLeftovers()
{
    // Beside the data file on the worker, where such files are made, so none
    // is made meanwhile; in the backup folder off it.
    using Found = std::pair<int, QString>;
    const QFuture<Found> here = m_db.run([](SQLite::Database &db) {
        const QFileInfo dataFile(QString::fromStdString(db.getFilename()));
        return Found{
            removeLeftovers(dataFile.absolutePath(), dataFolderLeftovers(dataFile.fileName())),
            backupFolderOn(db).path};
    });
    return guarded::then(here, [](const Found &found) {
        return guarded::then(filework::run([folder = found.second] {
                                 return removeLeftovers(folder, kBackupFolderLeftovers);
                             }),
                             [removed = found.first](int there) { return removed + there; });
    });
}

QFuture<qint64> BackupRepository::changeCount()
{
    return m_db.run([](SQLite::Database &db) { return changesOn(db); });
}

QFuture<BackupState> BackupRepository::state()
{
    return m_db.run([](SQLite::Database &db) {
        return BackupState{backupFolderOn(db), changesOn(db)};
    });
}

} // namespace warmika
