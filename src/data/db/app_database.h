#pragma once

#include "data/db/database_error.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace SQLite {
class Database;
}

class QThread;

namespace warmika {

class DatabaseWorker;

// Names of the tables a committed job changed.
using TableSet = QSet<QString>;

// How far a long job on the worker has come. It reaches the GUI thread as the
// job's future progress (QFutureWatcher::progressValueChanged); Qt passes on a
// few updates a second, so a job may report after every row.
class JobProgress
{
public:
    explicit JobProgress(std::function<void(int value, int maximum)> report)
        : m_report(std::move(report))
    {
    }

    void report(int value, int maximum) const
    {
        if (m_report)
            m_report(value, maximum);
    }

private:
    std::function<void(int, int)> m_report;
};

// The program's one connection to its SQLite file. Every statement runs on one
// worker thread, one job at a time, in the order the jobs arrive; the caller
// gets a QFuture that carries the result or the failure as an exception.
class AppDatabase : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSchemaVersion = 5;
    static inline const QString kFileName = QStringLiteral("warmika.sqlite");

    // `documentsDir` is asked on the worker when the first job arrives; nothing
    // touches the disk before that.
    explicit AppDatabase(std::function<QString()> documentsDir, QObject *parent = nullptr);
    ~AppDatabase() override;

    // On a worker's thread: a number of its own that changes whenever the
    // connection is opened anew (at the start, after reopen(), after
    // replaceFile()); 0 on any other thread and while no file is open. A job
    // may keep what it read for later jobs under this number.
    static quint64 connectionSerial();
    // On a worker's thread: how many rows its connection has inserted,
    // changed or deleted in `table` since it opened (rolled back ones
    // included), so a job can tell that a table it read before is unchanged.
    // Rows written by another connection are not counted (PRAGMA
    // data_version tells of those).
    static quint64 rowsWrittenTo(const char *table);

    // Opens the file now instead of on the first job, so the first screen can
    // tell a file that cannot be used from one that is only slow to open.
    // Resolves with nothing once the file is open, or with why it cannot be
    // used; the future itself never fails. Jobs sent after a failed opening
    // fail with the same error until reopen() succeeds.
    QFuture<std::optional<DatabaseError>> open();
    // Forgets a failed opening and tries again, without restarting the program.
    QFuture<std::optional<DatabaseError>> reopen();
    // The file is open; safe to ask from any thread.
    bool isOpen() const;

    // Runs `job(SQLite::Database&)` on the worker. Writes outside a transaction
    // commit statement by statement, and are announced after the job.
    template <typename Fn>
    auto run(Fn job, TableSet alsoTouches = {})
    {
        return submit(std::move(job), false, std::move(alsoTouches));
    }

    // Runs `job` between BEGIN and COMMIT as one worker job: nothing else uses the
    // connection meanwhile. Any exception rolls back, and nothing is announced.
    template <typename Fn>
    auto transaction(Fn job, TableSet alsoTouches = {})
    {
        return submit(std::move(job), true, std::move(alsoTouches));
    }

    // Runs `step(SQLite::Database&)` as a job, and again behind the jobs that
    // arrived meanwhile, for as long as it returns true: long work (a backup)
    // that holds a sale up for one step at most. The future fails with a
    // step's exception. Steps are meant for reading: nothing is announced.
    // When the connection closes before the last step (the program ends, a
    // file is put in its place), `abandoned` is called on the worker first,
    // so the steps can let go of what they hold of the connection.
    using Step = std::function<bool(SQLite::Database &)>;
    QFuture<void> runInSteps(Step step, std::function<void()> abandoned = {});

    // Puts another file in the data file's place as one job, so nothing else
    // uses the connection from `before` to the reopening: `before(db)` runs on
    // the open connection, the connection closes, `swap(path)` replaces the
    // file at `path`, and the file is opened again with every check of a
    // start. A failing `before` changes nothing; after a failing `swap` the
    // file is opened as it is (swap replaces it only as its last step). Once
    // the swap has run, every table is announced as changed; then `finished`
    // is called on the worker with the failure, if any (the reopening's own
    // among them).
    void replaceFile(std::function<void(SQLite::Database &)> before,
                     std::function<void(const QString &path)> swap,
                     std::function<void(std::exception_ptr failure)> finished);

    // The same for a long job that reports how far it has come:
    // `job(SQLite::Database&, const JobProgress&)`.
    template <typename Fn>
    auto transactionWithProgress(Fn job, TableSet alsoTouches = {})
    {
        using T = std::invoke_result_t<Fn &, SQLite::Database &, const JobProgress &>;
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        auto shared = std::make_shared<Fn>(std::move(job));
        enqueue(
            [promise, shared](SQLite::Database &db) {
                const JobProgress progress(
                    [raw = promise.get(), range = -1](int value, int maximum) mutable {
                        if (maximum != range) {
                            raw->setProgressRange(0, maximum);
                            range = maximum;
                        }
                        raw->setProgressValue(value);
                    });
                if constexpr (std::is_void_v<T>) {
                    (*shared)(db, progress);
                } else {
                    promise->addResult((*shared)(db, progress));
                }
            },
            [promise](std::exception_ptr error) { promise->setException(error); },
            [promise] { promise->finish(); }, true, std::move(alsoTouches));
        return future;
    }

    // Empties the business tables (the shop's data, its voids and refunds, the
    // record of drawer openings and what the sharing with the shop's other
    // computers keeps) in one transaction; `settings` stays.
    QFuture<void> wipeBusinessData();

    // The wipe itself, for jobs already on the worker; its own transaction.
    static void wipeBusinessTables(SQLite::Database &db);
    static TableSet businessTables();
    // The business tables and `settings`.
    static TableSet allTables();

Q_SIGNALS:
    // Delivered on the thread this object lives on, after the commit that made
    // the change; never after a rollback.
    void tablesChanged(const warmika::TableSet &tables);
    // The opening has slow work to do before the first job can run (indexes to
    // build over a large file that lacks them); a screen says so meanwhile.
    void preparingData();
    // The file has been opened: at the start, after reopen(), after replaceFile().
    void opened();

private:
    using Body = std::function<void(SQLite::Database &)>;
    using Fail = std::function<void(std::exception_ptr)>;
    QFuture<std::optional<DatabaseError>> openOnWorker(bool retry);
    void enqueue(Body body, Fail fail, std::function<void()> done, bool inTransaction,
                 TableSet alsoTouches);

    template <typename Fn>
    auto submit(Fn job, bool inTransaction, TableSet alsoTouches)
    {
        using T = std::invoke_result_t<Fn &, SQLite::Database &>;
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        auto shared = std::make_shared<Fn>(std::move(job));
        enqueue(
            [promise, shared](SQLite::Database &db) {
                if constexpr (std::is_void_v<T>) {
                    (*shared)(db);
                } else {
                    promise->addResult((*shared)(db));
                }
            },
            [promise](std::exception_ptr error) { promise->setException(error); },
            [promise] { promise->finish(); }, inTransaction, std::move(alsoTouches));
        return future;
    }

    QThread *m_thread = nullptr;
    DatabaseWorker *m_worker = nullptr;
};

} // namespace warmika

Q_DECLARE_METATYPE(warmika::TableSet)
