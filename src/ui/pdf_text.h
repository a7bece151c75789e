#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPaintDevice;

namespace warmika {

// The type of the program's PDF pages (receipts and reports): Roboto, which the
// program carries, so a PDF looks the same on every computer.
QFont pdfFont(qreal pointSize, bool bold);

// Wraps `text` into lines of `width` device units, breaking inside a word only
// when one word is wider than the line (a long product code or invoice number).
std::unique_ptr<QTextLayout> layOutText(const QString &text, const QFont &font, qreal width,
                                        Qt::Alignment alignment, QPaintDevice *device);

} // namespace warmika
