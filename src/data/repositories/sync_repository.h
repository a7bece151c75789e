#pragma once

#include "data/db/tables/sync_devices_table.h"
#include "data/db/tables/sync_refusals_table.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace SQLite {
class Database;
}

namespace warmika {

class AppDatabase;
struct SharedTable;

// The file's side of sharing with the shop's other computers, as jobs on the
// database worker: what to send next, what the server acknowledged or
// refused, and the rows pulled from the server. Every job that sends or takes
// in rows names the shop it was prepared for and does nothing for another (a
// wipe for a new owner may come in between).
class SyncRepository
{
public:
    // The file belongs to another shop than the one asked for.
    class ShopMismatch : public std::runtime_error
    {
    public:
        ShopMismatch()
            : std::runtime_error("Data komputer ini milik akun toko lain.")
        {
        }
    };

    struct Identity
    {
        QString deviceId;
        std::optional<QString> shopId; // none until the file joins a shop
        std::optional<QString> ownerUserId;
        bool joined = false;
        bool sharing = true;
        QString deviceName;
        // Neither products nor sales: a new computer.
        bool fileEmpty = false;

        bool operator==(const Identity &) const = default;
    };

    // Rows of one table to send in one request.
    struct OutRow
    {
        QString rowId;
        QList<qint64> seqs; // the outbox entries it answers; empty for a backfilled row
        QJsonObject values;
    };
    struct OutGroup
    {
        QString table; // the server's table
        QList<OutRow> rows;
        // The largest rowid of the rows that were here before the file joined
        // which this group carries; 0 when it carries none of them.
        qint64 backfillTo = 0;
        // Entries of rows that are no longer in the file: done with the group.
        QList<qint64> goneSeqs;
        // The rows as the request's JSON array, made on the worker.
        QByteArray body;

        QList<qint64> seqs() const;
        // A JSON array of some of the rows.
        static QByteArray bodyOf(const QList<OutRow> &rows);
    };
    struct OutWindow
    {
        QString shopId;
        QList<OutGroup> groups; // in the order of the shared tables
        bool isEmpty() const { return groups.isEmpty(); }
    };

    struct Waiting
    {
        qint64 rows = 0;    // still to be sent
        qint64 refused = 0; // set aside with the server's reason

        bool operator==(const Waiting &) const = default;
    };

    struct Applied
    {
        int rows = 0; // in the page
        int inserted = 0;
        int updated = 0;
        int skipped = 0; // held here already, or changed here and not sent yet
        int refused = 0;
        qint64 lastSeq = 0; // the largest server position in the page
    };

    explicit SyncRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    QFuture<Identity> identity();

    // Joins the file to `shopId` (the owner's account): from now on every
    // write of a shared table is recorded for sending, and the rows the file
    // holds already are sent from the tables themselves (the shop-wide
    // settings only by the shop's first computer). Nothing to do when it has
    // joined that shop already; ShopMismatch when the file belongs to another
    // (its owner, or the shop it joined).
    QFuture<void> join(const QString &shopId, const QString &deviceName, bool firstOfShop);
    QFuture<void> markJoined(const QString &shopId);
    QFuture<void> setSharing(bool on);
    QFuture<void> setDeviceName(const QString &name);

    // The next rows to send: the oldest `limit` outbox entries, then rows held
    // before the file joined, grouped by table in the shared tables' order.
    QFuture<OutWindow> nextWindow(const QString &shopId, int limit);
    // The server has these rows: their entries go, the backfill of each
    // table named moves on to the rowid given, in one transaction.
    QFuture<void> acknowledge(const QString &shopId, const QList<qint64> &seqs,
                              const QHash<QString, qint64> &backfillTo = {});
    // The server refused this row: it is set aside with the reason.
    QFuture<void> setAside(const QString &shopId, const QString &table, const OutRow &row,
                           int status, const QString &code, const QString &message);
    // Puts every set-aside row back in the outbox (the owner asked to try again).
    QFuture<int> retryRefused(const QString &shopId);

    // The largest server position taken in, per server table.
    QFuture<QHash<QString, qint64>> pulledPositions(const QString &shopId);
    // Takes in one page of a table pulled from the server (the reply's JSON
    // array, read on the worker), in one transaction, and moves that table's
    // position to the page's largest server position.
    QFuture<Applied> applyPulled(const QString &shopId, const QString &table,
                                 const QByteArray &page);

    QFuture<Waiting> waiting();
    QFuture<QList<SyncDevice>> devices();
    QFuture<QList<SyncRefusal>> refusals();
    // This computer's row as its device table entry (name, rows waiting).
    QFuture<QJsonObject> ownDeviceRow();

    // The same reads for jobs already on the worker.
    static Identity identityOn(SQLite::Database &db);
    static Waiting waitingOn(SQLite::Database &db);

private:
    AppDatabase &m_db;
};

} // namespace warmika
