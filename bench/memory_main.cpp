// Peak memory of the program's data side holding the counter over a generated
// shop: the registry, the counter's live product list of the whole catalog, the
// stock badges of the tiles in view, one sale and a search. Figures are the
// process's own accounting (/proc/self/status and getrusage).

#include "event_spin.h"

#include "data/db/live_query.h"
#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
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
    std::printf("%-44s VmRSS %7.1f MB   VmHWM %7.1f MB\n", stage, statusMb("VmRSS"),
                statusMb("VmHWM"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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

        // The stock badges of the 36 tiles in view.
        std::vector<std::unique_ptr<LiveQuery<qint64>>> badges;
        int badgeValues = 0;
        for (qsizetype i = 0; i < 36; ++i) {
            badges.push_back(ctx.stockRepository().watchStockOnHand(products.at(i).id, std::nullopt));
            QObject::connect(badges.back().get(), &LiveQueryBase::changed,
                             [&badgeValues] { ++badgeValues; });
        }
        spinUntil([&] { return badgeValues >= 36; });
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
        spinUntil([&] { return badgeValues >= before + 36; });
        report("one sale, badges refreshed");

        // A search and back to the whole catalog.
        const int listed = published;
        filter.setSearchQuery(u"kop"_s);
        spinUntil([&] { return published > listed; });
        filter.setSearchQuery(QString());
        spinUntil([&] { return published > listed + 1; });
        report("search and back");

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
