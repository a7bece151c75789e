#pragma once

#include "core/clock.h"
#include "data/repositories/backup_entry.h"

#include <QDate>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace warmika {

class AppDatabase;
class BackupRepository;
class SettingsRepository;

// The backups of this run, for every screen. The automatic ones: the first
// time the file is open on a day that has no backup yet (also a day that
// begins while the program runs), and at closing, which asks here whether one
// is needed. The owner's own: "Cadangkan Sekarang" and "Pulihkan". One backup
// runs at a time; asking while one runs joins it.
//
// A failed automatic backup is kept, in the settings so one at closing is
// still there at the next start, until the owner's drawer has shown it once
// or a later backup succeeds. Nothing interrupts the counter for it.
class BackupService : public QObject
{
    Q_OBJECT

public:
    // How often the calendar is looked at while the program runs.
    static constexpr std::chrono::minutes kDayCheckInterval{10};

    BackupService(AppDatabase &db, BackupRepository &backups, SettingsRepository &settings,
                  Clock clock, QObject *parent = nullptr);
    ~BackupService() override;

    // Starts the automatic backups and reads the failure kept for the drawer.
    void start();
    // Makes today's backup when today has none yet (the timer's work; tests
    // call it after moving their clock). Resolves with the backup made, or
    // nothing when today had one; asked again the same day, the same answer.
    QFuture<std::optional<BackupEntry>> checkToday();

    // "Cadangkan Sekarang"; its failure is the screen's to show.
    QFuture<BackupEntry> backUpNow();
    // Whether closing should wait for a backup: the file is open and something
    // was written since this run's last backup into today's copy.
    QFuture<bool> isClosingBackupNeeded();
    // The backup at closing, joined to one under way. Cancel the future to
    // stop it.
    QFuture<BackupEntry> backUpAtClosing();
    // The backup under way, if any.
    std::optional<QFuture<BackupEntry>> running() const;

    // "Pulihkan". Once the restored file is open, restored() is emitted.
    QFuture<BackupEntry> restore(const QString &backupPath);
    bool isRestoring() const { return m_restoring; }

    // The failed automatic backup the owner has not been shown yet; nothing
    // until it has been read from the file.
    std::optional<QString> unseenFailure() const { return m_failure; }
    void ensureLoaded();
    // The drawer has shown it: it is not shown again.
    void markFailureSeen();
    // A backup that could not be made by itself, in the owner's words.
    void recordFailure(const QString &error);

Q_SIGNALS:
    // A backup started or ended, or the kept failure changed.
    void changed();
    // Another file has been put in place and opened: whatever this run keeps
    // about the old one is out of date.
    void restored();

private:
    struct LastBackup
    {
        QDate day;
        QString folder;
        qint64 changes = 0;
    };

    QFuture<BackupEntry> runBackup(bool automatic);
    void forgetFailure();

    AppDatabase &m_db;
    BackupRepository &m_backups;
    SettingsRepository &m_settings;
    Clock m_clock;
    QTimer m_dayTimer;
    QDate m_checkedDay;
    QFuture<std::optional<BackupEntry>> m_todayCheck;
    std::optional<QFuture<BackupEntry>> m_running;
    std::optional<LastBackup> m_last;
    std::optional<QString> m_failure;
    bool m_loadStarted = false;
    // Bumped by every change of the kept failure, so a late read does not
    // bring back what was cleared meanwhile.
    quint64 m_failureGeneration = 0;
    bool m_restoring = false;
    bool m_started = false;
};

} // namespace warmika
