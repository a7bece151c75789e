#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/repositories/catalog_csv.h"
#include "data/repositories/catalog_import.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class AppDatabase;

// The catalog: categories, products and their variants. Lists skip hidden rows
// (only getProductById finds them), products are listed only while active, and
// hiding never cascades. Inputs are stored as given; the screens validate.
class ProductRepository
{
public:
    using CategoryList = QList<Category>;
    using ProductList = QList<Product>;
    using VariantList = QList<ProductVariant>;

    struct NewProduct
    {
        QString name{};
        std::optional<QString> sku{};
        std::optional<QString> categoryId{};
        QString unit{};
        qint64 costPrice = 0;
        qint64 sellPrice = 0;
        std::optional<qint64> discountPrice{};
        bool hasVariants = false;
        std::optional<QString> imagePath{};
        // Written with the product as its first stock movement ("initial").
        qint64 openingStock = 0;
    };

    static inline const QString kOpeningStockNote = QStringLiteral("Stok awal");

    struct ProductUpdate
    {
        QString name{};
        QString unit{};
        qint64 costPrice = 0;
        qint64 sellPrice = 0;
        bool hasVariants = false;
        bool isActive = true;
        // Absent keeps the stored value; given as nothing clears it (an owner
        // must be able to take back a wrong barcode or category).
        Value<std::optional<QString>> sku{};
        Value<std::optional<QString>> categoryId{};
        Value<std::optional<QString>> imagePath{};
        // Absent keeps the stored discount; given as nothing clears it.
        Value<std::optional<qint64>> discountPrice{};
    };

    struct NewVariant
    {
        QString productId{};
        QString name{};
        std::optional<QString> sku{};
        qint64 costPrice = 0;
        qint64 sellPrice = 0;
    };

    struct VariantUpdate
    {
        QString name{};
        qint64 costPrice = 0;
        qint64 sellPrice = 0;
        // Absent keeps the stored SKU; given as nothing clears it.
        Value<std::optional<QString>> sku{};
    };

    explicit ProductRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // Categories not hidden, by sort order.
    std::unique_ptr<LiveQuery<CategoryList>> watchCategories();
    QFuture<Category> createCategory(const QString &name, qint64 sortOrder = 0);
    // Writes each given value and always updated_at.
    QFuture<void> updateCategory(const QString &id, std::optional<QString> name = std::nullopt,
                                 std::optional<qint64> sortOrder = std::nullopt);
    QFuture<void> softDeleteCategory(const QString &id);
    // Gives the categories, in the order given, the sort orders 0, 1, 2, ...
    // in one transaction: the whole new order is stored or none of it.
    QFuture<void> reorderCategories(const QStringList &idsInOrder);

    // Active products not hidden, optionally within a category and matching a
    // search text (name or SKU LIKE %text%), in catalog order; the first
    // `limit` of them when it is 0 or more.
    std::unique_ptr<LiveQuery<ProductList>>
    watchProducts(std::optional<QString> categoryId = std::nullopt,
                  std::optional<QString> searchQuery = std::nullopt, int limit = -1);
    QFuture<ProductList> getProducts();
    // Hidden and inactive products included.
    QFuture<std::optional<Product>> getProductById(const QString &id);
    // Exact SKU match among products not hidden, active or not.
    QFuture<ProductList> findAllBySku(const QString &sku);
    // One transaction: the product and, when given, its opening stock.
    QFuture<Product> createProduct(const NewProduct &product);
    QFuture<void> updateProduct(const QString &id, const ProductUpdate &update);
    QFuture<void> softDeleteProduct(const QString &id);

    // A product's variants not hidden, in the order they were added.
    std::unique_ptr<LiveQuery<VariantList>> watchVariants(const QString &productId);
    QFuture<VariantList> getVariants(const QString &productId);
    QFuture<ProductVariant> createVariant(const NewVariant &variant);
    QFuture<void> updateVariant(const QString &id, const VariantUpdate &update);
    QFuture<void> softDeleteVariant(const QString &id);

    // ---- the catalog as a CSV file (see CatalogCsv, CatalogImport) ----

    // Reads the file at `path` and works out what importing it would do;
    // nothing is written.
    QFuture<CatalogImport::Preview> previewCatalogImport(const QString &path);
    // One transaction: the rows of a preview, matched again against the shop
    // as it is now. The future's progress counts the rows.
    QFuture<CatalogImport::Result> importCatalog(const QList<CatalogCsv::Row> &rows);
    // The listed products as a CSV file that imports back unchanged.
    QFuture<QByteArray> exportCatalog();

    // The read behind watchProducts and getProducts, for live lists whose filter
    // changes (LiveQuery::setReader). An empty search text means no search.
    // With a `limit` of 0 or more, only the first that many products are read
    // (a list that shows its first rows at once and reads on as it scrolls).
    static LiveQuery<ProductList>::Reader productListReader(std::optional<QString> categoryId,
                                                            std::optional<QString> searchQuery,
                                                            int limit = -1);

    // The same read inside a job already on the worker.
    static ProductList readProducts(SQLite::Database &db, const std::optional<QString> &categoryId,
                                    const std::optional<QString> &searchQuery, int limit = -1);

private:
    AppDatabase &m_db;
};

} // namespace warmika
