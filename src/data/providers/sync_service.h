#pragma once

#include "backend/backend_client.h"
#include "data/providers/sync_options.h"
#include "data/providers/sync_status.h"
#include "data/repositories/sync_repository.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <exception>
#include <optional>

namespace warmika {

class AppDatabase;

// Shares this computer's rows with the shop's other computers through the
// shop's server, in the background: selling never waits for it. One cycle at
// a time: join the shop when the file has not yet, send what the outbox holds
// (in commit order, in batches; a row the server refuses is set aside with
// the reason and the rest goes on), report this computer in the shop's list,
// then take in what the other computers wrote since the last position seen.
// Its SQL runs on the database worker like every other job, each write in a
// transaction of its own, never inside a sale's. Network faults and server
// errors are tried again later, each time a little later, up to a minute.
class SyncService : public QObject
{
    Q_OBJECT

public:
    using Options = SyncOptions;

    SyncService(AppDatabase &db, SyncRepository &repository, BackendClient &client,
                SyncStatus &status, Options options, QObject *parent = nullptr);
    ~SyncService() override;

    // Begins sharing (once). Before this nothing is sent or read.
    void start();
    bool isStarted() const { return m_started; }
    // A cycle now, or right after the one under way.
    void syncNow();

    // The owner's switch for this computer, kept in the file.
    QFuture<void> setSharing(bool on);
    QFuture<void> setDeviceName(const QString &name);
    // Puts the rows the server refused back to be sent again.
    QFuture<int> retryRefused();

Q_SIGNALS:
    // A cycle has ended, whatever its outcome (tests and benchmarks wait on it).
    void cycleEnded();
    // Rows of another computer were taken in.
    void pulled(int rows);

private:
    struct Stop
    {
        SyncState::Phase phase;
        QString failure;
    };

    void schedule(int ms);
    void runCycle();
    void endCycle(std::exception_ptr failure);
    void publish(SyncState state);
    void refreshWaiting();
    // A future that ends after `ms`.
    QFuture<void> pause(int ms);
    static int paceAfter(qint64 workerMs);
    void showJoining();

    QFuture<void> joinShop(const QString &shopId);
    QFuture<void> pushWindows(const QString &shopId, int windowsSent);
    // Resolves as `pushed` does, once the acknowledgements it collected are written.
    QFuture<void> withAcknowledged(const QString &shopId, QFuture<void> pushed);
    QFuture<void> pushGroups(const QString &shopId, const QList<SyncRepository::OutGroup> &groups,
                             int index);
    QFuture<void> pushGroup(const QString &shopId, const SyncRepository::OutGroup &group);
    QFuture<void> sendRows(const QString &shopId, const QString &table,
                           const QList<SyncRepository::OutRow> &rows, const QByteArray &body);
    QFuture<void> heartbeat(const QString &shopId);
    QFuture<void> pullAll(const QString &shopId);
    QFuture<void> pullTables(const QString &shopId, const QHash<QString, qint64> &positions,
                             const QStringList &tables);
    QFuture<BackendClient::RestReply> readPage(const QString &shopId, const QString &table,
                                               qint64 after, bool first);
    // The pages of one table from `after` on, the first one perhaps asked for
    // already.
    QFuture<void> pullTable(const QString &shopId, const QString &table, qint64 after, bool first,
                            std::optional<QFuture<BackendClient::RestReply>> prefetched = {});

    AppDatabase &m_db;
    SyncRepository &m_repo;
    BackendClient &m_client;
    SyncStatus &m_status;
    Options m_options;

    QTimer m_timer;
    bool m_started = false;
    bool m_running = false;
    bool m_again = false;
    // Set while the file has its shop's data still to take in the first time.
    bool m_joining = false;
    // Meanwhile the counter waits: the file had nothing of its own.
    bool m_holdCounter = false;
    int m_failures = 0;
    QDateTime m_offlineSince;
    QElapsedTimer m_sinceHeartbeat;
    bool m_heartbeatDue = true;
    // The server's head seen before the last complete read; reads are skipped
    // while it stays the same. Nothing until known; false: the server has none.
    std::optional<qint64> m_readHead;
    // What the server took in the window under way.
    struct Acknowledged
    {
        QList<qint64> seqs;
        QHash<QString, qint64> backfill;
    };
    Acknowledged m_acked;
    // More was left to send than one cycle takes.
    bool m_backlog = false;
    // How long the worker spent on the window under way.
    qint64 m_workerMs = 0;
    QElapsedTimer m_sincePull;
    QElapsedTimer m_sinceDevices;
    bool m_headsOffered = true;
    // While joining: what each table had left at the first page of this read.
    QHash<QString, qint64> m_joinTotals;
    qint64 m_joinBase = 0;
    // Tables whose read in this cycle reached the server's end.
    int m_tablesAtEnd = 0;
};

} // namespace warmika
