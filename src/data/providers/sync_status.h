#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace warmika {

// Where the sharing of this computer's rows with the shop's other computers
// stands, as the owner reads it. A value: the sync service publishes a new one
// whenever something changes.
struct SyncState
{
    enum class Phase {
        NotRunning,  // no sharing on this computer (a single till, a test)
        Starting,    // started; the file's state is being read
        NotSignedIn, // nobody signed in with the owner's account
        SharingOff,  // the owner turned sharing off for this computer
        Unavailable, // the server offers no shared ledger
        OtherShop,   // the file belongs to another account
        Joining,     // the shop's data is being taken in the first time
        Synced,      // nothing left to send, the last read went through
        Waiting,     // rows left to send, on their way
        Offline,     // the server cannot be reached; trying again
        Failing,     // the server refuses; trying again later
    };

    Phase phase = Phase::NotRunning;
    qint64 waiting = 0;     // rows left to send
    qint64 refused = 0;     // rows the server refused, set aside
    QDateTime offlineSince; // the first failure of the current run of them
    QString failure;        // the last failure in the owner's words
    qint64 joinDone = 0;    // rows taken in while joining
    qint64 joinTotal = 0;   // rows to take in, 0 while unknown
    QDateTime lastSyncedAt; // when everything was last sent and read
    // The file has joined its shop and not yet taken in all of the shop's
    // data: a computer joining a shop with data waits for it at the start.
    bool firstJoin = false;

    bool operator==(const SyncState &) const = default;

    // "Tersinkron", "3 menunggu", "Offline sejak 14:05", "Gagal: …".
    QString text() const;
    // The Material icon of the cloud sign that stands for it.
    QString iconName() const;
    // Something the owner should look at (refused rows, a failure).
    bool needsAttention() const;
    // The counter may wait for the shop's data to arrive before it opens.
    bool isJoining() const { return firstJoin; }
};

// The shared holder of the sync's state: the title bars, the store settings
// and the first-screen gate read it; only the sync service writes it.
class SyncStatus : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const SyncState &value() const { return m_value; }
    void set(const SyncState &value);

Q_SIGNALS:
    void changed();

private:
    SyncState m_value;
};

} // namespace warmika
