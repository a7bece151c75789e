#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The one way to continue after a future: on the GUI thread, and only while the
// continuation's owner (a screen, a dialog, the registry) still exists, so a
// late result never touches a closed screen. The continuations ride on a
// carrier object that is never destroyed: Qt 6.4 asserts when a continuation's
// own context dies before its future ends, which is exactly what happens when a
// screen closes during a read.
//
//     auto done = guarded::then(repo.createCategory(name), this,
//                               [this](const Category &c) { choose(c.id); });
//     guarded::onFailed(done, this, [this](const QString &error) { ... });
//
// `then` returns a future of what its function returns; a function that returns
// a future is followed, so steps chain without nesting:
//
//     guarded::then(confirm(), this, [this](bool yes) { return repo.clear(); })
//
// A failure passes by the `then` steps to the next `onFailed`. When the owner is
// gone the step does not run and the returned future is cancelled, so nothing
// chained after it runs either.
namespace warmika::guarded {

// Deliberately never deleted: a result still queued while the program shuts
// down must find its carrier alive. Made on the GUI thread on first use.
inline QObject *carrier()
{
    static QObject *const object = new QObject;
    return object;
}

namespace detail {

template <typename T>
struct Unwrapped
{
    using type = T;
    static constexpr bool isFuture = false;
};

template <typename T>
struct Unwrapped<QFuture<T>>
{
    using type = T;
    static constexpr bool isFuture = true;
};

template <typename T, typename F>
using Returned = std::conditional_t<std::is_void_v<T>, std::invoke_result<F &>,
                                    std::invoke_result<F &, T>>::type;

template <typename R>
void cancel(QPromise<R> &promise)
{
    if (promise.future().isFinished())
        return;
    promise.future().cancel();
    promise.finish();
}

template <typename T>
bool hasFailed(QFuture<T> done)
{
    try {
        done.waitForFinished(); // rethrows a failure
        return false;
    } catch (...) {
        return true;
    }
}

// Cancelled without a failure: there is no value to pass on.
template <typename T>
bool cancelledQuietly(QFuture<T> done)
{
    return done.isCanceled() && !hasFailed(done);
}

// Runs `step(done)` on the GUI thread once `future` has ended, always from the
// event loop, so a caller never meets its own next step before it returns.
// A watcher, not QFuture::then(context, ...): in Qt 6.4 a context continuation
// attached while the worker thread finishes the future can run twice, and the
// second run crashes on the promise the first one took.
template <typename T, typename Step>
void attach(QFuture<T> future, Step step)
{
    auto *watcher = new QFutureWatcher<T>(carrier());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, step = std::move(step)]() mutable {
                         watcher->deleteLater();
                         step(watcher->future());
                     });
    watcher->setFuture(std::move(future));
}

// Hands the value or the failure of the finished `done` on to `promise`.
template <typename R>
void forward(QPromise<R> &promise, QFuture<R> done)
{
    if (cancelledQuietly(done)) {
        cancel(promise);
        return;
    }
    try {
        if constexpr (std::is_void_v<R>)
            done.waitForFinished(); // rethrows a failure
        else
            promise.addResult(done.result());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

// Runs `function` (the value of `done` its argument) and settles `promise`
// with what it returns; a returned future settles it when that one ends.
template <typename R, typename T, typename F>
void run(const std::shared_ptr<QPromise<R>> &promise, QFuture<T> done, F &function)
{
    using Result = Returned<T, F>;
    try {
        auto call = [&]() -> Result {
            if constexpr (std::is_void_v<T>) {
                done.waitForFinished(); // rethrows a failure
                return function();
            } else {
                return function(done.result()); // result() rethrows a failure
            }
        };
        if constexpr (Unwrapped<Result>::isFuture) {
            attach(call(), [promise](QFuture<R> inner) { forward(*promise, inner); });
            return;
        } else if constexpr (std::is_void_v<R>) {
            call();
        } else {
            promise->addResult(call());
        }
    } catch (...) {
        promise->setException(std::current_exception());
    }
    promise->finish();
}

} // namespace detail

template <typename T, typename F>
auto then(QFuture<T> future, QObject *owner, F function)
{
    using R = typename detail::Unwrapped<detail::Returned<T, F>>::type;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> result = promise->future();
    promise->start();
    QPointer<QObject> guard(owner);
    detail::attach(std::move(future),
                   [promise, guard, function = std::move(function)](QFuture<T> done) mutable {
                       if (detail::cancelledQuietly(done)) {
                           detail::cancel(*promise);
                           return;
                       }
                       if (guard) {
                           detail::run(promise, done, function);
                           return;
                       }
                       // A failure still reaches the next onFailed; anything else
                       // stops here.
                       try {
                           done.waitForFinished(); // rethrows a failure
                           detail::cancel(*promise);
                       } catch (...) {
                           promise->setException(std::current_exception());
                           promise->finish();
                       }
                   });
    return result;
}

// A step that belongs to no object (a value computed from the value, a next
// read): it always runs, on the GUI thread.
template <typename T, typename F>
auto then(QFuture<T> future, F function)
{
    return then(std::move(future), carrier(), std::move(function));
}

// `function` receives the failure's text (or, when it takes one, the failure
// itself as a std::exception_ptr); it runs only while `owner` exists.
template <typename T, typename F>
QFuture<void> onFailed(QFuture<T> future, QObject *owner, F function)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> result = promise->future();
    promise->start();
    QPointer<QObject> guard(owner);
    detail::attach(std::move(future),
                   [promise, guard, function = std::move(function)](QFuture<T> done) mutable {
                       if (detail::cancelledQuietly(done)) {
                           detail::cancel(*promise);
                           return;
                       }
                       std::exception_ptr failure;
                       QString error;
                       try {
                           done.waitForFinished(); // rethrows a failure
                       } catch (const std::exception &e) {
                           failure = std::current_exception();
                           error = QString::fromUtf8(e.what());
                       } catch (...) {
                           failure = std::current_exception();
                           error = QStringLiteral("kesalahan tidak dikenal");
                       }
                       if (failure && guard) {
                           if constexpr (std::is_invocable_v<F &, std::exception_ptr>)
                               function(failure);
                           else
                               function(error);
                       }
                       promise->finish();
                   });
    return result;
}

// Turns a failure of type `E` into a value: `function(const E &)` returns what
// the future yields instead (nothing for a QFuture<void>). With `E` left void,
// `function()` takes every failure. Other failures pass on, and a value passes
// untouched. Runs only while `owner` exists; otherwise the future is cancelled.
template <typename E = void, typename T, typename F>
QFuture<T> recover(QFuture<T> future, QObject *owner, F function)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> result = promise->future();
    promise->start();
    QPointer<QObject> guard(owner);
    detail::attach(std::move(future),
                   [promise, guard, function = std::move(function)](QFuture<T> done) mutable {
                       if (detail::cancelledQuietly(done)) {
                           detail::cancel(*promise);
                           return;
                       }
                       const auto handle = [&](const auto *failure) {
                           if (!guard) {
                               detail::cancel(*promise);
                               return;
                           }
                           try {
                               const auto call = [&] {
                                   if constexpr (std::is_void_v<E>)
                                       return function();
                                   else
                                       return function(*failure);
                               };
                               if constexpr (std::is_void_v<T>)
                                   call();
                               else
                                   promise->addResult(call());
                           } catch (...) {
                               promise->setException(std::current_exception());
                           }
                           promise->finish();
                       };
                       if constexpr (std::is_void_v<E>) {
                           try {
                               done.waitForFinished(); // rethrows a failure
                           } catch (...) {
                               handle(static_cast<const void *>(nullptr));
                               return;
                           }
                       } else {
                           try {
                               done.waitForFinished();
                           } catch (const E &e) {
                               handle(&e);
                               return;
                           } catch (...) {
                               promise->setException(std::current_exception());
                               promise->finish();
                               return;
                           }
                       }
                       detail::forward(*promise, done);
                   });
    return result;
}

} // namespace warmika::guarded
