/*
 * Asks for one existing picture in a Qt dialog that starts in the user's pictures folder, and
 * returns askForOnePath's future.
 */
#include "platform/desktop_image_picker.h"

#include "platform/file_dialog_answer.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace warmika {

QString DesktopImagePicker::nameFilter()
{
    // Qt takes the space-separated patterns inside the parentheses as the filter.
    return u"Gambar (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"_s;
}

QFuture<std::optional<QString>> DesktopImagePicker::pickImage()
{
    auto *dialog = new QFileDialog(
        QApplication::activeWindow(), u"Pilih Gambar"_s,
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), nameFilter());
    dialog->setFileMode(QFileDialog::ExistingFile);
    return askForOnePath(dialog);
}

} // namespace warmika
