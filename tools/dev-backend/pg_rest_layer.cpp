/*
 * Answers REST calls on tables of the public schema by turning each into SQL and letting
 * PostgreSQL build the JSON. handle() restores the connection if needed and passes the call to
 * run(), which opens a transaction, takes on the caller's role, reads the table's columns from the
 * catalog and checks the query string against them. Reads and inserts then part ways, with values
 * going through a Binder that keeps placeholders and parameters in step. A refusal or database
 * error leaves run() as an exception, which rolls the transaction back before handle() turns it
 * into a reply. All calls share one connection, so role and claims are set for the transaction
 * only.
 */
#include "pg_rest_layer.h"

#include "rest_query.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

using rest::Filter;
using rest::Op;

// A refusal the layer makes before the database is asked, in the REST layer's
// own words and codes.
struct RestRefusal
{
    int status;
    QString code;
    QString message;
    // Details and hint default to JSON null, so both keys appear in an error body even when there
    // is nothing to say.
    QJsonValue details = QJsonValue::Null;
    QJsonValue hint = QJsonValue::Null;
};

struct Column
{
    QString name;
    // Written into the column definition list of an insert, so it has to stay valid SQL type
    // syntax, length or precision included.
    QString type; // as format_type() writes it
    bool inPrimaryKey = false;
};

struct Table
{
    QString name;
    QList<Column> columns;

    // Matches the exact, case-sensitive name. The pointer leads into columns and holds only while
    // this Table lives and its list is unchanged.
    const Column *find(const QString &name) const
    {
        for (const Column &column : columns) {
            if (column.name == name)
                return &column;
        }
        return nullptr;
    }
};

RestRefusal zeroByte()
{
    return {400, u"22021"_s, u"invalid byte sequence for encoding \"UTF8\": 0x00"_s};
}

// Doubles embedded quotes so that the name stays one identifier: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(u'"', u"\"\""_s);
    return u'"' + text + u'"';
}

QString qualified(const Table &table)
{
    // Naming the schema keeps the lookup independent of the session's search_path.
    return u"\"public\"."_s + quoted(table.name);
}

// Collects bound values; each call answers the placeholder to write.
class Binder
{
public:
    QString bind(const QString &value) { return bind(value.toUtf8()); }
    QString bind(const QByteArray &value)
    {
        // A text parameter ends at its first zero byte; PostgreSQL refuses the
        // byte in text anyway, so say so rather than send a shortened value.
        if (value.contains('\0'))
            throw zeroByte();
        m_params.append(value);
        // The number is the parameter's position after the append: the first value gets $1, the
        // third $3. A placeholder is therefore valid only in SQL that is sent with this same
        // Binder's params().
        return u'$' + QString::number(m_params.size());
    }
    const PgConnection::Params &params() const { return m_params; }

private:
    PgConnection::Params m_params;
};

RestRefusal unknownColumn(const Table &table, const QString &column)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the table name is not
    // replaced in turn.
    return {400, u"42703"_s, u"column %1.%2 does not exist"_s.arg(table.name, column)};
}

RestRefusal unparsable(const QString &what, const QString &text)
{
    return {400, u"PGRST100"_s, u"\"failed to parse %1 (%2)\""_s.arg(what, text)};
}

RestRefusal unknownTable(const QString &name)
{
    return {404, u"PGRST205"_s,
            u"Could not find the table 'public.%1' in the schema cache"_s.arg(name)};
}

// The table's columns as the catalog names them; only these names reach SQL.
Table lookUpTable(PgConnection &connection, const QString &name)
{
    // The name travels as a text parameter, which would end at the zero byte and could match a
    // different, shorter table name.
    if (name.contains(QChar(0)))
        throw unknownTable(name);
    // The left join keeps views and tables without a primary key; for those coalesce() turns the
    // NULL into false. System columns (attnum below 1) and dropped columns are left out. The
    // catalog query finds a table whether or not the role may read it, so a lack of rights
    // surfaces later as a database error.
    const PgResult result = connection.exec(
        u"SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), "
        "       coalesce(a.attnum = ANY (i.indkey), false), c.relname "
        "FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 "
        "     AND NOT a.attisdropped "
        "LEFT JOIN pg_catalog.pg_index i ON i.indrelid = c.oid AND i.indisprimary "
        "WHERE n.nspname = 'public' AND c.relname = $1 AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
        "ORDER BY a.attnum"_s,
        {name.toUtf8()});
    if (result.rows() == 0)
        throw unknownTable(name);
    // Each row repeats the relation's name, so the first one will do.
    Table table{result.text(0, 3), {}};
    for (int row = 0; row < result.rows(); ++row) {
        table.columns.append(
            {result.text(row, 0), result.text(row, 1), result.text(row, 2) == u"t"_s});
    }
    return table;
}

// The select list: the catalog's names, each under the name the query asked for.
QString selectList(const Table &table, const QString &selectParam)
{
    // An absent or empty select means all columns. The list serves both the plain SELECT and the
    // rows handed back by an insert.
    const std::optional<QList<rest::SelectItem>> items =
        rest::parseSelect(selectParam.isEmpty() ? u"*"_s : selectParam);
    if (!items || items->isEmpty())
        throw unparsable(u"select parameter"_s, selectParam);
    QStringList parts;
    for (const rest::SelectItem &item : *items) {
        if (item.column == u"*"_s) {
            for (const Column &column : table.columns)
                parts.append(quoted(column.name));
            continue;
        }
        const Column *column = table.find(item.column);
        if (!column)
            throw unknownColumn(table, item.column);
        // The alias comes from the request rather than the catalog, so it needs quoting as much as
        // the column does.
        parts.append(item.alias.isEmpty() ? quoted(column->name)
                                          : quoted(column->name) + u" AS "_s + quoted(item.alias));
    }
    return parts.join(u", "_s);
}

QString condition(const Column &column, const Filter &filter, Binder &binder)
{
    // Operators and IS keywords are taken from these two tables and never from the request's text.
    // A value or operator found in neither adds nothing to the expression, so the tables must
    // cover whatever rest::parseFilter() lets through.
    static const QList<QPair<Op, QString>> kComparisons{{Op::Eq, u" = "_s}, {Op::Neq, u" <> "_s},
                                                        {Op::Gt, u" > "_s}, {Op::Gte, u" >= "_s},
                                                        {Op::Lt, u" < "_s}, {Op::Lte, u" <= "_s}};
    static const QList<QPair<QString, QString>> kIs{{u"null"_s, u" IS NULL"_s},
                                                    {u"not_null"_s, u" IS NOT NULL"_s},
                                                    {u"true"_s, u" IS TRUE"_s},
                                                    {u"false"_s, u" IS FALSE"_s},
                                                    {u"unknown"_s, u" IS UNKNOWN"_s}};
    const QString name = quoted(column.name);
    QString expression;
    if (filter.op == Op::In) {
        QStringList placeholders;
        for (const QString &item : filter.items)
            placeholders.append(binder.bind(item));
        // "IN ()" is a syntax error in PostgreSQL, so an empty list becomes false and matches no
        // row; negated, NOT (false) matches every row.
        expression = placeholders.isEmpty() ? u"false"_s
                                            : name + u" IN ("_s + placeholders.join(u", "_s) + u')';
    } else if (filter.op == Op::Is) {
        for (const auto &[value, sql] : kIs) {
            if (filter.value == value)
                expression = name + sql;
        }
    } else {
        for (const auto &[op, sql] : kComparisons) {
            if (filter.op == op)
                expression = name + sql + binder.bind(filter.value);
        }
    }
    // The parentheses make NOT cover the whole comparison: a negated Eq gives NOT ("a" = $1). A
    // NULL in the column still yields NULL there, so that row is not matched.
    return filter.negated ? u"NOT ("_s + expression + u')' : expression;
}

// What the query string asks for besides the filters.
struct Query
{
    QString select;
    QString order;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
    // Optional, so that a parameter given as empty differs from one not given; without on_conflict
    // the primary key is the target.
    std::optional<QString> onConflict;
    std::optional<QString> columns;
    QList<Filter> filters;
};

qint64 nonNegative(const QString &name, const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // toLongLong() also fails on overflow, so a number beyond 64 bits is refused like "abc" or
    // "-1".
    if (!ok || value < 0)
        throw unparsable(name + u" parameter"_s, text);
    return value;
}

Query parseQuery(const Table &table, const QByteArray &encodedQuery)
{
    Query query;
    // A repeated limit or order overwrites the earlier one, while repeated filters add up. The
    // names handled here come before columns, so a column called "order" cannot be filtered on.
    for (const auto &[name, value] : rest::parseQueryString(encodedQuery)) {
        if (name == u"select"_s) {
            query.select = value;
        } else if (name == u"order"_s) {
            query.order = value;
        } else if (name == u"limit"_s) {
            query.limit = nonNegative(name, value);
        } else if (name == u"offset"_s) {
            query.offset = nonNegative(name, value);
        } else if (name == u"on_conflict"_s) {
            query.onConflict = value;
        } else if (name == u"columns"_s) {
            query.columns = value;
        } else {
            // Checked before the filter is stored, because whereClause() dereferences the found
            // column without a test.
            if (!table.find(name))
                throw unknownColumn(table, name);
            std::optional<Filter> filter = rest::parseFilter(name, value);
            if (!filter)
                throw unparsable(u"filter"_s, value);
            query.filters.append(*filter);
        }
    }
    return query;
}

QString whereClause(const Table &table, const QList<Filter> &filters, Binder &binder)
{
    QStringList conditions;
    // Each filter binds its values as its text is built, and all of them must hold at once.
    for (const Filter &filter : filters)
        conditions.append(condition(*table.find(filter.column), filter, binder));
    return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions.join(u" AND "_s);
}

QString orderClause(const Table &table, const QString &order)
{
    if (order.isEmpty())
        return {};
    const std::optional<QList<rest::OrderItem>> items = rest::parseOrder(order);
    if (!items)
        throw unparsable(u"order parameter"_s, order);
    QStringList parts;
    for (const rest::OrderItem &item : *items) {
        const Column *column = table.find(item.column);
        if (!column)
            throw unknownColumn(table, item.column);
        QString part = quoted(column->name) + (item.descending ? u" DESC"_s : u" ASC"_s);
        // Without an explicit choice PostgreSQL's default applies: NULLs last for ascending, first
        // for descending.
        if (item.nullsFirst)
            part += *item.nullsFirst ? u" NULLS FIRST"_s : u" NULLS LAST"_s;
        parts.append(part);
    }
    return u" ORDER BY "_s + parts.join(u", "_s);
}

QByteArray contentRange(qint64 first, qint64 count, std::optional<qint64> total)
{
    const QByteArray totalText = total ? QByteArray::number(*total) : QByteArray("*");
    if (count == 0)
        return "*/" + totalText;
    return QByteArray::number(first) + '-' + QByteArray::number(first + count - 1) + '/' +
           totalText;
}

// The columns a POST writes: `columns=` when given, otherwise the keys of the
// body's objects, which must then all have the same keys.
QList<const Column *> payloadColumns(const Table &table, const Query &query,
                                     const QJsonDocument &body)
{
    const RestRefusal invalidJson{400, u"PGRST102"_s, u"Empty or invalid json"_s};
    QStringList names;
    if (query.columns) {
        const std::optional<QStringList> listed = rest::parseColumnList(*query.columns);
        if (!listed)
            throw unparsable(u"columns parameter"_s, *query.columns);
        names = *listed;
    } else if (body.isObject()) {
        names = body.object().keys();
    } else {
        const QJsonArray rows = body.array();
        // The optional tells "no row seen yet" from "first row had no keys": in [{}, {"a":1}] the
        // second row is compared with an empty set and refused.
        std::optional<QSet<QString>> keys;
        for (const QJsonValue &row : rows) {
            if (!row.isObject())
                throw invalidJson;
            const QStringList rowKeys = row.toObject().keys();
            const QSet<QString> set(rowKeys.begin(), rowKeys.end());
            if (!keys) {
                keys = set;
                // Names come from the first row; the set comparison makes key order irrelevant. An
                // empty array leaves the list empty, which run() takes as nothing to write.
                names = rowKeys;
            } else if (*keys != set) {
                throw RestRefusal{400, u"PGRST102"_s, u"All object keys must match"_s};
            }
        }
    }
    QList<const Column *> columns;
    for (const QString &name : std::as_const(names)) {
        const Column *column = table.find(name);
        if (!column) {
            throw RestRefusal{400, u"PGRST204"_s,
                              u"Could not find the '%1' column of '%2' in the schema cache"_s.arg(
                                  name, table.name)};
        }
        // PostgreSQL refuses an INSERT that names a column twice, so repeats in the list collapse
        // into one. The pointers lead into the table, which must outlive the returned list.
        if (!columns.contains(column))
            columns.append(column);
    }
    return columns;
}

QString conflictTarget(const Table &table, const Query &query)
{
    QStringList names;
    if (query.onConflict) {
        const std::optional<QStringList> listed = rest::parseColumnList(*query.onConflict);
        if (!listed)
            throw unparsable(u"on_conflict parameter"_s, *query.onConflict);
        for (const QString &name : *listed) {
            const Column *column = table.find(name);
            if (!column)
                throw unknownColumn(table, name);
            names.append(quoted(column->name));
        }
    } else {
        for (const Column &column : table.columns) {
            if (column.inPrimaryKey)
                names.append(quoted(column.name));
        }
    }
    return names.join(u", "_s);
}

// The HTTP status the REST layer gives a PostgreSQL error.
int statusFor(const QString &state, bool signedIn)
{
    static const QList<QPair<QString, int>> kExact{
        {u"23503"_s, 409}, {u"23505"_s, 409}, {u"25006"_s, 405}, {u"53400"_s, 500},
        {u"P0001"_s, 400}, {u"42883"_s, 404}, {u"42P01"_s, 404}, {u"42P17"_s, 500}};
    // Exact codes go before the classes because several differ from their class: 53400 gives 500
    // while other 53 codes give 503, and P0001 gives 400 while the rest of P0 gives 500.
    for (const auto &[code, status] : kExact) {
        if (state == code)
            return status;
    }
    // Insufficient privilege depends on the caller: signed in it is 403, otherwise 401, for which
    // errorReply() adds the WWW-Authenticate header.
    if (state == u"42501"_s)
        return signedIn ? 403 : 401;
    static const QList<QPair<QString, int>> kClasses{
        {u"08"_s, 503}, {u"09"_s, 500}, {u"0L"_s, 403}, {u"0P"_s, 403}, {u"25"_s, 500},
        {u"28"_s, 403}, {u"2D"_s, 500}, {u"38"_s, 500}, {u"39"_s, 500}, {u"3B"_s, 500},
        {u"40"_s, 500}, {u"53"_s, 503}, {u"54"_s, 500}, {u"55"_s, 500}, {u"57"_s, 500},
        {u"58"_s, 500}, {u"F0"_s, 500}, {u"HV"_s, 500}, {u"P0"_s, 500}, {u"XX"_s, 500}};
    for (const auto &[prefix, status] : kClasses) {
        if (state.startsWith(prefix))
            return status;
    }
    // Whatever neither list names counts as the caller's mistake, for example 22P02 for a value
    // that does not parse as its type.
    return 400;
}

QJsonValue orNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

void addHeader(RestReply &reply, const QByteArray &name, const QByteArray &value)
{
    reply.headers.append(qMakePair(name, value));
}

RestReply errorReply(const RestRefusal &refusal)
{
    RestReply reply;
    reply.status = refusal.status;
    reply.body = QJsonDocument(QJsonObject{{u"code"_s, refusal.code},
                                           {u"details"_s, refusal.details},
                                           {u"hint"_s, refusal.hint},
                                           {u"message"_s, refusal.message}})
                     .toJson(QJsonDocument::Compact);
    addHeader(reply, "Content-Type", "application/json; charset=utf-8");
    if (refusal.status == 401)
        addHeader(reply, "WWW-Authenticate", "Bearer");
    return reply;
}

RestRefusal unreachable()
{
    return {503, u"PGRST001"_s, u"Database client error. Retrying the connection."_s};
}

} // namespace

PgRestLayer::PgRestLayer(const QString &conninfo)
    : m_connection(conninfo, u"warmika-dev-backend"_s)
{
}

RestReply PgRestLayer::handle(const RestCall &call)
{
    try {
        // A connection that dropped while idle may still look good here. The first statement then
        // fails, that call gets a 503, and the next one reconnects; the failed call is not run
        // again.
        if (m_connection.isBroken())
            m_connection.reconnect();
    } catch (const PgError &) {
        return errorReply(unreachable());
    }
    try {
        return run(call);
    } catch (const RestRefusal &refusal) {
        return errorReply(refusal);
    } catch (const PgError &e) {
        // The second test catches errors that carry a SQLSTATE but took the connection with them,
        // such as a server shutdown (57P01), which statusFor() would give as 500.
        if (e.sqlState().isEmpty() || m_connection.isBroken())
            return errorReply(unreachable());
        return errorReply({statusFor(e.sqlState(), call.role == u"authenticated"_s), e.sqlState(),
                           e.message(), orNull(e.detail()), orNull(e.hint())});
    }
}

RestReply PgRestLayer::run(const RestCall &call)
{
    // Any method other than POST is served as a read, in a read-only transaction.
    const bool write = call.method == "POST";
    const rest::Preferences prefs = rest::parsePrefer(call.preferHeaders);

    QJsonDocument body;
    if (write) {
        QJsonParseError parseError;
        // Parsed before the transaction starts, so a malformed body costs no round trip to the
        // database.
        body = QJsonDocument::fromJson(call.body, &parseError);
        if (parseError.error != QJsonParseError::NoError || (!body.isArray() && !body.isObject()))
            throw RestRefusal{400, u"PGRST102"_s, u"Empty or invalid json"_s};
    }

    PgTransaction transaction(m_connection, write ? PgTransaction::Mode::ReadWrite
                                                  : PgTransaction::Mode::ReadOnly);
    // The third argument, true, limits each setting to the current transaction. It has to run
    // inside the transaction and before the table is touched: the role decides what PostgreSQL
    // permits, and COMMIT or ROLLBACK restores the old values for the next call on this
    // connection.
    m_connection.exec(
        u"SELECT set_config('role', $1, true), "
        "set_config('request.jwt.claims', $2, true), "
        "set_config('request.method', $3, true), "
        "set_config('request.path', $4, true)"_s,
        {call.role.toUtf8(), call.claimsJson, call.method, QByteArray("/" + call.table.toUtf8())});

    // The lookup goes first because the query string is checked against its columns, so an unknown
    // table is reported ahead of any bad parameter.
    const Table table = lookUpTable(m_connection, call.table);
    const Query query = parseQuery(table, call.encodedQuery);
    const QString list = selectList(table, query.select);

    RestReply reply;
    addHeader(reply, "Content-Type", "application/json; charset=utf-8");
    const QByteArray applied = prefs.applied();
    if (!applied.isEmpty())
        addHeader(reply, "Preference-Applied", applied);

    if (!write) {
        Binder binder;
        QString sql = u"SELECT "_s + list + u" FROM "_s + qualified(table) +
                      whereClause(table, query.filters, binder) + orderClause(table, query.order);
        // Limit and offset share the filters' Binder; after two filters of one value each, the
        // limit is $3.
        if (query.limit)
            sql += u" LIMIT "_s + binder.bind(QString::number(*query.limit));
        if (query.offset)
            sql += u" OFFSET "_s + binder.bind(QString::number(*query.offset));
        // Yields a single row holding the JSON array as text and the number of rows in it, after
        // limit and offset. json_agg() over no rows is NULL, hence the coalesce() to an empty
        // array.
        const PgResult rows = m_connection.exec(
            u"SELECT coalesce(json_agg(_r), '[]'::json)::text, count(*) FROM ("_s + sql + u") _r"_s,
            binder.params());
        std::optional<qint64> total;
        if (!prefs.count.isEmpty()) {
            // The count is a statement of its own, without limit or offset, so it needs its own
            // numbering and parameters; extra ones would make the server refuse it. Under READ
            // COMMITTED each statement sees its own snapshot, so a write in between can make total
            // and rows disagree.
            Binder countBinder;
            const QString where = whereClause(table, query.filters, countBinder);
            total = m_connection
                        .exec(u"SELECT count(*) FROM "_s + qualified(table) + where,
                              countBinder.params())
                        .text(0, 0)
                        .toLongLong();
        }
        // The commit comes before the reply is filled, so a failure here still becomes an error
        // reply. The result lives in client memory and stays readable afterwards.
        transaction.commit();
        reply.body = rows.bytes(0, 0);
        addHeader(reply, "Content-Range",
                  contentRange(query.offset.value_or(0), rows.text(0, 1).toLongLong(), total));
        return reply;
    }

    if (!query.filters.isEmpty())
        throw RestRefusal{400, u"PGRST100"_s, u"filters are not served on inserts"_s};
    const QList<const Column *> columns = payloadColumns(table, query, body);
    const bool representation = prefs.returning == u"representation"_s;

    QString insert; // stays empty for an empty batch: nothing to write
    Binder binder;
    // A single object without keys inserts one row of defaults, while an empty array leaves insert
    // empty and skips the statement below.
    if (columns.isEmpty()) {
        if (body.isObject())
            insert = u"INSERT INTO "_s + qualified(table) + u" DEFAULT VALUES"_s;
    } else {
        QStringList names;
        QStringList types;
        for (const Column *column : columns) {
            names.append(quoted(column->name));
            types.append(quoted(column->name) + u' ' + column->type);
        }
        // The body goes to PostgreSQL as received, not re-serialised from the parsed document, so
        // numbers keep the digits the client sent. It is bound once and its placeholder is used
        // three times.
        const QString payload = binder.bind(call.body);
        // json_to_recordset() wants an array, so a lone {"a":1} is wrapped as [{"a":1}]. The
        // definition list gives each key its catalog type, such as "a" integer. Table columns that
        // are not listed take their defaults; a listed column that an object lacks is read as
        // NULL.
        insert = u"INSERT INTO "_s + qualified(table) + u" ("_s + names.join(u", "_s) +
                 u") SELECT "_s + names.join(u", "_s) +
                 u" FROM json_to_recordset(CASE WHEN json_typeof("_s + payload +
                 u"::json) = 'array' THEN "_s + payload + u"::json ELSE json_build_array("_s +
                 payload + u"::json) END) AS _("_s + types.join(u", "_s) + u')';
        // Without a resolution a duplicate key raises 23505, which statusFor() turns into 409.
        if (!prefs.resolution.isEmpty()) {
            insert += u" ON CONFLICT ("_s + conflictTarget(table, query) + u')';
            if (prefs.resolution == u"ignore-duplicates"_s) {
                insert += u" DO NOTHING"_s;
            } else {
                QStringList sets;
                // Each written column takes the value of the row that could not be inserted;
                // columns outside the payload keep what is stored.
                for (const QString &name : std::as_const(names))
                    sets.append(name + u" = EXCLUDED."_s + name);
                insert += u" DO UPDATE SET "_s + sets.join(u", "_s);
            }
        }
    }

    qint64 written = 0;
    if (!insert.isEmpty()) {
        // RETURNING * lets the select list name columns the payload did not have, such as a
        // generated id. Both variants keep the count in the second column, where it is read below.
        // Rows skipped by DO NOTHING are not returned and so not counted.
        const QString sql =
            u"WITH pgrst_source AS ("_s + insert + u" RETURNING *) "_s +
            (representation ? u"SELECT coalesce(json_agg(_r), '[]'::json)::text, count(*) "
                              "FROM (SELECT "_s +
                                  list + u" FROM pgrst_source) _r"_s
                            : u"SELECT '', count(*) FROM pgrst_source"_s);
        const PgResult result = m_connection.exec(sql, binder.params());
        written = result.text(0, 1).toLongLong();
        if (representation)
            reply.body = result.bytes(0, 0);
    } else if (representation) {
        reply.body = "[]";
    }
    transaction.commit();
    // Set only after COMMIT has succeeded, since a failing commit() throws past this point. An
    // empty batch sets it too.
    reply.committedWrite = true;
    reply.status = 201;
    addHeader(reply, "Content-Range",
              contentRange(0, 0, prefs.count.isEmpty() ? std::nullopt : std::optional(written)));
    return reply;
}

void PgRestLayer::setAppConfig(const QList<QPair<QString, std::optional<QString>>> &rows)
{
    // One transaction covers the whole list, so a failure on any row undoes the earlier ones. No
    // role is set here, so the statements run with the connection's own rights, and a PgError goes
    // straight to the caller.
    PgTransaction transaction(m_connection);
    for (const auto &[key, value] : rows) {
        // A value, even an empty one, is inserted or overwritten; no value removes the key, and
        // removing a key that is not there is no error.
        if (value) {
            m_connection.exec(u"INSERT INTO public.app_config (key, value) VALUES ($1, $2) "
                              "ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value"_s,
                              {key.toUtf8(), value->toUtf8()});
        } else {
            m_connection.exec(u"DELETE FROM public.app_config WHERE key = $1"_s, {key.toUtf8()});
        }
    }
    transaction.commit();
}

} // namespace warmika::devbackend
