// Peak memory of the program holding the counter over a generated shop: first
// the data side alone (the registry, the counter's live product list of the
// whole catalog, the stock badges of the tiles in view, one sale and a
// search), then the real cashier screen on an offscreen window, scrolled,
// searched and scanned. Figures are the process's own accounting
// (/proc/self/status and getrusage).

#include "event_spin.h"

#include "core/clock.h"
#include "data/db/live_query.h"
#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/stock_in_view.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/cashier/cashier_product_grid.h"
#include "features/cashier/cashier_screen.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/customers/row_list_view.h"
#include "ui/app_sounds.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::bench;

namespace {

// A field of /proc/self/status in MB (VmRSS, VmHWM).
double statusMb(const QByteArray &field)
{
    QFile file(u"/proc/self/status"_s);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void report(const char *stage)
{
    // RssFile is the mapped database file: pages of the system's file cache,
    // shared and given back under pressure; RssAnon is the program's own heap.
    std::printf("%-40s VmRSS %6.1f MB  VmHWM %6.1f MB  (RssAnon %6.1f, RssFile %6.1f)\n", stage,
                statusMb("VmRSS"), statusMb("VmHWM"), statusMb("RssAnon"), statusMb("RssFile"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // No display is needed: the screen is drawn offscreen, as the tests do.
    pinLocalTimeZone(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::applyLight(app);
    const QStringList args = app.arguments();
    QString dir;
    for (const QString &arg : args) {
        if (arg.startsWith(u"--shop="_s))
            dir = arg.mid(7);
    }
    if (dir.isEmpty()) {
        std::fprintf(stderr, "usage: warmika-bench-memory --shop=DIR (DIR holds warmika.sqlite)\n");
        return 2;
    }

    try {
        report("started");
        AppContext::Options options;
        options.documentsDir = [dir] { return dir; };
        options.supabaseConfigured = false;
        options.platform.sounds = std::make_shared<AppSounds>();
        AppContext ctx(std::move(options));
        // What start-up reads first.
        await(ctx.settingsRepository().hasDeviceSetup());
        report("file open, registry made");

        // The counter's grid: the whole catalog, as the owner first sees it.
        ProductFilterNotifier &filter = ctx.cashierProductFilter();
        auto list = watchFilteredProducts(ctx.productRepository(), filter);
        int published = 0;
        QObject::connect(list.get(), &LiveQueryBase::changed, [&published] { ++published; });
        spinUntil([&] { return published > 0; });
        if (list->hasError())
            throw std::runtime_error(list->errorText().toStdString());
        const QList<Product> products = list->value();
        std::printf("  %lld products listed\n", qint64(products.size()));
        if (products.size() < 36)
            throw std::runtime_error("the shop is too small");
        report("counter list of the whole catalog");

        // The stock badges of the 36 tiles in view: one read of the products in view.
        StockInView badges(ctx.stockRepository());
        int badgeValues = 0;
        QObject::connect(&badges, &StockInView::changed, [&badgeValues] { ++badgeValues; });
        QList<QString> inView;
        for (qsizetype i = 0; i < 36; ++i)
            inView << products.at(i).id;
        badges.setProductIds(inView);
        spinUntil([&] { return badges.ownStock(inView.constFirst()).has_value(); });
        report("36 stock badges");

        // A sale of ten products without variants from the top of the grid.
        SaleRepository::NewSale sale;
        sale.deviceId = u"bench"_s;
        sale.invoiceNo = u"BENCH-MEMORY"_s;
        for (const Product &product : products) {
            if (product.hasVariants)
                continue;
            sale.items.append({product.id, std::nullopt, product.name, product.sku,
                               product.sellPrice, product.costPrice, 1});
            sale.paid += product.sellPrice;
            if (sale.items.size() == 10)
                break;
        }

        // One sale: the badges re-read, the list stays.
        const int before = badgeValues;
        await(ctx.saleRepository().createSale(sale));
        spinUntil([&] { return badgeValues > before; });
        report("one sale, badges refreshed");

        // A search and back to the whole catalog.
        const int listed = published;
        filter.setSearchQuery(u"kop"_s);
        spinUntil([&] { return published > listed; });
        filter.setSearchQuery(QString());
        spinUntil([&] { return published > listed + 1; });
        report("search and back");

        // The real cashier screen in a window of 1280 x 800, as at the counter.
        {
            Navigator navigator;
            navigator.resize(1280, 800);
            auto *screen = new CashierScreen(ctx, navigator);
            navigator.resetTo(screen);
            navigator.show();
            auto *grid = screen->findChild<CashierProductGrid *>(u"productGrid"_s);
            const auto *gridPage = grid->findChild<ListPage *>(u"gridPage"_s);
            const auto read = [gridPage] { return gridPage->state() != ListPage::State::Loading; };
            settle([&] { return read() && !grid->visibleTiles().isEmpty(); });
            std::printf("  %lld products in the grid, %lld tiles made\n",
                        qint64(grid->products().size()), qint64(grid->visibleTiles().size()));
            report("cashier screen shown");

            // Scroll through the catalog: tiles are reused, not piled up.
            for (int index : {2000, 8000, 15000, int(grid->products().size()) - 1, 0}) {
                grid->scrollToIndex(index);
                settle([&] { return !grid->visibleTiles().isEmpty(); });
                QCoreApplication::processEvents();
            }
            report("grid scrolled to the end and back");

            // A scanned code, then a search and back.
            const QString code = products.constFirst().sku.value_or(QString());
            if (!code.isEmpty())
                screen->lookUpCode(code);
            filter.setSearchQuery(u"kop"_s);
            settle([&] { return read() && grid->products().size() < products.size(); });
            filter.setSearchQuery(QString());
            settle([&] { return read() && grid->products().size() == products.size(); });
            report("scan, search and back on the screen");

            // Let reads under way come back before the screen goes.
            (void)await(ctx.database().run([](SQLite::Database &) { return 0; }));
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The owner's customer screens over every customer: the list, the debt
        // filter, a search keystroke in it, and the page of the customer with
        // the longest history. Each time runs from the action until the screen
        // shows the rows.
        {
            Navigator navigator;
            navigator.resize(1280, 800);
            navigator.show();
            QElapsedTimer timer;
            timer.start();
            auto *list = new CustomerListScreen(ctx, navigator);
            navigator.push(list);
            const auto *page = list->findChild<ListPage *>(u"customerListPage"_s);
            const auto *rows = list->findChild<RowListView *>(u"customerList"_s);
            const auto shown = [page] { return page->state() != ListPage::State::Loading; };
            settle([&] { return shown() && rows->rowCount() > 0; });
            std::printf("  customer list: %d rows shown in %lld ms\n", rows->rowCount(),
                        timer.elapsed());
            timer.restart();
            list->setDebtFilter(true);
            settle([&] { return shown() && rows->rowCount() > 0; });
            const int debtors = rows->rowCount();
            std::printf("  debt filter: %d debtors under %s shown in %lld ms\n", debtors,
                        qPrintable(list->findChild<QLabel *>(u"receivablesTotal"_s)->text()),
                        timer.elapsed());
            timer.restart();
            list->findChild<QLineEdit *>(u"customerSearch"_s)->setText(u"an 12"_s);
            settle([&] { return shown() && rows->rowCount() < debtors; });
            std::printf("  search keystroke in it: %d rows shown in %lld ms\n", rows->rowCount(),
                        timer.elapsed());
            report("customer list, debt filter, search");

            const QString regular = await(ctx.database().run([](SQLite::Database &db) {
                SQLite::Statement st(db, "SELECT customer_id FROM transactions WHERE customer_id "
                                         "IS NOT NULL GROUP BY customer_id ORDER BY COUNT(*) "
                                         "DESC LIMIT 1");
                return st.executeStep() ? QString::fromStdString(st.getColumn(0).getString())
                                        : QString();
            }));
            timer.restart();
            auto *detail = new CustomerDetailScreen(ctx, navigator, regular);
            navigator.push(detail);
            settle([&] { return detail->isLoaded(); });
            std::printf("  customer page: %d purchases shown in %lld ms\n",
                        detail->findChild<RowListView *>(u"customerHistory"_s)->rowCount(),
                        timer.elapsed());
            report("customer page");

            (void)await(ctx.database().run([](SQLite::Database &) { return 0; }));
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("\npeak resident memory: %.1f MB (VmHWM), %.1f MB (ru_maxrss)\n",
                    statusMb("VmHWM"), double(usage.ru_maxrss) / 1024.0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
