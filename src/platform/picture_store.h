#pragma once

#include <QString>

namespace warmika {

// Pictures are the program's own files: each picked picture is checked
// (PictureFileCheck) and copied into a folder under the documents folder, so
// a product or the shop keeps its picture when the original is moved or
// deleted. Copies are never removed.
class PictureStore
{
public:
    // Product pictures.
    static inline const QString kProductFolder = QStringLiteral("product_images");
    // The shop's own pictures: profile photo, logo, banner and QRIS code.
    static inline const QString kStoreFolder = QStringLiteral("store_images");

    // Checks the picked file, then copies it, bytes unchanged, to
    // <documentsDir>/<folderName>/<new UUID>.jpg (creating the folder) and
    // returns the copy's full path. The name is always made here, never taken
    // from the picked path, so nothing about the source decides where the copy
    // lands. `folderName` is one of the folders above. Throws
    // std::runtime_error with the reason when the file is refused or the copy
    // cannot be made.
    static QString copyIn(const QString &documentsDir, const QString &folderName,
                          const QString &pickedPath);
};

} // namespace warmika
