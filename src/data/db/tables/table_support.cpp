/*
 * Reads typed values from a SQLite statement's current row and builds quoted column lists for
 * SELECT. The optional readers test for NULL first, then delegate to the plain ones. Times go
 * through readInt() because they are stored as whole seconds.
 */
#include "data/db/tables/table_support.h"

#include "core/clock.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

namespace warmika {

QString readText(SQLite::Statement &s, int index)
{
    const SQLite::Column c = s.getColumn(index);
    // The explicit byte count keeps text with embedded zero bytes whole; a NULL column yields an
    // empty string.
    return QString::fromUtf8(static_cast<const char *>(c.getBlob()), c.getBytes());
}

std::optional<QString> readOptText(SQLite::Statement &s, int index)
{
    if (s.isColumnNull(index))
        return std::nullopt;
    return readText(s, index);
}

qint64 readInt(SQLite::Statement &s, int index)
{
    return s.getColumn(index).getInt64();
}

std::optional<qint64> readOptInt(SQLite::Statement &s, int index)
{
    if (s.isColumnNull(index))
        return std::nullopt;
    return readInt(s, index);
}

bool readBool(SQLite::Statement &s, int index)
{
    return s.getColumn(index).getInt64() != 0;
}

QDateTime readDateTime(SQLite::Statement &s, int index)
{
    return fromStoredSeconds(readInt(s, index));
}

std::optional<QDateTime> readOptDateTime(SQLite::Statement &s, int index)
{
    if (s.isColumnNull(index))
        return std::nullopt;
    return readDateTime(s, index);
}

QString selectList(const TableInfo &table, const QString &alias)
{
    QString out;
    for (const char *column : table.columns) {
        // Still empty only before the first column, so no comma leads the list.
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        if (!alias.isEmpty())
            out += alias + QLatin1Char('.');
        out += QLatin1Char('"') + QLatin1String(column) + QLatin1Char('"');
    }
    return out;
}

} // namespace warmika
