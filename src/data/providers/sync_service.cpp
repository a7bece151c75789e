#include "data/providers/sync_service.h"

#include "backend/backend_client.h"
#include "backend/backend_exception.h"
#include "core/clock.h"
#include "core/guarded_future.h"
#include "data/db/app_database.h"
#include "data/db/shared_tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Phase = SyncState::Phase;

const QByteArray kWrittenOnce = "resolution=ignore-duplicates,return=minimal";
// Between two reads of the others' rows while a backlog is being sent.
constexpr int kBacklogPullMs = 5000;
// After a job of a backlog (a window sent, a page taken in), the worker is left
// to the counter this many times as long, up to kMaxPaceMs.
constexpr qint64 kPaceFactor = 2;
constexpr qint64 kMaxPaceMs = 200;
const QByteArray kChangedInPlace = "resolution=merge-duplicates,return=minimal";

// The server's refusal as PostgREST writes it: {code, message, details, hint}.
struct Refusal
{
    QString code;
    QString message;
};

Refusal refusalOf(const QByteArray &body, int status)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object();
    Refusal r{error.value(u"code"_s).toString(), error.value(u"message"_s).toString()};
    if (r.message.isEmpty())
        r.message = BackendException::httpStatusMessage(status);
    r.message = BackendException::shortened(r.message);
    return r;
}

// A refusal of the request itself (an unknown table or column, a filter the
// server does not take) says nothing about a row: the rows stay to be sent
// once the server is put right, instead of being set aside one by one.
bool refusesRequest(int status, const Refusal &refusal)
{
    return status == 404 || status == 405 || status == 406 || status == 415 ||
           refusal.code.startsWith(u"PGRST"_s);
}

// "Content-Range: 0-999/12345": the rows of the page, or -1 when it says none.
qint64 rowsIn(const QByteArray &contentRange)
{
    const qsizetype dash = contentRange.indexOf('-');
    const qsizetype slash = contentRange.indexOf('/');
    if (dash < 0 || slash < dash)
        return -1;
    bool firstOk = false;
    bool lastOk = false;
    const qint64 from = contentRange.left(dash).trimmed().toLongLong(&firstOk);
    const qint64 to = contentRange.mid(dash + 1, slash - dash - 1).trimmed().toLongLong(&lastOk);
    return firstOk && lastOk ? to - from + 1 : -1;
}

// The position of the last row of a page, found in its bytes without reading
// the page: the rows come in position order. A string holding the same words
// has its quotes escaped, so it never matches. 0 when there is none.
qint64 lastPositionIn(const QByteArray &page)
{
    static const QByteArray kKey = "\"server_seq\":";
    const qsizetype at = page.lastIndexOf(kKey);
    if (at < 0)
        return 0;
    qsizetype end = at + kKey.size();
    while (end < page.size() &&
           (page.at(end) == ' ' || (page.at(end) >= '0' && page.at(end) <= '9')))
        ++end;
    bool ok = false;
    const qint64 seq = page.mid(at + kKey.size(), end - at - kKey.size()).trimmed().toLongLong(&ok);
    return ok ? seq : 0;
}

// "Content-Range: 0-999/12345": the total, or 0 when the server gave none.
qint64 totalOf(const QByteArray &contentRange)
{
    const qsizetype slash = contentRange.lastIndexOf('/');
    if (slash < 0)
        return 0;
    bool ok = false;
    const qint64 total = contentRange.mid(slash + 1).trimmed().toLongLong(&ok);
    return ok ? total : 0;
}

} // namespace

SyncService::SyncService(AppDatabase &db, SyncRepository &repository, BackendClient &client,
                         SyncStatus &status, Options options, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_repo(repository)
    , m_client(client)
    , m_status(status)
    , m_options(options)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SyncService::runCycle);
}

SyncService::~SyncService() = default;

void SyncService::start()
{
    if (m_started)
        return;
    m_started = true;
    // Until the file's state is read (a moment), the first screen waits: a
    // computer joining a shop may have to take its data first.
    SyncState starting;
    starting.phase = Phase::Starting;
    publish(starting);
    // A sale here goes out within moments; the count the owner sees follows.
    connect(&m_db, &AppDatabase::tablesChanged, this, [this](const TableSet &tables) {
        if (tables.contains(u"sync_outbox"_s) || tables.contains(u"sync_refusals"_s))
            refreshWaiting();
        if (tables.contains(u"sync_outbox"_s) && !m_running &&
            m_status.value().phase != Phase::Offline)
            schedule(m_options.pushDelayMs);
    });
    // A restored file (or one put back after a failure) may belong to another
    // shop or stand elsewhere: everything is read afresh.
    connect(&m_db, &AppDatabase::opened, this, [this] {
        m_readHead.reset();
        syncNow();
    });
    // Signed in (after a wipe for a new owner, say) or out.
    connect(&m_client, &BackendClient::sessionChanged, this, [this] {
        m_readHead.reset();
        m_failures = 0;
        syncNow();
    });
    schedule(0);
}

void SyncService::syncNow()
{
    if (!m_started)
        return;
    if (m_running) {
        m_again = true;
        return;
    }
    schedule(0);
}

void SyncService::schedule(int ms)
{
    if (!m_started)
        return;
    if (m_running) {
        m_again = m_again || ms == 0;
        return;
    }
    // An earlier cycle already due stays: a write does not put a retry off.
    if (m_timer.isActive() && m_timer.remainingTime() <= ms)
        return;
    m_timer.start(ms);
}

QFuture<void> SyncService::setSharing(bool on)
{
    const auto written = m_repo.setSharing(on);
    guarded::then(written, this, [this] {
        m_failures = 0;
        syncNow();
    });
    return written;
}

QFuture<void> SyncService::setDeviceName(const QString &name)
{
    const auto written = m_repo.setDeviceName(name);
    guarded::then(written, this, [this] {
        m_heartbeatDue = true;
        syncNow();
    });
    return written;
}

QFuture<int> SyncService::retryRefused()
{
    // Back into the file's own outbox, for the shop the file belongs to; they
    // go when sharing runs for that shop.
    const auto retried =
        guarded::then(m_repo.identity(), this, [this](const SyncRepository::Identity &id) {
            if (!id.shopId)
                return QtFuture::makeReadyFuture(0);
            return m_repo.retryRefused(*id.shopId);
        });
    guarded::then(retried, this, [this](int) { syncNow(); });
    return retried;
}

void SyncService::publish(SyncState state)
{
    m_status.set(state);
}

void SyncService::showJoining()
{
    SyncState state = m_status.value();
    if (state.phase == Phase::Joining && state.firstJoin == m_holdCounter)
        return;
    state.phase = Phase::Joining;
    state.firstJoin = m_holdCounter;
    publish(state);
}

void SyncService::refreshWaiting()
{
    guarded::then(m_repo.waiting(), this, [this](const SyncRepository::Waiting &waiting) {
        SyncState state = m_status.value();
        state.waiting = waiting.rows;
        state.refused = waiting.refused;
        if (state.phase == Phase::Synced && waiting.rows > 0)
            state.phase = Phase::Waiting;
        publish(state);
    });
}

void SyncService::runCycle()
{
    if (m_running)
        return;
    m_running = true;
    m_again = false;
    const std::optional<QString> user = m_client.currentUserId();
    if (!user) {
        endCycle(std::make_exception_ptr(Stop{Phase::NotSignedIn, {}}));
        return;
    }
    const QString shop = *user;
    auto step =
        guarded::then(m_repo.identity(), this, [this, shop](const SyncRepository::Identity &id) {
            if (!id.sharing)
                throw Stop{Phase::SharingOff, {}};
            // Never one shop's rows under another's account.
            if ((id.ownerUserId && *id.ownerUserId != shop) || (id.shopId && *id.shopId != shop))
                throw Stop{Phase::OtherShop, {}};
            m_joining = !id.joined;
            // Only a computer with nothing of its own waits for the shop's
            // data before its counter opens; one with sales sells on.
            m_holdCounter = m_joining && id.fileEmpty;
            if (m_joining)
                showJoining();
            else if (m_status.value().phase == Phase::Starting)
                publish(SyncState{Phase::Synced, 0, 0, {}, {}, 0, 0, {}, false});
            if (!id.shopId)
                return joinShop(shop);
            return QtFuture::makeReadyFuture();
        });
    step = guarded::then(step, this, [this, shop] { return pushWindows(shop, 0); });
    step = guarded::then(step, this, [this, shop] { return heartbeat(shop); });
    step = guarded::then(step, this, [this, shop] {
        // While a backlog goes out, the others' rows are read every few
        // seconds only: each read is a write of this file, and the counter
        // shares the file with it.
        if (m_backlog && m_sincePull.isValid() && m_sincePull.elapsed() < kBacklogPullMs)
            return QtFuture::makeReadyFuture();
        m_sincePull.start();
        return pullAll(shop);
    });
    step = guarded::then(step, this, [this] { endCycle(nullptr); });
    guarded::onFailed(step, this, [this](std::exception_ptr error) { endCycle(error); });
}

void SyncService::endCycle(std::exception_ptr failure)
{
    SyncState state = m_status.value();
    int next = -1; // no timer: a change of sign-in or switch starts the next
    if (!failure) {
        m_failures = 0;
        m_offlineSince = {};
        state.failure.clear();
        state.offlineSince = {};
        state.lastSyncedAt = nowUtc();
        state.phase = m_joining ? Phase::Joining : Phase::Synced;
        next = m_options.pollMs;
    } else {
        try {
            std::rethrow_exception(failure);
        } catch (const Stop &stop) {
            state.phase = stop.phase;
            state.failure = stop.failure;
            if (stop.phase == Phase::Unavailable)
                next = m_options.unavailableRetryMs;
            // A wipe for a new owner may be under way: the file is read again.
            else if (stop.phase == Phase::Failing || stop.phase == Phase::OtherShop)
                next = m_options.maxRetryMs;
        } catch (const SyncRepository::ShopMismatch &) {
            state.phase = Phase::OtherShop;
            next = m_options.maxRetryMs;
        } catch (const BackendException &e) {
            if (e.endsSession()) {
                state.phase = Phase::Failing;
                state.failure = u"Sesi akun pemilik berakhir. Keluar, lalu masuk lagi."_s;
                next = m_options.maxRetryMs;
            } else {
                ++m_failures;
                if (!m_offlineSince.isValid())
                    m_offlineSince = nowUtc();
                state.phase = e.isRetryable() ? Phase::Offline : Phase::Failing;
                state.offlineSince = m_offlineSince;
                state.failure = e.message();
            }
        } catch (const std::exception &e) {
            ++m_failures;
            state.phase = Phase::Failing;
            state.failure = BackendException::shortened(QString::fromUtf8(e.what()));
        } catch (...) {
            ++m_failures;
            state.phase = Phase::Failing;
            state.failure = u"Kesalahan tak dikenal"_s;
        }
        if (m_failures > 0 && (state.phase == Phase::Offline || state.phase == Phase::Failing)) {
            // 1 s, 2 s, 4 s, … up to a minute, a little scattered so the
            // shop's computers do not all come back at the same instant.
            const int shift = std::min(m_failures - 1, 16);
            const qint64 delay =
                std::min<qint64>(qint64(m_options.firstRetryMs) << shift, m_options.maxRetryMs);
            next = int(delay + QRandomGenerator::global()->bounded(int(delay / 4 + 1)));
        }
    }
    // Off, signed out, another shop: nothing to wait for at the counter.
    state.firstJoin = m_holdCounter && m_joining &&
                      (state.phase == Phase::Joining || state.phase == Phase::Offline ||
                       state.phase == Phase::Failing);
    m_running = false;
    // The counts come after the phase, so "3 menunggu" is never stale.
    guarded::then(m_repo.waiting(), this,
                  [this, state, failure, next](const SyncRepository::Waiting &waiting) mutable {
                      state.waiting = waiting.rows;
                      state.refused = waiting.refused;
                      if (state.phase == Phase::Synced && waiting.rows > 0)
                          state.phase = Phase::Waiting;
                      publish(state);
                      int delay = next;
                      // More to send than one cycle takes: straight on.
                      if (!failure && (m_again || waiting.rows > 0))
                          delay = 0;
                      if (delay >= 0)
                          schedule(delay);
                      else if (m_again)
                          schedule(0);
                      Q_EMIT cycleEnded();
                  });
}

QFuture<void> SyncService::joinShop(const QString &shopId)
{
    // The shop's computers so far: this one is named after them ("Kasir 2").
    const auto listed = m_client.restAsUser(shopId, "GET", u"devices"_s, u"select=id"_s);
    return guarded::then(listed, this, [this, shopId](const BackendClient::RestReply &reply) {
        if (reply.status == 404)
            throw Stop{Phase::Unavailable, {}};
        if (reply.status != 200) {
            throw Stop{Phase::Failing, u"Server menolak (%1): %2"_s.arg(reply.status)
                                           .arg(refusalOf(reply.body, reply.status).message)};
        }
        const int known = int(QJsonDocument::fromJson(reply.body).array().size());
        m_joining = true;
        // The shop's first computer: there is nothing to wait for.
        if (known == 0)
            m_holdCounter = false;
        m_readHead.reset();
        showJoining();
        return m_repo.join(shopId, u"Kasir %1"_s.arg(known + 1), known == 0);
    });
}

QFuture<void> SyncService::pushWindows(const QString &shopId, int windowsSent)
{
    m_backlog = windowsSent >= m_options.windowsPerCycle;
    if (m_backlog)
        return QtFuture::makeReadyFuture();
    auto reading = std::make_shared<QElapsedTimer>();
    reading->start();
    return guarded::then(
        m_repo.nextWindow(shopId, m_options.windowRows), this,
        [this, shopId, windowsSent, reading](const SyncRepository::OutWindow &window) {
            if (window.isEmpty())
                return QtFuture::makeReadyFuture();
            m_workerMs = reading->elapsed();
            m_heartbeatDue = true;
            m_acked = {};
            const auto sent = withAcknowledged(shopId, pushGroups(shopId, window.groups, 0));
            return guarded::then(sent, this, [this, shopId, windowsSent] {
                // A backlog leaves the worker to the counter most of the
                // time: a sale waits behind one job of the sync at most,
                // and seldom.
                return guarded::then(
                    pause(paceAfter(m_workerMs)), this,
                    [this, shopId, windowsSent] { return pushWindows(shopId, windowsSent + 1); });
            });
        });
}

int SyncService::paceAfter(qint64 workerMs)
{
    return int(std::min<qint64>(kMaxPaceMs, workerMs * kPaceFactor));
}

QFuture<void> SyncService::pause(int ms)
{
    if (ms <= 0)
        return QtFuture::makeReadyFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QTimer::singleShot(ms, this, [promise] { promise->finish(); });
    return promise->future();
}

QFuture<void> SyncService::withAcknowledged(const QString &shopId, QFuture<void> pushed)
{
    // What the server took is written in one transaction per window, also
    // when a later request of the window failed: it is not sent again.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const auto settle = [this, shopId, promise](std::exception_ptr failure) {
        const Acknowledged acked = std::exchange(m_acked, {});
        if (acked.seqs.isEmpty() && acked.backfill.isEmpty()) {
            if (failure)
                promise->setException(failure);
            promise->finish();
            return;
        }
        auto writing = std::make_shared<QElapsedTimer>();
        writing->start();
        const auto written = m_repo.acknowledge(shopId, acked.seqs, acked.backfill);
        guarded::then(written, this, [this, promise, failure, writing] {
            m_workerMs += writing->elapsed();
            if (failure)
                promise->setException(failure);
            promise->finish();
        });
        guarded::onFailed(written, this, [promise, failure](std::exception_ptr e) {
            promise->setException(failure ? failure : e);
            promise->finish();
        });
    };
    guarded::then(pushed, this, [settle] { settle(nullptr); });
    guarded::onFailed(pushed, this, [settle](std::exception_ptr e) { settle(e); });
    return promise->future();
}

QFuture<void> SyncService::pushGroups(const QString &shopId,
                                      const QList<SyncRepository::OutGroup> &groups, int index)
{
    if (index >= groups.size())
        return QtFuture::makeReadyFuture();
    // A table waits for the one before it: a sale's lines never reach the
    // server before the sale itself.
    return guarded::then(pushGroup(shopId, groups.at(index)), this, [this, shopId, groups, index] {
        return pushGroups(shopId, groups, index + 1);
    });
}

QFuture<void> SyncService::pushGroup(const QString &shopId, const SyncRepository::OutGroup &group)
{
    const auto finish = [this, group] {
        m_acked.seqs << group.goneSeqs;
        if (group.backfillTo > 0)
            m_acked.backfill.insert(group.table, group.backfillTo);
        return QtFuture::makeReadyFuture();
    };
    if (group.rows.isEmpty())
        return finish();
    return guarded::then(sendRows(shopId, group.table, group.rows, group.body), this, finish);
}

QFuture<void> SyncService::sendRows(const QString &shopId, const QString &table,
                                    const QList<SyncRepository::OutRow> &rows,
                                    const QByteArray &body)
{
    const SharedTable *t = sharedtables::byServerName(table);
    if (!t)
        return QtFuture::makeReadyFuture();
    QUrlQuery query;
    query.addQueryItem(u"on_conflict"_s, t->conflictTarget());
    const QByteArray prefer =
        t->kind == SharedTable::Kind::WrittenOnce ? kWrittenOnce : kChangedInPlace;
    const auto sent = m_client.restAsUser(shopId, "POST", table, query.toString(QUrl::FullyEncoded),
                                          body, prefer);
    return guarded::then(
        sent, this,
        [this, shopId, table, rows](const BackendClient::RestReply &reply) -> QFuture<void> {
            if (reply.status >= 200 && reply.status < 300) {
                QList<qint64> seqs;
                for (const SyncRepository::OutRow &row : rows)
                    seqs << row.seqs;
                SyncState state = m_status.value();
                state.waiting = std::max<qint64>(0, state.waiting - rows.size());
                publish(state);
                m_acked.seqs << seqs;
                return QtFuture::makeReadyFuture();
            }
            const Refusal refusal = refusalOf(reply.body, reply.status);
            if (refusesRequest(reply.status, refusal)) {
                throw Stop{Phase::Failing, u"Server menolak tabel %1 (%2): %3"_s.arg(table)
                                               .arg(reply.status)
                                               .arg(refusal.message)};
            }
            // One row of the batch is refused: halves until it stands alone, so
            // every other row still goes.
            if (rows.size() == 1) {
                return m_repo.setAside(shopId, table, rows.first(), reply.status, refusal.code,
                                       refusal.message);
            }
            const QList<SyncRepository::OutRow> first = rows.first(rows.size() / 2);
            const QList<SyncRepository::OutRow> second = rows.sliced(rows.size() / 2);
            return guarded::then(
                sendRows(shopId, table, first, SyncRepository::OutGroup::bodyOf(first)), this,
                [this, shopId, table, second] {
                    return sendRows(shopId, table, second,
                                    SyncRepository::OutGroup::bodyOf(second));
                });
        });
}

QFuture<void> SyncService::heartbeat(const QString &shopId)
{
    if (!m_heartbeatDue && m_sinceHeartbeat.isValid() &&
        m_sinceHeartbeat.elapsed() < m_options.heartbeatMs)
        return QtFuture::makeReadyFuture();
    return guarded::then(m_repo.ownDeviceRow(), this, [this, shopId](const QJsonObject &row) {
        const QByteArray body = QJsonDocument(QJsonArray{row}).toJson(QJsonDocument::Compact);
        const SharedTable *devices = sharedtables::byServerName(u"devices"_s);
        const auto sent = m_client.restAsUser(shopId, "POST", devices->server,
                                              u"on_conflict="_s + devices->conflictTarget(), body,
                                              kChangedInPlace);
        return guarded::then(sent, this, [this](const BackendClient::RestReply &reply) {
            // A refused report of this computer holds nothing else up; it is
            // tried again at the next beat.
            if (reply.status >= 300)
                qInfo("The shop's device list refused this computer: HTTP %d %s", reply.status,
                      reply.body.constData());
            m_heartbeatDue = false;
            m_sinceHeartbeat.start();
        });
    });
}

QFuture<void> SyncService::pullAll(const QString &shopId)
{
    // A look at the shop's head first: while it has not moved, nothing new
    // was written by anyone and the tables are not read.
    QFuture<std::optional<qint64>> head = QtFuture::makeReadyFuture(std::optional<qint64>());
    if (m_headsOffered && !m_joining) {
        head = guarded::then(
            m_client.restAsUser(shopId, "GET", u"ledger_heads"_s, u"select=server_seq"_s), this,
            [this](const BackendClient::RestReply &reply) -> std::optional<qint64> {
                if (reply.status == 404) {
                    m_headsOffered = false; // read every table each time
                    return std::nullopt;
                }
                if (reply.status != 200)
                    return std::nullopt;
                const QJsonArray rows = QJsonDocument::fromJson(reply.body).array();
                return rows.isEmpty() ? qint64(0) : rows.first()[u"server_seq"_s].toInteger();
            });
    }
    return guarded::then(head, this, [this, shopId](std::optional<qint64> seen) {
        if (seen && m_readHead && *seen == *m_readHead) {
            // Nothing new of the shop's; the computers' own reports move no
            // head, and are read now and then.
            if (m_sinceDevices.isValid() && m_sinceDevices.elapsed() < m_options.heartbeatMs)
                return QtFuture::makeReadyFuture();
            m_sinceDevices.start();
            return guarded::then(m_repo.pulledPositions(shopId), this,
                                 [this, shopId](const QHash<QString, qint64> &positions) {
                                     return pullTable(shopId, u"devices"_s,
                                                      positions.value(u"devices"_s), false);
                                 });
        }
        m_sinceDevices.start();
        return guarded::then(
            m_repo.pulledPositions(shopId), this,
            [this, shopId, seen](const QHash<QString, qint64> &positions) {
                m_tablesAtEnd = 0;
                m_joinTotals.clear();
                m_joinBase = m_status.value().joinDone;
                // A computer joining the shop takes the catalog, the stock and
                // the customers first, the sales after them; otherwise every
                // table at once.
                QStringList first;
                QStringList later;
                for (const SharedTable &t : sharedtables::all())
                    (m_joining && t.laterWhenJoining ? later : first) << t.server;
                const auto firstWave = pullTables(shopId, positions, first);
                const auto all = guarded::then(firstWave, this, [this, shopId, positions, later] {
                    return pullTables(shopId, positions, later);
                });
                return guarded::then(all, this, [this, shopId, seen] {
                    if (seen)
                        m_readHead = seen;
                    if (!m_joining || m_tablesAtEnd < int(sharedtables::all().size()))
                        return QtFuture::makeReadyFuture();
                    // Every table has been read to its end once: the counter
                    // of a computer that joined may open.
                    return guarded::then(m_repo.markJoined(shopId), this, [this] {
                        m_joining = false;
                        m_holdCounter = false;
                    });
                });
            });
    });
}

QFuture<void> SyncService::pullTables(const QString &shopId,
                                      const QHash<QString, qint64> &positions,
                                      const QStringList &tables)
{
    if (tables.isEmpty())
        return QtFuture::makeReadyFuture();
    // Each table its own chain of pages, all at once; the first failure is
    // the outcome once every chain has ended.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto left = std::make_shared<int>(int(tables.size()));
    auto firstFailure = std::make_shared<std::exception_ptr>();
    for (const QString &table : tables) {
        const auto read = pullTable(shopId, table, positions.value(table), true);
        const auto done = [promise, left, firstFailure] {
            if (--*left > 0)
                return;
            if (*firstFailure)
                promise->setException(*firstFailure);
            promise->finish();
        };
        guarded::then(read, this, done);
        guarded::onFailed(read, this, [firstFailure, done](std::exception_ptr e) {
            if (!*firstFailure)
                *firstFailure = e;
            done();
        });
    }
    return promise->future();
}

QFuture<BackendClient::RestReply> SyncService::readPage(const QString &shopId, const QString &table,
                                                        qint64 after, bool first)
{
    QUrlQuery query;
    query.addQueryItem(u"select"_s, u"*"_s);
    query.addQueryItem(u"server_seq"_s, u"gt.%1"_s.arg(after));
    query.addQueryItem(u"order"_s, u"server_seq.asc"_s);
    query.addQueryItem(u"limit"_s, QString::number(m_options.pageRows));
    // While joining, the first page tells how much there is, for the progress.
    const QByteArray prefer = m_joining && first ? QByteArray("count=exact") : QByteArray();
    return m_client.restAsUser(shopId, "GET", table, query.toString(QUrl::FullyEncoded),
                               std::nullopt, prefer);
}

QFuture<void> SyncService::pullTable(const QString &shopId, const QString &table, qint64 after,
                                     bool first,
                                     std::optional<QFuture<BackendClient::RestReply>> prefetched)
{
    const auto read = prefetched ? *prefetched : readPage(shopId, table, after, first);
    return guarded::then(
        read, this,
        [this, shopId, table, first](const BackendClient::RestReply &reply) -> QFuture<void> {
            if (reply.status != 200) {
                const Refusal refusal = refusalOf(reply.body, reply.status);
                throw Stop{Phase::Failing, u"Server menolak tabel %1 (%2): %3"_s.arg(table)
                                               .arg(reply.status)
                                               .arg(refusal.message)};
            }
            if (m_joining && first) {
                m_joinTotals.insert(table, totalOf(reply.contentRange));
                SyncState state = m_status.value();
                state.phase = Phase::Joining;
                state.firstJoin = m_holdCounter;
                // What came in earlier runs, and what is left by every table's count.
                state.joinTotal = m_joinBase;
                for (qint64 total : std::as_const(m_joinTotals))
                    state.joinTotal += total;
                state.joinTotal = std::max(state.joinTotal, state.joinDone);
                publish(state);
            }
            // A computer waiting for the shop's data asks for the next page while
            // this one is taken in; its last position is read from the reply's
            // bytes and checked against what the page really held.
            std::optional<QFuture<BackendClient::RestReply>> next;
            const qint64 guessed = lastPositionIn(reply.body);
            if (m_holdCounter && rowsIn(reply.contentRange) == m_options.pageRows && guessed > 0)
                next = readPage(shopId, table, guessed, false);
            auto applying = std::make_shared<QElapsedTimer>();
            applying->start();
            return guarded::then(
                m_repo.applyPulled(shopId, table, reply.body), this,
                [this, shopId, table, applying, next,
                 guessed](const SyncRepository::Applied &applied) -> QFuture<void> {
                    if (applied.inserted + applied.updated > 0)
                        Q_EMIT pulled(applied.inserted + applied.updated);
                    if (m_joining) {
                        SyncState state = m_status.value();
                        state.phase = Phase::Joining;
                        state.firstJoin = m_holdCounter;
                        state.joinDone += applied.rows;
                        state.joinTotal = std::max(state.joinTotal, state.joinDone);
                        publish(state);
                    }
                    if (applied.rows < m_options.pageRows) {
                        ++m_tablesAtEnd;
                        return QtFuture::makeReadyFuture();
                    }
                    const qint64 after = applied.lastSeq;
                    if (next && guessed == after)
                        return pullTable(shopId, table, after, false, next);
                    // While the counter is open, the next page waits its turn
                    // too; a computer joining a shop takes it at once.
                    const int wait = m_holdCounter ? 0 : paceAfter(applying->elapsed());
                    return guarded::then(pause(wait), this, [this, shopId, table, after] {
                        return pullTable(shopId, table, after, false);
                    });
                });
        });
}

} // namespace warmika
