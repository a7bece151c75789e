/*
 * Checks a picked picture, makes the destination folder, then copies the file there under a fresh
 * id.
 */
#include "platform/picture_store.h"

#include "core/ids.h"
#include "platform/picture_file_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

QString PictureStore::copyIn(const QString &documentsDir, const QString &folderName,
                             const QString &pickedPath)
{
    // An empty path would make QDir mean the current directory.
    if (documentsDir.isEmpty())
        throw std::runtime_error("folder dokumen tidak diketahui");
    const QFileInfo source(pickedPath);
    PictureFileCheck::ensureUsable(source.absoluteFilePath());

    QDir folder(documentsDir);
    if (!folder.mkpath(folderName) || !folder.cd(folderName))
        throw std::runtime_error("folder gambar tidak bisa dibuat");

    // The ending is fixed while the bytes are unchanged: a PNG also ends in .jpg, so readers must
    // go by content.
    const QString target = folder.filePath(newId() + u".jpg"_s);
    QFile file(source.absoluteFilePath());
    if (!file.copy(target))
        throw std::runtime_error(
            QString(u"gambar tidak bisa disalin: "_s + file.errorString()).toStdString());
    return target;
}

} // namespace warmika
