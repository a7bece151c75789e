#include "platform/desktop_file_picker.h"

#include <QApplication>
#include <QFileDialog>
#include <QPromise>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

DesktopFilePicker::DesktopFilePicker(std::function<QString()> startDir)
    : m_startDir(std::move(startDir))
{
}

QFuture<std::optional<QString>> DesktopFilePicker::pickFile(const QString &title,
                                                            const QString &nameFilter)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();

    auto *dialog =
        new QFileDialog(QApplication::activeWindow(), title, m_startDir ? m_startDir() : QString(),
                        nameFilter + u";;Semua file (*)"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, promise](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            promise->addResult(std::optional<QString>(files.constFirst()));
        else
            promise->addResult(std::optional<QString>());
        promise->finish();
    });
    dialog->open();
    return promise->future();
}

} // namespace warmika
