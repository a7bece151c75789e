/*
 * Turns PDF pages into images and paints them on a paged device. One painter stays active across
 * all pages, and pages without a size or image are not counted.
 */
#include "platform/pdf_page_renderer.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>

namespace warmika {

int PdfPageRenderer::render(QPdfDocument &document, QPagedPaintDevice &device)
{
    const int pages = document.pageCount();
    if (pages <= 0)
        return 0;

    QPainter painter;
    if (!painter.begin(&device))
        return 0;

    // A device that reports no resolution is treated as 72 dpi, one dot per point.
    const int deviceDpi = device.logicalDpiX() > 0 ? device.logicalDpiX() : 72;
    const int renderDpi = std::min(deviceDpi, kMaxDpi);
    int drawn = 0;
    for (int page = 0; page < pages; ++page) {
        // Starting the painter already provides the first page, so a new one is requested only
        // from the second on.
        if (page > 0 && !device.newPage())
            break;
        const QSizeF points = document.pagePointSize(page);
        if (points.isEmpty())
            continue;
        const QRect target = painter.viewport();
        // A point is 1/72 inch: 595 by 842 points at 300 dpi give 2479 by 3508 pixels.
        const QSize imageSize(qRound(points.width() * renderDpi / 72.0),
                              qRound(points.height() * renderDpi / 72.0));
        const QImage image = document.render(page, imageSize);
        if (image.isNull())
            continue;
        // Fit to the printable width; a long receipt keeps its proportions.
        const qreal scale = std::min(target.width() / qreal(image.width()),
                                     target.height() / qreal(image.height()));
        const QSizeF drawSize(image.width() * scale, image.height() * scale);
        painter.drawImage(QRectF(target.topLeft(), drawSize), image);
        ++drawn;
    }
    painter.end();
    return drawn;
}

} // namespace warmika
