#include "app/program.h"
#include "core/clock.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    warmika::pinLocalTimeZone();
    QApplication app(argc, argv);
    return warmika::Program::run(app, {});
}
