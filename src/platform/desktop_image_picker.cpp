#include "platform/desktop_image_picker.h"

#include <QApplication>
#include <QFileDialog>
#include <QPromise>
#include <QStandardPaths>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

QString DesktopImagePicker::nameFilter()
{
    return u"Gambar (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"_s;
}

QFuture<std::optional<QString>> DesktopImagePicker::pickImage()
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();

    auto *dialog = new QFileDialog(
        QApplication::activeWindow(), u"Pilih Gambar"_s,
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), nameFilter());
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
