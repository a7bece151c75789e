#include "platform/picture_file_check.h"

#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace warmika {

void PictureFileCheck::ensureUsable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw std::runtime_error("berkas gambar tidak ditemukan");
    if (info.size() > kMaxBytes)
        throw std::runtime_error("gambar lebih besar dari 20 MB; pilih gambar yang lebih kecil");
    // By its bytes, not its name: a document renamed to .jpg is no picture.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        throw std::runtime_error("berkas ini bukan gambar yang bisa dibaca");
}

} // namespace warmika
