#pragma once

class QPagedPaintDevice;
class QPdfDocument;

namespace warmika {

// Draws every page of a loaded PDF onto a paged device (a printer), one device
// page per document page, each scaled to the printable width.
class PdfPageRenderer
{
public:
    // Pages are rasterised at no more than this many dots per inch: enough for
    // receipts and reports, and a 1200 dpi device does not need 500 MB per page.
    static constexpr int kMaxDpi = 300;

    // Returns the number of pages drawn.
    static int render(QPdfDocument &document, QPagedPaintDevice &device);
};

} // namespace warmika
