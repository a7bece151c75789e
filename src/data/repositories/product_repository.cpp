#include "data/repositories/product_repository.h"

#include "core/clock.h"
#include "core/guarded_future.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/file_work.h"
#include "data/db/sql.h"
#include "data/db/tables/product_search_table.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/stock_movement_writer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

const QString kCategories = QLatin1String(CategoriesTable::kName);
const QString kProducts = QLatin1String(ProductsTable::kName);
const QString kVariants = QLatin1String(ProductVariantsTable::kName);

// Categories with the same sort_order fall back to the order they were added.
ProductRepository::CategoryList readCategories(SQLite::Database &db)
{
    SQLite::Statement st =
        sql::prepare(db, selectFrom(CategoriesTable::info()) +
                             u"WHERE \"deleted_at\" IS NULL ORDER BY \"sort_order\" ASC, rowid"_s);
    return readRecords<Category>(st);
}

// Looks at the variants alone: those of a hidden or inactive product are still returned.
ProductRepository::VariantList readVariantsOf(SQLite::Database &db, const QString &productId)
{
    SQLite::Statement st = sql::prepare(db, selectFrom(ProductVariantsTable::info()) +
                                                u"WHERE \"product_id\" = ? AND \"deleted_at\" "
                                                u"IS NULL ORDER BY rowid"_s);
    sql::bind(st, 1, productId);
    return readRecords<ProductVariant>(st);
}

// Hiding sets deleted_at and updated_at to one reading of the clock.
void hideRow(SQLite::Database &db, const TableInfo &table, const QString &id)
{
    // These columns are passed as raw values rather than through a companion, so the time is
    // converted here to whole seconds since the epoch.
    const qint64 now = nowUtc().toSecsSinceEpoch();
    // The row is chosen by id alone, so hiding it a second time moves deleted_at to the later
    // moment.
    sql::updateByKey(db, table, {{"deleted_at", now}, {"updated_at", now}}, id);
}

} // namespace

using CategoryList = ProductRepository::CategoryList;

// ---- categories ----

std::unique_ptr<LiveQuery<CategoryList>> ProductRepository::watchCategories()
{
    return std::make_unique<LiveQuery<CategoryList>>(&m_db, TableSet{kCategories}, &readCategories);
}

QFuture<Category> ProductRepository::createCategory(const QString &name, qint64 sortOrder)
{
    return m_db.run([name, sortOrder](SQLite::Database &db) {
        // The clock is read once, so a new row has equal created_at and updated_at.
        const QDateTime now = nowUtc();
        const QString id = newId();
        CategoriesCompanion row;
        row.id = id;
        row.name = name;
        row.sortOrder = sortOrder;
        row.createdAt = now;
        row.updatedAt = now;
        sql::insert(db, CategoriesTable::info(), row);
        return readBackCreated<Category>(db, CategoriesTable::info(), id);
    });
}

// An argument left at nothing keeps its column. With no name and a sortOrder of 3, the update
// carries sort_order and updated_at; with neither argument it still renews updated_at.
QFuture<void> ProductRepository::updateCategory(const QString &id, std::optional<QString> name,
                                                std::optional<qint64> sortOrder)
{
    return m_db.run([id, name, sortOrder](SQLite::Database &db) {
        CategoriesCompanion row;
        if (name)
            row.name = *name;
        if (sortOrder)
            row.sortOrder = *sortOrder;
        row.updatedAt = nowUtc();
        sql::updateByKey(db, CategoriesTable::info(), row.toColumns(), id);
    });
}

QFuture<void> ProductRepository::softDeleteCategory(const QString &id)
{
    return m_db.run([id](SQLite::Database &db) { hideRow(db, CategoriesTable::info(), id); });
}

QFuture<void> ProductRepository::reorderCategories(const QStringList &idsInOrder)
{
    return m_db.transaction([idsInOrder](SQLite::Database &db) {
        const QDateTime now = nowUtc();
        for (qsizetype index = 0; index < idsInOrder.size(); ++index) {
            CategoriesCompanion row;
            row.sortOrder = qint64(index);
            row.updatedAt = now;
            sql::updateByKey(db, CategoriesTable::info(), row.toColumns(), idsInOrder.at(index));
        }
    });
}

// ---- products ----

namespace {

// What a read of the products can take again: the whole catalog (the counter's
// grid with nothing typed) and the last few lists read. A search then picks
// its products out of the catalog instead of reading their rows, and a second
// list of the same filter shares the first one's, so a catalog of a hundred
// thousand products is held once. Kept only while nothing has been written to
// the products since they were read through this connection (the search index
// changes only with them), nor anything to the file through another (its data
// version); a list other than the catalog only while a list still shows it.
struct FileState
{
    quint64 connection = 0;
    quint64 changes = 0;
    qint64 dataVersion = 0;

    bool operator==(const FileState &) const = default;
};

struct ListRead
{
    FileState state;
    std::optional<QString> categoryId;
    QString searchQuery;
    int limit = -1;
    ProductRepository::ProductList products;
};

struct CatalogRead
{
    FileState state;
    ProductRepository::ProductList products;
    std::vector<qint64> rowids; // of the products, ascending
};

constexpr size_t kListsKept = 4;
thread_local std::vector<ListRead> t_lists;
thread_local std::optional<CatalogRead> t_catalog;

FileState fileState(SQLite::Database &db)
{
    FileState state;
    state.connection = AppDatabase::connectionSerial();
    if (state.connection == 0)
        return state;
    state.changes = AppDatabase::rowsWrittenTo(ProductsTable::kName);
    state.dataVersion = db.execAndGet("PRAGMA data_version").getInt64();
    return state;
}

// The listed products that match, in catalog order: `columns` of each row.
SQLite::Statement selectProducts(SQLite::Database &db, const QString &columns,
                                 const std::optional<QString> &categoryId, const QString &search,
                                 int limit)
{
    QString text = u"SELECT "_s + columns +
                   u" FROM \"products\" WHERE \"deleted_at\" IS NULL AND \"is_active\" = 1"_s;
    const bool byCategory = categoryId.has_value();
    const bool bySearch = !search.isEmpty();
    // Three letters or more between the wildcards are looked up in the search
    // index, which names the products that may match; LIKE then decides, so
    // the result is the same as without the index, case and wildcards
    // included. One or two letters (which a trigram index cannot answer) and
    // a file without the index scan the catalog.
    const std::optional<QString> match = bySearch && ProductSearchTable::usable(db)
                                             ? ProductSearchTable::matchQuery(search)
                                             : std::nullopt;
    if (match)
        text += u" AND rowid IN (SELECT rowid FROM \"product_search\" WHERE \"product_search\" "
                u"MATCH ?)"_s;
    if (byCategory)
        text += u" AND \"category_id\" = ?"_s;
    // The text goes into the pattern as typed: untrimmed, with "%" and "_" as
    // wildcards. It is bound, never spliced into the statement.
    if (bySearch)
        text += u" AND (\"name\" LIKE ? OR \"sku\" LIKE ?)"_s;
    text += u" ORDER BY rowid"_s;
    if (limit >= 0)
        text += u" LIMIT ?"_s;

    SQLite::Statement st = sql::prepare(db, text);
    int index = 1;
    if (match)
        sql::bind(st, index++, *match);
    if (byCategory)
        sql::bind(st, index++, *categoryId);
    if (bySearch) {
        const QString pattern = u'%' + search + u'%';
        sql::bind(st, index++, pattern);
        sql::bind(st, index++, pattern);
    }
    if (limit >= 0)
        sql::bind(st, index++, qint64(limit));
    return st;
}

CatalogRead readCatalog(SQLite::Database &db, const FileState &state)
{
    CatalogRead catalog{state, {}, {}};
    const int rowidColumn = int(ProductsTable::info().columns.size());
    SQLite::Statement st = selectProducts(db, selectList(ProductsTable::info()) + u", rowid"_s,
                                          std::nullopt, QString(), -1);
    while (st.executeStep()) {
        catalog.products.append(Product::fromRow(st));
        catalog.rowids.push_back(readInt(st, rowidColumn));
    }
    return catalog;
}

// The matching products taken from the catalog by their place in the file;
// nothing when one of them is not in it.
std::optional<ProductRepository::ProductList>
pickFromCatalog(SQLite::Database &db, const CatalogRead &catalog,
                const std::optional<QString> &categoryId, const QString &search, int limit)
{
    SQLite::Statement st = selectProducts(db, u"rowid"_s, categoryId, search, limit);
    ProductRepository::ProductList products;
    auto from = catalog.rowids.cbegin();
    while (st.executeStep()) {
        const qint64 rowid = readInt(st, 0);
        from = std::lower_bound(from, catalog.rowids.cend(), rowid);
        if (from == catalog.rowids.cend() || *from != rowid)
            return std::nullopt;
        products.append(catalog.products.at(from - catalog.rowids.cbegin()));
    }
    return products;
}

} // namespace

ProductRepository::ProductList
ProductRepository::readProducts(SQLite::Database &db, const std::optional<QString> &categoryId,
                                const std::optional<QString> &searchQuery, int limit)
{
    const QString search = searchQuery.value_or(QString());
    const FileState now = fileState(db);
    if (now.connection == 0) {
        SQLite::Statement st =
            selectProducts(db, selectList(ProductsTable::info()), categoryId, search, limit);
        return readRecords<Product>(st);
    }
    if (t_catalog && !(t_catalog->state == now))
        t_catalog.reset();
    std::erase_if(t_lists, [&now](const ListRead &kept) {
        return kept.products.isDetached() || !(kept.state == now);
    });

    if (!categoryId && search.isEmpty() && limit < 0) {
        if (!t_catalog)
            t_catalog = readCatalog(db, now);
        return t_catalog->products;
    }
    for (const ListRead &kept : t_lists) {
        if (kept.categoryId == categoryId && kept.searchQuery == search && kept.limit == limit)
            return kept.products;
    }
    std::optional<ProductList> products;
    if (t_catalog)
        products = pickFromCatalog(db, *t_catalog, categoryId, search, limit);
    if (!products) {
        SQLite::Statement st =
            selectProducts(db, selectList(ProductsTable::info()), categoryId, search, limit);
        products = readRecords<Product>(st);
    }
    if (t_lists.size() >= kListsKept)
        t_lists.erase(t_lists.begin());
    t_lists.push_back({now, categoryId, search, limit, *products});
    return *products;
}

LiveQuery<ProductRepository::ProductList>::Reader
ProductRepository::productListReader(std::optional<QString> categoryId,
                                     std::optional<QString> searchQuery, int limit)
{
    return [categoryId = std::move(categoryId), searchQuery = std::move(searchQuery), limit](
               SQLite::Database &db) { return readProducts(db, categoryId, searchQuery, limit); };
}

std::unique_ptr<LiveQuery<ProductRepository::ProductList>>
ProductRepository::watchProducts(std::optional<QString> categoryId,
                                 std::optional<QString> searchQuery, int limit)
{
    return std::make_unique<LiveQuery<ProductList>>(
        &m_db, TableSet{kProducts},
        productListReader(std::move(categoryId), std::move(searchQuery), limit));
}

QFuture<ProductRepository::ProductList> ProductRepository::getProducts()
{
    // Runs the live list's reader once without filters, so inactive and hidden products are left
    // out here as well.
    return m_db.run(productListReader(std::nullopt, std::nullopt));
}

QFuture<std::optional<Product>> ProductRepository::getProductById(const QString &id)
{
    return m_db.run(
        [id](SQLite::Database &db) { return readById<Product>(db, ProductsTable::info(), id); });
}

QFuture<ProductRepository::ProductList> ProductRepository::findAllBySku(const QString &sku)
{
    // One lookup on idx_products_sku: a scanner on a large catalog must not wait.
    return m_db.run([sku](SQLite::Database &db) {
        // An exact match that may give several products, since the same SKU can occur more than
        // once. Unlike readProducts it does not test is_active, so an inactive product is found
        // too; variant SKUs are not searched.
        SQLite::Statement st =
            sql::prepare(db, selectFrom(ProductsTable::info()) +
                                 u"WHERE \"sku\" = ? AND \"deleted_at\" IS NULL ORDER BY rowid"_s);
        sql::bind(st, 1, sku);
        return readRecords<Product>(st);
    });
}

QFuture<Product> ProductRepository::createProduct(const NewProduct &product)
{
    // The product and its opening stock are one transaction: a failure leaves
    // neither, so trying again cannot make a second product.
    return m_db.transaction([product](SQLite::Database &db) {
        const QDateTime now = nowUtc();
        const QString id = newId();
        ProductsCompanion row;
        row.id = id;
        row.name = product.name;
        row.sku = product.sku;
        row.categoryId = product.categoryId;
        row.unit = product.unit;
        row.costPrice = product.costPrice;
        row.sellPrice = product.sellPrice;
        row.discountPrice = product.discountPrice;
        row.hasVariants = product.hasVariants;
        row.imagePath = product.imagePath;
        row.createdAt = now;
        row.updatedAt = now;
        sql::insert(db, ProductsTable::info(), row);
        // Zero or less writes no stock. It is the product's own, also when it
        // has variants.
        if (product.openingStock > 0) {
            StockMovementWriter(db, deviceIdOn(db), now)
                .add({.productId = id,
                      .qtyChange = product.openingStock,
                      .type = StockMovementType::initial,
                      .note = kOpeningStockNote});
        }
        return readBackCreated<Product>(db, ProductsTable::info(), id);
    });
}

QFuture<void> ProductRepository::updateProduct(const QString &id, const ProductUpdate &update)
{
    return m_db.run([id, update](SQLite::Database &db) {
        // Fields are copied one by one without a test, so a field added to ProductUpdate needs its
        // own line here or its change is never stored. created_at stays out of the update.
        ProductsCompanion row;
        row.name = update.name;
        row.unit = update.unit;
        row.costPrice = update.costPrice;
        row.sellPrice = update.sellPrice;
        row.hasVariants = update.hasVariants;
        row.isActive = update.isActive;
        row.sku = update.sku;
        row.categoryId = update.categoryId;
        row.imagePath = update.imagePath;
        row.discountPrice = update.discountPrice;
        row.updatedAt = nowUtc();
        sql::updateByKey(db, ProductsTable::info(), row.toColumns(), id);
    });
}

QFuture<void> ProductRepository::softDeleteProduct(const QString &id)
{
    // The product's variants are not marked along with it, and getVariants still returns them.
    return m_db.run([id](SQLite::Database &db) { hideRow(db, ProductsTable::info(), id); });
}

// ---- the catalog as a CSV file ----

QFuture<CatalogImport::Preview> ProductRepository::previewCatalogImport(const QString &path)
{
    // Read and checked off the worker: a file on a slow disk holds up neither
    // the window nor a sale. Only matching the rows with the shop runs there.
    AppDatabase &database = m_db;
    return guarded::then(filework::run([path] { return CatalogCsv::readFile(path); }), &database,
                         [&database](const CatalogCsv::Contents &contents) {
                             return database.run([contents](SQLite::Database &db) {
                                 return CatalogImport::preview(db, contents);
                             });
                         });
}

QFuture<CatalogImport::Result> ProductRepository::importCatalog(const QList<CatalogCsv::Row> &rows)
{
    return m_db.transactionWithProgress([rows](SQLite::Database &db, const JobProgress &progress) {
        return CatalogImport::apply(db, rows, progress);
    });
}

QFuture<QByteArray> ProductRepository::exportCatalog()
{
    return m_db.run(
        [](SQLite::Database &db) { return CatalogCsv::write(CatalogImport::readExport(db)); });
}

// ---- variants ----

std::unique_ptr<LiveQuery<ProductRepository::VariantList>>
ProductRepository::watchVariants(const QString &productId)
{
    // The query follows the whole product_variants table, not one product's rows. The id is
    // captured by value because the reader outlives this call.
    return std::make_unique<LiveQuery<VariantList>>(
        &m_db, TableSet{kVariants},
        [productId](SQLite::Database &db) { return readVariantsOf(db, productId); });
}

QFuture<ProductRepository::VariantList> ProductRepository::getVariants(const QString &productId)
{
    return m_db.run([productId](SQLite::Database &db) { return readVariantsOf(db, productId); });
}

QFuture<ProductVariant> ProductRepository::createVariant(const NewVariant &variant)
{
    return m_db.run([variant](SQLite::Database &db) {
        const QDateTime now = nowUtc();
        const QString id = newId();
        // The product is not looked up first; its id is stored as given.
        ProductVariantsCompanion row;
        row.id = id;
        row.productId = variant.productId;
        row.name = variant.name;
        row.sku = variant.sku;
        row.costPrice = variant.costPrice;
        row.sellPrice = variant.sellPrice;
        row.createdAt = now;
        row.updatedAt = now;
        sql::insert(db, ProductVariantsTable::info(), row);
        return readBackCreated<ProductVariant>(db, ProductVariantsTable::info(), id);
    });
}

QFuture<void> ProductRepository::updateVariant(const QString &id, const VariantUpdate &update)
{
    return m_db.run([id, update](SQLite::Database &db) {
        // product_id is not among the changes, so a variant stays with the product it was created
        // for.
        ProductVariantsCompanion row;
        row.name = update.name;
        row.costPrice = update.costPrice;
        row.sellPrice = update.sellPrice;
        row.sku = update.sku;
        row.updatedAt = nowUtc();
        sql::updateByKey(db, ProductVariantsTable::info(), row.toColumns(), id);
    });
}

QFuture<void> ProductRepository::softDeleteVariant(const QString &id)
{
    return m_db.run([id](SQLite::Database &db) { hideRow(db, ProductVariantsTable::info(), id); });
}

} // namespace warmika
