/*
 * Copies a picked picture into the program's own folder under a new name, once it has passed the
 * picture check; a missing documents folder, a failed folder or a failed copy ends in an
 * exception.
 */
#include "features/products/product_image_store.h"

#include "core/ids.h"
#include "platform/picture_file_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

QString ProductImageStore::copyIn(const QString &documentsDir, const QString &pickedPath)
{
    if (documentsDir.isEmpty())
        throw std::runtime_error("folder dokumen tidak diketahui");
    const QFileInfo source(pickedPath);
    PictureFileCheck::ensureUsable(source.absoluteFilePath());

    QDir folder(documentsDir);
    // mkpath() also succeeds when the folder exists, so later pictures go the same way.
    if (!folder.mkpath(kFolderName) || !folder.cd(kFolderName))
        throw std::runtime_error("folder gambar tidak bisa dibuat");

    const QString target = folder.filePath(newId() + u".jpg"_s);
    QFile file(source.absoluteFilePath());
    if (!file.copy(target))
        throw std::runtime_error(
            QString(u"gambar tidak bisa disalin: "_s + file.errorString()).toStdString());
    return target;
}

} // namespace warmika
