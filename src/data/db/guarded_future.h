#pragma once

#include <QObject>
#include <QFuture>
#include <QPointer>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

// Continuations that belong to a screen or dialog: they run on the GUI thread
// and only while their owner still exists, so a late result never touches a
// closed screen. An object that is never destroyed carries them (Qt 6.4
// asserts when a continuation's own context is destroyed before its future
// ends, which is exactly what happens when a screen closes during a save).
//
//     auto done = guarded::then(repo.createCategory(name), this,
//                               [this](const Category &c) { choose(c.id); });
//     guarded::onFailed(done, this, [this](const QString &error) { ... });
namespace warmika::guarded {

// Deliberately never deleted: a result still queued while the program shuts
// down must find its carrier alive. Made on the GUI thread on first use.
inline QObject *carrier()
{
    static QObject *const object = new QObject;
    return object;
}

template <typename T, typename F>
QFuture<void> then(QFuture<T> future, QObject *owner, F function)
{
    QPointer<QObject> guard(owner);
    if constexpr (std::is_void_v<T>) {
        return future.then(carrier(), [guard, function = std::move(function)]() mutable {
            if (guard)
                function();
        });
    } else {
        return future.then(carrier(), [guard, function = std::move(function)](T value) mutable {
            if (guard)
                function(std::move(value));
        });
    }
}

// `function` receives the failure's text.
template <typename F>
QFuture<void> onFailed(QFuture<void> future, QObject *owner, F function)
{
    QPointer<QObject> guard(owner);
    return future
        .onFailed(carrier(),
                  [guard, function](const std::exception &e) mutable {
                      if (guard)
                          function(QString::fromUtf8(e.what()));
                  })
        .onFailed(carrier(), [guard, function]() mutable {
            if (guard)
                function(QStringLiteral("kesalahan tidak dikenal"));
        });
}

} // namespace warmika::guarded
