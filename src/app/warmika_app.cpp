/*
 * Sets up the main window around one navigator, which builds its home through the given factory.
 */
#include "app/warmika_app.h"

#include "core/product_name.h"
#include "ui/navigator.h"
#include "ui/program_icon.h"

using namespace Qt::StringLiterals;

namespace warmika {

WarmikaApp::WarmikaApp(HomeFactory home, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(kProductName);
    setWindowIcon(ProgramIcon::icon());
    setMinimumSize(360, 560);
    resize(1280, 800);
    m_navigator = new Navigator(this);
    setCentralWidget(m_navigator);
    // Must precede resetToHome(), which needs the factory; the lambda keeps its own copy.
    m_navigator->setHomeFactory([this, home] { return home(*m_navigator); });
    m_navigator->resetToHome();
}

} // namespace warmika
