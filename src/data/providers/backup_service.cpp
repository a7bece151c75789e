#include "data/providers/backup_service.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/db/app_database.h"
#include "data/repositories/backup_repository.h"
#include "data/repositories/settings_repository.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QString sameFolderKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Where the automatic backups stand is written "Pencadangan otomatis <when>
// gagal: <why>".
QString failureText(const QDateTime &when, const QString &error)
{
    return u"Pencadangan otomatis %1 gagal: %2"_s.arg(formatTanggalJam(when), error);
}

} // namespace

BackupService::BackupService(AppDatabase &db, BackupRepository &backups,
                             SettingsRepository &settings, Clock clock, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_backups(backups)
    , m_settings(settings)
    , m_clock(std::move(clock))
{
    m_dayTimer.setInterval(kDayCheckInterval);
    connect(&m_dayTimer, &QTimer::timeout, this, [this] { (void)checkToday(); });
}

BackupService::~BackupService() = default;

void BackupService::start()
{
    if (m_started)
        return;
    m_started = true;
    // Only once the file is open: a build that never opens it (no backend)
    // makes no backup either, and a file that cannot be opened has its own
    // screen. What a killed run left goes first, before the day's backup
    // makes new files of the same kinds.
    connect(&m_db, &AppDatabase::opened, this, [this] {
        // Another connection (a restored file): its changes count from zero.
        m_last.reset();
        (void)m_backups.clearLeftovers();
        ensureLoaded();
        (void)checkToday();
    });
    if (m_db.isOpen()) {
        (void)m_backups.clearLeftovers();
        ensureLoaded();
        (void)checkToday();
    }
    m_dayTimer.start();
}

QFuture<std::optional<BackupEntry>> BackupService::checkToday()
{
    if (!m_db.isOpen() || m_restoring)
        return QtFuture::makeReadyFuture(std::optional<BackupEntry>());
    const QDate today = m_clock().toLocalTime().date();
    if (m_checkedDay == today)
        return m_todayCheck;
    m_checkedDay = today;
    const QFuture<BackupListing> listed = m_backups.listBackups();
    // The folder itself cannot be read (a flashdisk that is not there); a
    // failed backup is kept by runBackup.
    guarded::onFailed(listed, this, [this](const QString &error) { recordFailure(error); });
    m_todayCheck = guarded::then(
        listed, this,
        [this, today](const BackupListing &listing) -> QFuture<std::optional<BackupEntry>> {
            for (const BackupEntry &entry : listing.entries) {
                if (entry.kind == BackupEntry::Kind::Daily && entry.day == today)
                    return QtFuture::makeReadyFuture(std::optional<BackupEntry>());
            }
            return guarded::then(runBackup(true), this, [](const BackupEntry &made) {
                return std::optional<BackupEntry>(made);
            });
        });
    return m_todayCheck;
}

std::optional<QFuture<BackupEntry>> BackupService::running() const
{
    if (m_running && !m_running->isFinished())
        return m_running;
    return std::nullopt;
}

QFuture<BackupEntry> BackupService::runBackup(bool automatic)
{
    if (const auto underWay = running())
        return *underWay;
    // Counted before the copy starts: a write during the copy is in the copy
    // but not in the count, so at worst the closing makes one backup more.
    const QFuture<qint64> counted = m_backups.changeCount();
    const QFuture<BackupEntry> made = m_backups.backUp();
    m_running = made;
    Q_EMIT changed();
    auto changes = std::make_shared<std::optional<qint64>>();
    guarded::then(counted, this, [changes](qint64 count) { *changes = count; });
    guarded::then(made, this, [this, changes](const BackupEntry &entry) {
        if (*changes) {
            m_last = LastBackup{entry.day, sameFolderKey(QFileInfo(entry.path).absolutePath()),
                                **changes};
        }
        forgetFailure();
        Q_EMIT changed();
    });
    guarded::onFailed(made, this, [this, automatic](const QString &error) {
        // A backup a restore stopped is no failure of the backups.
        if (automatic && !m_restoring)
            recordFailure(error);
        Q_EMIT changed();
    });
    return made;
}

QFuture<BackupEntry> BackupService::backUpNow()
{
    return runBackup(false);
}

QFuture<bool> BackupService::isClosingBackupNeeded()
{
    if (!m_db.isOpen() || m_restoring)
        return QtFuture::makeReadyFuture(false);
    if (running())
        return QtFuture::makeReadyFuture(true);
    const QDate today = m_clock().toLocalTime().date();
    return guarded::then(m_backups.state(), this, [this, today](const BackupState &now) {
        return !(m_last && m_last->day == today &&
                 m_last->folder == sameFolderKey(now.folder.path) &&
                 m_last->changes == now.changes);
    });
}

QFuture<BackupEntry> BackupService::backUpAtClosing()
{
    return runBackup(true);
}

QFuture<BackupEntry> BackupService::restore(const QString &backupPath)
{
    m_restoring = true;
    // Its steps would be abandoned when the file is closed anyway.
    if (auto underWay = running())
        underWay->cancel();
    Q_EMIT changed();
    const QFuture<BackupEntry> done = m_backups.restore(backupPath);
    guarded::then(done, this, [this](const BackupEntry &) {
        m_restoring = false;
        m_last.reset();
        // The restored file keeps no old failure either.
        ++m_failureGeneration;
        m_failure.reset();
        Q_EMIT restored();
        Q_EMIT changed();
    });
    guarded::onFailed(done, this, [this](const QString &) {
        m_restoring = false;
        Q_EMIT changed();
    });
    return done;
}

void BackupService::ensureLoaded()
{
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    const quint64 generation = m_failureGeneration;
    guarded::then(m_settings.unseenBackupFailure(), this,
                  [this, generation](const QString &stored) {
                      if (generation != m_failureGeneration || stored.isEmpty())
                          return;
                      m_failure = stored;
                      Q_EMIT changed();
                  });
}

void BackupService::recordFailure(const QString &error)
{
    const QString text = failureText(m_clock(), error);
    ++m_failureGeneration;
    m_failure = text;
    // A disk that takes no write at all loses only this note; the backup
    // itself has already failed.
    (void)m_settings.setUnseenBackupFailure(text);
    Q_EMIT changed();
}

void BackupService::forgetFailure()
{
    // Written only when something may be stored: before the first read, or
    // while a failure is kept.
    const bool mayBeStored = m_failure.has_value() || !m_loadStarted;
    ++m_failureGeneration;
    m_failure.reset();
    if (mayBeStored)
        (void)m_settings.setUnseenBackupFailure(QString());
}

void BackupService::markFailureSeen()
{
    if (!m_failure)
        return;
    forgetFailure();
    Q_EMIT changed();
}

} // namespace warmika
