/*
 * Waits for the owner's counter to be the top screen, then looks once whether the shop has
 * products and, if it has none, pushes the import preview for the given file. The navigator's
 * route changes drive the check, and a single flag ends it for good.
 */
#include "app/catalog_offer.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/product_repository.h"
#include "features/cashier/cashier_screen.h"
#include "features/products/product_import_screen.h"
#include "ui/navigator.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace warmika {

CatalogOffer::CatalogOffer(AppContext &context, Navigator &navigator, QString path, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_path(std::move(path))
{
    connect(&m_navigator, &Navigator::routesChanged, this, &CatalogOffer::check);
    // The counter may already be showing, in which case no route change would come to trigger the
    // check.
    check();
}

QString CatalogOffer::pathFromArguments(const QStringList &arguments)
{
    const QString option = u"--offer-catalog"_s;
    // Starts at 1 to skip the program name. A bare option in last place has no value and is passed
    // over.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == option && i + 1 < arguments.size())
            return QFileInfo(arguments.at(i + 1)).absoluteFilePath();
        // The option has 15 characters, so mid(16) turns "--offer-catalog=demo.csv" into
        // "demo.csv".
        if (argument.startsWith(option + u'='))
            return QFileInfo(argument.mid(option.size() + 1)).absoluteFilePath();
    }
    return {};
}

bool CatalogOffer::counterForOwnerOnTop() const
{
    QWidget *screen = m_navigator.currentScreen();
    return qobject_cast<CashierScreen *>(screen) && m_navigator.isOnTop(screen) &&
           m_context.cashierSession().isOwner();
}

void CatalogOffer::check()
{
    if (m_spent || m_path.isEmpty() || !counterForOwnerOnTop())
        return;
    // Asked once: a shop that has products is never offered the demo.
    m_spent = true;
    guarded::then(m_context.productRepository().getProducts(), this,
                  [this](const ProductRepository::ProductList &products) {
                      // The answer comes later, so the top screen is tested again: the owner may
                      // have moved on or logged out meanwhile.
                      if (products.isEmpty() && counterForOwnerOnTop())
                          m_navigator.push(new ProductImportScreen(m_context, m_navigator, m_path));
                  });
}

} // namespace warmika
