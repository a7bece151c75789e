#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>

namespace warmika {

// The program's icon: the till glyph in white on the navy rounded square. The
// window, the desktop menu and the package all show this one drawing.
class ProgramIcon
{
public:
    // The sizes a desktop's icon theme asks for.
    static QList<int> standardSizes();

    // Drawn at `size` pixels square, so small sizes stay sharp.
    static QPixmap pixmap(int size);
    // The standard sizes up to 256, for the window.
    static QIcon icon();
    // The same drawing as a scalable SVG document.
    static QByteArray svg();
};

} // namespace warmika
