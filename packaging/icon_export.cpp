// warmika-icon-export DIR NAME: writes the program's icon into an icon theme
// folder as DIR/<size>x<size>/apps/NAME.png for every standard size and
// DIR/scalable/apps/NAME.svg. The package installs them under hicolor.

#include "ui/program_icon.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::StringLiterals;
using warmika::ProgramIcon;

namespace {

// Creates the missing parent folders first, because QSaveFile does not. A failed open, a short
// write or a failed commit gives false, and any file already at the path then stays as it was.
bool write(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the first pixmap is made: QPixmap needs a running QGuiApplication.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: warmika-icon-export DIR NAME\n");
        return 2;
    }
    const QDir dir(args.at(1));
    const QString name = args.at(2);
    for (const int size : ProgramIcon::standardSizes()) {
        // The first arg() fills both %1 marks and the second fills %2, so a size of 48 and the
        // name "shop" would give 48x48/apps/shop.png.
        const QString path = dir.filePath(u"%1x%1/apps/%2.png"_s.arg(size).arg(name));
        // Saving a pixmap does not create folders, hence mkpath first.
        if (!dir.mkpath(QFileInfo(path).path()) || !ProgramIcon::pixmap(size).save(path, "PNG")) {
            std::fprintf(stderr, "warmika-icon-export: cannot write %s\n", qUtf8Printable(path));
            return 1;
        }
    }
    const QString svg = dir.filePath(u"scalable/apps/%1.svg"_s.arg(name));
    if (!write(svg, ProgramIcon::svg())) {
        std::fprintf(stderr, "warmika-icon-export: cannot write %s\n", qUtf8Printable(svg));
        return 1;
    }
    return 0;
}
