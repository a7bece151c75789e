#include "data/repositories/backup_repository.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/backup_file_check.h"
#include "data/db/backup_files.h"
#include "data/db/database_error.h"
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
#include <QThreadPool>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// What a copy beside the data file must leave free on its disk, for the
// sales made while it is written.
constexpr qint64 kRoomLeftAfterCopy = 32ll * 1024 * 1024;

// Pages per step of the copy made just before a restore: nothing else runs
// then, so the steps are only there to report progress.
constexpr int kRestoreCopyPages = 1024;

// What is left of a stopped run (a temporary copy) is removed once older than
// this.
constexpr qint64 kStaleSeconds = 24 * 60 * 60;

// Work with the backup folder, off the database worker. Never deleted: a copy
// still running to a slow flashdisk when the program closes is abandoned, not
// waited for (it stops at its next piece, see backUp()).
QThreadPool *backupPool()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(2);
        return threads;
    }();
    return pool;
}

// `work()` on the backup thread; its value or its failure comes back in the
// future.
template <typename Fn>
auto onBackupThread(Fn work) -> QFuture<std::invoke_result_t<Fn &>>
{
    using T = std::invoke_result_t<Fn &>;
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    backupPool()->start([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<T>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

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

// By the computer's own clock: how old a leftover is has nothing to do with
// which day's backup is due.
void removeStale(const QString &folder, const QStringList &patterns)
{
    const QDateTime now = nowUtc();
    const QFileInfoList files = QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (file.lastModified().secsTo(now) > kStaleSeconds)
            QFile::remove(file.absoluteFilePath());
    }
}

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
    removeStale(folder, {u"warmika-*.sqlite.*.part"_s});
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
    QFile::remove(part);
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
    removeStale(dataFile.absolutePath(), {dataFile.fileName() + u".backup-*"_s});
    run.staging = dataFile.absoluteFilePath() + u".backup-"_s + newId().left(8);
    run.copy = std::make_unique<OnlineBackup>(db, run.staging);
    run.writeOut = std::make_unique<backupfiles::GrowingWriteOut>(run.staging);
}

// On the backup thread: into the folder, checked, in place of the older copy.
void finishBackup(const std::shared_ptr<BackupRun> &run)
{
    QPromise<BackupEntry> &promise = run->promise;
    const QString part = partNameFor(run->target);
    try {
        if (!backupfiles::moveOnSameDisk(run->staging, part)) {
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
    return guarded::then(onBackupThread([chosen] { backupfiles::probeWritable(chosen); }),
                         &database, [&database, write] { return database.run(write); });
}

QFuture<BackupListing> BackupRepository::listBackups()
{
    // The folder from the file, then the folder itself off the worker: a slow
    // flashdisk never holds a sale up.
    return guarded::then(folder(), [](const BackupFolder &where) {
        return onBackupThread([where] { return listBackupFolder(where); });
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
                backupPool()->start([run] { finishBackup(run); });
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
    auto keptFolder = std::make_shared<QString>();

    m_db.replaceFile(
        [=](SQLite::Database &db) {
            // Refused here, nothing has been written anywhere.
            (void)BackupFileCheck::verify(source);
            promise->setProgressValue(10);
            const BackupFolder folder = backupFolderOn(db);
            prepareBackupFolder(folder);
            *keptFolder = SettingsRepository::readBackupFolder(db);
            const QString target =
                QDir(folder.path).filePath(BackupEntry::beforeRestoreFileName(now));
            writeWholeCopy(db, target, [&promise](double done) {
                promise->setProgressValue(10 + int(done * 60));
            });
            *madeBefore = BackupEntry::fromFile(target);
            if (!*madeBefore)
                backupfiles::fail(ENOENT, folder.path);
            promise->setProgressValue(70);
        },
        [=](const QString &dataPath) {
            // Prepared in full beside the data file, then renamed over it in
            // one step: a stop half-way leaves the old file or the new one.
            const QString incoming = dataPath + u".pulihkan"_s;
            const auto discard = [&incoming] {
                QFile::remove(incoming);
                QFile::remove(incoming + u"-journal"_s);
            };
            discard();
            try {
                backupfiles::copy(source, incoming, [&promise](qint64 done, qint64 total) {
                    promise->setProgressValue(70 + int(20 * done / std::max<qint64>(total, 1)));
                    return true;
                });
                {
                    SQLite::Database copy(incoming.toStdString(), SQLite::OPEN_READWRITE);
                    (void)BackupFileCheck::verifyOpen(copy, incoming);
                    schema::bringToCurrentVersion(copy);
                    // The folder belongs to this computer, not to the day of
                    // the backup; and an old failure is no news.
                    SettingsRepository::writeBackupFolder(copy, *keptFolder);
                    SettingsRepository::forgetBackupFailure(copy);
                }
                backupfiles::commit(incoming, dataPath);
            } catch (...) {
                discard();
                throw;
            }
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
