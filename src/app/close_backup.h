#pragma once

#include "data/repositories/backup_entry.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QLabel;
class QProgressBar;
class QWidget;

namespace warmika {

class BackupService;
class Navigator;

// The backup when the program closes. The window stays, with a notice and the
// backup's progress, until the backup is done or has failed, the owner closes
// without it, or kLimit has passed: a slow flashdisk never keeps the program
// from closing. A backup stopped at the limit leaves nothing half-written (its
// copy is removed, the older one stays) and is told on the owner's drawer at
// the next start. Nothing to back up (nothing written since this run's last
// backup, or the file was never opened): the window closes at once.
class CloseBackup : public QObject
{
    Q_OBJECT

public:
    // Long enough for the copy of a large shop to a flashdisk; a closing
    // that takes longer stops the backup instead of hanging.
    static constexpr std::chrono::seconds kLimit{30};

    CloseBackup(QWidget &window, Navigator &navigator, BackupService &backups,
                std::chrono::milliseconds limit = kLimit, QObject *parent = nullptr);
    ~CloseBackup() override;

    // The close has been asked for and waits for the backup.
    bool isWaiting() const { return m_waiting && !m_done; }
    // The notice shown while waiting, or nullptr.
    QWidget *notice() const { return m_notice; }

    // The failure kept when the limit stops the backup.
    static QString timeoutMessage(std::chrono::milliseconds limit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin();
    void backUp();
    void timedOut();
    void closeForGood();

    QWidget &m_window;
    Navigator &m_navigator;
    BackupService &m_backups;
    std::chrono::milliseconds m_limit;
    QTimer m_deadline;
    QFuture<BackupEntry> m_backup;
    QFutureWatcher<BackupEntry> m_progress;
    QPointer<QWidget> m_notice;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_percent;
    bool m_waiting = false;
    bool m_done = false;
};

} // namespace warmika
