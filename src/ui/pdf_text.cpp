/*
 * Supplies the font and the line breaking for text on PDF pages. The layout comes back finished,
 * its lines stacked from y = 0, for the caller to draw where it likes.
 */
#include "ui/pdf_text.h"

#include <QTextOption>

using namespace Qt::StringLiterals;

namespace warmika {

QFont pdfFont(qreal pointSize, bool bold)
{
    QFont font(u"Roboto"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

std::unique_ptr<QTextLayout> layOutText(const QString &text, const QFont &font, qreal width,
                                        Qt::Alignment alignment, QPaintDevice *device)
{
    auto layout = std::make_unique<QTextLayout>(text, font, device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

} // namespace warmika
