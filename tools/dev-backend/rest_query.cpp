/*
 * Turns the text of a REST request's query string and Prefer headers into lists and structs,
 * without touching the database. parseQueryString splits and percent-decodes first; the select,
 * column, filter and order parsers do no decoding themselves, so they need text that has already
 * been through it. Apart from the filter code, those parsers share two helpers: one cuts text at
 * separators outside quotes, the other validates and unquotes each name. They return either a
 * complete result or nothing, so one bad element rejects the whole text, whereas parsePrefer skips
 * what it does not know.
 */
#include "rest_query.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace warmika::devbackend::rest {

namespace {

QString decodeComponent(QByteArray part)
{
    // The order matters: "a+b%2Bc" becomes "a b+c", but decoding first would turn the encoded plus
    // into a space too.
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

// Splits on `separator` outside double quotes.
QStringList splitOutsideQuotes(const QString &text, QChar separator)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The quote stays in the piece for unquoteName to strip. A doubled quote toggles twice and
        // so changes nothing: `"a"",b",c` splits into `"a"",b"` and `c`.
        if (c == u'"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The last piece is added even when empty, so "" gives one empty piece and "a," gives two.
    // unquoteName refuses an empty name, which is how a stray comma fails the list.
    parts.append(current);
    return parts;
}

// A column name as written: bare, or in double quotes with "" for a quote.
std::optional<QString> unquoteName(QString text)
{
    text = text.trimmed();
    // The length check keeps a lone quote character from serving as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
        QString inner = text.mid(1, text.size() - 2);
        inner.replace(u"\"\""_s, u"\""_s);
        // A PostgreSQL identifier can be neither empty nor contain a zero character.
        if (inner.isEmpty() || inner.contains(QChar(0)))
            return std::nullopt;
        return inner;
    }
    // The excluded characters are those of the query syntax, so `data->x` or `t(a)` fails here. A
    // name with a hyphen has to come quoted.
    static const QRegularExpression kBare(u"^[^\\s\"(),:.!>-]+$"_s);
    if (!kBare.match(text).hasMatch())
        return std::nullopt;
    return text;
}

} // namespace

QList<QPair<QString, QString>> parseQueryString(const QByteArray &encodedQuery)
{
    QList<QPair<QString, QString>> items;
    // Splitting comes before decoding, so an encoded "%26" or "%3D" inside a value is not taken
    // for a separator. Repeated keys stay as separate items.
    for (const QByteArray &pair : encodedQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first equals sign divides: "a=eq.x=y" gives "a" and "eq.x=y".
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            items.append({decodeComponent(pair), QString()});
        else
            items.append(
                {decodeComponent(pair.left(equals)), decodeComponent(pair.mid(equals + 1))});
    }
    return items;
}

bool isPlainName(const QString &name)
{
    static const QRegularExpression kPlain(u"^[A-Za-z_][A-Za-z0-9_]{0,62}$"_s);
    return kPlain.match(name).hasMatch();
}

std::optional<QList<SelectItem>> parseSelect(const QString &text)
{
    QList<SelectItem> items;
    for (const QString &rawPart : splitOutsideQuotes(text, u',')) {
        const QString part = rawPart.trimmed();
        if (part == u"*"_s) {
            items.append({u"*"_s, {}});
            continue;
        }
        QString alias;
        QString columnText = part;
        // "label:name" gives two pieces and a plain name one, while a quoted `"a:b"` stays whole.
        const QStringList aliased = splitOutsideQuotes(part, u':');
        if (aliased.size() == 2) {
            alias = aliased[0].trimmed();
            columnText = aliased[1];
            if (!isPlainName(alias))
                return std::nullopt;
        } else if (aliased.size() != 1) {
            return std::nullopt; // casts ("a::text") are not served
        }
        const std::optional<QString> column = unquoteName(columnText);
        if (!column)
            return std::nullopt;
        items.append({*column, alias});
    }
    return items;
}

std::optional<QStringList> parseColumnList(const QString &text)
{
    QStringList columns;
    for (const QString &part : splitOutsideQuotes(text, u',')) {
        const std::optional<QString> column = unquoteName(part);
        if (!column)
            return std::nullopt;
        columns.append(*column);
    }
    return columns;
}

std::optional<QStringList> parseInList(const QString &text)
{
    if (!text.startsWith(u'(') || !text.endsWith(u')'))
        return std::nullopt;
    const QString inner = text.mid(1, text.size() - 2);
    QStringList values;
    QString current;
    bool quoted = false;
    // Tells an explicit empty string, `("")`, from no value at all, `()`; in both cases the
    // collected text is empty.
    bool wasQuoted = false;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (quoted) {
            // Inside quotes a backslash makes the next character literal, so `"a\"b"` yields a"b.
            // Names differ: there a quote is escaped by doubling it.
            if (c == u'\\' && i + 1 < inner.size()) {
                current.append(inner[++i]);
            } else if (c == u'"') {
                quoted = false;
            } else {
                current.append(c);
            }
        } else if (c == u'"' && current.isEmpty()) {
            // A quote opens only at the start of a value; later on, as in `(a"b)`, it is kept as
            // an ordinary character.
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            values.append(current);
            current.clear();
            wasQuoted = false;
        } else {
            current.append(c);
        }
    }
    if (quoted)
        return std::nullopt;
    // "()" gives an empty list, "(a,)" gives "a" and an empty string, and `("")` gives one empty
    // string.
    if (!current.isEmpty() || wasQuoted || !values.isEmpty())
        values.append(current);
    return values;
}

std::optional<Filter> parseFilter(const QString &column, const QString &text)
{
    Filter filter;
    filter.column = column;
    QString rest = text;
    // One prefix is removed at most; in "not.not.eq.5" the second "not" is then looked up as an
    // operator and refused.
    if (rest.startsWith(u"not."_s)) {
        filter.negated = true;
        rest = rest.mid(4);
    }
    // The first dot ends the operator, so "eq.1.5" compares with "1.5". Position 0 would mean an
    // empty operator; an empty value, as in "eq.", is allowed.
    const qsizetype dot = rest.indexOf(u'.');
    if (dot <= 0)
        return std::nullopt;
    const QString op = rest.left(dot);
    const QString value = rest.mid(dot + 1);
    static const QList<QPair<QString, Op>> kOps{
        {u"eq"_s, Op::Eq}, {u"neq"_s, Op::Neq}, {u"gt"_s, Op::Gt}, {u"gte"_s, Op::Gte},
        {u"lt"_s, Op::Lt}, {u"lte"_s, Op::Lte}, {u"in"_s, Op::In}, {u"is"_s, Op::Is}};
    const auto found = std::find_if(kOps.begin(), kOps.end(),
                                    [&op](const auto &entry) { return entry.first == op; });
    if (found == kOps.end())
        return std::nullopt;
    filter.op = found->second;
    if (filter.op == Op::In) {
        const std::optional<QStringList> items = parseInList(value);
        if (!items)
            return std::nullopt;
        filter.items = *items;
    } else if (filter.op == Op::Is) {
        static const QStringList kIsValues{u"null"_s, u"not_null"_s, u"true"_s, u"false"_s,
                                           u"unknown"_s};
        // SQL's IS takes a keyword rather than a bound parameter, so only these five words get
        // through, in any letter case.
        filter.value = value.toLower();
        if (!kIsValues.contains(filter.value))
            return std::nullopt;
    } else {
        filter.value = value;
    }
    return filter;
}

std::optional<QList<OrderItem>> parseOrder(const QString &text)
{
    QList<OrderItem> items;
    for (const QString &part : splitOutsideQuotes(text, u',')) {
        // Dots inside quotes do not split: `"a.b".desc` is column a.b, descending.
        const QStringList pieces = splitOutsideQuotes(part.trimmed(), u'.');
        const std::optional<QString> column = unquoteName(pieces.value(0));
        if (!column || pieces.size() > 3)
            return std::nullopt;
        OrderItem item{*column, false, std::nullopt};
        // A direction counts only right after the column, a nulls word there or after it:
        // "a.desc.nullslast" and "a.nullsfirst" parse, "a.nullsfirst.desc" does not. Without a
        // nulls word nullsFirst stays unset.
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QString word = pieces[i];
            if (word == u"asc"_s && i == 1)
                item.descending = false;
            else if (word == u"desc"_s && i == 1)
                item.descending = true;
            else if (word == u"nullsfirst"_s)
                item.nullsFirst = true;
            else if (word == u"nullslast"_s)
                item.nullsFirst = false;
            else
                return std::nullopt;
        }
        items.append(item);
    }
    return items;
}

Preferences parsePrefer(const QList<QByteArray> &headerValues)
{
    Preferences prefs;
    // Headers are read in order and a later recognised value replaces an earlier one:
    // "count=exact, count=planned" ends as planned.
    for (const QByteArray &header : headerValues) {
        for (const QByteArray &raw : header.split(',')) {
            const QString token = QString::fromLatin1(raw.trimmed());
            const qsizetype equals = token.indexOf(u'=');
            if (equals < 0)
                continue;
            const QString key = token.left(equals).trimmed();
            const QString value = token.mid(equals + 1).trimmed();
            // Key and value are tested together, so an unknown value leaves the field as it was
            // and applied() never echoes it.
            if (key == u"resolution"_s &&
                (value == u"merge-duplicates"_s || value == u"ignore-duplicates"_s))
                prefs.resolution = value;
            else if (key == u"return"_s && (value == u"representation"_s || value == u"minimal"_s ||
                                            value == u"headers-only"_s))
                prefs.returning = value;
            else if (key == u"count"_s &&
                     (value == u"exact"_s || value == u"planned"_s || value == u"estimated"_s))
                prefs.count = value;
        }
    }
    return prefs;
}

QByteArray Preferences::applied() const
{
    // Unset preferences are left out, and with none set the result is empty.
    QByteArrayList parts;
    if (!resolution.isEmpty())
        parts.append("resolution=" + resolution.toLatin1());
    if (!returning.isEmpty())
        parts.append("return=" + returning.toLatin1());
    if (!count.isEmpty())
        parts.append("count=" + count.toLatin1());
    return parts.join(", ");
}

} // namespace warmika::devbackend::rest
