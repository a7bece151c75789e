/*
 * Brings catalog rows into the shop's database and reads the shop's products out for export.
 * makePlan() compares the rows with the database and decides, without writing, whether each one
 * adds a product, updates one or changes nothing. preview() only counts that plan; apply() makes a
 * fresh one and carries it out, first the new categories, then the products, each followed by its
 * stock movement if it needs one. Stock is the sum of a product's movements, so a figure from the
 * file is turned into the difference to that sum.
 */
#include "data/repositories/catalog_import.h"

#include "core/clock.h"
#include "core/ids.h"
#include "data/db/sql.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/products_table.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/stock_movement_writer.h"

#include <QHash>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The form in which category names are compared: " Minuman" and "minuman" are one category.
QString categoryKey(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// What the shop holds for a matched SKU, limited to the id and the fields a row can change.
struct ExistingProduct
{
    QString id;
    QString name;
    std::optional<QString> categoryId;
    QString unit;
    qint64 costPrice = 0;
    qint64 sellPrice = 0;
    std::optional<qint64> discountPrice;
};

enum class ImportAction { Add, Update, Unchanged };

struct ImportStep
{
    // Points into the list given to makePlan(), so that list has to outlive the plan and stay
    // unchanged.
    const CatalogCsv::Row *row = nullptr;
    ImportAction action = ImportAction::Add;
    QString productId; // of the product a row updates
    // An existing category, or (newCategoryKey set) one the import makes.
    std::optional<QString> categoryId;
    QString newCategoryKey;
    // What the ledger needs to reach the stock in the file, not that stock itself; 0 writes no
    // movement.
    qint64 stockChange = 0;
};

struct ImportPlan
{
    std::vector<ImportStep> steps;
    QList<CatalogCsv::Problem> problems;
    // In the order the file first names them.
    QStringList newCategoryNames;
    // Runs parallel to newCategoryNames: the same index is the same category.
    QStringList newCategoryKeys;
    // The place of the first new category in the list; stays 0 when no category is listed.
    qint64 nextSortOrder = 0;
};

// Matches every row against the shop: one indexed lookup per SKU and per stock
// figure, with the statements prepared once for the whole file.
ImportPlan makePlan(SQLite::Database &db, const QList<CatalogCsv::Row> &rows,
                    const std::function<void(int)> &done)
{
    ImportPlan plan;
    QHash<QString, QString> nameById;    // every category, hidden ones too
    QHash<QString, QString> listedByKey; // categories not hidden, first in list order
    {
        SQLite::Statement st(db, "SELECT \"id\", \"name\", \"deleted_at\" IS NULL, "
                                 "\"sort_order\" FROM \"categories\" "
                                 "ORDER BY \"sort_order\" ASC, rowid");
        bool anyListed = false;
        while (st.executeStep()) {
            const QString id = readText(st, 0);
            const QString name = readText(st, 1);
            nameById.insert(id, name);
            // A hidden category stays in nameById so that its products can keep it, but it is not
            // offered to other products and does not count for the sort order.
            if (!readBool(st, 2))
                continue;
            if (!listedByKey.contains(categoryKey(name)))
                listedByKey.insert(categoryKey(name), id);
            const qint64 sortOrder = readInt(st, 3);
            // The first listed category sets the value outright, so the starting 0 does not hide
            // negative orders. Orders 0, 1 and 4 give 5.
            plan.nextSortOrder =
                anyListed ? std::max(plan.nextSortOrder, sortOrder + 1) : sortOrder + 1;
            anyListed = true;
        }
    }

    // Two matches are enough to tell one product from several. Only deleted products are left out,
    // so one that is not active is matched and updated too.
    SQLite::Statement bySku(db, "SELECT \"id\", \"name\", \"category_id\", \"unit\", "
                                "\"cost_price\", \"sell_price\", \"discount_price\" FROM "
                                "\"products\" WHERE \"sku\" = ? AND \"deleted_at\" IS NULL "
                                "ORDER BY rowid LIMIT 2");
    SQLite::Statement stockOf(db, "SELECT COALESCE(SUM(\"qty_change\"), 0) FROM "
                                  "\"stock_movements\" WHERE \"product_id\" = ? AND "
                                  "\"variant_id\" IS NULL");
    plan.steps.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const CatalogCsv::Row &row = rows.at(i);
        ImportStep step;
        step.row = &row;

        std::optional<ExistingProduct> existing;
        // A row without a SKU matches nothing and becomes a new product each time its file is
        // imported.
        if (row.sku) {
            bySku.reset();
            sql::bind(bySku, 1, *row.sku);
            int found = 0;
            while (bySku.executeStep()) {
                ++found;
                existing =
                    ExistingProduct{readText(bySku, 0),  readText(bySku, 1), readOptText(bySku, 2),
                                    readText(bySku, 3),  readInt(bySku, 4),  readInt(bySku, 5),
                                    readOptInt(bySku, 6)};
            }
            // Refused before its category is looked at, so such a row does not cause a new
            // category.
            if (found > 1) {
                plan.problems.append(
                    {row.line, u"SKU \""_s + CatalogCsv::shownInReason(*row.sku) +
                                   u"\" dimiliki lebih dari satu produk di toko; ubah dulu "
                                   u"SKU salah satunya"_s});
                // Counts as done although it gives no step, so the progress keeps up with the
                // rows.
                done(i + 1);
                continue;
            }
        }

        if (row.category) {
            const QString key = categoryKey(*row.category);
            // The product's present category is tried before the list. It may be hidden, or share
            // its name with another one; without this test a freshly exported row could move its
            // product to a different category.
            const bool keepsCurrent = existing && existing->categoryId &&
                                      nameById.contains(*existing->categoryId) &&
                                      categoryKey(nameById.value(*existing->categoryId)) == key;
            if (keepsCurrent) {
                step.categoryId = existing->categoryId;
            } else if (const auto listed = listedByKey.constFind(key);
                       listed != listedByKey.cend()) {
                step.categoryId = *listed;
            } else {
                // The first spelling in the file becomes the name: "Minuman" and a later "minuman"
                // make one category, called "Minuman".
                step.newCategoryKey = key;
                if (!plan.newCategoryKeys.contains(key)) {
                    plan.newCategoryKeys << key;
                    plan.newCategoryNames << *row.category;
                }
            }
        }

        if (!existing) {
            step.action = ImportAction::Add;
            step.stockChange = row.stock.value_or(0);
        } else {
            step.productId = existing->id;
            if (row.stock) {
                stockOf.reset();
                sql::bind(stockOf, 1, existing->id);
                // A SUM without GROUP BY gives exactly one row, and COALESCE makes it 0 for a
                // product without movements, so the result of the step needs no check.
                stockOf.executeStep();
                // A ledger sum of 7 and a file stock of 10 give 3; a file stock of 5 gives -2.
                step.stockChange = *row.stock - readInt(stockOf, 0);
            }
            // The test of newCategoryKey is needed because categoryId is empty for a category yet
            // to be made, which would look equal to a product without one. An empty category or
            // discount cell differs from a product that has a value, and the update clears it.
            const bool same =
                existing->name == row.name && existing->unit == row.unit &&
                existing->costPrice == row.costPrice && existing->sellPrice == row.sellPrice &&
                existing->discountPrice == row.discountPrice && step.newCategoryKey.isEmpty() &&
                step.categoryId == existing->categoryId && step.stockChange == 0;
            step.action = same ? ImportAction::Unchanged : ImportAction::Update;
        }
        plan.steps.push_back(step);
        done(i + 1);
    }
    return plan;
}

// An INSERT prepared for the first row and run again for every later row with
// the same columns.
class RepeatedInsert
{
public:
    RepeatedInsert(SQLite::Database &db, const TableInfo &table)
        : m_db(db)
        , m_table(table)
    {
    }

    void insert(const ColumnValues &values)
    {
        if (!m_statement) {
            QStringList columns;
            QStringList marks;
            for (const ColumnValue &value : values) {
                columns << u'"' + QLatin1String(value.column) + u'"';
                marks << u"?"_s;
            }
            m_statement = std::make_unique<SQLite::Statement>(sql::prepare(
                m_db, u"INSERT INTO \""_s + QLatin1String(m_table.name) + u"\" ("_s +
                          columns.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')'));
            m_columns = values.size();
        }
        // Values are bound by position and only their number is checked, so a caller has to give
        // the same columns in the same order each time.
        if (values.size() != m_columns)
            throw std::logic_error("RepeatedInsert: a row with other columns");
        // SQLite refuses new values on a statement that has run and was not reset.
        m_statement->reset();
        int index = 1;
        for (const ColumnValue &value : values)
            sql::bind(*m_statement, index++, value.value);
        m_statement->exec();
    }

private:
    SQLite::Database &m_db;
    const TableInfo &m_table;
    std::unique_ptr<SQLite::Statement> m_statement;
    size_t m_columns = 0;
};

} // namespace

CatalogImport::Preview CatalogImport::preview(SQLite::Database &db,
                                              const CatalogCsv::Contents &contents)
{
    // The same plan that apply() makes, so the counts hold for the import as long as shop and rows
    // stay the same.
    const ImportPlan plan = makePlan(db, contents.rows, [](int) {});
    Preview preview;
    preview.rows.reserve(qsizetype(plan.steps.size()));
    for (const ImportStep &step : plan.steps) {
        // Rows refused for a SKU that several products share have no step; they show up among the
        // problems instead.
        preview.rows.append(*step.row);
        switch (step.action) {
        case ImportAction::Add:
            ++preview.added;
            if (!step.row->sku)
                ++preview.addedWithoutSku;
            break;
        case ImportAction::Update:
            ++preview.updated;
            break;
        case ImportAction::Unchanged:
            ++preview.unchanged;
            break;
        }
    }
    preview.problems = contents.problems + plan.problems;
    // Puts the problems of reading and of matching into one line order, as each list is sorted
    // only in itself.
    std::stable_sort(
        preview.problems.begin(), preview.problems.end(),
        [](const CatalogCsv::Problem &a, const CatalogCsv::Problem &b) { return a.line < b.line; });
    preview.newCategories = plan.newCategoryNames;
    return preview;
}

CatalogImport::Result CatalogImport::apply(SQLite::Database &db, const QList<CatalogCsv::Row> &rows,
                                           const JobProgress &progress)
{
    // Matching is about a third of the work: half the bar for each part
    // keeps it moving evenly enough.
    const int total = int(rows.size()) * 2;
    // Fills the first half of the progress. Matching ends before the first write, so no row is
    // compared with something this import has added.
    const ImportPlan plan = makePlan(db, rows, [&](int done) { progress.report(done, total); });

    Result result;
    // Only the rows refused in matching; those that could not be read from the file are not in the
    // list given here.
    result.skipped = int(plan.problems.size());
    result.newCategories = int(plan.newCategoryKeys.size());
    // One moment for the whole import, shared by all categories, products and movements it writes.
    const QDateTime now = nowUtc();
    const QString deviceId = deviceIdOn(db);

    QHash<QString, QString> madeCategories;
    {
        RepeatedInsert categories(db, CategoriesTable::info());
        // Categories come before the products, which need the ids made here. With nextSortOrder at
        // 5, two new categories get 5 and 6.
        for (qsizetype i = 0; i < plan.newCategoryKeys.size(); ++i) {
            CategoriesCompanion row;
            row.id = newId();
            row.name = plan.newCategoryNames.at(i);
            row.sortOrder = plan.nextSortOrder + i;
            row.createdAt = now;
            row.updatedAt = now;
            categories.insert(row.toColumns());
            madeCategories.insert(plan.newCategoryKeys.at(i), row.id.get());
        }
    }

    RepeatedInsert products(db, ProductsTable::info());
    StockMovementWriter movements(db, deviceId, now);
    // Leaves the SKU alone, since it is what found the product.
    SQLite::Statement update(db, "UPDATE \"products\" SET \"name\" = ?, \"category_id\" = ?, "
                                 "\"unit\" = ?, \"cost_price\" = ?, \"sell_price\" = ?, "
                                 "\"discount_price\" = ?, \"updated_at\" = ? WHERE \"id\" = ?");
    // A new product's positive stock is its opening stock; every other change,
    // and a stock below zero that no opening stock can be, is a correction.
    const auto writeMovement = [&](const QString &productId, qint64 change, bool opening) {
        movements.add({.productId = productId,
                       .qtyChange = change,
                       .type = opening ? StockMovementType::initial : StockMovementType::adjustment,
                       .note = opening ? ProductRepository::kOpeningStockNote : kStockNote});
    };

    const int offset = int(rows.size());
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const ImportStep &step = plan.steps.at(i);
        const CatalogCsv::Row &row = *step.row;
        const std::optional<QString> categoryId =
            step.newCategoryKey.isEmpty()
                ? step.categoryId
                : std::optional<QString>(madeCategories.value(step.newCategoryKey));
        switch (step.action) {
        case ImportAction::Add: {
            ++result.added;
            ProductsCompanion product;
            // The same fields are assigned for each new product, empty ones included, because
            // RepeatedInsert counts on equal columns.
            product.id = newId();
            product.name = row.name;
            product.sku = row.sku;
            product.categoryId = categoryId;
            product.unit = row.unit;
            product.costPrice = row.costPrice;
            product.sellPrice = row.sellPrice;
            product.discountPrice = row.discountPrice;
            product.hasVariants = false;
            product.imagePath = std::optional<QString>();
            product.createdAt = now;
            product.updatedAt = now;
            products.insert(product.toColumns());
            // Written after the product whose id it carries. A stock of 12 is an opening stock, -2
            // an adjustment, and 0 or an empty cell writes nothing.
            if (step.stockChange != 0)
                writeMovement(product.id.get(), step.stockChange, step.stockChange > 0);
            break;
        }
        case ImportAction::Update: {
            ++result.updated;
            update.reset();
            sql::bindAll(update,
                         {row.name, toSql(categoryId), row.unit, row.costPrice, row.sellPrice,
                          toSql(row.discountPrice), toSql(now), step.productId});
            update.exec();
            if (step.stockChange != 0)
                writeMovement(step.productId, step.stockChange, false);
            break;
        }
        case ImportAction::Unchanged:
            ++result.unchanged;
            break;
        }
        // Goes on from the half that matching has filled.
        progress.report(offset + int(i) + 1, total);
    }
    // Refused rows have no step, so the loop can end short of the total: 100 rows with 2 refused
    // stop at 198 of 200.
    progress.report(total, total);
    return result;
}

// Sums the stock as makePlan() does and names hidden categories too, so that a row exported with
// its SKU and not edited can come back as unchanged. The LEFT JOIN keeps products without a
// category.
QList<CatalogCsv::ExportRow> CatalogImport::readExport(SQLite::Database &db)
{
    // The stock of each product is one lookup on the ledger's key index.
    SQLite::Statement st(
        db, "SELECT p.\"name\", p.\"sku\", c.\"name\", p.\"unit\", p.\"cost_price\", "
            "p.\"sell_price\", p.\"discount_price\", (SELECT COALESCE(SUM(m.\"qty_change\"), 0) "
            "FROM \"stock_movements\" m WHERE m.\"product_id\" = p.\"id\" AND m.\"variant_id\" "
            "IS NULL) FROM \"products\" p LEFT JOIN \"categories\" c ON c.\"id\" = "
            "p.\"category_id\" WHERE p.\"deleted_at\" IS NULL AND p.\"is_active\" = 1 ORDER BY "
            "p.rowid");
    QList<CatalogCsv::ExportRow> rows;
    while (st.executeStep()) {
        // Fills ExportRow by position, so the selected columns have to follow the order of its
        // members.
        rows.append({readText(st, 0), readOptText(st, 1), readOptText(st, 2), readText(st, 3),
                     readInt(st, 4), readInt(st, 5), readOptInt(st, 6), readInt(st, 7)});
    }
    return rows;
}

} // namespace warmika
