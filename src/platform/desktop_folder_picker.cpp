#include "platform/desktop_folder_picker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPromise>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<std::optional<QString>> DesktopFolderPicker::pickFolder(const QString &startIn)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();

    auto *dialog = new QFileDialog(QApplication::activeWindow(), u"Pilih Folder Cadangan"_s,
                                   QDir(startIn).exists() ? startIn : QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, promise](int result) {
        const QStringList folders = dialog->selectedFiles();
        if (result == QDialog::Accepted && !folders.isEmpty())
            promise->addResult(std::optional<QString>(folders.constFirst()));
        else
            promise->addResult(std::optional<QString>());
        promise->finish();
    });
    dialog->open();
    return promise->future();
}

} // namespace warmika
