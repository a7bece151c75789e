#pragma once

#include "data/db/app_database.h"
#include "data/db/live_query.h"

#include <SQLiteCpp/Database.h>

#include <memory>

namespace warmika {

// Ends a live list whose widget is going away. A live query destroyed while
// its read is still on the database worker makes Qt 6.4 assert in debug builds
// (the read's continuation finds its context gone), so a running query is kept
// until the worker has passed its read, then deleted.
template <typename T>
void retireLiveQuery(std::unique_ptr<LiveQuery<T>> query, AppDatabase &db)
{
    if (!query)
        return;
    QObject::disconnect(query.get(), &LiveQueryBase::changed, nullptr, nullptr);
    if (!query->isRunning())
        return; // the unique_ptr deletes it now
    LiveQuery<T> *retired = query.release();
    struct Waiter
    {
        static void afterWorker(LiveQuery<T> *retired, AppDatabase &db)
        {
            // Jobs run in order: once this empty one is back, the query's read
            // is back too (unless a change started another, then wait again).
            db.run([](SQLite::Database &) { return 0; }).then(&db, [retired, &db](int) {
                if (retired->isRunning())
                    afterWorker(retired, db);
                else
                    delete retired;
            });
        }
    };
    Waiter::afterWorker(retired, db);
}

} // namespace warmika
