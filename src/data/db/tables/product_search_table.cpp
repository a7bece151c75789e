/*
 * Makes, maintains and checks a full-text index over products, and turns a typed search into a
 * query for it. One list of SQL objects, the index and its three triggers, is what gets created,
 * dropped and compared with the file. Triggers carry single product changes into the index;
 * rebuild and clear act on it as a whole, for when the triggers were not there to follow the rows.
 */
#include "data/db/tables/product_search_table.h"

#include "data/db/tables/schema_objects.h"

#include <QStringList>

#include <QByteArray>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace warmika::ProductSearchTable {

namespace {

// No column sizes: nothing ranks the matches, the products keep their order.
constexpr const char *kCreateTable =
    "CREATE VIRTUAL TABLE \"product_search\" USING fts5(\"name\", \"sku\", content='products', "
    "content_rowid='rowid', columnsize=0, tokenize='trigram')";

const QByteArray kAdd = "INSERT INTO \"product_search\" (rowid, \"name\", \"sku\") VALUES "
                        "(NEW.rowid, NEW.\"name\", NEW.\"sku\");";
// An index over another table's rows forgets a row by the values it was
// given for it, which are the row's values before the change.
const QByteArray kForget = "INSERT INTO \"product_search\" (\"product_search\", rowid, \"name\", "
                           "\"sku\") VALUES ('delete', OLD.rowid, OLD.\"name\", OLD.\"sku\");";

// The index as made here and its triggers.
const schema_objects::Objects &objects()
{
    // The table must stay first, since build takes it with front(). The update trigger compares
    // with IS NOT because a plain <> with a NULL sku gives NULL and would miss the change. A
    // change of price alone leaves the index untouched.
    static const schema_objects::Objects all = {
        {"table", "product_search", kCreateTable},
        {"trigger", "product_search_insert",
         "CREATE TRIGGER \"product_search_insert\" AFTER INSERT ON \"products\" BEGIN " + kAdd +
             " END"},
        {"trigger", "product_search_delete",
         "CREATE TRIGGER \"product_search_delete\" AFTER DELETE ON \"products\" BEGIN " + kForget +
             " END"},
        {"trigger", "product_search_update",
         "CREATE TRIGGER \"product_search_update\" AFTER UPDATE ON \"products\" WHEN OLD.rowid IS "
         "NOT NEW.rowid OR OLD.\"name\" IS NOT NEW.\"name\" OR OLD.\"sku\" IS NOT NEW.\"sku\" "
         "BEGIN " +
             kForget + " " + kAdd + " END"},
    };
    return all;
}

} // namespace

bool exists(SQLite::Database &db)
{
    return schema_objects::tableExists(db, kName);
}

bool usable(SQLite::Database &db)
{
    return schema_objects::tableAndTriggerExist(db, kName, "product_search_insert");
}

bool inPlace(SQLite::Database &db)
{
    return schema_objects::inPlace(db, objects());
}

void dropTriggers(SQLite::Database &db)
{
    schema_objects::dropTriggers(db, objects());
}

void createTriggers(SQLite::Database &db)
{
    schema_objects::createTriggers(db, objects());
}

void build(SQLite::Database &db)
{
    // The triggers sit on products, so dropping the index would not remove them, and product
    // writes would then fail on the missing table.
    dropTriggers(db);
    // Only the table is compared here, because the triggers are already gone at this point and the
    // full list could not match.
    if (exists(db) && !schema_objects::inPlace(db, {objects().front()}))
        db.exec("DROP TABLE \"product_search\"");
    if (!exists(db))
        db.exec(kCreateTable);
    createTriggers(db);
    // A newly made index is empty and a kept one may have missed writes, so both are filled from
    // products again.
    rebuild(db);
}

void rebuild(SQLite::Database &db)
{
    db.exec("INSERT INTO \"product_search\" (\"product_search\") VALUES ('rebuild')");
}

void clear(SQLite::Database &db)
{
    db.exec("INSERT INTO \"product_search\" (\"product_search\") VALUES ('delete-all')");
}

bool isRight(SQLite::Database &db)
{
    try {
        // With rank 1 the index is compared with the products' own values.
        db.exec("INSERT INTO \"product_search\" (\"product_search\", rank) VALUES "
                "('integrity-check', 1)");
        return true;
    } catch (const SQLite::Exception &) {
        // Any SQLite error counts as not right, including the one raised when the index does not
        // exist.
        return false;
    }
}

// Typing kopi%su_100 gives the runs kopi, su and 100; su is too short and is left out, so the
// query is "kopi" AND "100". Leaving a run out only lets more products through, which the later
// LIKE sorts out.
std::optional<QString> matchQuery(const QString &typed)
{
    QStringList phrases;
    QString run;
    const auto flush = [&] {
        // Characters, not UTF-16 units: the tokenizer counts characters.
        if (run.toUcs4().size() >= 3) {
            QString quoted = run;
            // Inside an FTS5 phrase a quote is written twice; a single one would end the phrase
            // early.
            quoted.replace(u'"', u"\"\""_s);
            phrases << u'"' + quoted + u'"';
        }
        run.clear();
    };
    for (const QChar c : typed) {
        if (c == u'%' || c == u'_')
            flush();
        else
            run += c;
    }
    // The last run has no wildcard after it to end it.
    flush();
    if (phrases.isEmpty())
        return std::nullopt;
    return phrases.join(u" AND "_s);
}

bool isOwnTrigger(const char *name, const char *sql)
{
    return schema_objects::isOwnTrigger(objects(), name, sql);
}

} // namespace warmika::ProductSearchTable
