/*
 * Holds the waiting state of a dialog during a write and reports a failed one. The state is a
 * property on the dialog itself, so isWriting can be asked without a Waiting at hand.
 */
#include "features/people/dialog_write.h"

#include "ui/busy_save.h"
#include "ui/navigator.h"

#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace warmika::DialogWrite {

namespace {

constexpr const char *kWriting = "dialogWriting";

} // namespace

Waiting Waiting::begin(QWidget *dialog, QPushButton *action)
{
    Waiting waiting{dialog, dialog->findChildren<QPushButton *>(), new BusySave(action, dialog)};
    dialog->setProperty(kWriting, true);
    for (QPushButton *button : std::as_const(waiting.buttons))
        button->setEnabled(false);
    waiting.busy->begin();
    return waiting;
}

// Enables every button it had collected, even one that was disabled before, so the caller's
// restore has to run afterwards. The dialog must still exist.
void Waiting::end() const
{
    dialog->setProperty(kWriting, false);
    for (QPushButton *button : buttons)
        button->setEnabled(true);
    if (busy) {
        busy->end();
        busy->deleteLater();
    }
}

void tellFailure(QWidget *dialog, const QFuture<void> &done, const QString &failurePrefix,
                 std::function<void()> reopen)
{
    Navigator *navigator = Navigator::of(dialog);
    if (!navigator)
        return;
    // The message needs only the navigator, but reopen touches the dialog's widgets and must not
    // run once they are gone.
    QPointer<QWidget> stillOpen(dialog);
    guarded::onFailed(done, navigator,
                      [navigator, stillOpen, failurePrefix, reopen](const QString &error) {
                          navigator->showMessage(failurePrefix + error);
                          if (stillOpen && reopen)
                              reopen();
                      });
}

bool isWriting(const QWidget *dialog)
{
    return dialog->property(kWriting).toBool();
}

} // namespace warmika::DialogWrite
