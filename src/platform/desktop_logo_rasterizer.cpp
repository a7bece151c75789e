/*
 * Turns a picture file into a one-bit bitmap that fits the given box. The picture goes through a
 * size check, decoding, shrinking, flattening onto white and error diffusion, in that order. Bad
 * arguments, an oversized picture or a failed decode give nullopt.
 */
#include "platform/desktop_logo_rasterizer.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <vector>

namespace warmika {

namespace {

// A picture this large is no logo; it is refused before it is decoded.
constexpr int kMaxSourceSide = 8000;

} // namespace

std::optional<MonoBitmap> DesktopLogoRasterizer::rasterize(const QString &path, int maxWidth,
                                                           int maxHeight) const
{
    if (path.isEmpty() || maxWidth <= 0 || maxHeight <= 0)
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    // Some formats cannot tell their size beforehand; an invalid size passes this check and the
    // picture is decoded.
    if (source.isValid() && (source.width() > kMaxSourceSide || source.height() > kMaxSourceSide))
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Only shrinks: a picture that already fits keeps its size.
    if (image.width() > maxWidth || image.height() > maxHeight)
        image = image.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32);

    const int width = image.width();
    const int height = image.height();
    // Grey levels on white, then Floyd-Steinberg error diffusion to black dots.
    std::vector<int> grey(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(row[x]);
            // Black at alpha 128 gives (0 * 128 + 255 * 127) / 255 = 127; a fully transparent
            // pixel gives 255, white.
            grey[size_t(y) * width + x] = (qGray(row[x]) * alpha + 255 * (255 - alpha)) / 255;
        }
    }
    MonoBitmap out;
    out.width = width;
    out.height = height;
    out.bits = QByteArray(qsizetype(out.bytesPerRow()) * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int old = grey[size_t(y) * width + x];
            const bool black = old < 128;
            // A grey of 100 becomes a black dot with error 100, so the right neighbour gains 100 *
            // 7 / 16 = 43.
            const int error = old - (black ? 0 : 255);
            // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in the row's
            // second byte.
            if (black)
                out.bits[y * out.bytesPerRow() + x / 8] |= char(0x80 >> (x % 8));
            // Shares go only to pixels not yet visited; those that would fall off the edges are
            // dropped.
            const auto spread = [&](int dx, int dy, int share) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && nx < width && ny < height)
                    grey[size_t(ny) * width + nx] += error * share / 16;
            };
            spread(1, 0, 7);
            spread(-1, 1, 3);
            spread(0, 1, 5);
            spread(1, 1, 1);
        }
    }
    return out;
}

} // namespace warmika
