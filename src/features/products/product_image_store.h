#pragma once

#include <QString>

namespace warmika {

// Product pictures are the program's own files: each picked picture is copied
// into "product_images" under the documents folder, so the product keeps its
// picture when the original is moved or deleted. Copies are never removed.
class ProductImageStore
{
public:
    static inline const QString kFolderName = QStringLiteral("product_images");

    // Copies the picked file, bytes unchanged, to
    // <documentsDir>/product_images/<new UUID>.jpg (creating the folder) and
    // returns the copy's full path. The name is always made here, never taken
    // from the picked path, so nothing about the source decides where the copy
    // lands. Throws std::runtime_error when the copy cannot be made.
    static QString copyIn(const QString &documentsDir, const QString &pickedPath);
};

} // namespace warmika
