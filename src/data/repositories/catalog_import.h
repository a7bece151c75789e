#pragma once

#include "data/db/app_database.h"
#include "data/repositories/catalog_csv.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

namespace warmika {

// What importing a catalog file does to the shop, worked out and written
// inside jobs on the worker. The preview and the import match the rows by the
// same rules; the import matches them again against the shop as it is then.
//
// A row with a SKU that one product (not hidden, active or not) has updates
// that product's name, category, unit and prices; its SKU, picture, variants
// and active flag stay. A row without a SKU, or with one no product has, adds
// a product. A stock cell sets the product's own stock: for an existing
// product the difference to its stock now is written as an adjustment, for a
// new one a positive figure is its opening stock. An empty stock cell leaves
// the stock alone. A category is matched by name, ignoring case; one that does
// not exist yet is made, after the existing ones. A product keeps a category
// that was hidden since, as long as the row still names it.
class CatalogImport
{
public:
    struct Preview
    {
        // The rows the import writes, new, changed and unchanged alike.
        QList<CatalogCsv::Row> rows;
        // Every row that cannot be read (from the file or against the shop),
        // in line order.
        QList<CatalogCsv::Problem> problems;
        int added = 0;
        int updated = 0;
        int unchanged = 0;
        // Of `added`: rows without a SKU, which can never match a product.
        int addedWithoutSku = 0;
        // Categories the import makes, as the file spells them first.
        QStringList newCategories;
    };

    struct Result
    {
        int added = 0;
        int updated = 0;
        int unchanged = 0;
        // Rows that no longer match one product when the import ran.
        int skipped = 0;
        int newCategories = 0;
    };

    // The note of a stock change the import writes as an adjustment.
    static inline const QString kStockNote = QStringLiteral("Impor produk");

    // Nothing is written.
    static Preview preview(SQLite::Database &db, const CatalogCsv::Contents &contents);
    // Inside the caller's transaction; reports one step per row.
    static Result apply(SQLite::Database &db, const QList<CatalogCsv::Row> &rows,
                        const JobProgress &progress);
    // The listed products (active, not hidden) in catalog order, each with its
    // category's name (also of a hidden category) and its own stock.
    static QList<CatalogCsv::ExportRow> readExport(SQLite::Database &db);
};

} // namespace warmika
