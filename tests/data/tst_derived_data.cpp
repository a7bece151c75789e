// The stock balances and the product search index that triggers keep beside
// the shop's rows, compared with what they are made of over a generated shop:
// the search with LIKE over the whole catalog, the balances with the ledger's
// sums, after every kind of writer has been at work.

#include "data/db/app_database.h"
#include "data/db/schema.h"
#include "data/db/sql.h"
#include "data/db/tables/product_search_table.h"
#include "data/db/tables/stock_balances_table.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/stock_repository.h"
#include "support/await_future.h"
#include "support/low_stock_texts.h"
#include "support/temp_database.h"

#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <map>
#include <random>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Times are Unix seconds and fixed, so a run can be repeated. Movements fall on whole days from
// kStart up to 400 days later, and the slow-moving check further down cuts that span at day 200.
constexpr qint64 kStart = 1'700'000'000;
constexpr qint64 kEnd = kStart + 400LL * 86400;

// Pieces of names and codes: both cases, letters outside ASCII (which LIKE
// compares exactly and the index folds), a character outside the BMP, the
// wildcards, quotes and blanks.
const QStringList kPieces = {u"ko"_s, u"Pi"_s, u"SU"_s, u"sa"_s, u"bun"_s, u"Mie"_s, u"e"_s,
                             u"É"_s,  u"é"_s,  u"Ä"_s,  u"ß"_s,  u"жи"_s,  u"😀"_s,   u"%"_s,
                             u"_"_s,  u"\""_s, u"'"_s,  u" "_s,  u"-"_s,   u"7"_s,   u"42"_s,
                             u"x"_s,  u"Q"_s,  u"k"_s,  u"o"_s,  u"*"_s,   u"("_s};

// A shop written with plain SQL through the program's connection, so every
// row goes through the triggers: products (some inactive, hidden, with
// variants or not, one or two characters long, without a code), variants
// (some hidden, a few of a product without the flag), and a ledger of every
// kind of movement, with keys that the catalog does not have.
struct GeneratedShop
{
    // In the order of insertion, so index i holds "p-i", hidden and inactive products included.
    // The tests pick products by stepping through these indexes and do not look first at whether
    // one is listed.
    QStringList productIds;
    // Holds hidden variants and those of products without the variants flag too, so a key taken
    // from here need not be a line of the stock lists.
    QList<std::pair<QString, QString>> variantKeys; // (product, variant)
    QStringList texts;                              // names and codes, for queries

    // Appends to the three lists while it fills the tables, so it needs an empty struct and an
    // empty catalog. For 1500 products it writes 12000 movements, eight for each product on
    // average.
    void write(SQLite::Database &db, int products)
    {
        // A fixed seed gives the same shop on each run with the same standard library. Each draw
        // moves the generator on, so adding, removing or reordering a pick() changes every value
        // drawn after it.
        std::mt19937 rng(29);
        // Both ends are included, which is why indexes are drawn up to size - 1. An upper end
        // below the lower one is undefined, so a list that may be empty has to be tested before
        // this is called.
        auto pick = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        // Joins randomly chosen pieces without a separator. The blank and the wildcards are pieces
        // too, so a name can be a lone space or "%", and "ko" followed by "Pi" gives "koPi".
        auto text = [&](int pieces) {
            QString out;
            for (int i = 0; i < pieces; ++i)
                out += kPieces.at(pick(0, int(kPieces.size()) - 1));
            return out;
        };
        // One transaction around the whole shop: the rows appear together, and an exception on the
        // way rolls them back when tx is destroyed without a commit.
        SQLite::Transaction tx(db);
        const QStringList categories = {u"cat-a"_s, u"cat-b"_s, u"cat-c"_s};
        SQLite::Statement product(
            db, "INSERT INTO products (id, name, sku, category_id, unit, cost_price, sell_price, "
                "has_variants, is_active, created_at, updated_at, deleted_at) VALUES (?, ?, ?, ?, "
                "'pcs', ?, ?, ?, ?, ?, ?, ?)");
        SQLite::Statement variant(db, "INSERT INTO product_variants (id, product_id, name, sku, "
                                      "cost_price, sell_price, created_at, updated_at, deleted_at) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < products; ++i) {
            const QString id = u"p-%1"_s.arg(i);
            // Two products in ten get a single piece outright and the others one to five, so about
            // a third of the names are one piece long, too short for much of an index to hold.
            const QString name = text(pick(0, 9) < 2 ? 1 : pick(1, 5));
            // One code in five is NULL, one in five is made of the same pieces as the names, and
            // the rest are digits padded to a fixed width: product 42 gets "899000042", which the
            // fixed query "0042" finds.
            const int codeKind = pick(0, 4);
            const SqlValue sku = codeKind == 0 ? SqlValue{}
                                 : codeKind == 1
                                     ? SqlValue(text(pick(1, 3)))
                                     : SqlValue(u"899%1"_s.arg(i, 6, 10, QLatin1Char('0')));
            const bool withVariants = pick(0, 6) == 0;
            // Costs are whole hundreds from 100 to 9000. One product in ten is inactive and one in
            // twenty is hidden, drawn separately, so a product can be both.
            sql::bindAll(product, {id, name, sku, categories.at(i % 3), qint64(pick(1, 90) * 100),
                                   qint64(9000), qint64(withVariants ? 1 : 0),
                                   qint64(pick(0, 9) == 0 ? 0 : 1), kStart, kStart,
                                   pick(0, 19) == 0 ? SqlValue(kStart + 5) : SqlValue{}});
            product.exec();
            // A statement that has been run must be reset before it can be bound and run again;
            // the same holds for the two other statements below.
            product.reset();
            productIds << id;
            texts << name;
            // A NULL code adds no text, so the queries cut from texts start from something that
            // was really stored.
            if (const QString *code = std::get_if<QString>(&sku))
                texts << *code;
            // A flagged product may get no variant at all and then has no line in the stock lists,
            // while one in twenty-five without the flag gets a variant that the lists must pass
            // over.
            const int variants = withVariants ? pick(0, 3) : (pick(0, 24) == 0 ? 1 : 0);
            for (int v = 0; v < variants; ++v) {
                const QString variantId = u"v-%1-%2"_s.arg(i).arg(v);
                sql::bindAll(variant, {variantId, id, text(2), SqlValue{},
                                       qint64(pick(1, 90) * 100), qint64(9000), kStart, kStart,
                                       pick(0, 9) == 0 ? SqlValue(kStart + 9) : SqlValue{}});
                variant.exec();
                variant.reset();
                variantKeys.append({id, variantId});
            }
        }
        SQLite::Statement movement(
            db, "INSERT INTO stock_movements (id, product_id, variant_id, qty_change, type, "
                "ref_type, ref_id, note, created_at, device_id) VALUES (?, ?, ?, ?, ?, NULL, NULL, "
                "NULL, ?, 'device-1')");
        // Sale stands here three times in eight, so that many keys have several sales and the
        // newest of them has to be found.
        const QStringList types = {u"initial"_s, u"purchase"_s,   u"sale"_s,   u"sale"_s,
                                   u"sale"_s,    u"adjustment"_s, u"opname"_s, u"return"_s};
        for (int m = 0; m < products * 8; ++m) {
            QString productId;
            SqlValue variantId;
            // Of twenty draws, twelve go to a product's own key, six to a variant, one to a
            // variant under a product picked at random and one to an unknown product. Without any
            // variants each movement goes to a product, so the empty list is not indexed.
            const int kind = pick(0, 19);
            if (kind < 12 || variantKeys.isEmpty()) {
                productId = productIds.at(pick(0, int(productIds.size()) - 1));
            } else if (kind < 18) {
                const auto &key = variantKeys.at(pick(0, int(variantKeys.size()) - 1));
                productId = key.first;
                variantId = key.second;
            } else if (kind == 18) {
                // A variant's id under another product: a key of its own.
                productId = productIds.at(pick(0, int(productIds.size()) - 1));
                variantId = variantKeys.at(pick(0, int(variantKeys.size()) - 1)).second;
            } else {
                productId = u"unknown-%1"_s.arg(pick(0, 4)); // rows of a till not synced yet
            }
            const QString type = types.at(pick(0, int(types.size()) - 1));
            // Sales take out one to four. The other types range from -20 to 60 whatever their
            // name, so balances can be negative, and a movement of zero still makes a key that
            // needs a balance.
            const qint64 qty = type == u"sale"_s ? -pick(1, 4) : pick(-20, 60);
            // The day is drawn apart from the order of insertion, so the last sale written for a
            // key is often not its newest. A balance that kept the last one written would be
            // wrong.
            sql::bindAll(movement, {u"m-%1"_s.arg(m), productId, variantId, qty, type,
                                    qint64(kStart + qint64(pick(0, 400)) * 86400)});
            movement.exec();
            movement.reset();
        }
        tx.commit();
    }
};

// The key (product, variant) in the first two columns of a row; a product's
// own key has no variant, a variant's is marked so that no id can pass for it.
std::pair<QString, QString> keyAt(SQLite::Statement &st)
{
    // The NULL test comes first because getString() reads NULL as an empty text. A product's own
    // key becomes (p-1, "") and a variant with an empty id (p-1, "v:"), so the two stay apart.
    return {QString::fromStdString(st.getColumn(0).getString()),
            st.getColumn(1).isNull()
                ? QString()
                : u"v:"_s + QString::fromStdString(st.getColumn(1).getString())};
}

// The ledger and the catalog as they are, read without the balances: what
// every figure must come to.
struct Reference
{
    // Serves products and variants alike; for a variant hasVariants stays false.
    struct Row
    {
        QString id;
        QString name;
        qint64 cost = 0;
        // For a product: not deleted and active. For a variant: not deleted, whatever the state of
        // its product, which lines() tests separately.
        bool listed = false;
        bool hasVariants = false;
    };
    QList<Row> products; // in catalog order
    // By product id, each list in the order of the variants' rowids. Variants of products without
    // the flag are kept here too and left out in lines().
    QHash<QString, QList<Row>> variants;
    std::map<std::pair<QString, QString>, qint64> stock; // variant "" for the own key
    // A key without a sale has no entry, which the comparisons turn into -1. The times come from
    // created_at, not from the order of the rows.
    std::map<std::pair<QString, QString>, qint64> lastSale;
    // The newest sale over the product's own key and its variants together, since the slow-moving
    // report judges a product as a whole.
    QHash<QString, qint64> lastSaleOfProduct;

    // Adds up in C++ from the three base tables, so a mistake in the balances or their triggers
    // cannot slip into the expected figures. Run it as one job after the last write, or the three
    // reads may see different states.
    static Reference read(SQLite::Database &db)
    {
        Reference r;
        // The condition comes back as 1 or 0. Ordering by rowid is what "catalog order" means
        // throughout these tests, and a replaced row gets a new rowid and moves to the end.
        SQLite::Statement p(db, "SELECT id, name, cost_price, deleted_at IS NULL AND is_active = "
                                "1, has_variants FROM products ORDER BY rowid");
        while (p.executeStep())
            r.products.append({QString::fromStdString(p.getColumn(0).getString()),
                               QString::fromStdString(p.getColumn(1).getString()),
                               p.getColumn(2).getInt64(), p.getColumn(3).getInt() == 1,
                               p.getColumn(4).getInt() == 1});
        SQLite::Statement v(db, "SELECT id, product_id, name, cost_price, deleted_at IS NULL FROM "
                                "product_variants ORDER BY rowid");
        while (v.executeStep())
            r.variants[QString::fromStdString(v.getColumn(1).getString())].append(
                {QString::fromStdString(v.getColumn(0).getString()),
                 QString::fromStdString(v.getColumn(2).getString()), v.getColumn(3).getInt64(),
                 v.getColumn(4).getInt() == 1, false});
        SQLite::Statement m(db, "SELECT product_id, variant_id, qty_change, type, created_at FROM "
                                "stock_movements");
        while (m.executeStep()) {
            const std::pair<QString, QString> key = keyAt(m);
            // A key met for the first time starts from zero, so keys that the catalog does not
            // know get a sum like the others.
            r.stock[key] += m.getColumn(2).getInt64();
            if (m.getColumn(3).getString() == "sale") {
                const qint64 at = m.getColumn(4).getInt64();
                // The first sale of a key is compared with itself instead of with the zero a
                // missing entry would give. For sales at 50, 90 and 70 the entry goes 50, 90, 90.
                r.lastSale[key] = std::max(r.lastSale.count(key) ? r.lastSale[key] : at, at);
                r.lastSaleOfProduct[key.first] =
                    std::max(r.lastSaleOfProduct.value(key.first, at), at);
            }
        }
        return r;
    }

    // An empty variant asks for the product's own key. A key without movements counts as zero, as
    // the lists show a product that was never moved.
    qint64 stockOf(const QString &product, const QString &variant = {}) const
    {
        const auto it = stock.find({product, variant.isEmpty() ? QString() : u"v:"_s + variant});
        return it == stock.end() ? 0 : it->second;
    }

    // The lines of the stock lists, in catalog order: (name, stock, cost).
    QList<std::tuple<QString, qint64, qint64>> lines() const
    {
        // The flag decides which keys are lines: without it the product's own stock, with it the
        // listed variants and not the own stock. Turning the flag on for a product without
        // variants therefore takes its line away, even if it has stock.
        QList<std::tuple<QString, qint64, qint64>> out;
        for (const Row &product : products) {
            if (!product.listed)
                continue;
            if (!product.hasVariants) {
                out.append({product.name, stockOf(product.id), product.cost});
                continue;
            }
            for (const Row &variant : variants.value(product.id)) {
                if (variant.listed)
                    out.append({product.name + u" - "_s + variant.name,
                                stockOf(product.id, variant.id), variant.cost});
            }
        }
        return out;
    }
};

// Keeps the order of the list, so comparing two results also compares how they are sorted.
QStringList idsOf(const QList<Product> &products)
{
    QStringList ids;
    for (const Product &p : products)
        ids << p.id;
    return ids;
}

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so every one starts from
// a fresh file with the same generated shop. The tests then write through the repositories or with
// plain SQL and compare what the program reads with figures worked out separately from the same
// rows.
class TestDerivedData : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary folder and the open database in it. fileIsPutRightOnOpen() swaps the
    // database inside and keeps this object, because the folder has to outlive the swap.
    std::unique_ptr<TempDatabase> m_db;
    // What was generated, not what is there now: later renames, deletions and new rows are not
    // carried over to these lists.
    GeneratedShop m_shop;

    // The reference ends with the database it points to, so after a swap db() has to be called
    // again, as with a repository made from it.
    AppDatabase &db() { return **m_db; }

    // Every query through the repository beside today's plain LIKE, in one
    // job so no write falls between them; the queries that differ. With the
    // whole catalog read first (as the counter shows it before anything is
    // typed), the searches take their products out of it.
    QStringList searchesThatDiffer(const QStringList &queries,
                                   const std::optional<QString> &categoryId = std::nullopt,
                                   bool catalogFirst = false)
    {
        return await(db().run([queries, categoryId, catalogFirst](SQLite::Database &c) {
            // Kept in a variable to the end of the job, so the list is still held while the
            // searches run. Without catalogFirst it is empty and each search starts without it.
            const QList<Product> catalog =
                catalogFirst ? ProductRepository::readProducts(c, std::nullopt, std::nullopt)
                             : QList<Product>();
            QStringList differ;
            for (const QString &query : queries) {
                const QStringList viaIndex =
                    idsOf(ProductRepository::readProducts(c, categoryId, query));
                // ?1 serves both columns, and ?3 exists only with a category, which is why it is
                // bound under the same condition; binding it otherwise would be out of range. A
                // NULL code makes its LIKE NULL, so the name alone decides.
                SQLite::Statement st(
                    c, std::string("SELECT id FROM products WHERE deleted_at IS NULL AND "
                                   "is_active = 1") +
                           (categoryId ? " AND category_id = ?3" : "") +
                           " AND (name LIKE ?1 OR sku LIKE ?1) ORDER BY rowid");
                // Wildcards in the query are not escaped, since the search is meant to treat them
                // as LIKE does: "ko%pi" becomes "%ko%pi%" and also finds "KoSUPi".
                sql::bind(st, 1, u'%' + query + u'%');
                if (categoryId)
                    sql::bind(st, 3, *categoryId);
                QStringList plain;
                while (st.executeStep())
                    plain << QString::fromStdString(st.getColumn(0).getString());
                // Compares the order as well as the ids. The query is collected instead of failing
                // at once, so one run shows all that differ.
                if (viaIndex != plain)
                    differ << query;
            }
            return differ;
        }),
                     60000);
    }

    // Returns at least the 105 fixed queries (24 written out and three for each of the 27 pieces),
    // even when count is smaller. The rest are cut from the generated texts, so the shop must have
    // been written before this is called.
    QStringList queries(int count, unsigned seed) const
    {
        std::mt19937 rng(seed);
        auto pick = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        QStringList out = {u"%"_s,    u"_"_s,      u"%%"_s,   u"___"_s, u"ko%pi"_s, u"k_p"_s,
                           u"%ko"_s,  u"ko\""_s,   u"\"ko"_s, u" ko"_s, u"KOPI"_s,  u"kopi"_s,
                           u"ÉKO"_s,  u"éko"_s,    u"жи"_s,   u"😀ko"_s, u"ko😀"_s,   u"899"_s,
                           u"0042"_s, u"Mie_SU"_s, u"bun%"_s, u"*k("_s, u"'ko"_s,   u"ß"_s};
        // left(1) takes one UTF-16 unit, so for the emoji it is half a pair, a query that is no
        // whole character. toUpper() can also lengthen a text: "ß" becomes "SS".
        for (const QString &piece : kPieces)
            out << piece.left(1) << piece.left(1).toUpper() << piece.left(1).toLower();
        while (out.size() < count) {
            const QString source = m_shop.texts.at(pick(0, int(m_shop.texts.size()) - 1));
            const int length = pick(1, 8);
            const int from = pick(0, std::max(0, int(source.size()) - 1));
            // mid() stops at the end of the text, so a query may be shorter than the length drawn.
            // With up to eight units it often runs across several pieces.
            QString query = source.mid(from, length);
            if (query.isEmpty())
                continue;
            // Flip the case of ASCII letters now and then, and put in a wildcard.
            for (QChar &c : query) {
                // LIKE folds the case of ASCII letters and no others, so a query changed this way
                // still finds the text it was cut from; changing "É" to "é" would lose it.
                if (c.unicode() < 128 && c.isLetter() && pick(0, 2) == 0)
                    c = c.isUpper() ? c.toLower() : c.toUpper();
            }
            // About one query in six gets a wildcard, and the position may be the very end. "%"
            // can stand for nothing, but "_" needs a character, so these queries may well find
            // nothing.
            if (pick(0, 5) == 0)
                query.insert(pick(0, int(query.size())), pick(0, 1) ? u'%' : u'_');
            out << query;
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // A new file before each test, so edits made by one test do not reach the next.
        m_db = std::make_unique<TempDatabase>();
        // write() appends, so without this the ids of earlier tests would stay in the lists beside
        // the new ones.
        m_shop = {};
        // Written through the program's own connection, and awaited so that m_shop is complete
        // before a test reads it.
        await(db().run([this](SQLite::Database &c) { m_shop.write(c, 1500); }));
    }

    // Runs after a failed test too, so a QVERIFY that returns early does not leave the database
    // open.
    void cleanup() { m_db.reset(); }

    // The index only narrows the search down: over the whole generated shop
    // every query, of any length, with wildcards, quotes, letters outside
    // ASCII and either case, finds exactly what LIKE finds, in the same
    // order, and keeps doing so through renames, new codes, hidden and
    // replaced and deleted products.
    void searchFindsWhatLikeFinds()
    {
        const QStringList all = queries(1200, 1);
        // Makes sure that enough queries have a match expression for the index: more than 300 of
        // the 1200. If nearly all lacked one, the comparisons below could pass while saying little
        // about the index.
        const qsizetype indexed = std::count_if(all.cbegin(), all.cend(), [](const QString &q) {
            return ProductSearchTable::matchQuery(q).has_value();
        });
        QVERIFY2(indexed > all.size() / 4, qPrintable(QString::number(indexed)));
        // Equal results alone would not show that the index was in place, so that is asked first.
        QVERIFY(await(db().run([](SQLite::Database &c) { return ProductSearchTable::usable(c); })));
        QCOMPARE(searchesThatDiffer(all), QStringList());
        // The same seed is used again two lines down, so the category search meets the same 300
        // queries with and without the catalog read first.
        QCOMPARE(searchesThatDiffer(queries(300, 2), u"cat-b"_s), QStringList());
        QCOMPARE(searchesThatDiffer(all, std::nullopt, true), QStringList());
        QCOMPARE(searchesThatDiffer(queries(300, 2), u"cat-b"_s, true), QStringList());

        ProductRepository products(db());
        // Takes p-0, p-7 and so on up to p-273. One in five becomes inactive; i = 2 gets the code
        // KOPI-2, i = 3 loses its code, and for i = 6 both conditions hold and the later one wins,
        // so it has none. For i = 1 neither sets a code.
        for (int i = 0; i < 40; ++i) {
            const QString id = m_shop.productIds.at(i * 7);
            ProductRepository::ProductUpdate update;
            update.name = u"Kopi Susu Gula Aren %1"_s.arg(i);
            update.unit = u"pcs"_s;
            update.isActive = i % 5 != 0;
            if (i % 2 == 0)
                update.sku = std::optional<QString>(u"KOPI-%1"_s.arg(i));
            if (i % 3 == 0)
                update.sku = std::optional<QString>();
            await(products.updateProduct(id, update));
            // Removed after the rename, so the index has just taken in a text whose product must
            // no longer be found.
            if (i % 9 == 0)
                await(products.softDeleteProduct(id));
        }
        await(products.createProduct({.name = u"kopi tubruk"_s, .unit = u"pcs"_s}));
        // By default SQLite does not fire delete triggers for a row that REPLACE takes out; they
        // run when recursive_triggers is on. The old text of p-3 could therefore stay in an index
        // that does not provide for this.
        await(db().run([](SQLite::Database &c) {
            // Other writers: a row written again in place, a row removed.
            c.exec("INSERT OR REPLACE INTO products (id, name, sku, unit, cost_price, sell_price, "
                   "created_at, updated_at) VALUES ('p-3', 'Gula Kopi Replaced', 'KOPI-R', 'pcs', "
                   "1, 2, 0, 0)");
            c.exec("DELETE FROM products WHERE id = 'p-10'");
            // One statement that changes more than a hundred rows, where the updates above came
            // one product at a time.
            c.exec("UPDATE products SET name = name || ' Kopi' WHERE rowid % 11 = 0");
        }));
        // The first eight aim at the new texts: "aren 1" should find the names ending in 1 and 10
        // to 19, as far as they are listed. queries() still cuts from the old names, so texts that
        // no longer exist are searched for as well.
        QCOMPARE(searchesThatDiffer(QStringList{u"kopi"_s, u"KOPI-"_s, u"aren 1"_s, u"Replaced"_s,
                                                u"tubruk"_s, u" kopi"_s, u"ko"_s, u"k"_s}
                                    << queries(300, 3)),
                 QStringList());
        QCOMPARE(searchesThatDiffer(queries(300, 4), std::nullopt, true), QStringList());
        QVERIFY(
            await(db().run([](SQLite::Database &c) { return ProductSearchTable::isRight(c); })));
    }

    // A list read again while nothing was written is the same list; a write
    // by another connection to the file is seen by the next read.
    void listIsReadAgainAfterAWriteElsewhere()
    {
        ProductRepository products(db());
        // The first read matters beyond its count: it gives the program a list that would be out
        // of date after the write below.
        const qsizetype before = await(products.getProducts()).size();
        {
            // The block closes this connection before the next read. Triggers are stored in the
            // file, so they fire for this writer too, which is why the search further down can
            // find its product.
            SQLite::Database other(m_db->filePath().toStdString(), SQLite::OPEN_READWRITE);
            other.exec("INSERT INTO products (id, name, unit, cost_price, sell_price, created_at, "
                       "updated_at) VALUES ('elsewhere', 'Dari Kasir Lain', 'pcs', 1, 2, 0, 0)");
        }
        const QList<Product> after = await(products.getProducts());
        QCOMPARE(after.size(), before + 1);
        QCOMPARE(after.constLast().id, u"elsewhere"_s);
        const QList<Product> found = await(db().run([](SQLite::Database &c) {
            return ProductRepository::readProducts(c, std::nullopt, u"kasir lain"_s);
        }));
        QCOMPARE(idsOf(found), QStringList{u"elsewhere"_s});
        // The first rows only, in catalog order.
        const QList<Product> first = await(db().run([](SQLite::Database &c) {
            // The fourth argument limits the number of rows; the result has to be the start of the
            // full list, not just any 25 products.
            return ProductRepository::readProducts(c, std::nullopt, std::nullopt, 25);
        }));
        QCOMPARE(idsOf(first), idsOf(after).mid(0, 25));
    }

    // After sales, stock in, adjustments, stock-takes, an import, catalog
    // edits and rows written by other writers (a synced row written again, a
    // row changed in place, a sale taken out), every balance is the ledger's
    // sum, and every figure read from the balances is the one the ledger and
    // the catalog give.
    void balancesAreTheLedgersSums()
    {
        SaleRepository sales(db());
        StockRepository stock(db());
        ProductRepository products(db());
        ReportRepository reports(db());
        for (int s = 0; s < 25; ++s) {
            // Each sale has lines of 1, 2, 3 and 4 pieces at 1000, so paid comes to 10000, exactly
            // the total. The fourth line sells a variant, the others a product's own stock.
            SaleRepository::NewSale sale;
            sale.invoiceNo = u"INV-%1"_s.arg(s);
            for (int l = 0; l < 4; ++l) {
                SaleItemInput line;
                if (l == 3 && !m_shop.variantKeys.isEmpty()) {
                    const auto &key = m_shop.variantKeys.at((s * 13) % m_shop.variantKeys.size());
                    line.productId = key.first;
                    line.variantId = key.second;
                } else {
                    line.productId =
                        m_shop.productIds.at((s * 31 + l * 7) % m_shop.productIds.size());
                }
                line.name = u"Barang"_s;
                line.price = 1000;
                line.qty = 1 + l;
                sale.paid += line.price * line.qty;
                sale.items.append(line);
            }
            await(sales.createSale(sale));
        }
        for (int i = 0; i < 20; ++i) {
            // For i = 0 the three calls meet on p-0: 10 in, 3 out, then a count of 0 that has to
            // bring the balance to zero from wherever it stood.
            const QString id = m_shop.productIds.at(i * 17);
            await(stock.recordStockIn(id, std::nullopt, 10 + i, u"Kiriman"_s));
            await(stock.recordAdjustment(id, std::nullopt, -3, u"Rusak"_s));
            (void)await(stock.recordStockTake(m_shop.productIds.at(i * 19), std::nullopt, i));
        }
        // A stock-take on a variant's key as well, since the loop above works on products' own
        // keys.
        const auto &key = m_shop.variantKeys.constFirst();
        (void)await(stock.recordStockTake(key.first, key.second, 7));
        QList<CatalogCsv::Row> rows;
        for (int i = 0; i < 30; ++i) {
            CatalogCsv::Row row;
            row.line = i + 2;
            row.name = u"Impor %1"_s.arg(i);
            // Odd rows use codes of the generated kind: i = 1 gives "899000011", the code of p-11
            // if that product was given one of this form. Even rows bring codes the shop does not
            // have. The import thus meets known and new codes.
            row.sku = i % 2
                          ? std::optional<QString>(u"899%1"_s.arg(i * 11, 6, 10, QLatin1Char('0')))
                          : std::optional<QString>(u"IMPOR-%1"_s.arg(i));
            row.unit = u"pcs"_s;
            row.costPrice = 500 + i;
            row.sellPrice = 900 + i;
            // Every third row gives no stock, which differs from giving zero: i = 3 has none, i =
            // 5 has 0 and i = 1 has -4.
            row.stock = i % 3 == 0 ? std::nullopt : std::optional<qint64>(i - 5);
            rows << row;
        }
        (void)await(products.importCatalog(rows), 30000);
        // The catalog changes which keys are lines of the lists and at what cost.
        for (int i = 0; i < 30; ++i) {
            // Turning the variants flag on or off moves a product between its own line and those
            // of its variants without any movement being written, so the figures must follow the
            // catalog as well as the ledger.
            const QString id = m_shop.productIds.at(i * 23 + 1);
            ProductRepository::ProductUpdate update;
            update.name = u"Ubah %1"_s.arg(i);
            update.unit = u"pcs"_s;
            update.costPrice = 1234 + i;
            update.hasVariants = i % 4 == 0;
            update.isActive = i % 7 != 0;
            await(products.updateProduct(id, update));
        }
        await(products.softDeleteProduct(m_shop.productIds.at(5)));
        await(products.softDeleteVariant(m_shop.variantKeys.at(1).second));
        await(products.updateVariant(m_shop.variantKeys.at(2).second,
                                     {.name = u"Baru"_s, .costPrice = 777, .sellPrice = 999}));
        // A variant that did not exist when the movements were generated; the stock put in next
        // has to start a new key.
        const ProductVariant added = await(products.createVariant(
            {.productId = m_shop.variantKeys.at(3).first, .name = u"Tambahan"_s, .costPrice = 50}));
        await(stock.recordStockIn(added.productId, added.id, 4, QString()));
        await(db().run([](SQLite::Database &c) {
            // The same ids again with twice the amount: a sale of -3 becomes -6, and the balance
            // must go down by 3, not by 6. If the old row's amount were not taken out, it would be
            // counted along with the new one.
            c.exec("INSERT OR REPLACE INTO stock_movements (id, product_id, variant_id, "
                   "qty_change, type, created_at, device_id) SELECT id, product_id, variant_id, "
                   "qty_change * 2, type, created_at, 'till-2' FROM stock_movements WHERE rowid % "
                   "50 = 0");
            c.exec("UPDATE stock_movements SET qty_change = qty_change - 1 WHERE rowid % 61 = 0");
            // Changes the key instead of the amount, so the quantity must leave the old balance
            // and join another. The next statement does the same with the product.
            c.exec("UPDATE stock_movements SET variant_id = NULL WHERE rowid % 97 = 0");
            c.exec("UPDATE stock_movements SET product_id = 'p-1' WHERE rowid % 89 = 0");
            // Every key's newest sale taken out: the one before it counts.
            c.exec("DELETE FROM stock_movements WHERE rowid IN (SELECT MAX(rowid) FROM "
                   "stock_movements WHERE type = 'sale' GROUP BY product_id, variant_id) AND "
                   "rowid % 3 = 0");
            // The movement comes before its product, so the balance has to be kept for an id the
            // catalog lacks. Once the product is inserted below, it must be shown with these 5
            // pieces.
            c.exec("INSERT INTO stock_movements (id, product_id, variant_id, qty_change, type, "
                   "created_at, device_id) VALUES ('synced-1', 'not-yet', NULL, 5, 'purchase', 1, "
                   "'till-2')");
            c.exec("INSERT INTO products (id, name, unit, cost_price, sell_price, created_at, "
                   "updated_at) VALUES ('not-yet', 'Datang Belakangan', 'pcs', 300, 400, 0, 0)");
        }));

        // Read after the last write, so the expected figures contain every change made above.
        const Reference ref =
            await(db().run([](SQLite::Database &c) { return Reference::read(c); }));
        // Each key's balance and newest sale, against the ledger as summed here.
        const auto differ = await(db().run([&ref](SQLite::Database &c) {
            QStringList out;
            // A plain unique index would not prevent two rows for a product's own key, because
            // SQLite treats NULLs as different from one another. Repeated keys are therefore
            // looked for here.
            QSet<std::pair<QString, QString>> seen;
            SQLite::Statement st(c, "SELECT product_id, variant_id, qty, last_sale_at FROM "
                                    "stock_balances");
            while (st.executeStep()) {
                const std::pair<QString, QString> key = keyAt(st);
                if (seen.contains(key))
                    out << u"twice "_s + key.first + key.second;
                seen.insert(key);
                const auto sum = ref.stock.find(key);
                // A key can lose its last movement to an edit or a deletion. A balance left behind
                // for it has to be zero and without a sale.
                const qint64 expected = sum == ref.stock.end() ? 0 : sum->second;
                const auto sale = ref.lastSale.find(key);
                // -1 stands for "no sale"; the times in the ledger are positive, so it cannot be
                // taken for one.
                const qint64 expectedSale = sale == ref.lastSale.end() ? -1 : sale->second;
                const qint64 storedSale =
                    st.getColumn(3).isNull() ? -1 : st.getColumn(3).getInt64();
                if (st.getColumn(2).getInt64() != expected || storedSale != expectedSale)
                    out << key.first + key.second;
            }
            // The other direction: the loop above sees the balances that exist, this one finds
            // ledger keys that have none.
            for (const auto &[k, sum] : ref.stock) {
                if (!seen.contains(k))
                    out << u"missing "_s + k.first + k.second;
            }
            return out;
        }));
        QCOMPARE(differ, QStringList());
        // The program's own check has to agree with the comparison made here. It is what the
        // opening tests rely on later.
        QCOMPARE(
            await(db().run([](SQLite::Database &c) { return StockBalancesTable::wrongRows(c); })),
            0);

        const auto lines = ref.lines();
        // Negative stock lowers the value and is not cut off at zero: -2 pieces at a cost of 500
        // take 1000 away.
        qint64 value = 0;
        QList<LowStockEntry> low;
        for (const auto &[name, onHand, cost] : lines) {
            value += onHand * cost;
            if (onHand <= 5)
                low.append({name, onHand});
        }
        // Stable, so lines with equal stock keep their catalog order, the order the report is
        // expected to give.
        std::stable_sort(
            low.begin(), low.end(),
            [](const LowStockEntry &a, const LowStockEntry &b) { return a.stock < b.stock; });
        // Guards the comparison below against passing on a nearly empty list.
        QVERIFY(low.size() > 20);
        QCOMPARE(await(reports.totalInventoryValue()), value);
        QCOMPARE(entryTexts(await(stock.lowStockEntries(5))), entryTexts(low));
        // The rows of the export, multiplied out, must come to the same total as the single figure
        // read just before.
        qint64 exported = 0;
        for (const StockValueEntry &entry : await(reports.stockValueEntries()))
            exported += entry.stock * entry.costPrice;
        QCOMPARE(exported, value);

        const qint64 cutOff = kStart + 200LL * 86400;
        QStringList slow;
        for (const Reference::Row &product : ref.products) {
            // A product without a sale gets -1 and is always slow. The comparison is strict, so a
            // sale exactly at the cut-off keeps a product off the list; with times on whole days,
            // a sale on day 200 falls right there.
            if (product.listed && ref.lastSaleOfProduct.value(product.id, -1) < cutOff)
                slow << product.id;
        }
        QVERIFY(slow.size() > 10);
        // The report looks back kSlowMovingSeconds from the moment it is given, so adding them
        // here puts its limit exactly on cutOff.
        const QDateTime at =
            QDateTime::fromSecsSinceEpoch(cutOff + ReportRepository::kSlowMovingSeconds, Qt::UTC);
        const QList<Product> slowProducts = await(reports.slowMovingProducts(at));
        QCOMPARE(idsOf(slowProducts), slow);
        QStringList slowNames;
        for (const Product &product : slowProducts)
            slowNames << product.name;
        // The names are read by a separate call and must match the product list in content and
        // order.
        QCOMPARE(await(reports.slowMovingNames(at)), slowNames);

        // The last two are the product that came after its movement and an id that exists nowhere,
        // for which the answer must be 0.
        const QList<QString> tiles = m_shop.productIds.mid(0, 40) << u"not-yet"_s << u"nowhere"_s;
        const StockByProduct own = await(db().run(
            [tiles](SQLite::Database &c) { return StockRepository::readOwnStock(c, tiles); }));
        // The default of -999 tells a missing answer from a zero: an id left out of the result
        // fails here instead of passing for empty stock.
        for (const QString &id : tiles)
            QCOMPARE(own.own.value(id, -999), ref.stockOf(id));
    }

    // The wipe for a new owner empties them with the tables, and they keep
    // counting the new owner's rows.
    void wipeLeavesThemRight()
    {
        // Held while the wipe runs, as a screen's list would be.
        const QList<Product> before = await(ProductRepository(db()).getProducts());
        // Makes sure there is a long list to hold; the empty list expected after the wipe must not
        // be answered from it.
        QVERIFY(before.size() > 1000);
        await(db().wipeBusinessData(), 30000);
        QCOMPARE(await(ProductRepository(db()).getProducts()).size(), 0);
        // Asks the index with MATCH, so its own entries answer, for texts that were common in the
        // old shop. The two counts are added because neither can be negative, so a sum of zero
        // means both are.
        QCOMPARE(await(db().run([](SQLite::Database &c) {
                     return c.execAndGet("SELECT COUNT(*) FROM stock_balances").getInt64() +
                            c.execAndGet("SELECT COUNT(*) FROM product_search WHERE product_search "
                                         "MATCH '\"kop\" OR \"Mie\"'")
                                .getInt64();
                 })),
                 0);
        // Empty tables are not enough: what keeps them up to date must be there again too, or the
        // new owner's rows would go uncounted.
        QVERIFY(await(db().run([](SQLite::Database &c) { return schema::derivedDataInPlace(c); })));
        ProductRepository products(db());
        const Product kopi = await(products.createProduct(
            {.name = u"Kopi Baru"_s, .unit = u"pcs"_s, .costPrice = 10, .openingStock = 6}));
        // "pi ba" runs across the blank in "Kopi Baru" and differs in case from it, so the new row
        // must be found by part of its text.
        QCOMPARE(idsOf(await(db().run([](SQLite::Database &c) {
                     return ProductRepository::readProducts(c, std::nullopt, u"pi ba"_s);
                 }))),
                 QStringList{kopi.id});
        // Six pieces of opening stock at a cost of 10.
        QCOMPARE(await(ReportRepository(db()).totalInventoryValue()), 60);
        QCOMPARE(
            await(db().run([](SQLite::Database &c) { return StockBalancesTable::wrongRows(c); })),
            0);
    }

    void fileIsPutRightOnOpen_data()
    {
        QTest::addColumn<QString>("damage");
        // Whether preparingData is expected during the opening. It is when tables, columns or
        // triggers are missing or altered; wrong contents behind an intact structure are put right
        // without it.
        QTest::addColumn<bool>("announced");
        QTest::newRow("written before them") << u"none"_s << true;
        QTest::newRow("written while their triggers were gone") << u"triggers"_s << true;
        QTest::newRow("a balance changed by hand") << u"balance"_s << false;
        QTest::newRow("the balance table altered") << u"altered"_s << true;
        QTest::newRow("the search index out of step") << u"search"_s << false;
    }

    // A file without them (an older program's, a backup from before them)
    // gets them on opening, with the first screen told; a file whose
    // balances or index were changed behind their triggers is put right by
    // the check of the whole file.
    void fileIsPutRightOnOpen()
    {
        QFETCH(QString, damage);
        QFETCH(bool, announced);
        const QString path = m_db->filePath();
        const QString dir = m_db->dir.path();
        // An empty job: when it has finished, so have the jobs sent before it, and the database
        // can be closed.
        await(db().run([](SQLite::Database &) {}));
        // Closes the program's connection before the file is changed behind its back, so the next
        // opening has to find out the state for itself. The temporary folder stays.
        m_db->db.reset();
        {
            SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
            if (damage == u"none"_s) {
                schema::dropDerivedData(raw);
            } else if (damage == u"triggers"_s) {
                schema::beforeWipe(raw);
            } else if (damage == u"altered"_s) {
                // The table is still there under its name but no longer has the expected shape, so
                // a test for its name alone would miss the damage.
                raw.exec("ALTER TABLE stock_balances ADD COLUMN extra INTEGER");
                raw.exec("DROP INDEX idx_stock_balances_key");
            } else if (damage == u"balance"_s) {
                // Two kinds of error at once, wrong amounts and missing rows, with the triggers
                // left in place.
                raw.exec("UPDATE stock_balances SET qty = qty + 1 WHERE rowid % 5 = 0");
                raw.exec("DELETE FROM stock_balances WHERE rowid % 7 = 0");
            } else {
                // The names change while no trigger is there to tell the index, and then the
                // triggers return. The structure looks complete, but the index still holds the old
                // names.
                ProductSearchTable::dropTriggers(raw);
                raw.exec("UPDATE products SET name = 'Tersembunyi ' || name WHERE rowid % 3 = 0");
                ProductSearchTable::createTriggers(raw);
            }
            // Written after the damage: without triggers these two rows are unknown to the
            // balances and the index, and with them they are added on top of wrong figures. Either
            // way they must be counted after the opening.
            raw.exec("INSERT INTO stock_movements (id, product_id, qty_change, type, created_at, "
                     "device_id) VALUES ('later', 'p-0', 9, 'purchase', 1, 'd')");
            raw.exec("INSERT INTO products (id, name, unit, cost_price, sell_price, created_at, "
                     "updated_at) VALUES ('later', 'Kopi Belakangan', 'pcs', 1, 2, 0, 0)");
        }
        m_db->db = std::make_unique<AppDatabase>([dir] { return dir; });
        // Connected before open(), so an announcement made during the opening is not missed.
        QSignalSpy preparing(&db(), &AppDatabase::preparingData);
        QVERIFY(!await(db().open()));
        // Waits for a job sent after the opening; the event loop then runs once to deliver signals
        // queued from another thread. Without both, a missing announcement could just be a late
        // one.
        await(db().run([](SQLite::Database &) {}));
        QCoreApplication::processEvents();
        QCOMPARE(preparing.size() > 0, announced);
        // For the two rows without an announcement this is the sign that the repair took place, so
        // structure, sums and index are each asked.
        QVERIFY(await(db().run([](SQLite::Database &c) {
            return schema::derivedDataInPlace(c) && StockBalancesTable::wrongRows(c) == 0 &&
                   ProductSearchTable::isRight(c);
        })));
        // "Tersembunyi" finds the renamed products in the row that damaged the index and nothing
        // in the others. "belakangan" finds the product added just before opening, and "SU" is a
        // query of two letters.
        QCOMPARE(searchesThatDiffer({u"Tersembunyi"_s, u"belakangan"_s, u"kopi"_s, u"SU"_s}),
                 QStringList());
    }
};

// Runs the tests with a QCoreApplication and no window system, which is enough for the signals and
// events used here.
QTEST_GUILESS_MAIN(TestDerivedData)
#include "tst_derived_data.moc"
