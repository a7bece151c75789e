#pragma once

#include "data/db/app_database.h"
#include "data/db/database_error.h"

#include <QObject>
#include <QPromise>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace warmika {

// Work that AppDatabase::runInSteps runs one step per job.
struct SteppedJob
{
    AppDatabase::Step step;
    std::function<void()> abandoned;
    QPromise<void> promise;
    bool ended = false;
};

// Lives on the database thread and owns the connection there.
class DatabaseWorker : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseWorker(std::function<QString()> documentsDir);
    ~DatabaseWorker() override;

    // Runs one job; returns the tables to announce (empty after a rollback).
    TableSet execute(const std::function<void(SQLite::Database &)> &body,
                     const std::function<void(std::exception_ptr)> &fail, bool inTransaction,
                     const TableSet &alsoTouches);

    // Opens the file if it is not open yet; the failure of the last attempt
    // otherwise. With `retry`, a remembered failure is forgotten first.
    std::optional<DatabaseError> open(bool retry);

    // AppDatabase::replaceFile on the worker: the failure, if any, in the
    // user's words where it is about the file. `swapped` tells whether the
    // connection was closed for the swap (`before` went through).
    std::exception_ptr replaceFile(const std::function<void(SQLite::Database &)> &before,
                                   const std::function<void(const QString &)> &swap, bool &swapped);

    // Runs the next step of `job` and queues the one after it.
    void runStep(const std::shared_ptr<SteppedJob> &job);

    void close();
    bool isOpen() const { return m_isOpen.load(); }

Q_SIGNALS:
    // The opening has slow work to do first (indexes to build over a large
    // file); emitted from the worker's thread.
    void preparingData();
    // The file is open now; emitted from the worker's thread.
    void opened();

private:
    SQLite::Database &connection();
    bool isReadOnlyConnection() const;
    std::unique_ptr<SQLite::Database> openFile();
    // Before the connection closes under stepped jobs that are not done.
    void abandonSteps();
    // Closes the connection, the stepped jobs abandoned first.
    void dropConnection();
    static void onUpdate(void *self, int op, const char *database, const char *table,
                         long long rowid);

    // Turns SQLite's failure into the user's words when it is about the file.
    std::exception_ptr translated(const SQLite::Exception &error) const;

    std::function<QString()> m_documentsDir;
    QString m_path;
    std::unique_ptr<SQLite::Database> m_db;
    std::exception_ptr m_openError;
    std::atomic<bool> m_isOpen = false;
    bool m_closed = false;
    TableSet m_changed;
    std::vector<std::shared_ptr<SteppedJob>> m_stepped;
};

} // namespace warmika
