#pragma once

// A QR-like picture, as a shop's QRIS code looks: the three finder squares
// and a pattern of modules drawn from `seed`, 290 pixels square.
#include <QImage>
#include <QPainter>

namespace warmika::test {

inline QImage qrPicture(quint32 seed)
{
    QImage image(290, 290, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 29; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool finder = (x < 7 && y < 7) || (x > 21 && y < 7) || (x < 7 && y > 21);
            const bool dark = finder ? (x % 6 == 0 || y % 6 == 0 ||
                                        (x % 6 > 1 && x % 6 < 5 && y % 6 > 1 && y % 6 < 5))
                                     : (seed >> 16) & 1;
            if (dark)
                p.fillRect(x * 10, y * 10, 10, 10, Qt::black);
        }
    }
    p.end();
    return image;
}

} // namespace warmika::test
