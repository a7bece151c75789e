#pragma once

#include "core/mono_bitmap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace warmika {

// Writes ESC/POS, the command language of receipt printers, one command or
// line at a time. Text goes out as plain ASCII whatever it holds: each
// character the printer's code page may lack becomes its closest ASCII form
// (é as e, “ ” as ", ½ as 1/2) or "?", and control characters become spaces,
// so shop data can neither print garbage nor slip a command to the printer.
// Lines are wrapped at word boundaries to the paper's width in characters.
//
//     EscPosBuilder out(32);
//     out.initialise().align(EscPosBuilder::Align::Centre).bold(true).line(name);
//     out.bold(false).align(EscPosBuilder::Align::Left).columns(u"Total:"_s, amount);
//     out.feedAndCut();
class EscPosBuilder
{
public:
    enum class Align { Left = 0, Centre = 1, Right = 2 };

    // The standard font's characters per line: 58 mm and 80 mm paper.
    static constexpr int kColumns58 = 32;
    static constexpr int kColumns80 = 48;
    // Dots per line at 203 dpi: 58 mm and 80 mm paper.
    static constexpr int kDots58 = 384;
    static constexpr int kDots80 = 576;

    explicit EscPosBuilder(int columns);

    int columns() const { return m_columns; }
    const QByteArray &bytes() const { return m_bytes; }

    // ESC @: back to the printer's defaults.
    EscPosBuilder &initialise();
    // ESC a n.
    EscPosBuilder &align(Align align);
    // ESC E n.
    EscPosBuilder &bold(bool on);
    // GS ! n: characters 1 or 2 times as wide and as high. Wrapping follows
    // the width: twice as wide leaves half the characters per line.
    EscPosBuilder &size(int widthTimes, int heightTimes);
    // The text, wrapped to the line, each row ending in a line feed; an empty
    // text is one empty row.
    EscPosBuilder &line(const QString &text);
    // `left` at the start of the line and `right` flush with its end; when
    // both do not fit on one row, `right` goes on its own row at the end.
    EscPosBuilder &columns(const QString &left, const QString &right);
    // One row of `mark` across the whole line.
    EscPosBuilder &rule(char mark);
    // ESC d n: prints and feeds n empty rows.
    EscPosBuilder &feed(int rows);
    // Feeds the last row past the tear bar, then GS V 66 0: feed to the
    // cutter and cut partially (a printer without a cutter ignores it).
    EscPosBuilder &feedAndCut();
    // ESC p 0 25 250: a 50 ms pulse on the drawer connector's pin 2.
    EscPosBuilder &drawerPulse();
    // GS v 0: a raster picture, as wide as it is (the caller fits it to the
    // paper); it sits where the alignment puts it.
    EscPosBuilder &raster(const MonoBitmap &picture);

    // The closest ASCII form of `text`, with control characters as spaces.
    static QByteArray toAscii(const QString &text);
    // `text` (already ASCII) in rows of at most `width` characters, broken
    // at spaces where it can be; a word longer than a row is cut.
    static QList<QByteArray> wrap(const QByteArray &text, int width);

    // Rows feeding the last printed row past the tear bar before the cut.
    static constexpr int kTearFeed = 4;

private:
    int lineWidth() const { return m_columns / m_widthTimes; }

    int m_columns;
    int m_widthTimes = 1;
    QByteArray m_bytes;
};

} // namespace warmika
