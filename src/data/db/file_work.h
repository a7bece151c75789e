#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

class QThreadPool;

// Work with files outside the data file (a backup folder on a flashdisk, a
// catalog file the owner chose) on threads of their own, never on the database
// worker: a slow or stuck disk there holds up no sale.
namespace warmika::filework {

// Never deleted: a copy still running to a slow flashdisk when the program
// closes is abandoned, not waited for.
QThreadPool *pool();

void startOnPool(std::function<void()> task);

// `work()` on the pool; its value or its failure comes back in the future.
template <typename Fn>
auto run(Fn work) -> QFuture<std::invoke_result_t<Fn &>>
{
    using T = std::invoke_result_t<Fn &>;
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    startOnPool([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<T>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace warmika::filework
