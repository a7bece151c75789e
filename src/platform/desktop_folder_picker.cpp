/*
 * Asks for a folder in a Qt dialog and returns the future that askForOnePath makes for it.
 */
#include "platform/desktop_folder_picker.h"

#include "platform/file_dialog_answer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<std::optional<QString>> DesktopFolderPicker::pickFolder(const QString &startIn)
{
    // A start folder that does not exist is replaced by the home folder.
    auto *dialog = new QFileDialog(QApplication::activeWindow(), u"Pilih Folder Cadangan"_s,
                                   QDir(startIn).exists() ? startIn : QDir::homePath());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return askForOnePath(dialog);
}

} // namespace warmika
