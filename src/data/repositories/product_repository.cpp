#include "data/repositories/product_repository.h"

#include "core/clock.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/stock_movement_writer.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

const QString kCategories = QLatin1String(CategoriesTable::kName);
const QString kProducts = QLatin1String(ProductsTable::kName);
const QString kVariants = QLatin1String(ProductVariantsTable::kName);

ProductRepository::CategoryList readCategories(SQLite::Database &db)
{
    SQLite::Statement st =
        sql::prepare(db, selectFrom(CategoriesTable::info()) +
                             u"WHERE \"deleted_at\" IS NULL ORDER BY \"sort_order\" ASC, rowid"_s);
    return readRecords<Category>(st);
}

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
    const qint64 now = nowUtc().toSecsSinceEpoch();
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

ProductRepository::ProductList
ProductRepository::readProducts(SQLite::Database &db, const std::optional<QString> &categoryId,
                                const std::optional<QString> &searchQuery)
{
    QString text =
        selectFrom(ProductsTable::info()) + u"WHERE \"deleted_at\" IS NULL AND \"is_active\" = 1"_s;
    const bool byCategory = categoryId.has_value();
    const bool bySearch = searchQuery.has_value() && !searchQuery->isEmpty();
    if (byCategory)
        text += u" AND \"category_id\" = ?"_s;
    // The text goes into the pattern as typed: untrimmed, with "%" and "_" as
    // wildcards. It is bound, never spliced into the statement.
    if (bySearch)
        text += u" AND (\"name\" LIKE ? OR \"sku\" LIKE ?)"_s;
    text += u" ORDER BY rowid"_s;

    SQLite::Statement st = sql::prepare(db, text);
    int index = 1;
    if (byCategory)
        sql::bind(st, index++, *categoryId);
    if (bySearch) {
        const QString pattern = u'%' + *searchQuery + u'%';
        sql::bind(st, index++, pattern);
        sql::bind(st, index++, pattern);
    }
    return readRecords<Product>(st);
}

LiveQuery<ProductRepository::ProductList>::Reader
ProductRepository::productListReader(std::optional<QString> categoryId,
                                     std::optional<QString> searchQuery)
{
    return [categoryId = std::move(categoryId), searchQuery = std::move(searchQuery)](
               SQLite::Database &db) { return readProducts(db, categoryId, searchQuery); };
}

std::unique_ptr<LiveQuery<ProductRepository::ProductList>>
ProductRepository::watchProducts(std::optional<QString> categoryId,
                                 std::optional<QString> searchQuery)
{
    return std::make_unique<LiveQuery<ProductList>>(
        &m_db, TableSet{kProducts},
        productListReader(std::move(categoryId), std::move(searchQuery)));
}

QFuture<ProductRepository::ProductList> ProductRepository::getProducts()
{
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
    return m_db.run([id](SQLite::Database &db) { hideRow(db, ProductsTable::info(), id); });
}

// ---- the catalog as a CSV file ----

QFuture<CatalogImport::Preview> ProductRepository::previewCatalogImport(const QString &path)
{
    // Read on the worker too: a file on a slow disk must not hold the window.
    return m_db.run([path](SQLite::Database &db) {
        return CatalogImport::preview(db, CatalogCsv::readFile(path));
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
