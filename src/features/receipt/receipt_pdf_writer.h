#pragma once

#include <QByteArray>

class QIODevice;

namespace warmika {

struct Receipt;

// Lays a receipt out on one page 57 mm wide, for 58 mm roll printers: the page is
// as tall as its content, with 5 mm margins. Text stays text (fonts embedded), so
// it can be selected and searched.
class ReceiptPdfWriter
{
public:
    static constexpr qreal kPageWidthPt = 57.0 * 72.0 / 25.4;
    static constexpr qreal kMarginPt = 5.0 * 72.0 / 25.4;

    static QByteArray render(const Receipt &receipt);
    // False when the device cannot be written.
    static bool write(const Receipt &receipt, QIODevice *out);
};

} // namespace warmika
