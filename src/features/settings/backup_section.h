#pragma once

#include "data/repositories/backup_entry.h"
#include "data/repositories/backup_repository.h"
#include "features/settings/settings_section.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ListPage;
class Navigator;

// "Cadangan Data": where the backups go (changed here, for example to a
// flashdisk), "Cadangkan Sekarang" with its progress, and the backups in the
// folder with their date and size, each with "Pulihkan". Its buttons act at
// once. A restore asks first, then puts the chosen backup in place while
// nothing else runs and shows the first screen again, over the restored data.
class BackupSection : public SettingsSection
{
    Q_OBJECT

public:
    BackupSection(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    bool savesWithForm() const override { return false; }

    // The list as shown, newest first.
    const QList<BackupEntry> &entries() const { return m_entries; }
    // The list has been read at least once since the last change.
    bool isListed() const { return m_listed; }
    bool isBusy() const { return m_busy; }

    void refresh();
    void backUpNow();
    void chooseFolder();
    void useDefaultFolder();
    void restore(const BackupEntry &entry);

private:
    void addIntro(QVBoxLayout *column);
    void addFolder(QVBoxLayout *column, QWidget *card);
    void addBackUp(QVBoxLayout *column, QWidget *card);
    ListPage *makeList(QWidget *card);
    void followProgress();
    void showFolder(const BackupFolder &folder);
    void showList(const QList<BackupEntry> &entries);
    void follow(const QFuture<BackupEntry> &work, const QString &label);
    void setBusy(bool busy, const QString &label = {});
    void changeFolder(const QString &path, const QString &done);

    AppContext &m_context;
    Navigator &m_navigator;
    QLabel *m_folder = nullptr;
    QPushButton *m_chooseFolder = nullptr;
    QPushButton *m_defaultFolder = nullptr;
    QPushButton *m_backUp = nullptr;
    QWidget *m_progressRow = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    ListPage *m_list = nullptr;
    QWidget *m_rows = nullptr;
    QList<BackupEntry> m_entries;
    QList<QPushButton *> m_restoreButtons;
    QFutureWatcher<BackupEntry> m_watcher;
    QString m_progressLabel;
    // Where the folder chooser opens.
    QString m_shownFolder;
    bool m_listed = false;
    bool m_busy = false;
    quint64 m_listGeneration = 0;
};

} // namespace warmika
