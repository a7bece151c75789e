#pragma once

#include "data/db/app_database.h"

#include <QFuture>
#include <QSemaphore>

#include <SQLiteCpp/Database.h>

#include <memory>

namespace warmika::test {

// Holds the database worker until released: every job sent meanwhile waits
// behind it, as a sale waits behind a long report. Released at the latest
// when it goes, so a failed check never leaves the worker stuck.
struct WorkerHold
{
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>(0);
    QFuture<int> job;

    explicit WorkerHold(AppDatabase &db)
        : job(db.run([gate = gate](SQLite::Database &) {
            gate->acquire();
            return 0;
        }))
    {
    }
    ~WorkerHold() { release(); }
    WorkerHold(const WorkerHold &) = delete;
    WorkerHold &operator=(const WorkerHold &) = delete;

    void release()
    {
        if (gate->available() == 0 && !job.isFinished())
            gate->release();
    }
};

} // namespace warmika::test
