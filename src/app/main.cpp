/*
 * Starts the process and hands control to Program::run, whose exit code it returns.
 */
#include "app/catalog_offer.h"
#include "app/program.h"
#include "core/clock.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    warmika::pinLocalTimeZone();
    QApplication app(argc, argv);
    warmika::Program::Setup setup;
    // arguments() needs the application object built above.
    setup.offeredCatalog = warmika::CatalogOffer::pathFromArguments(QApplication::arguments());
    return warmika::Program::run(app, std::move(setup));
}
