/*
 * Draws one icon, a white glyph on a navy rounded tile, either as pixels or as an SVG document.
 * Both forms take their proportions from kCornerShare and kGlyphShare, so a change there reaches
 * both. pixmap() paints a single size and icon() collects several of them, while svg() turns the
 * glyph into an outline that pathData() and number() write as text.
 */
#include "ui/program_icon.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

const QString kGlyph = u"point_of_sale"_s;
constexpr qreal kCornerShare = 0.22;
constexpr qreal kGlyphShare = 0.66;

// Two decimals at most, without trailing zeros: 56.32 stays, 10.00 becomes "10". A tiny negative
// such as -0.001 is first "-0.00", then "-0", and ends as "0".
QString number(qreal value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0"_s ? u"0"_s : text;
}

QString pathData(const QPainterPath &path)
{
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new move closes the subpath before it; the last one is closed after the loop. A
            // triangle reads "M0 0L10 0L10 10Z".
            if (i > 0)
                data += u"Z"_s;
            data += u"M"_s + number(e.x) + u' ' + number(e.y);
            break;
        case QPainterPath::LineToElement:
            data += u"L"_s + number(e.x) + u' ' + number(e.y);
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic curve as three elements: this one opens the command with the first
            // control point, and the two data elements after it add the second control point and
            // the end.
            data += u"C"_s + number(e.x) + u' ' + number(e.y);
            break;
        case QPainterPath::CurveToDataElement:
            data += u' ' + number(e.x) + u' ' + number(e.y);
            break;
        }
    }
    if (!data.isEmpty())
        data += u"Z"_s;
    return data;
}

} // namespace

QList<int> ProgramIcon::standardSizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256, 512};
}

QPixmap ProgramIcon::pixmap(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so the corners outside the tile must be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, size, size), size * kCornerShare, size * kCornerShare);
    painter.fillPath(square, AppTheme::color(AppTheme::kNavy));
    // At 16 px the glyph is qRound(10.56) = 11 px, and the whole-number offset (16 - 11) / 2 puts
    // it at 2.
    const int glyph = qRound(size * kGlyphShare);
    painter.drawPixmap((size - glyph) / 2, (size - glyph) / 2,
                       MaterialIcon::pixmap(kGlyph, glyph, Qt::white, 1));
    // The painter has to let go of the pixmap before it is returned.
    painter.end();
    return pixmap;
}

QIcon ProgramIcon::icon()
{
    // The window system is handed every size: the largest theme size would
    // add a megabyte to each window for nothing.
    QIcon icon;
    for (const int size : standardSizes()) {
        if (size <= 256)
            icon.addPixmap(pixmap(size));
    }
    return icon;
}

QByteArray ProgramIcon::svg()
{
    // Drawn as the pixmap is: the glyph's em square centred on the tile.
    const qreal size = 256;
    // 256 * 0.66 = 168.96, so the font is asked for at 169 px.
    const qreal glyph = size * kGlyphShare;
    const QFont font = MaterialIcon::font(qRound(glyph));
    const QFontMetricsF metrics(font);
    const qreal left = (size - metrics.horizontalAdvance(kGlyph)) / 2;
    const qreal baseline = (size - metrics.height()) / 2 + metrics.ascent();
    QPainterPath outline;
    // The font turns the name into the glyph through a ligature, here too.
    outline.addText(QPointF(left, baseline), font, kGlyph);

    const QString navy = AppTheme::color(AppTheme::kNavy).name();
    const QString corner = number(size * kCornerShare);
    // The path's own fill rule goes into the SVG, so that holes in the glyph stay holes.
    const QString rule = outline.fillRule() == Qt::WindingFill ? u"nonzero"_s : u"evenodd"_s;
    const QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                         u"viewBox=\"0 0 256 256\">\n"
                         u"  <rect width=\"256\" height=\"256\" rx=\""_s +
                         corner + u"\" ry=\""_s + corner + u"\" fill=\""_s + navy +
                         u"\"/>\n"
                         u"  <path fill=\"#ffffff\" fill-rule=\""_s +
                         rule + u"\" d=\""_s + pathData(outline) + u"\"/>\n</svg>\n"_s;
    return text.toUtf8();
}

} // namespace warmika
