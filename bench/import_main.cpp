// The catalog import as the owner runs it: a spreadsheet file of 20,000 rows
// (half of them products the shop has, matched by SKU, with new prices and
// stock; half new products, some in new categories) over a copy of a large
// shop, through the real import screen on an offscreen window with the
// product list of the whole catalog under it. Every run starts from a fresh
// copy, so the shop given is only read. Also times the export of the whole
// catalog afterwards and the GUI thread's longest stall while importing.

#include "event_spin.h"
#include "machine_load.h"

#include "core/clock.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/repositories/catalog_csv.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/products/product_import_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/product_list_view.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::bench;

namespace {

// An import of a large file may take longer than a screen's usual settling.
constexpr int kSettleLimitMs = 120000;

// The file a shop owner brings back from a spreadsheet: the first half of the
// rows are the shop's own products (by SKU) with a new selling price and a
// counted stock, the rest new products.
QByteArray spreadsheetFile(AppContext &context, int rows)
{
    // Integer division leaves the odd row to the new products: 5 rows make 2 updates and 3 new
    // ones.
    const int updates = rows / 2;
    struct Known
    {
        QList<CatalogCsv::ExportRow> products;
        QStringList categories;
    };
    const Known known = await(context.database().run([updates](SQLite::Database &db) {
        Known out;
        // The import matches by SKU, so products without one are left out, while the LEFT JOIN
        // keeps those without a category. Ordering by rowid picks the same products from every
        // fresh copy, which keeps the runs comparable.
        SQLite::Statement st(db, "SELECT p.name, p.sku, c.name, p.unit, p.cost_price, "
                                 "p.sell_price FROM products p LEFT JOIN categories c ON c.id "
                                 "= p.category_id WHERE p.deleted_at IS NULL AND p.is_active = 1 "
                                 "AND p.sku IS NOT NULL ORDER BY p.rowid LIMIT ?");
        st.bind(1, updates);
        while (st.executeStep()) {
            CatalogCsv::ExportRow row;
            row.name = QString::fromStdString(st.getColumn(0).getString());
            row.sku = QString::fromStdString(st.getColumn(1).getString());
            if (!st.getColumn(2).isNull())
                row.category = QString::fromStdString(st.getColumn(2).getString());
            row.unit = QString::fromStdString(st.getColumn(3).getString());
            row.costPrice = st.getColumn(4).getInt64();
            row.sellPrice = st.getColumn(5).getInt64();
            out.products.append(row);
        }
        SQLite::Statement names(db, "SELECT name FROM categories WHERE deleted_at IS NULL");
        while (names.executeStep())
            out.categories << QString::fromStdString(names.getColumn(0).getString());
        return out;
    }));
    // With too few products, at(i) below would run past the list; with no categories, the modulo
    // that picks one would divide by zero.
    if (known.products.size() < updates || known.categories.isEmpty())
        throw std::runtime_error("the shop is too small for the import");

    QList<CatalogCsv::ExportRow> file;
    file.reserve(rows);
    for (int i = 0; i < updates; ++i) {
        CatalogCsv::ExportRow row = known.products.at(i);
        row.sellPrice += 500;
        // Counts run from 1 to 50 and start over: row 49 gets 50, row 50 gets 1 again.
        row.stock = i % 50 + 1;
        file.append(row);
    }
    for (int i = updates; i < rows; ++i) {
        CatalogCsv::ExportRow row;
        row.name = u"Produk Baru Impor %1"_s.arg(i);
        row.sku = u"IMP-%1"_s.arg(i, 6, 10, QLatin1Char('0'));
        // Every tenth row names a new category, with at most seven different names: row 10000 gets
        // "Kategori Baru 4", since 10000 % 7 is 4. The other rows cycle through the shop's own
        // categories.
        row.category = i % 10 == 0 ? u"Kategori Baru %1"_s.arg(i % 7)
                                   : known.categories.at(i % known.categories.size());
        row.unit = u"pcs"_s;
        row.costPrice = 1000 + i;
        // Multiplying before dividing keeps the 30 % markup from being lost to integer division:
        // row 10000 costs 11000 and sells for 14300.
        row.sellPrice = row.costPrice * 13 / 10;
        // The markup is at least 300 here, so a discount of 100 still leaves the price above cost.
        if (i % 7 == 0)
            row.discountPrice = row.sellPrice - 100;
        row.stock = i % 40;
        file.append(row);
    }
    return CatalogCsv::write(file);
}

// The timings of one run in milliseconds. Preview, import and export each have their own start,
// but listedMs is counted from the start of the import and so includes importMs.
struct Figures
{
    double previewMs = 0;
    double importMs = 0;
    double listedMs = 0;
    double exportMs = 0;
    // The longest gap between two timer ticks, from the start of the import until the list shows
    // the new products.
    double longestStallMs = 0;
    // How often the progress bar's value changed, not a percentage.
    int progressSteps = 0;
};

// An even count gives the upper of the two middle values, without averaging: 10, 20, 30 and 40
// give 30.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

// Runs one whole import on its own copy and throws as soon as a step fails. The temporary folder
// is declared first so that it is destroyed last, after the context that has the database in it
// open.
Figures runOnce(const QString &shopFile, int rows)
{
    QTemporaryDir work;
    if (!work.isValid() || !QFile::copy(shopFile, work.filePath(AppDatabase::kFileName)))
        throw std::runtime_error("cannot copy the shop to a temporary folder");
    const QString dir = work.path();

    Figures figures;
    AppContext::Options options;
    options.documentsDir = [dir] { return dir; };
    options.supabaseConfigured = false;
    AppContext context(std::move(options));
    // Waiting here keeps the cost of opening the database out of the figures, whose clocks start
    // later.
    await(context.settingsRepository().hasDeviceSetup()); // the file open

    const QString path = work.filePath(u"katalog.csv"_s);
    {
        // The block closes the file at its end, so buffered bytes are on disk before the import
        // screen reads them.
        QFile file(path);
        const QByteArray bytes = spreadsheetFile(context, rows);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the catalog file");
    }

    Navigator navigator;
    navigator.resize(1280, 800);
    navigator.show();
    auto *list = new ProductListScreen(context, navigator);
    navigator.resetTo(list);
    auto *shown = list->findChild<ProductListView *>(u"productList"_s);
    // The list must be filled before the clock starts, or its first load would be counted in the
    // preview; its size is also the baseline for the check after the import.
    settle([&] { return !shown->products().isEmpty(); }, kSettleLimitMs);
    const qsizetype listedBefore = shown->products().size();

    QElapsedTimer clock;
    clock.start();
    auto *screen = new ProductImportScreen(context, navigator, path);
    navigator.push(screen);
    settle([&] { return !screen->isLoading(); }, kSettleLimitMs);
    // Loading also ends when the file could not be previewed; the screen's own message then
    // becomes the error.
    if (!screen->preview())
        throw std::runtime_error(screen->stateText().toStdString());
    figures.previewMs = double(clock.nsecsElapsed()) / 1e6;
    // A copy, because the counts are still needed after the navigator has gone back to the list
    // and the import screen may no longer exist.
    const CatalogImport::Preview preview = *screen->preview();
    if (!preview.problems.isEmpty())
        throw std::runtime_error("the generated file has rows that cannot be read");

    // How long the GUI thread goes without running its event loop: a timer
    // that should fire every 5 ms notes the longest gap.
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The gap includes the timer's own interval, so a loop that never stalls still reads about
        // 5 ms.
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    // Connected before the import starts, so that the first steps are counted too.
    QObject::connect(screen->findChild<QProgressBar *>(u"importProgress"_s),
                     &QProgressBar::valueChanged, [&figures] { ++figures.progressSteps; });

    // Has to run before the ticker does, because the first tick already reads it.
    sinceTick.start();
    ticker.start();
    clock.restart();
    screen->startImport();
    // The return to the list marks the end of the import. If the import screen stays, settle()
    // throws once the limit has passed.
    settle([&] { return navigator.currentScreen() == list; }, kSettleLimitMs);
    figures.importMs = double(clock.nsecsElapsed()) / 1e6;
    // Updated rows don't change the count: 20,000 listed products and 10,000 added ones must show
    // as 30,000. The clock is not restarted, so this time includes the import.
    settle([&] { return shown->products().size() == listedBefore + preview.added; },
           kSettleLimitMs);
    figures.listedMs = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    figures.longestStallMs = longest;

    clock.restart();
    const QByteArray exported = await(context.productRepository().exportCatalog());
    figures.exportMs = double(clock.nsecsElapsed()) / 1e6;
    // One line break is taken as the header's, so 30,001 breaks are printed as 30,000 products.
    std::printf("  %d rows: %d new, %d updated; exported %lld products (%.1f MB)\n", rows,
                preview.added, preview.updated, qint64(exported.count('\n') - 1),
                double(exported.size()) / (1024.0 * 1024.0));

    // Takes the screens down while the context still exists; the empty database job after it lets
    // the event loop run before the deletions below.
    navigator.resetTo(new QWidget);
    (void)await(context.database().run([](SQLite::Database &) { return 0; }));
    // processEvents() does not carry out deleteLater(), so the queued deletions are delivered
    // here, before the navigator and the context go out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone(); // as the program does
    // QApplication chooses its platform when it is constructed, so the variable must be set before
    // that; a value given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::applyLight(app);
    QString shop;
    int rows = 20000;
    int runs = 3;
    for (const QString &arg : app.arguments()) {
        // All three option prefixes are seven characters long, hence mid(7). A number that cannot
        // be parsed becomes 0 and is turned down by the check below.
        if (arg.startsWith(u"--shop="_s))
            shop = arg.mid(7);
        else if (arg.startsWith(u"--rows="_s))
            rows = arg.mid(7).toInt();
        else if (arg.startsWith(u"--runs="_s))
            runs = arg.mid(7).toInt();
    }
    const QString shopFile = QDir(shop).filePath(AppDatabase::kFileName);
    // The empty name is tested separately because QDir takes it as the current folder, which might
    // hold a shop. Fewer than two rows would leave nothing to update.
    if (shop.isEmpty() || !QFileInfo::exists(shopFile) || rows < 2 || runs < 1) {
        std::fprintf(stderr, "usage: warmika-bench-import --shop=DIR [--rows=20000] [--runs=3]\n"
                             "  DIR holds warmika.sqlite; it is copied for every run, never "
                             "written.\n");
        return 2;
    }

    try {
        std::printf("shop: %s (%.0f MB), %d rows, %d runs, load average %s\n", qPrintable(shopFile),
                    double(QFileInfo(shopFile).size()) / (1024.0 * 1024.0), rows, runs,
                    qPrintable(loadAverage()));
        std::vector<double> preview, import, listed, exported, stall;
        for (int run = 0; run < runs; ++run) {
            const Figures f = runOnce(shopFile, rows);
            std::printf("  run %d: preview %.0f ms, import %.0f ms, list shows it %.0f ms, "
                        "export %.0f ms, longest GUI stall %.1f ms, %d progress steps\n",
                        run + 1, f.previewMs, f.importMs, f.listedMs, f.exportMs, f.longestStallMs,
                        f.progressSteps);
            // Shows each run as it ends, even when the output goes to a pipe or a file.
            std::fflush(stdout);
            preview.push_back(f.previewMs);
            import.push_back(f.importMs);
            listed.push_back(f.listedMs);
            exported.push_back(f.exportMs);
            stall.push_back(f.longestStallMs);
        }
        // The sum of two medians, not the median of the sums: previews of 800, 900 and 1000 ms
        // with imports of 3000, 3100 and 3500 ms give 4000 ms. The pause between preview and
        // import is in neither.
        const double total = median(preview) + median(import);
        std::printf("\nmedians: preview %.0f ms, import %.0f ms (file to imported %.0f ms, target "
                    "< 5000 ms: %s), list shows it %.0f ms, export %.0f ms, longest GUI stall "
                    "%.1f ms; load average at the end %s\n",
                    median(preview), median(import), total, total < 5000 ? "met" : "missed",
                    median(listed), median(exported), median(stall), qPrintable(loadAverage()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    // A missed target is only printed; the exit code stays 0 unless a run throws.
    return 0;
}
