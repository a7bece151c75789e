/*
 * Queues file tasks on one shared pool, made at first use.
 */
#include "data/db/file_work.h"

#include <QThreadPool>

namespace warmika::filework {

QThreadPool *pool()
{
    static QThreadPool *const threads = [] {
        auto *made = new QThreadPool;
        // With two tasks running, a third waits in the queue.
        made->setMaxThreadCount(2);
        return made;
    }();
    return threads;
}

void startOnPool(std::function<void()> task)
{
    pool()->start(std::move(task));
}

} // namespace warmika::filework
