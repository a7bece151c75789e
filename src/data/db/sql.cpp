#include "data/db/sql.h"

#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika::sql {

namespace {

QString quoted(const char *name)
{
    return u'"' + QLatin1String(name) + u'"';
}

} // namespace

void bind(SQLite::Statement &statement, int index, const SqlValue &value)
{
    std::visit(
        [&](const auto &v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                statement.bind(index);
            } else if constexpr (std::is_same_v<V, qint64>) {
                statement.bind(index, static_cast<int64_t>(v));
            } else if constexpr (std::is_same_v<V, double>) {
                statement.bind(index, v);
            } else {
                statement.bind(index, v.toStdString());
            }
        },
        value);
}

void bindAll(SQLite::Statement &statement, std::initializer_list<SqlValue> values)
{
    int index = 1;
    for (const SqlValue &v : values)
        bind(statement, index++, v);
}

SQLite::Statement prepare(SQLite::Database &db, const QString &sql)
{
    return SQLite::Statement(db, sql.toStdString());
}

void insertRow(SQLite::Database &db, const TableInfo &table, const ColumnValues &values)
{
    for (const char *required : table.required) {
        bool found = false;
        for (const ColumnValue &v : values) {
            if (qstrcmp(v.column, required) == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            throw std::invalid_argument("Kolom wajib tidak diisi: " + std::string(table.name) +
                                        "." + required);
        }
    }
    QStringList columns;
    QStringList marks;
    for (const ColumnValue &v : values) {
        columns << quoted(v.column);
        marks << u"?"_s;
    }
    SQLite::Statement st =
        prepare(db, u"INSERT INTO "_s + quoted(table.name) + u" ("_s + columns.join(u", "_s) +
                        u") VALUES ("_s + marks.join(u", "_s) + u')');
    int index = 1;
    for (const ColumnValue &v : values)
        bind(st, index++, v.value);
    st.exec();
}

void insertOrUpdate(SQLite::Database &db, const TableInfo &table, const ColumnValues &values)
{
    QStringList columns;
    QStringList marks;
    QStringList updates;
    for (const ColumnValue &v : values) {
        columns << quoted(v.column);
        marks << u"?"_s;
        if (qstrcmp(v.column, table.primaryKey) != 0)
            updates << quoted(v.column) + u" = excluded."_s + quoted(v.column);
    }
    QString sqlText = u"INSERT INTO "_s + quoted(table.name) + u" ("_s + columns.join(u", "_s) +
                      u") VALUES ("_s + marks.join(u", "_s) + u") ON CONFLICT ("_s +
                      quoted(table.primaryKey) + u") DO "_s +
                      (updates.isEmpty() ? u"NOTHING"_s : u"UPDATE SET "_s + updates.join(u", "_s));
    SQLite::Statement st = prepare(db, sqlText);
    int index = 1;
    for (const ColumnValue &v : values)
        bind(st, index++, v.value);
    st.exec();
}

int updateByKey(SQLite::Database &db, const TableInfo &table, const ColumnValues &values,
                const QString &key)
{
    if (values.empty())
        return 0;
    QStringList sets;
    for (const ColumnValue &v : values)
        sets << quoted(v.column) + u" = ?"_s;
    SQLite::Statement st =
        prepare(db, u"UPDATE "_s + quoted(table.name) + u" SET "_s + sets.join(u", "_s) +
                        u" WHERE "_s + quoted(table.primaryKey) + u" = ?"_s);
    int index = 1;
    for (const ColumnValue &v : values)
        bind(st, index++, v.value);
    bind(st, index, key);
    return st.exec();
}

} // namespace warmika::sql
