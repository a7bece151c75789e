/*
 * Wraps a text into a limited number of lines and paints them itself. Painting, shownText and
 * heightForWidth all take their lines from layoutLines, which gets its font from fittedFont, so
 * what is drawn and what is measured break at the same places.
 */
#include "ui/elided_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace warmika {

// At least one line is kept, because layoutLines compares with m_maxLines - 1 and a negative value
// there would never match, leaving the text uncut.
ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(std::max(1, maxLines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// Steps down one pixel at a time until the text fits or m_shrinkTo is reached. From 20 with a
// limit of 14, a text still too wide at 14 is returned at 14, and layoutLines then cuts it.
QFont ElidedLabel::fittedFont(int width) const
{
    QFont fitted = font();
    if (m_shrinkTo <= 0 || m_maxLines != 1 || width <= 0)
        return fitted;
    // pixelSize() is -1 for a font set in points, so QFontInfo supplies the size in pixels.
    int size = fitted.pixelSize() > 0 ? fitted.pixelSize() : QFontInfo(fitted).pixelSize();
    while (size > m_shrinkTo && QFontMetrics(fitted).horizontalAdvance(m_text) > width) {
        --size;
        fitted.setPixelSize(size);
    }
    return fitted;
}

QStringList ElidedLabel::layoutLines(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    const QFont drawn = fittedFont(width);
    const QFontMetrics metrics(drawn);
    QTextLayout layout(m_text, drawn);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before textLength() is read, since it decides where the line
        // breaks.
        line.setLineWidth(width);
        // With two lines allowed, the first is stored as wrapped and the second starts from its
        // own textStart().
        if (lines.size() == m_maxLines - 1) {
            // The last line takes the rest of the text and is cut to fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QString ElidedLabel::shownText() const
{
    return layoutLines(width()).join(u'\n');
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int width = std::min(metrics.horizontalAdvance(m_text), 240);
    // The width stays between 40 and 240: a text 500 px wide asks for 240 and the height of its
    // wrapped lines.
    return {std::max(width, 40), heightForWidth(std::max(width, 40))};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {40, metrics.height()};
}

int ElidedLabel::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    // An empty text gives no lines but still counts as one, so the label keeps its height.
    const int lines =
        m_reserveAllLines ? m_maxLines : int(std::max<qsizetype>(1, layoutLines(width).size()));
    return lines * metrics.lineSpacing();
}

void ElidedLabel::setShrinkToFit(int minimumPixelSize)
{
    m_shrinkTo = minimumPixelSize;
    update();
}

void ElidedLabel::setReserveAllLines(bool reserve)
{
    m_reserveAllLines = reserve;
    updateGeometry();
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont drawn = fittedFont(width());
    painter.setFont(drawn);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QFontMetrics metrics(drawn);
    // drawText takes the baseline, so the first line starts one ascent down.
    int y = metrics.ascent();
    for (const QString &line : layoutLines(width())) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

void ElidedLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace warmika
