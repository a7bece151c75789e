#include "data/db/tables/product_search_table.h"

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

struct Trigger
{
    QByteArray name;
    QByteArray sql;
};

const QByteArray kAdd = "INSERT INTO \"product_search\" (rowid, \"name\", \"sku\") VALUES "
                        "(NEW.rowid, NEW.\"name\", NEW.\"sku\");";
// An index over another table's rows forgets a row by the values it was
// given for it, which are the row's values before the change.
const QByteArray kForget = "INSERT INTO \"product_search\" (\"product_search\", rowid, \"name\", "
                           "\"sku\") VALUES ('delete', OLD.rowid, OLD.\"name\", OLD.\"sku\");";

const std::vector<Trigger> &triggers()
{
    static const std::vector<Trigger> all = {
        {"product_search_insert",
         "CREATE TRIGGER \"product_search_insert\" AFTER INSERT ON \"products\" BEGIN " + kAdd +
             " END"},
        {"product_search_delete",
         "CREATE TRIGGER \"product_search_delete\" AFTER DELETE ON \"products\" BEGIN " + kForget +
             " END"},
        {"product_search_update",
         "CREATE TRIGGER \"product_search_update\" AFTER UPDATE ON \"products\" WHEN OLD.rowid IS "
         "NOT NEW.rowid OR OLD.\"name\" IS NOT NEW.\"name\" OR OLD.\"sku\" IS NOT NEW.\"sku\" "
         "BEGIN " +
             kForget + " " + kAdd + " END"},
    };
    return all;
}

bool inPlaceTable(SQLite::Database &db)
{
    SQLite::Statement st(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, kName);
    return st.executeStep() && QByteArray(st.getColumn(0).getText()) == kCreateTable;
}

} // namespace

bool exists(SQLite::Database &db)
{
    SQLite::Statement st(
        db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'product_search'");
    return st.executeStep();
}

bool usable(SQLite::Database &db)
{
    SQLite::Statement st(
        db, "SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND name "
            "= 'product_search') OR (type = 'trigger' AND name = 'product_search_insert')");
    return st.executeStep() && st.getColumn(0).getInt() == 2;
}

bool inPlace(SQLite::Database &db)
{
    // One look at the schema: the index and every trigger as made here.
    QByteArray names = "'product_search'";
    for (const Trigger &t : triggers())
        names += ", '" + t.name + "'";
    SQLite::Statement st(
        db, QByteArray("SELECT type, name, sql FROM sqlite_master WHERE name IN (" + names + ")")
                .constData());
    size_t found = 0;
    while (st.executeStep()) {
        const QByteArray type = st.getColumn(0).getText();
        const QByteArray name = st.getColumn(1).getText();
        const QByteArray sql = st.getColumn(2).getText();
        if (type == "trigger" ? !isOwnTrigger(name.constData(), sql.constData())
                              : type != "table" || sql != kCreateTable)
            return false;
        ++found;
    }
    return found == triggers().size() + 1;
}

void dropTriggers(SQLite::Database &db)
{
    for (const Trigger &t : triggers())
        db.exec(QByteArray("DROP TRIGGER IF EXISTS \"" + t.name + "\"").constData());
}

void createTriggers(SQLite::Database &db)
{
    for (const Trigger &t : triggers())
        db.exec(t.sql.constData());
}

void build(SQLite::Database &db)
{
    dropTriggers(db);
    if (exists(db) && !inPlaceTable(db))
        db.exec("DROP TABLE \"product_search\"");
    if (!exists(db))
        db.exec(kCreateTable);
    createTriggers(db);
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
        return false;
    }
}

std::optional<QString> matchQuery(const QString &typed)
{
    QStringList phrases;
    QString run;
    const auto flush = [&] {
        // Characters, not UTF-16 units: the tokenizer counts characters.
        if (run.toUcs4().size() >= 3) {
            QString quoted = run;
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
    flush();
    if (phrases.isEmpty())
        return std::nullopt;
    return phrases.join(u" AND "_s);
}

bool isOwnTrigger(const char *name, const char *sql)
{
    if (!name || !sql)
        return false;
    for (const Trigger &t : triggers()) {
        if (t.name == name)
            return t.sql == sql;
    }
    return false;
}

} // namespace warmika::ProductSearchTable
