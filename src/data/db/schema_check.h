#pragma once

#include <QString>

namespace SQLite {
class Database;
}

// Whether another file's tables are the ones this program makes, and hold
// values it can use: what a backup must pass before it may take the data
// file's place. The tables are compared with the ones the program's own
// creation code makes, in a scratch database, so the comparison follows the
// schema wherever it changes.
namespace warmika::schemacheck {

// Why the tables of `db`, a file of schema `version` (1 to the current one),
// are not ones this program can upgrade and write into, in words a shop owner
// can pass on ("tabel \"products\" tidak punya kolom \"sell_price\""); empty
// when they are. Looked at: every table of that version; its columns with
// their types, what may be empty, defaults and primary keys; no column an
// upgrade step would add; no rule (CHECK) or unique index the program does
// not make; no table without row ids. Tables the program makes on opening,
// and tables of later versions, may be missing but must be right when there.
QString tableProblem(SQLite::Database &db, int version);

// Why a stored value is one the program cannot use: a text past its limit
// (TextLimits), a number where text belongs or the reverse, a kind of stock
// movement, a payment method or a sale status the program does not know.
// Empty when there is none. Reads every row of the program's tables, which
// must pass tableProblem() at the current version.
QString valueProblem(SQLite::Database &db);

} // namespace warmika::schemacheck
