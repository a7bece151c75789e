/*
 * Builds parameterised INSERT, upsert and UPDATE texts from lists of column values and runs them
 * through SQLiteCpp. The writers make the column list and bind the values in the same order, so
 * the n-th mark receives the n-th value; names go into the text, values only through bind.
 * insertRow reuses compiled statements from a thread-local list when the connection has a nonzero
 * serial, and otherwise compiles one per call. That list must be emptied on its own thread before
 * the connection closes, since the statements belong to it.
 */
#include "data/db/sql.h"

#include "data/db/app_database.h"

#include <QScopeGuard>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika::sql {

namespace {

QString quoted(const char *name)
{
    return u'"' + QLatin1String(name) + u'"';
}

// The inserts of a worker's connection, prepared once: a sale writes twenty
// rows of three tables, and preparing an insert compiles the triggers of its
// table as well. Held only on a worker's thread, and let go before its
// connection closes (forgetStatements).
struct PreparedInsert
{
    // Part of the lookup key: a statement runs only on the connection it was compiled for, even
    // when another connection needs the same text.
    quint64 connection = 0;
    QString text;
    std::unique_ptr<SQLite::Statement> statement;
};
constexpr size_t kInsertsKept = 32;
thread_local std::vector<PreparedInsert> t_inserts;

SQLite::Statement &preparedInsert(SQLite::Database &db, quint64 connection, const QString &text)
{
    for (PreparedInsert &kept : t_inserts) {
        if (kept.connection == connection && kept.text == text)
            return *kept.statement;
    }
    // Drops the entry added first, however recently it was used: with 32 held, the 33rd text
    // pushes out index 0. A reference returned earlier may die here, so use it before asking for
    // another.
    if (t_inserts.size() >= kInsertsKept)
        t_inserts.erase(t_inserts.begin());
    t_inserts.push_back({connection, text, std::make_unique<SQLite::Statement>(prepare(db, text))});
    return *t_inserts.back().statement;
}

} // namespace

void forgetStatements()
{
    t_inserts.clear();
}

void bind(SQLite::Statement &statement, int index, const SqlValue &value)
{
    std::visit(
        [&](const auto &v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                statement.bind(index);
            } else if constexpr (std::is_same_v<V, qint64>) {
                // qint64 is long long, while int64_t is long on some platforms; the cast picks one
                // bind overload where the call would otherwise be ambiguous.
                statement.bind(index, static_cast<int64_t>(v));
            } else if constexpr (std::is_same_v<V, double>) {
                statement.bind(index, v);
            } else {
                // SQLiteCpp copies a std::string when binding it, so this temporary need not
                // outlive the call.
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
    // Looks only for the column's name: a null value given for a required column passes here and
    // is left to the table's NOT NULL.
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
    // The text is also the lookup key, so the same columns in another order are compiled and kept
    // separately.
    const QString text = u"INSERT INTO "_s + quoted(table.name) + u" ("_s + columns.join(u", "_s) +
                         u") VALUES ("_s + marks.join(u", "_s) + u')';
    const quint64 connection = AppDatabase::connectionSerial();
    if (connection == 0) {
        SQLite::Statement st = prepare(db, text);
        int index = 1;
        for (const ColumnValue &v : values)
            bind(st, index++, v.value);
        st.exec();
        return;
    }
    SQLite::Statement &st = preparedInsert(db, connection, text);
    // Ready for the next row however this one ends.
    const auto ready = qScopeGuard([&st] {
        // SQLite refuses new bindings until a stepped statement is reset. After a failed step the
        // reset reports that error again; tryReset returns it, whereas a throw during unwinding
        // would end the program.
        st.tryReset();
        st.clearBindings();
    });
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
    // On a conflict the row stays and the columns not given keep their values. With only the key
    // given there is nothing to set, hence DO NOTHING.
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
    // An empty SET list would be a syntax error.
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
    // The loop leaves index one past the last value: two columns take 1 and 2, the key takes 3.
    bind(st, index, key);
    return st.exec();
}

} // namespace warmika::sql
