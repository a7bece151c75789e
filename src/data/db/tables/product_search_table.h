#pragma once

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace warmika::ProductSearchTable {

// "product_search": a full-text index (SQLite's FTS5 with the trigram
// tokenizer) over the name and the code of every product, so a search of a
// large catalog looks up the products that hold what is typed instead of
// reading them all. Its content is the products table itself; triggers on
// products keep it in the same transaction as every product write, whoever
// writes. It only narrows the search down: the products it names are then
// matched with LIKE exactly as without it.
inline constexpr const char *kName = "product_search";

// Whether the index is in the file, and whether it is kept by its triggers
// too, which is what a search asks before it relies on it: one lookup of the
// schema (the index and its triggers are made and dropped together).
bool exists(SQLite::Database &db);
bool usable(SQLite::Database &db);

// Whether the index and its triggers are in the file as this program makes them.
bool inPlace(SQLite::Database &db);

// Makes the index and its triggers (an older make of either is replaced) and
// fills it from the products, in the caller's transaction.
void build(SQLite::Database &db);

// Whether the index names exactly the products' names and codes; false when it
// is damaged or out of step.
bool isRight(SQLite::Database &db);
void rebuild(SQLite::Database &db);

// Before a bulk delete (the wipe for a new owner) and after it; the wipe
// empties the index itself.
void dropTriggers(SQLite::Database &db);
void createTriggers(SQLite::Database &db);
void clear(SQLite::Database &db);

// The index's query for a search text that goes into LIKE '%text%': every run
// of at least three characters between the wildcards "%" and "_" must be
// present. Nothing when there is no such run: a trigram index cannot answer
// one or two letters, which a plain scan does.
std::optional<QString> matchQuery(const QString &typed);

// Whether `name` and `sql` are the index's own table or triggers as this
// program makes them (a backup check tells them from others).
bool isOwnTrigger(const char *name, const char *sql);

} // namespace warmika::ProductSearchTable
