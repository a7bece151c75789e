/*
 * Switches Qt's default locale and its built-in texts to Indonesian.
 */
#include "app/program_language.h"

#include "core/formatters.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace warmika::ProgramLanguage {

bool install(QCoreApplication &app)
{
    // Set before the load, so default-locale formatting stays Indonesian even when the translation
    // fails to load.
    QLocale::setDefault(indonesianLocale());
    auto *translator = new QTranslator(&app);
    if (!translator->load(u":/translations/qt_id.qm"_s)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace warmika::ProgramLanguage
