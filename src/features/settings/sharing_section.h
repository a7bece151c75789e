#pragma once

#include "data/db/tables/sync_devices_table.h"
#include "data/db/tables/sync_refusals_table.h"
#include "data/repositories/sync_repository.h"
#include "features/settings/settings_section.h"

#include <QElapsedTimer>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ToggleSwitch;

// "Komputer Toko": how this computer shares the shop's data with the shop's
// other computers. It says how sharing stands, lists the shop's computers
// (the name each was given, when each was last seen by the server, rows it
// still has to send), names this computer, turns sharing on or off for it, and
// lists the rows the server refused with its reason ("Kirim Ulang" tries them
// again). Its buttons act at once.
class SharingSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit SharingSection(AppContext &context, QWidget *parent = nullptr);

    bool savesWithForm() const override { return false; }

    QLabel *statusText() const { return m_status; }
    ToggleSwitch *sharingSwitch() const { return m_sharing; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *saveNameButton() const { return m_saveName; }
    QPushButton *syncNowButton() const { return m_syncNow; }
    QPushButton *retryButton() const { return m_retry; }
    // The computers as listed, and the refused rows.
    const QList<SyncDevice> &devices() const { return m_devices; }
    const QList<SyncRefusal> &refusals() const { return m_refusals; }
    // The list has been read since the section opened.
    bool isListed() const { return m_listed; }

    void refresh();

private:
    void addSwitch(QVBoxLayout *column, QWidget *card);
    void addName(QVBoxLayout *column, QWidget *card);
    void addDevices(QVBoxLayout *column, QWidget *card);
    void addRefused(QVBoxLayout *column, QWidget *card);
    void addActions(QVBoxLayout *column);
    void showStatus();
    void showIdentity(const SyncRepository::Identity &identity);
    void showDevices(const QList<SyncDevice> &devices);
    void showRefusals(const QList<SyncRefusal> &refusals);
    void saveName();

    AppContext &m_context;
    QString m_ownDevice;
    QLabel *m_status = nullptr;
    ToggleSwitch *m_sharing = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_saveName = nullptr;
    QPushButton *m_syncNow = nullptr;
    QVBoxLayout *m_deviceRows = nullptr;
    QLabel *m_noDevices = nullptr;
    QWidget *m_refusedBox = nullptr;
    QVBoxLayout *m_refusedRows = nullptr;
    QPushButton *m_retry = nullptr;
    QList<SyncDevice> m_devices;
    QList<SyncRefusal> m_refusals;
    QString m_shownStatus;
    QElapsedTimer m_sinceRefresh;
    bool m_listed = false;
};

} // namespace warmika
