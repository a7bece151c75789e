#pragma once

#include "core/guarded_future.h"

#include <QFuture>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>

class QPushButton;
class QWidget;

namespace warmika {
class BusySave;
}

namespace warmika::DialogWrite {

// The waiting state of a dialog while its write runs: every button disabled,
// the action busy (BusySave). `end` puts the buttons and the label back.
struct Waiting
{
    QWidget *dialog = nullptr;
    QList<QPushButton *> buttons;
    QPointer<BusySave> busy;

    static Waiting begin(QWidget *dialog, QPushButton *action);
    void end() const;
};

// Shows `failurePrefix` + the error when `done` failed, through the navigator
// that shows `dialog` (it outlives the dialog, so the message shows even when
// the dialog was closed while the write ran), and then, while the dialog is
// still there, runs `reopen`.
void tellFailure(QWidget *dialog, const QFuture<void> &done, const QString &failurePrefix,
                 std::function<void()> reopen);

// Whether a write that `follow` follows is still running for `dialog`: the
// dialog's own checks keep its action disabled meanwhile.
bool isWriting(const QWidget *dialog);

// Follows a write that a dialog started from its action button, so the dialog
// closes only once what was typed is stored. Meanwhile the dialog waits (see
// Waiting). When the write succeeds, `accepted` gets its value (nothing for a
// QFuture<void>) and answers whether it closed the dialog; if not, the dialog
// is usable again. When the write fails (a full or read-only disk), the
// message `failurePrefix` + the error shows and the dialog stays as typed.
// Either way `restore` then sets the action's state again.
template <typename T, typename Accepted>
void follow(QWidget *dialog, QPushButton *action, QFuture<T> write, const QString &failurePrefix,
            Accepted accepted, std::function<void()> restore)
{
    const Waiting waiting = Waiting::begin(dialog, action);
    auto reopen = [waiting, restore] {
        waiting.end();
        if (restore)
            restore();
    };
    // One chain: a future takes one continuation, so the failure is followed
    // from the end of it.
    QFuture<void> done;
    if constexpr (std::is_void_v<T>) {
        done = guarded::then(write, dialog, [accepted, reopen]() mutable {
            if (!accepted())
                reopen();
        });
    } else {
        done = guarded::then(write, dialog, [accepted, reopen](const T &value) mutable {
            if (!accepted(value))
                reopen();
        });
    }
    tellFailure(dialog, done, failurePrefix, reopen);
}

} // namespace warmika::DialogWrite
