/*
 * Builds a dialog for one existing file and hands it to askForOnePath, whose future carries the
 * answer.
 */
#include "platform/desktop_file_picker.h"

#include "platform/file_dialog_answer.h"

#include <QApplication>
#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace warmika {

DesktopFilePicker::DesktopFilePicker(std::function<QString()> startDir)
    : m_startDir(std::move(startDir))
{
}

QFuture<std::optional<QString>> DesktopFilePicker::pickFile(const QString &title,
                                                            const QString &nameFilter)
{
    // The start folder is asked for at each pick; without a function the path is empty and Qt
    // chooses the folder.
    auto *dialog =
        new QFileDialog(QApplication::activeWindow(), title, m_startDir ? m_startDir() : QString(),
                        nameFilter + u";;Semua file (*)"_s);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return askForOnePath(dialog);
}

} // namespace warmika
