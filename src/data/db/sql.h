#pragma once

#include "data/db/tables/table_support.h"

#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <initializer_list>

namespace warmika::sql {

// Binds one value at a 1-based parameter index.
void bind(SQLite::Statement &statement, int index, const SqlValue &value);

// Binds values to parameters 1..n in order.
void bindAll(SQLite::Statement &statement, std::initializer_list<SqlValue> values);

SQLite::Statement prepare(SQLite::Database &db, const QString &sql);

// INSERT of the given columns. A required column that is missing fails before any
// SQL runs, naming the column.
void insertRow(SQLite::Database &db, const TableInfo &table, const ColumnValues &values);

// On a worker's thread the inserts stay prepared for the next row of the same
// columns; they are let go here, which the worker does before its connection
// closes.
void forgetStatements();

// INSERT ... ON CONFLICT (primary key) DO UPDATE of the given columns.
void insertOrUpdate(SQLite::Database &db, const TableInfo &table, const ColumnValues &values);

// UPDATE of the given columns on the row whose primary key equals `key`;
// returns the number of rows changed. Nothing to write changes nothing.
int updateByKey(SQLite::Database &db, const TableInfo &table, const ColumnValues &values,
                const QString &key);

template <typename Companion>
void insert(SQLite::Database &db, const TableInfo &table, const Companion &row)
{
    insertRow(db, table, row.toColumns());
}

} // namespace warmika::sql
