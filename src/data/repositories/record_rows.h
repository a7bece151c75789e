#pragma once

#include <QList>

#include <SQLiteCpp/Statement.h>

#include <optional>

namespace warmika {

// Every row a statement yields, each read with Record::fromRow from column 0.
template <typename Record>
QList<Record> readRecords(SQLite::Statement &statement)
{
    QList<Record> out;
    while (statement.executeStep())
        out.append(Record::fromRow(statement));
    return out;
}

// The first row a statement yields, or nothing.
template <typename Record>
std::optional<Record> readFirstRecord(SQLite::Statement &statement)
{
    if (statement.executeStep())
        return Record::fromRow(statement);
    return std::nullopt;
}

} // namespace warmika
