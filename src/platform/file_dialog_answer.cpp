/*
 * Turns a file dialog's finished signal into a future, through a promise the signal's handler
 * keeps alive after the function returns.
 */
#include "platform/file_dialog_answer.h"

#include "platform/dialog_host.h"

#include <QFileDialog>
#include <QPromise>

#include <memory>

namespace warmika {

QFuture<std::optional<QString>> askForOnePath(QFileDialog *dialog)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, promise](int result) {
        const QStringList paths = dialog->selectedFiles();
        // The result decides, since a cancelled dialog can still have a file selected.
        if (result == QDialog::Accepted && !paths.isEmpty())
            promise->addResult(std::optional<QString>(paths.constFirst()));
        else
            promise->addResult(std::optional<QString>());
        promise->finish();
    });
    // Before open(): a dialog without a parent could otherwise be the active window itself.
    DialogHost::dimWhileOpen(dialog);
    dialog->open();
    return promise->future();
}

} // namespace warmika
