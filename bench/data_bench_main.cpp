// Times the data layer on a generated shop: each case as the program does it
// (repositories and live queries on the database worker, results handed back to
// the GUI thread's event loop) beside the same statements run bare on a plain
// connection in this thread. Prints a table of medians after the run.

#include "bench_shop.h"
#include "event_spin.h"
#include "figure_table.h"
#include "machine_load.h"

#include "core/clock.h"
#include "core/date_range.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/live_query.h"
#include "data/db/schema.h"
#include "data/db/sql.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/product_search_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/stock_in_view.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/reports/report_calculations.h"
#include "features/stock/product_picker_sheet.h"
#include "features/stock/stock_card_model.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stock_row_model.h"
#include "shop_generator.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::bench;

namespace {

using Clock = std::chrono::steady_clock;
using Side = FigureTable::Side;

// Reads the steady clock, so a change of the system time during a run cannot distort a figure.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An exception from fn passes straight through, so a failed operation yields no time at all.
template <typename Fn>
double timed(Fn &&fn)
{
    const Clock::time_point start = Clock::now();
    fn();
    return secondsSince(start);
}

// One table for the whole process, made on first use: registration declares the names in it, the
// operations add their times and main prints it at the end.
FigureTable &table()
{
    static FigureTable figures;
    return figures;
}

// One operation; returns the seconds it took.
using Op = std::function<double(int n)>;

// Registers one side of a case as a benchmark that reports the time its operation returns, not the
// time of the whole loop body. An operation can therefore prepare its input or open a live list
// without that being counted. Everything is captured by value because the body runs long after
// addCases has returned.
void registerSide(const std::string &name, Side side, Op op, std::function<void()> done)
{
    // The suffix tells the two benchmarks apart, for instance in a filter; the table keeps both
    // sides under the plain name, so they meet in one row.
    const std::string label = name + (side == Side::Ours ? "/ours" : "/bare");
    benchmark::RegisterBenchmark(label.c_str(),
                                 [name, side, op, done](benchmark::State &state) {
                                     // Starts at 0 each time the library calls the body, which it
                                     // does several times per benchmark. The operations use n == 0
                                     // as the sign to build a fresh live list.
                                     int n = 0;
                                     for (auto _ : state) {
                                         try {
                                             const double seconds = op(n++);
                                             state.SetIterationTime(seconds);
                                             // Every successful operation is recorded, including
                                             // those the library runs only to find its iteration
                                             // count.
                                             table().add(name, side, seconds);
                                         } catch (const std::exception &e) {
                                             // SkipWithError marks the run as failed but does not
                                             // leave the loop, so the break is needed.
                                             state.SkipWithError(e.what());
                                             break;
                                         }
                                     }
                                     // Also reached after a failure. The registered functions
                                     // outlive the shop, so a live query left in their captures
                                     // would still exist when its database is gone.
                                     if (done)
                                         done();
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

// A case is a pair: the program's way and the bare statements, under one name.
// `oursDone` runs after each benchmark run of the program's side, to drop the
// live queries it made, so nothing of one case keeps re-running behind the next.
void addCase(const std::string &name, FigureTable::Target target, Op ours, Op bare,
             std::function<void()> oursDone = {})
{
    // Declared once before either side is registered, so both add their times to a name the table
    // already knows.
    table().declare(name, target);
    registerSide(name, Side::Ours, std::move(ours), std::move(oursDone));
    registerSide(name, Side::Bare, std::move(bare), {});
}

// Reads every column of every row, copying text out, as a plain program would.
size_t readAll(SQLite::Statement &st)
{
    // Folds what was read into one number: a row of 5 and "abc" adds 5 + 3 = 8. Values that are
    // neither integer nor text add nothing.
    size_t sink = 0;
    const int columns = st.getColumnCount();
    while (st.executeStep()) {
        for (int i = 0; i < columns; ++i) {
            const SQLite::Column column = st.getColumn(i);
            if (column.isInteger())
                sink += size_t(column.getInt64());
            else if (column.isText())
                sink += column.getString().size();
        }
    }
    // Marks the sum as used, so the compiler cannot drop the reading whose time is being taken.
    benchmark::DoNotOptimize(sink);
    return sink;
}

// What the reports add for the refunds of a range: how many and what they
// gave back (a shop without refunds stops there).
void refundTotals(SQLite::Database &db, int64_t from, int64_t until)
{
    // SUM over no rows is NULL, which COALESCE turns into 0. The range includes its start and
    // excludes its end, so neighbouring ranges never count a refund twice.
    SQLite::Statement st(db, "SELECT COUNT(*), COALESCE(SUM(\"total\"), 0) FROM \"refunds\" "
                             "WHERE \"created_at\" >= ? AND \"created_at\" < ?");
    st.bind(1, from);
    st.bind(2, until);
    readAll(st);
}

std::string columnsOf(const TableInfo &info, const QString &alias = {})
{
    return selectList(info, alias).toStdString();
}

// The values bound to this statement must follow the order of the table's column list, one for
// each mark.
std::string insertOf(const TableInfo &info)
{
    std::string marks;
    for (size_t i = 0; i < info.columns.size(); ++i)
        marks += i ? ", ?" : "?";
    return "INSERT INTO \"" + std::string(info.name) + "\" (" + columnsOf(info) + ") VALUES (" +
           marks + ")";
}

// The catalog's search as the repository runs it: three letters or more
// between the wildcards through the search index, then LIKE; shorter ones by
// a scan. `limit` below 0 reads every match.
void readProductsBare(SQLite::Database &bare, const std::string &products, const QString &typed,
                      int limit)
{
    // No match query means no index condition: either nothing was typed or the text is too short
    // for the index, and then LIKE alone does the filtering.
    const std::optional<QString> match =
        typed.isEmpty() ? std::nullopt : ProductSearchTable::matchQuery(typed);
    std::string sql = "SELECT " + products +
                      " FROM \"products\" WHERE \"deleted_at\" IS NULL AND \"is_active\" = 1";
    if (match)
        sql += " AND rowid IN (SELECT rowid FROM \"product_search\" WHERE \"product_search\" "
               "MATCH ?)";
    if (!typed.isEmpty())
        sql += " AND (\"name\" LIKE ? OR \"sku\" LIKE ?)";
    sql += " ORDER BY rowid";
    if (limit >= 0)
        sql += " LIMIT " + std::to_string(limit);
    SQLite::Statement st(bare, sql);
    // The marks are numbered by position and depend on which conditions were added. With "kop" the
    // match query is 1 and the pattern 2 and 3; with "ko" the pattern takes 1 and 2. The binds
    // must keep the order in which the SQL was put together.
    int index = 1;
    if (match)
        st.bind(index++, match->toStdString());
    if (!typed.isEmpty()) {
        const std::string pattern = QString(u'%' + typed + u'%').toStdString();
        st.bind(index++, pattern);
        st.bind(index++, pattern);
    }
    readAll(st);
}

// How often a live query has published.
struct ChangeCounter
{
    // Callers note the count before a change and wait until it is higher, so a publication that
    // came earlier cannot end the wait.
    int count = 0;
    Clock::time_point last{};
};

// Each text has three letters, the shortest length that goes through the search index. No two
// neighbours are alike, not even where the list wraps round, so each keystroke is a real change.
const QStringList kProductSearches = {u"kop"_s, u"sab"_s, u"mie"_s, u"gul"_s, u"sus"_s, u"ber"_s,
                                      u"teh"_s, u"ker"_s, u"sha"_s, u"rot"_s, u"kec"_s, u"sam"_s,
                                      u"air"_s, u"bis"_s, u"pas"_s, u"min"_s};
// Typing two names letter by letter, each cleared again.
const QStringList kPickerKeystrokes = {u"k"_s, u"ko"_s, u"kop"_s, u"kopi"_s, QString(),
                                       u"s"_s, u"sa"_s, u"sab"_s, u"sabu"_s, QString()};
// Mostly pieces of names ending in a number; the one made only of digits aims at the phone column,
// which the search compares as well.
const QStringList kCustomerSearches = {u"an 12"_s, u"an 34"_s, u"an 405"_s, u"0812000"_s,
                                       u"an 7"_s,  u"an 2"_s,  u"an 99"_s,  u"an 1"_s};

// Registers every case; no benchmark runs before main starts them. The fixtures some cases need
// are written and looked up here, outside any timing. The operations hold references into the
// shop, so it must stay alive until the last benchmark has ended, while locals of this function
// are captured by value or through shared pointers.
void addCases(BenchShop &shop)
{
    AppContext &ctx = shop.context();
    AppDatabase &db = ctx.database();
    SQLite::Database &bare = shop.bare();
    const QString dir = shop.dir();
    const std::string path = shop.filePath().toStdString();
    // For cases without a limit in milliseconds; within() makes a target that has one.
    const FigureTable::Target read{std::nullopt, 1.5};
    auto within = [](double ms) { return FigureTable::Target{ms, 1.5}; };

    // Built once here, so the bare reads that use these lists do not pay for putting them together
    // on each pass.
    const std::string products = columnsOf(ProductsTable::info());
    const std::string transactions = columnsOf(TransactionsTable::info());
    const std::string customers = columnsOf(CustomersTable::info());
    const std::string completed = toStored(TransactionStatus::completed).toStdString();
    const std::string refunded = toStored(TransactionStatus::refunded).toStdString();

    // ---- opening the file and reaching the first statement ----
    // A run without some indexes skips it: opening would build them again.
    if (!shop.indexesDropped()) {
        addCase(
            "open_first_query", {},
            [dir](int) {
                // Declared outside the timed part, so that closing the database, done by the reset
                // further down, is not counted as opening it.
                std::unique_ptr<AppDatabase> opened;
                const double seconds = timed([&] {
                    opened = std::make_unique<AppDatabase>([dir] { return dir; });
                    SettingsRepository settings(*opened);
                    // The wait is what makes this a measurement of the first query: the time ends
                    // when its answer has arrived in this thread.
                    await(settings.hasDeviceSetup());
                });
                opened.reset();
                return seconds;
            },
            [path](int) {
                return timed([&] {
                    SQLite::Database file(path, SQLite::OPEN_READWRITE);
                    // SQLite opens a file lazily; reading user_version makes it really touch the
                    // file.
                    benchmark::DoNotOptimize(file.execAndGet("PRAGMA user_version").getInt());
                    SQLite::Statement st(file,
                                         "SELECT \"value\" FROM \"settings\" WHERE \"key\" = ?");
                    st.bind(1, "has_device_setup");
                    readAll(st);
                });
            });
    }

    // ---- the counter ----
    const int productCount = int(shop.plainItems().size());
    // The time of finding a product by its code, the step behind each scan at the counter.
    addCase(
        "scan_lookup", within(2),
        [&ctx, productCount](int n) {
            // Steps through the codes with a stride so that neighbouring scans do not hit
            // neighbouring rows: with 20,000 products n = 3 gives 23,757, so number 3,757. The
            // product is taken in 64 bits because an int would overflow once n passes about
            // 271,000.
            const QString sku = productSku(int((qint64(n) * 7919) % productCount));
            return timed([&] {
                const auto found = await(ctx.productRepository().findAllBySku(sku));
                // An empty answer would be timed as a very quick lookup, so it fails the run
                // instead.
                if (found.isEmpty())
                    throw std::runtime_error("code not found: " + sku.toStdString());
            });
        },
        [&bare, products, productCount](int n) {
            // The same formula as on the program's side, so equal n looks up equal codes.
            const std::string sku =
                productSku(int((qint64(n) * 7919) % productCount)).toStdString();
            return timed([&] {
                SQLite::Statement st(bare, "SELECT " + products +
                                               " FROM \"products\" WHERE \"sku\" = ? AND "
                                               "\"deleted_at\" IS NULL ORDER BY rowid");
                st.bind(1, sku);
                readAll(st);
            });
        });

    // One keystroke: the counter's watched list (the registry's filter and the
    // list the grid shows) gets a new search text and re-runs; the time runs
    // until it has published the new list.
    auto searchList =
        std::make_shared<std::unique_ptr<LiveQuery<ProductRepository::ProductList>>>();
    // Shared, like the list above, because the operation, the cleanup and the signal handler all
    // need it after this function has returned. std::function also needs captures it can copy,
    // which a bare unique_ptr is not.
    auto searchSeen = std::make_shared<ChangeCounter>();
    addCase(
        "search_keystroke", within(30),
        [&ctx, searchList, searchSeen](int n) {
            // This is the filter of the program's registry and not a private one, so its text
            // survives from one run to the next; that is why a fresh run clears it first.
            ProductFilterNotifier &filter = ctx.cashierProductFilter();
            if (n == 0) {
                // A fresh list per benchmark run, showing the whole catalog first.
                filter.setSearchQuery(QString());
                *searchList = watchFilteredProducts(ctx.productRepository(), filter);
                *searchSeen = {};
                // Connected without a receiver object, so the connection ends with the query
                // itself when the cleanup drops it.
                QObject::connect(searchList->get(), &LiveQueryBase::changed,
                                 [searchSeen] { ++searchSeen->count; });
                // The first read of the whole catalog is waited for here, before the timer starts.
                spinUntil([&] { return searchSeen->count > 0; });
            }
            // Taken before the text changes; taken afterwards, it might already include the
            // publication being waited for.
            const int before = searchSeen->count;
            return timed([&] {
                filter.setSearchQuery(kProductSearches.at(n % kProductSearches.size()));
                spinUntil([&] { return searchSeen->count > before; });
                // A publication can carry an error instead of a list. Thrown here, it makes
                // registerSide mark the run as failed rather than record a time.
                if ((*searchList)->hasError())
                    throw std::runtime_error((*searchList)->errorText().toStdString());
            });
        },
        [&bare, products](int n) {
            // The counter's list has no row limit, so the bare read has none either (-1).
            const QString typed = kProductSearches.at(n % kProductSearches.size());
            return timed([&] { readProductsBare(bare, products, typed, -1); });
        },
        [searchList] { searchList->reset(); });

    // The stock screens' product picker: its own live list over the catalog,
    // re-read for each keystroke as the owner types a name letter by letter
    // and clears it again (the empty search is the whole catalog of 20,000).
    // The time runs until the list has published and the picker's model holds
    // it, as the sheet hands it to its view.
    auto pickerList =
        std::make_shared<std::unique_ptr<LiveQuery<ProductRepository::ProductList>>>();
    // The model needs a function that turns a record into display data; this one gives the name
    // whatever role is asked for.
    auto pickerModel = std::make_shared<StockRowModel<Product>>(
        [](const Product &product, int) { return QVariant(product.name); });
    auto pickerSeen = std::make_shared<ChangeCounter>();
    addCase(
        "picker_keystroke", within(30),
        [&ctx, pickerList, pickerModel, pickerSeen](int n) {
            // A new run opens its own list without a search text and waits for the first
            // publication untimed, so each timed keystroke starts from a list already on show.
            if (n == 0) {
                *pickerList = ctx.productRepository().watchProducts(
                    std::nullopt, std::nullopt, ProductPickerSheet::kRowsPerRead);
                *pickerSeen = {};
                QObject::connect(pickerList->get(), &LiveQueryBase::changed,
                                 [pickerSeen] { ++pickerSeen->count; });
                spinUntil([&] { return pickerSeen->count > 0; });
            }
            // Ten steps that wrap round: n = 4 and n = 9 clear the search, and n = 10 types "k"
            // again. An empty text is handed on as no search at all.
            const QString typed = kPickerKeystrokes.at(n % kPickerKeystrokes.size());
            const int before = pickerSeen->count;
            return timed([&] {
                (*pickerList)
                    ->setReader(ProductRepository::productListReader(
                        std::nullopt, typed.isEmpty() ? std::nullopt : std::optional(typed),
                        ProductPickerSheet::kRowsPerRead));
                spinUntil([&] { return pickerSeen->count > before; });
                if ((*pickerList)->hasError())
                    throw std::runtime_error((*pickerList)->errorText().toStdString());
                // Inside the timed part on purpose: filling the model is work of the GUI thread
                // that the owner waits for too. It comes after the error check, so only a valid
                // list is handed over.
                pickerModel->setRecords((*pickerList)->value());
            });
        },
        [&bare, products](int n) {
            const QString typed = kPickerKeystrokes.at(n % kPickerKeystrokes.size());
            return timed(
                [&] { readProductsBare(bare, products, typed, ProductPickerSheet::kRowsPerRead); });
        },
        [pickerList, pickerModel] {
            // Drops the live query first, so nothing re-runs behind the next case, then empties
            // the model, which lives on in the captures.
            pickerList->reset();
            pickerModel->clear();
        });

    // A paid cart of ten lines, through createSale, against the same inserts and
    // the receipt's read-back in one bare transaction (both commit to disk).
    addCase(
        "create_sale_10_lines", {std::nullopt, 1.3},
        [&ctx, &shop](int n) {
            // Put together before the timer starts, so only the recording is measured.
            const SaleRepository::NewSale sale = shop.saleOf(10, n);
            return timed([&] { await(ctx.saleRepository().createSale(sale)); });
        },
        [&bare, &shop](int n) {
            // The offset keeps the bare sales apart from the program's: n = 5 becomes
            // BENCH-10-100005 beside BENCH-10-5.
            const SaleRepository::NewSale sale = shop.saleOf(10, 100000 + n);
            return timed([&] {
                const qint64 now = QDateTime::currentSecsSinceEpoch();
                const std::string saleId = newId().toStdString();
                const std::string device = sale.deviceId.toStdString();
                qint64 subtotal = 0;
                for (const SaleItemInput &item : sale.items)
                    subtotal += item.price * item.qty;
                // Header, lines, movements and read-back share one transaction, so there is a
                // single commit to disk as opposed to one for each insert.
                SQLite::Transaction tx(bare);
                SQLite::Statement header(bare, insertOf(TransactionsTable::info()));
                // Values go in by position and must follow the column order of the transactions
                // table. saleOf pays the exact sum, so paid minus subtotal comes to 0.
                sql::bindAll(header,
                             {QString::fromStdString(saleId), sale.invoiceNo, SqlValue{},
                              SqlValue{}, subtotal, qint64(0), qint64(0), qint64(0), subtotal,
                              sale.paid, sale.paid - subtotal, u"cash"_s, u"completed"_s,
                              SqlValue{}, now, now, sale.deviceId, SqlValue{}});
                header.exec();
                SQLite::Statement line(bare, insertOf(TransactionItemsTable::info()));
                SQLite::Statement movement(bare, insertOf(StockMovementsTable::info()));
                for (const SaleItemInput &item : sale.items) {
                    // The code is an optional and is read without a check; that holds because
                    // BenchShop fills it for each plain item.
                    sql::bindAll(line,
                                 {newId(), QString::fromStdString(saleId), item.productId,
                                  SqlValue{}, item.name, *item.sku, item.price, item.costPrice,
                                  item.qty, qint64(0), item.price * item.qty});
                    line.exec();
                    // A statement that has run must be reset before new values can be bound for
                    // the next line.
                    line.reset();
                    // Goods leaving the shop are a negative change, and the row names the sale as
                    // its source.
                    sql::bindAll(movement,
                                 {newId(), item.productId, SqlValue{}, -item.qty, u"sale"_s,
                                  u"transaction"_s, QString::fromStdString(saleId), SqlValue{}, now,
                                  sale.deviceId});
                    movement.exec();
                    movement.reset();
                }
                // The receipt, read back in the same transaction.
                SQLite::Statement stored(bare, "SELECT " + columnsOf(TransactionsTable::info()) +
                                                   " FROM \"transactions\" WHERE \"id\" = ?");
                stored.bind(1, saleId);
                readAll(stored);
                SQLite::Statement lines(bare, "SELECT " + columnsOf(TransactionItemsTable::info()) +
                                                  " FROM \"transaction_items\" WHERE "
                                                  "\"transaction_id\" = ? ORDER BY rowid");
                lines.bind(1, saleId);
                readAll(lines);
                // The eleven marks are written out by hand and must match the number of keys bound
                // below. One key more would be bound past the last mark and throw; one fewer would
                // leave a mark NULL, which matches no row.
                SQLite::Statement shop(bare, "SELECT \"key\", \"value\" FROM \"settings\" WHERE "
                                             "\"key\" IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                int at = 1;
                for (const QString &key : StoreIdentity::keys() + ReceiptSettings::keys())
                    shop.bind(at++, key.toStdString());
                readAll(shop);
                // The commit belongs to the measured time, since writing to disk is a large part
                // of what a sale costs.
                tx.commit();
            });
        });

    // The stock badges of the 36 tiles in view: one live read of the products
    // in view, shared by the tiles (StockInView, as the counter's grid and the
    // catalog list hold it). A sale that touches three of them is recorded,
    // and the time runs from the change notice reaching the GUI thread until
    // the figures in view have been published again.
    struct Badges
    {
        // The order of these two members matters: they are destroyed from the bottom up, so guard
        // goes first and cuts both signal connections before the stock view disappears.
        std::unique_ptr<StockInView> stock;
        // Receiver for both connections. The database outlives this struct, and without the guard
        // its change signal would still call a lambda holding a pointer to freed memory.
        std::unique_ptr<QObject> guard;
        int published = 0;
        // When the latest change notice arrived; the measured time runs from here to
        // lastPublished.
        Clock::time_point notice{};
        Clock::time_point lastPublished{};
    };
    auto badges = std::make_shared<std::unique_ptr<Badges>>();
    addCase(
        "badges_36_after_sale", within(50),
        [&ctx, &db, &shop, badges](int n) {
            if (n == 0) {
                auto board = std::make_unique<Badges>();
                board->guard = std::make_unique<QObject>();
                // Plain pointer for the lambdas. It stays valid when board is moved into the
                // holder below, since the move does not relocate the object.
                Badges *b = board.get();
                // Connected before the badges, so it sees the notice first.
                QObject::connect(&db, &AppDatabase::tablesChanged, b->guard.get(),
                                 [b] { b->notice = Clock::now(); });
                b->stock = std::make_unique<StockInView>(ctx.stockRepository());
                QObject::connect(b->stock.get(), &StockInView::changed, b->guard.get(), [b] {
                    ++b->published;
                    b->lastPublished = Clock::now();
                });
                const QStringList &ids = shop.listedProductIds();
                b->stock->setProductIds(ids);
                // Waits until the first tile has a figure, so the opening read is over before any
                // sale is recorded.
                spinUntil([&] { return b->stock->ownStock(ids.constFirst()).has_value(); });
                *badges = std::move(board);
            }
            Badges *b = badges->get();
            // Three of the visible products and seven others.
            SaleRepository::NewSale sale = shop.saleOf(10, 500000 + n);
            // Swaps the first three of the ten lines for the plain items at 1, 5 and 9, one piece
            // each, so every pass touches the same three.
            for (int i = 0; i < 3; ++i) {
                SaleItemInput item = shop.plainItems().at(size_t(1 + i * 4));
                item.qty = 1;
                sale.items[i] = item;
            }
            // The swapped lines have other prices and quantities, so the sum saleOf worked out no
            // longer fits and is added up again.
            sale.paid = 0;
            for (const SaleItemInput &item : sale.items)
                sale.paid += item.price * item.qty;
            // Taken before the sale, because the new figures can arrive while the sale is still
            // being awaited. The wait below then ends at once instead of hanging.
            const int before = b->published;
            // A failed sale (another process holding the file) ends the run.
            await(ctx.saleRepository().createSale(sale));
            spinUntil([&] { return b->published > before; });
            if (b->stock->failed(shop.listedProductIds().constFirst()))
                throw std::runtime_error(b->stock->query().errorText().toStdString());
            // Recording the sale is left out: only the stretch from the notice to the publication
            // is returned.
            return std::chrono::duration<double>(b->lastPublished - b->notice).count();
        },
        [&bare, &shop](int) {
            return timed([&] {
                const QStringList &ids = shop.listedProductIds();
                // One row of VALUES for each product in view, 36 in all, so a single statement
                // answers for every tile.
                std::string rows = "(?)";
                for (qsizetype i = 1; i < ids.size(); ++i)
                    rows += ", (?)";
                // SQLite names the only column of a VALUES list column1. A product without a
                // balance row still gets a line, with 0 from IFNULL, and the NULL variant
                // restricts the figure to the product's own stock.
                SQLite::Statement st(
                    bare, "SELECT \"ids\".\"column1\", IFNULL((SELECT \"qty\" FROM "
                          "\"stock_balances\" WHERE \"product_id\" = \"ids\".\"column1\" AND "
                          "\"variant_id\" IS NULL), 0) FROM (VALUES " +
                              rows + ") AS \"ids\"");
                for (qsizetype i = 0; i < ids.size(); ++i)
                    st.bind(int(i + 1), ids.at(i).toStdString());
                readAll(st);
            });
        },
        [badges] { badges->reset(); });

    // ---- customers ----
    auto customerList =
        std::make_shared<std::unique_ptr<LiveQuery<CustomerRepository::CustomerList>>>();
    // Same scheme as the counter's search: the list is built on the first pass, the publications
    // are counted and each timed pass waits for the next one.
    auto customerSeen = std::make_shared<ChangeCounter>();
    addCase(
        "customer_search", read,
        [&db, customerList, customerSeen](int n) {
            // The live query is built directly here with the customers table as what it watches,
            // and starts with the reader for no search text.
            if (n == 0) {
                *customerList = std::make_unique<LiveQuery<CustomerRepository::CustomerList>>(
                    &db, TableSet{u"customers"_s},
                    CustomerRepository::customerListReader(std::nullopt));
                *customerSeen = {};
                QObject::connect(customerList->get(), &LiveQueryBase::changed,
                                 [customerSeen] { ++customerSeen->count; });
                spinUntil([&] { return customerSeen->count > 0; });
            }
            const int before = customerSeen->count;
            return timed([&] {
                (*customerList)
                    ->setReader(CustomerRepository::customerListReader(
                        kCustomerSearches.at(n % kCustomerSearches.size())));
                spinUntil([&] { return customerSeen->count > before; });
                // Checked after the wait, so a failed read ends the run and is not recorded as a
                // quick search.
                if ((*customerList)->hasError())
                    throw std::runtime_error((*customerList)->errorText().toStdString());
            });
        },
        [&bare, customers](int n) {
            // Made before the timer, so the bare figure holds only the statement and its rows.
            const std::string pattern =
                QString(u'%' + kCustomerSearches.at(n % kCustomerSearches.size()) + u'%')
                    .toStdString();
            return timed([&] {
                SQLite::Statement st(bare, "SELECT " + customers +
                                               " FROM \"customers\" WHERE \"deleted_at\" IS NULL "
                                               "AND (\"name\" LIKE ? OR \"phone\" LIKE ?) ORDER "
                                               "BY \"name\" ASC, rowid");
                st.bind(1, pattern);
                st.bind(2, pattern);
                readAll(st);
            });
        },
        [customerList] { customerList->reset(); });

    const QStringList customerIds = shop.customerIds();
    // What one customer still owes. The list of ids is never empty, as BenchShop refuses a shop
    // without customers, so the remainder below is always defined.
    addCase(
        "customer_debt", read,
        [&ctx, customerIds](int n) {
            const QString id = customerIds.at(n % customerIds.size());
            return timed([&] {
                benchmark::DoNotOptimize(await(ctx.customerRepository().outstandingDebt(id)));
            });
        },
        [&bare, customerIds](int n) {
            const std::string id = customerIds.at(n % customerIds.size()).toStdString();
            return timed([&] {
                // The balance is a plain sum, since debts are stored as positive amounts and
                // repayments as negative ones. A customer without entries gets 0 from COALESCE.
                SQLite::Statement st(bare, "SELECT COALESCE(SUM(\"amount\"), 0) FROM "
                                           "\"customer_debt_payments\" WHERE \"customer_id\" = ?");
                st.bind(1, id);
                readAll(st);
            });
        });

    addCase(
        "customer_history", read,
        [&ctx, customerIds](int n) {
            const QString id = customerIds.at(n % customerIds.size());
            return timed([&] { await(ctx.customerRepository().transactionHistory(id)); });
        },
        [&bare, customerIds, transactions](int n) {
            const std::string id = customerIds.at(n % customerIds.size()).toStdString();
            return timed([&] {
                // Newest first; rowid settles the order of sales recorded in the same second, so
                // the result does not vary between reads.
                SQLite::Statement st(bare, "SELECT " + transactions +
                                               " FROM \"transactions\" WHERE \"customer_id\" = ? "
                                               "ORDER BY \"created_at\" DESC, rowid DESC");
                st.bind(1, id);
                readAll(st);
            });
        });

    // The customer list's debt filter: who owes, largest first, under the
    // shop's total, from one grouped read of the whole ledger. Opening it: the
    // time runs from making the live list until it has published.
    const std::string receivablesSql =
        "SELECT " + columnsOf(CustomersTable::info(), u"c"_s) +
        ", d.\"balance\", %MATCH% FROM (SELECT \"customer_id\", SUM(\"amount\") AS "
        "\"balance\" FROM \"customer_debt_payments\" GROUP BY \"customer_id\") AS d JOIN "
        "\"customers\" AS c ON c.\"id\" = d.\"customer_id\" WHERE d.\"balance\" > 0 AND "
        "c.\"deleted_at\" IS NULL ORDER BY d.\"balance\" DESC, c.\"name\" ASC, c.rowid";
    // Fills the one open place in the SQL, the seven characters of %MATCH%. The test goes into the
    // select list and not into WHERE, so each debtor is still returned, with a flag for whether
    // the search fits; without a search the flag is a constant 1.
    const auto receivablesOf = [receivablesSql](bool bySearch) {
        std::string sql = receivablesSql;
        sql.replace(sql.find("%MATCH%"), 7,
                    bySearch ? "(c.\"name\" LIKE ?1 OR c.\"phone\" LIKE ?1)" : "1");
        return sql;
    };
    addCase(
        "receivables_list", within(50),
        [&ctx](int) {
            // Made anew on each pass but declared outside the timed part, so taking the live query
            // down is not counted.
            std::unique_ptr<LiveQuery<Receivables>> list;
            const double seconds = timed([&] {
                list = ctx.customerRepository().watchReceivables();
                // Waits for an error as well: a read that failed would otherwise never satisfy the
                // condition and the wait would not end.
                spinUntil([&] { return list->hasValue() || list->hasError(); });
            });
            if (list->hasError())
                throw std::runtime_error(list->errorText().toStdString());
            // With no debtors the case would time an empty list, so it fails with a clear message.
            if (list->value().debtorCount == 0)
                throw std::runtime_error("nobody owes anything in this shop");
            return seconds;
        },
        [&bare, sql = receivablesOf(false)](int) {
            return timed([&] {
                SQLite::Statement st(bare, sql);
                readAll(st);
            });
        });

    // One keystroke in the search with the debt filter on.
    auto receivables = std::make_shared<std::unique_ptr<LiveQuery<Receivables>>>();
    auto receivablesSeen = std::make_shared<ChangeCounter>();
    addCase(
        "receivables_search", within(50),
        [&ctx, receivables, receivablesSeen](int n) {
            // The list is opened and first published outside the timing, because opening has its
            // own case above.
            if (n == 0) {
                *receivables = ctx.customerRepository().watchReceivables();
                *receivablesSeen = {};
                QObject::connect(receivables->get(), &LiveQueryBase::changed,
                                 [receivablesSeen] { ++receivablesSeen->count; });
                spinUntil([&] { return receivablesSeen->count > 0; });
            }
            const int before = receivablesSeen->count;
            return timed([&] {
                (*receivables)
                    ->setReader(CustomerRepository::receivablesReader(
                        kCustomerSearches.at(n % kCustomerSearches.size())));
                spinUntil([&] { return receivablesSeen->count > before; });
                if ((*receivables)->hasError())
                    throw std::runtime_error((*receivables)->errorText().toStdString());
            });
        },
        [&bare, sql = receivablesOf(true)](int n) {
            const std::string pattern =
                QString(u'%' + kCustomerSearches.at(n % kCustomerSearches.size()) + u'%')
                    .toStdString();
            return timed([&] {
                SQLite::Statement st(bare, sql);
                // One bind is enough: both LIKE tests refer to ?1.
                st.bind(1, pattern);
                readAll(st);
            });
        },
        [receivables] { receivables->reset(); });

    // A regular's page: the customer, 500 sales, the balance and the shop's
    // name, in one job.
    const QString regular = shop.regularCustomer(500);
    addCase(
        "customer_detail_500", within(50),
        [&ctx, regular](int) {
            return timed([&] {
                const auto detail = await(ctx.customerRepository().getCustomerDetail(regular));
                // Checks for exactly 500. The sales the benchmarks record through saleOf carry no
                // customer, so they do not lengthen this history.
                if (!detail || detail->history.size() != 500)
                    throw std::runtime_error("the regular has no 500 sales");
            });
        },
        [&bare, regular, customers, transactions](int) {
            const std::string id = regular.toStdString();
            return timed([&] {
                // The four bare reads follow one another on the same connection: customer, sales,
                // balance, shop name. Together they cover what the program's side returns from its
                // one call.
                SQLite::Statement c(bare,
                                    "SELECT " + customers + " FROM \"customers\" WHERE \"id\" = ?");
                c.bind(1, id);
                readAll(c);
                SQLite::Statement h(bare, "SELECT " + transactions +
                                              " FROM \"transactions\" WHERE \"customer_id\" = ? "
                                              "ORDER BY \"created_at\" DESC, rowid DESC");
                h.bind(1, id);
                readAll(h);
                SQLite::Statement d(bare, "SELECT COALESCE(SUM(\"amount\"), 0) FROM "
                                          "\"customer_debt_payments\" WHERE \"customer_id\" = ?");
                d.bind(1, id);
                readAll(d);
                SQLite::Statement s(bare, "SELECT \"value\" FROM \"settings\" WHERE \"key\" = ?");
                s.bind(1, "store_name");
                readAll(s);
            });
        });

    // ---- stock ----
    addCase(
        "low_stock_list", within(500),
        [&ctx](int) { return timed([&] { await(ctx.stockRepository().lowStockEntries(5)); }); },
        [&bare](int) {
            return timed([&] {
                // CROSS JOIN makes SQLite keep the written order, so it starts from the balances
                // and looks up a product only for rows that pass. LEFT JOIN keeps balances that
                // belong to no variant, with an empty variant name.
                SQLite::Statement st(
                    bare, "SELECT p.\"name\", v.\"name\", b.\"qty\" FROM \"stock_balances\" AS "
                          "b CROSS JOIN \"products\" AS p ON p.\"id\" = b.\"product_id\" LEFT "
                          "JOIN \"product_variants\" AS v ON b.\"variant_id\" IS NOT NULL AND "
                          "v.\"id\" = b.\"variant_id\" WHERE b.\"listed\" = 1 AND b.\"qty\" <= "
                          "? ORDER BY b.\"qty\", p.rowid, v.rowid");
                // The same limit of 5 that the program's side passes to lowStockEntries, so both
                // sides return the same entries.
                st.bind(1, 5);
                readAll(st);
            });
        });

    // A reference into the shop and not a copy; the operations may keep it because the shop
    // outlives the benchmark run.
    const std::vector<SaleItemInput> &plain = shop.plainItems();
    const std::string movements = columnsOf(StockMovementsTable::info());
    addCase(
        "stock_card", read,
        [&ctx, &plain](int n) {
            const QString id = plain.at(size_t(n * 7919) % plain.size()).productId;
            return timed([&] { await(ctx.stockRepository().stockCard(id, std::nullopt)); });
        },
        [&bare, &plain, movements](int n) {
            // Picks its product with the same stride as the program's side, before the timer
            // starts.
            const std::string id =
                plain.at(size_t(n * 7919) % plain.size()).productId.toStdString();
            return timed([&] {
                // Oldest first, the order in which a running balance has to be added up. The NULL
                // variant keeps to the product's own movements.
                SQLite::Statement st(bare, "SELECT " + movements +
                                               " FROM \"stock_movements\" WHERE \"product_id\" = ? "
                                               "AND \"variant_id\" IS NULL ORDER BY "
                                               "\"created_at\" ASC, rowid ASC");
                st.bind(1, id);
                readAll(st);
            });
        });

    // The stock card of one product with 10,000 movements: read with its
    // balances on the database worker, handed back, put in the screen's model
    // and the first screenful of rows formatted. The GUI thread's own part of
    // that (the model and the visible rows) is timed apart: it is what could
    // freeze the window.
    const QString cardProduct = shop.productWithMovements(10000);
    // Declared by hand because this case does not go through addCase: it feeds two rows of the
    // table.
    table().declare("stock_card_10000", read);
    // This row has no benchmark of its own. Its figures come from inside the operation below, and
    // only for the program's side.
    table().declare("stock_card_10000_gui", within(16));
    auto cardModel = std::make_shared<StockCardModel>();
    registerSide(
        "stock_card_10000", Side::Ours,
        [&ctx, cardProduct, cardModel](int) {
            QList<StockCardRow> rows;
            const Clock::time_point start = Clock::now();
            rows = await(ctx.stockRepository().stockCard(cardProduct, std::nullopt));
            // The dividing point: before it lies the wait for the worker, after it the work that
            // blocks the GUI thread.
            const Clock::time_point handed = Clock::now();
            cardModel->setCard(std::move(rows));
            size_t sink = 0;
            // Twelve rows with four texts each, 48 strings in all. Asking for them makes the model
            // format them, much as a view would when it paints.
            for (int row = 0; row < 12; ++row) {
                const QModelIndex index = cardModel->index(row, 0);
                for (int role :
                     {int(Qt::DisplayRole), int(StockRowDelegate::SubtitleRole),
                      int(StockRowDelegate::TrailingRole), int(StockRowDelegate::TrailingSubRole)})
                    sink += size_t(index.data(role).toString().size());
            }
            benchmark::DoNotOptimize(sink);
            // A short result would look like a fast one. More than 10,000 rows are fine, since the
            // product may have gained movements from sales.
            if (cardModel->rowCount() < 10000)
                throw std::runtime_error("the stock card is short");
            // The GUI part is added separately here, and the returned time still contains it: the
            // second figure is a share of the first and not an addition to it.
            table().add("stock_card_10000_gui", Side::Ours, secondsSince(handed));
            return secondsSince(start);
        },
        [cardModel] { cardModel->clear(); });
    registerSide("stock_card_10000", Side::Bare,
                 [&bare, cardProduct, movements](int) {
                     return timed([&] {
                         SQLite::Statement st(bare, "SELECT " + movements +
                                                        " FROM \"stock_movements\" WHERE "
                                                        "\"product_id\" = ? AND \"variant_id\" IS "
                                                        "NULL ORDER BY \"created_at\" ASC, rowid "
                                                        "ASC");
                         st.bind(1, cardProduct.toStdString());
                         // Counted from zero: id, product_id and variant_id come before it. The
                         // number must move if the table's column list changes.
                         const int qty = 3; // qty_change in the select list
                         int64_t balance = 0;
                         size_t sink = 0;
                         // Reads the rows itself instead of calling readAll, because the running
                         // balance has to be added up along the way as the stock card does.
                         while (st.executeStep()) {
                             balance += st.getColumn(qty).getInt64();
                             for (int i = 0; i < st.getColumnCount(); ++i) {
                                 const SQLite::Column column = st.getColumn(i);
                                 if (column.isText())
                                     sink += column.getString().size();
                             }
                         }
                         // Both results are marked as used, or the compiler could remove the loop
                         // that produces them.
                         benchmark::DoNotOptimize(sink);
                         benchmark::DoNotOptimize(balance);
                     });
                 },
                 {});

    // ---- reports ----
    // What the stock report shows: the value of every listed product and
    // variant, summed by the database.
    const std::string inventoryValue = "SELECT COALESCE(SUM(\"qty\" * \"cost\"), 0) FROM "
                                       "\"stock_balances\" WHERE \"listed\" = 1";
    addCase(
        "stock_value", within(300),
        [&ctx](int) {
            return timed([&] {
                benchmark::DoNotOptimize(await(ctx.reportRepository().totalInventoryValue()));
            });
        },
        [&bare, inventoryValue](int) {
            return timed([&] {
                // A single sum without any join: quantity and cost both stand in the balance row,
                // and the product is not needed.
                SQLite::Statement st(bare, inventoryValue);
                readAll(st);
            });
        });
    // The export's rows: every entry with its name, one after the other.
    addCase(
        "stock_value_entries", {},
        [&ctx](int) {
            return timed([&] {
                const auto entries = await(ctx.reportRepository().stockValueEntries());
                // The sum is taken in this thread from the entries handed back, so the timing
                // covers both the transfer of all rows and one walk over them.
                benchmark::DoNotOptimize(totalInventoryValue(entries));
            });
        },
        [&bare](int) {
            return timed([&] {
                // Reads the balances first and fetches the names by id; the sort by product and
                // then variant puts a product's variants side by side.
                SQLite::Statement st(
                    bare, "SELECT p.\"name\", v.\"name\", b.\"qty\", b.\"cost\" FROM "
                          "\"stock_balances\" AS b CROSS JOIN \"products\" AS p ON p.\"id\" = "
                          "b.\"product_id\" LEFT JOIN \"product_variants\" AS v ON "
                          "b.\"variant_id\" IS NOT NULL AND v.\"id\" = b.\"variant_id\" WHERE "
                          "b.\"listed\" = 1 ORDER BY p.rowid, v.rowid");
                readAll(st);
            });
        });

    // The ranges hang on the end of the generated history and not on today's date, so the same
    // file gives the same ranges whenever the benchmark is run.
    const QDateTime end = shopEnd();
    addCase(
        "slow_movers", within(1000),
        [&ctx, end](int) {
            return timed([&] { await(ctx.reportRepository().slowMovingNames(end)); });
        },
        [&bare, cutOff = end.toSecsSinceEpoch() - ReportRepository::kSlowMovingSeconds](int) {
            return timed([&] {
                // The inner query collects products with a sale since the cut-off in any of their
                // balance rows, so one sold variant is enough to keep the whole product off the
                // list.
                SQLite::Statement st(bare, "SELECT \"name\""
                                           " FROM \"products\" WHERE \"deleted_at\" IS NULL "
                                           "AND \"is_active\" = 1 AND \"id\" NOT IN (SELECT "
                                           "\"product_id\" FROM \"stock_balances\" WHERE "
                                           "\"last_sale_at\" >= ?) ORDER BY rowid");
                st.bind(1, int64_t(cutOff));
                readAll(st);
            });
        });

    // A report of a range is what its two screens (the sales summary and the
    // best sellers) share: the figures and the export's 50 best sellers, in
    // one read. The dashboard's figures of a day read the same sums without
    // grouping the lines.
    auto report = [&](const char *name, int days) {
        // The last day of the range is the local date on which the shop's history ends. The
        // operations copy the range, since this lambda's locals are gone when they run.
        const DateRange range = lastNDaysRangeUtc(days, end.toLocalTime().date());
        addCase(
            name, within(300),
            [&ctx, range](int) {
                return timed([&] {
                    benchmark::DoNotOptimize(
                        await(ctx.reportRepository().fetchSalesReport(range, 50)));
                });
            },
            [&bare, range, completed, refunded](int) {
                const int64_t from = range.start.toSecsSinceEpoch();
                const int64_t until = range.end.toSecsSinceEpoch();
                // Binds the same four values each time, so each statement passed in must have its
                // marks in this order: the two statuses, then start and end.
                const auto run = [&](const std::string &sql) {
                    SQLite::Statement st(bare, sql);
                    st.bind(1, completed);
                    st.bind(2, refunded);
                    st.bind(3, from);
                    st.bind(4, until);
                    readAll(st);
                };
                return timed([&] {
                    run("SELECT COALESCE(SUM(\"total\"), 0), COUNT(*) FROM \"transactions\" "
                        "WHERE \"status\" IN (?, ?) AND \"created_at\" >= ? AND \"created_at\" "
                        "< ?");
                    // Sales with the refunded status are part of the sums above, so what was given
                    // back has to be read separately.
                    refundTotals(bare, from, until);
                    // The same choice of the sales' order as the repository's.
                    SQLite::Statement count(bare,
                                            "SELECT COUNT(*), (SELECT IFNULL(MAX(rowid), 0) "
                                            "FROM \"transactions\") FROM \"transactions\" "
                                            "WHERE \"created_at\" >= ? AND \"created_at\" < ?");
                    count.bind(1, from);
                    count.bind(2, until);
                    // True when the range holds at least one sale in 25, judged by the highest
                    // rowid. With 400,000 as the highest, 16,000 sales in the range give 400,000
                    // and take the id order; 15,999 give 399,975 and do not.
                    const bool idOrder =
                        count.executeStep() &&
                        count.getColumn(0).getInt64() * 25 >= count.getColumn(1).getInt64();
                    // The groups are used twice, for the profit over all of them and for the 50
                    // best, so MATERIALIZED has them worked out once. The lowest rowid of a group
                    // settles ties and supplies the name. INDEXED BY is binding: if that index
                    // does not exist, SQLite refuses the statement instead of choosing another
                    // way.
                    run(std::string("WITH g AS MATERIALIZED (SELECT SUM(i.\"qty\") AS sold, "
                                    "SUM(i.\"line_total\") AS revenue, SUM(i.\"line_total\" - "
                                    "i.\"cost_snapshot\" * i.\"qty\") AS profit, MIN(i.rowid) AS "
                                    "first FROM \"transactions\" AS t") +
                        (idOrder ? " INDEXED BY idx_transactions_id_status_created_at" : "") +
                        " CROSS JOIN \"transaction_items\" AS i ON i.\"transaction_id\" = "
                        "t.\"id\" WHERE t.\"status\" IN (?, ?) AND t.\"created_at\" >= ? AND "
                        "t.\"created_at\" < ? GROUP BY i.\"product_id\", IFNULL(i.\"variant_id\", "
                        "'')) SELECT (SELECT COALESCE(SUM(profit), 0) FROM g), g.sold, g.revenue, "
                        "(SELECT \"name_snapshot\" FROM \"transaction_items\" WHERE rowid = "
                        "g.first) FROM g ORDER BY g.sold DESC, g.first LIMIT 50");
                });
            });
    };
    report("report_30_days", 30);
    report("report_1_year", 365);
    // A range of a single day, the last of the shop's history, which stands in for today.
    addCase(
        "dashboard_figures_today", read,
        [&ctx, today = lastNDaysRangeUtc(1, end.toLocalTime().date())](int) {
            return timed([&] {
                benchmark::DoNotOptimize(await(ctx.reportRepository().fetchSalesFigures(today)));
            });
        },
        [&bare, completed, refunded, today = lastNDaysRangeUtc(1, end.toLocalTime().date())](int) {
            const int64_t from = today.start.toSecsSinceEpoch();
            const int64_t until = today.end.toSecsSinceEpoch();
            return timed([&] {
                // Two statements with the same four marks: the takings and number of sales, then
                // the profit over their lines. Neither groups anything, unlike the range report.
                for (const char *sql :
                     {"SELECT COALESCE(SUM(\"total\"), 0), COUNT(*) FROM \"transactions\" WHERE "
                      "\"status\" IN (?, ?) AND \"created_at\" >= ? AND \"created_at\" < ?",
                      "SELECT COALESCE(SUM(i.\"line_total\" - i.\"cost_snapshot\" * i.\"qty\"), 0) "
                      "FROM \"transactions\" AS t CROSS JOIN \"transaction_items\" AS i ON "
                      "i.\"transaction_id\" = t.\"id\" WHERE t.\"status\" IN (?, ?) AND "
                      "t.\"created_at\" >= ? AND t.\"created_at\" < ?"}) {
                    // Prepared anew for each of the two texts, so the cost of preparing counts on
                    // the bare side as well.
                    SQLite::Statement st(bare, sql);
                    st.bind(1, completed);
                    st.bind(2, refunded);
                    st.bind(3, from);
                    st.bind(4, until);
                    readAll(st);
                }
                refundTotals(bare, from, until);
            });
        });

    addCase(
        "sales_history_100", read,
        [&ctx](int) { return timed([&] { await(ctx.saleRepository().getTransactionsPage()); }); },
        [&bare, transactions](int) {
            return timed([&] {
                SQLite::Statement st(bare, "SELECT rowid, " + transactions +
                                               " FROM \"transactions\" WHERE 1 ORDER BY "
                                               "\"created_at\" DESC, rowid DESC LIMIT ?");
                // One row more than the hundred of a page, enough to tell whether another page
                // follows.
                st.bind(1, 101);
                readAll(st);
            });
        });

    // A page far back in the history (the sale 200,000 back): found from its
    // position, it costs what the first page costs.
    const SaleRepository::SalesPosition deep = [&bare] {
        // Run once while the cases are being registered. OFFSET has to walk past 200,000 rows, and
        // that cost must not end up in either side's time.
        SQLite::Statement st(bare, "SELECT \"created_at\", rowid FROM \"transactions\" ORDER "
                                   "BY \"created_at\" DESC, rowid DESC LIMIT 1 OFFSET 200000");
        // A shop with 200,000 sales or fewer has no such row and leaves the position at its
        // default value.
        return st.executeStep() ? SaleRepository::SalesPosition{st.getColumn(0).getInt64(),
                                                                st.getColumn(1).getInt64()}
                                : SaleRepository::SalesPosition{};
    }();
    addCase(
        "sales_history_deep_page", read,
        [&ctx, deep](int) {
            return timed([&] { await(ctx.saleRepository().getTransactionsPage({}, deep)); });
        },
        [&bare, transactions, deep](int) {
            return timed([&] {
                // The first comparison bounds the range by time, and the bracket then drops rows
                // of that same second that are not further back. After the position (1000, rowid
                // 50), the row (1000, 49) is taken, (1000, 50) is not, and (999, 80) is.
                SQLite::Statement st(bare, "SELECT rowid, " + transactions +
                                               " FROM \"transactions\" WHERE 1 AND "
                                               "\"created_at\" <= ? AND (\"created_at\" < ? OR "
                                               "rowid < ?) ORDER BY \"created_at\" DESC, rowid "
                                               "DESC LIMIT ?");
                // The time is bound twice, once for each comparison, and the rowid only breaks
                // ties within one second.
                st.bind(1, int64_t(deep.createdAt));
                st.bind(2, int64_t(deep.createdAt));
                st.bind(3, int64_t(deep.rowid));
                st.bind(4, 101);
                readAll(st);
            });
        });

    // A search by invoice number over the whole history.
    addCase(
        "sales_history_search", read,
        [&ctx](int) {
            return timed([&] { await(ctx.saleRepository().getTransactionsPage(u"-1234"_s)); });
        },
        [&bare, transactions](int) {
            return timed([&] {
                SQLite::Statement st(bare, "SELECT rowid, " + transactions +
                                               " FROM \"transactions\" WHERE 1 AND "
                                               "\"invoice_no\" LIKE ? ESCAPE '\\' ORDER BY "
                                               "\"created_at\" DESC, rowid DESC LIMIT ?");
                // The pattern starts with a wildcard, so no index can lead to the matches: rows
                // are tested from the newest back until 101 are found or the history ends. The
                // text is the same on each pass.
                st.bind(1, "%-1234%");
                st.bind(2, 101);
                readAll(st);
            });
        });
}

// Our own options come first and are taken out before Google Benchmark reads
// the rest.
struct Options
{
    QString shop;
    QStringList dropIndexes;
};

// Picks out the two options this program knows and closes the gaps in argv, changing argc through
// the reference. From "prog --shop=x --benchmark_filter=y" it leaves "prog --benchmark_filter=y"
// with argc 2.
Options takeOptions(int &argc, char **argv)
{
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strncmp(arg, "--shop=", 7) == 0) {
            // Skips the seven characters of the option's name. If the option is given more than
            // once, the last one counts.
            options.shop = QString::fromLocal8Bit(arg + 7);
        } else if (std::strncmp(arg, "--drop-index=", 13) == 0) {
            // Adds to the list, so the option may be repeated as well as given names with commas;
            // empty parts such as the one in "a,,b" are left out.
            options.dropIndexes += QString::fromLocal8Bit(arg + 13).split(u',', Qt::SkipEmptyParts);
        } else {
            // kept never runs ahead of i, so no argument is overwritten before it has been looked
            // at.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return options;
}

// Serves two callers: the benchmark library, which gets it as its help function, and main when the
// arguments do not fit. The index names come from the schema, so the list follows it.
void printHelp()
{
    std::printf("warmika-bench-data --shop=DIR [--drop-index=NAME[,NAME...]|all] "
                "[benchmark options]\n"
                "  DIR holds warmika.sqlite (see warmika-bench-generate).\n"
                "  --drop-index drops speed indexes for a run without them; the next\n"
                "  run builds them again when it opens the file. Names:\n");
    for (const schema::SpeedIndex &index : schema::speedIndexes())
        std::printf("    %s\n", index.name);
    benchmark::PrintDefaultHelp();
}

} // namespace

// Returns 2 for wrong arguments, 1 when opening the shop or preparing the cases throws, and 0
// otherwise. Missed targets are only printed, so a script has to read the output to notice them.
int main(int argc, char **argv)
{
    pinLocalTimeZone(); // as the program does
    // Must come before Initialize and the check for unknown arguments, which would otherwise
    // reject --shop and --drop-index.
    const Options options = takeOptions(argc, argv);
    // The event loop needs an application object: answers from the worker reach this thread
    // through it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv, &printHelp);
    // Without a shop the second test is not made; otherwise it names the arguments nobody took and
    // the help follows.
    if (options.shop.isEmpty() || benchmark::ReportUnrecognizedArguments(argc, argv)) {
        printHelp();
        return 2;
    }

    try {
        // Lives until the end of this block and so through the whole benchmark run, as the
        // registered operations refer to it. The program's context opens here, after the
        // application object exists.
        BenchShop shop(options.shop, options.dropIndexes);
        std::printf("shop: %s (%.0f MB), load average %s\n", qPrintable(shop.filePath()),
                    double(QFileInfo(shop.filePath()).size()) / (1024.0 * 1024.0),
                    qPrintable(loadAverage()));
        if (shop.indexesDropped())
            std::printf("without: %s\n", qPrintable(shop.droppedIndexes().join(u", "_s)));
        // Only registers the cases, though this can take a while on a new file, when the regular
        // customer and the product with 10,000 movements are written for the first time.
        addCases(shop);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // Printed after all runs, when each row has its figures from both sides; the return value
        // is the number of targets missed.
        const int missed = table().print(stdout);
        std::printf("\nmedians of every timed run; load average at the end %s; %d target(s) "
                    "missed\n",
                    qPrintable(loadAverage()), missed);
    } catch (const std::exception &e) {
        // Errors inside a case do not get this far, since registerSide catches them and the other
        // cases go on. What arrives here comes from opening the shop or from registering the
        // cases.
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
