#pragma once

#include "data/db/sql.h"
#include "data/db/tables/table_support.h"
#include "data/repositories/record_rows.h"

#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <optional>
#include <stdexcept>
#include <string>

// What repositories share inside their jobs, on the job's own connection: a
// value a write needs from the file is read in the same job as the write.
namespace warmika {

// The stored value of a setting (see SettingKeys), or nothing.
std::optional<QString> readSetting(SQLite::Database &db, const QString &key);
// One insert-or-update on the key.
void writeSetting(SQLite::Database &db, const QString &key, const QString &value);

// This installation's id, made and stored the first time a job asks; every row
// a write stamps with a device carries it.
QString deviceIdOn(SQLite::Database &db);

// "SELECT <every column> FROM <table> " (rows come in the order they were added).
QString selectFrom(const TableInfo &table);

template <typename Record>
std::optional<Record> readById(SQLite::Database &db, const TableInfo &table, const QString &id)
{
    SQLite::Statement st = sql::prepare(db, selectFrom(table) + QStringLiteral("WHERE \"id\" = ?"));
    sql::bind(st, 1, id);
    return readFirstRecord<Record>(st);
}

// The row a job has just inserted, as the file stores it.
template <typename Record>
Record readBackCreated(SQLite::Database &db, const TableInfo &table, const QString &id)
{
    if (auto row = readById<Record>(db, table, id))
        return *row;
    throw std::runtime_error("Baris baru tidak ditemukan: " + std::string(table.name) + " " +
                             id.toStdString());
}

} // namespace warmika
