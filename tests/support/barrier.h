#pragma once

#include "data/db/app_database.h"
#include "support/await_future.h"

#include <QCoreApplication>

#include <SQLiteCpp/Database.h>

namespace warmika::test {

// Lets everything already under way settle, without a clock: a no-op job
// through the database worker (jobs run in arrival order, so every job sent
// before it is done and its change notice posted), then the GUI thread's event
// queue drained (results, notices and the continuations they start). Each round
// covers one more step of a chain in which a result starts the next job.
// A check that "nothing happened" comes after this, never after a fixed wait.
inline bool settle(AppDatabase &db, int rounds = 3)
{
    for (int round = 0; round < rounds; ++round) {
        if (!waitFor(db.run([](SQLite::Database &) { return 0; })))
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return true;
}

// The same for work that never reaches the database: the queue drained.
inline void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace warmika::test
