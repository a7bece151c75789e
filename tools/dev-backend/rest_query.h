#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The parts of the REST layer's query language (PostgREST's) that the program
// and the official client send. Parsing only: names are checked against the
// catalog and values bound as parameters by the caller.
namespace warmika::devbackend::rest {

// Query items in order, decoded as a form is: "+" is a space, "%2B" a plus.
QList<QPair<QString, QString>> parseQueryString(const QByteArray &encodedQuery);

struct SelectItem
{
    QString column; // "*" for every column
    QString alias;  // empty: the column's own name
};
// "*", "a,b", "label:name", quoted names; nothing for what this layer does not
// serve (embedded tables, casts, JSON paths).
std::optional<QList<SelectItem>> parseSelect(const QString &text);

// `a,"b"` as on_conflict and columns take them.
std::optional<QStringList> parseColumnList(const QString &text);

// The values of a list "(a,"b,c",d)"; nothing when it is not one.
std::optional<QStringList> parseInList(const QString &text);

enum class Op { Eq, Neq, Gt, Gte, Lt, Lte, In, Is };

struct Filter
{
    QString column;
    Op op = Op::Eq;
    bool negated = false;
    QString value;     // eq ... lte; for is: null, not_null, true, false or unknown
    QStringList items; // in
};
// `[not.]op.value` for one column; nothing when it does not parse.
std::optional<Filter> parseFilter(const QString &column, const QString &text);

struct OrderItem
{
    QString column;
    bool descending = false;
    std::optional<bool> nullsFirst;
};
std::optional<QList<OrderItem>> parseOrder(const QString &text);

struct Preferences
{
    QString resolution; // merge-duplicates, ignore-duplicates or empty
    QString returning;  // representation, minimal, headers-only or empty
    QString count;      // exact, planned, estimated or empty
    // What the reply's Preference-Applied header says was honoured.
    QByteArray applied() const;
};
// Every Prefer header of the request; unknown preferences are ignored, as the
// REST layer does unless asked to be strict.
Preferences parsePrefer(const QList<QByteArray> &headerValues);

// A name a query may give a column in its answer.
bool isPlainName(const QString &name);

} // namespace warmika::devbackend::rest
