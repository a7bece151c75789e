#include "data/db/schema_check.h"

#include "data/db/schema.h"
#include "data/db/tables/enums.h"
#include "data/db/text_limits.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika::schemacheck {

namespace {

struct Column
{
    QString name;
    QString type;
    bool notNull = false;
    bool hasDefault = false;
    int primaryKey = 0; // its place in the key, from 1; 0 when not in it
    bool generated = false;
};

// By name in lower case, as SQLite compares column names.
using Columns = QMap<QString, Column>;

QString text(SQLite::Statement &st, int index)
{
    return QString::fromStdString(st.getColumn(index).getString());
}

// Makes a name usable where SQL takes no bound parameter; an embedded quote is doubled, so a"b
// becomes "a""b".
QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

QStringList tablesOf(SQLite::Database &db)
{
    QStringList names;
    // An underscore is a wildcard in LIKE, hence the escape: SQLite's internal tables such as
    // sqlite_sequence are left out, but not a table called sqlitex.
    SQLite::Statement st(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite\\_%' ESCAPE '\\'");
    while (st.executeStep())
        names << text(st, 0);
    return names;
}

// The name is compared exactly, case included, and a view of that name does not count.
bool hasTable(SQLite::Database &db, const QString &table)
{
    SQLite::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, table.toStdString());
    return st.executeStep();
}

// Gives an empty map, not an error, for a table the database does not have.
Columns columnsOf(SQLite::Database &db, const QString &table)
{
    Columns columns;
    // table_xinfo rather than table_info, because the latter leaves generated columns out.
    SQLite::Statement st(db, "SELECT name, type, \"notnull\", dflt_value IS NOT NULL, pk, hidden "
                             "FROM pragma_table_xinfo(?)");
    st.bind(1, table.toStdString());
    while (st.executeStep()) {
        Column c;
        c.name = text(st, 0);
        c.type = text(st, 1);
        c.notNull = st.getColumn(2).getInt() != 0;
        c.hasDefault = st.getColumn(3).getInt() != 0;
        c.primaryKey = st.getColumn(4).getInt();
        // hidden is 0 for an ordinary column and 2 or 3 for a generated one.
        c.generated = st.getColumn(5).getInt() != 0;
        columns.insert(c.name.toLower(), c);
    }
    return columns;
}

// SQLite's type affinity of a declared type.
QString affinity(const QString &declared)
{
    const QString t = declared.toUpper();
    // The first hit wins, so the order of the tests matters: FLOATING POINT gives INTEGER because
    // POINT contains INT, VARCHAR(20) gives TEXT, and DECIMAL(10,2) falls through to NUMERIC.
    if (t.contains(u"INT"_s))
        return u"INTEGER"_s;
    if (t.contains(u"CHAR"_s) || t.contains(u"CLOB"_s) || t.contains(u"TEXT"_s))
        return u"TEXT"_s;
    if (t.isEmpty() || t.contains(u"BLOB"_s))
        return u"BLOB"_s;
    if (t.contains(u"REAL"_s) || t.contains(u"FLOA"_s) || t.contains(u"DOUB"_s))
        return u"REAL"_s;
    return u"NUMERIC"_s;
}

// The CHECK rules of a CREATE TABLE statement, without spaces, quotes or case,
// so the same rule written another way compares equal.
QSet<QString> checksOf(const QString &createSql)
{
    QSet<QString> checks;
    const QString sql = createSql;
    const qsizetype n = sql.size();
    // The closing character awaited while the scan is inside a quoted name or text, null outside.
    // It keeps the word CHECK in a default text or a column name from being taken for a rule. A
    // doubled quote closes and reopens at once, which comes to the same.
    QChar quote;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            continue;
        }
        // Without this the tail of a longer name, such as recheck, would match.
        const bool wordStart =
            i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_');
        if (!wordStart || sql.mid(i, 5).compare(u"CHECK"_s, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype j = i + 5;
        while (j < n && sql.at(j).isSpace())
            ++j;
        // Also drops longer words such as checked, whose next character is no bracket.
        if (j >= n || sql.at(j) != u'(')
            continue;
        int depth = 0;
        QChar inner;
        QString rule;
        // Starts on the opening bracket, so depth is 1 after the first character and returns to 0
        // at its partner; brackets nested in the rule do not end it. CHECK ("qty" > 0) and
        // check(qty>0) both become (qty>0).
        for (; j < n; ++j) {
            const QChar d = sql.at(j);
            if (!inner.isNull()) {
                if (d == inner)
                    inner = QChar();
                // Spaces inside quotes are kept, since they are part of the value.
                if (d != u'"')
                    rule += d.toLower();
                continue;
            }
            if (d == u'\'' || d == u'"') {
                inner = d;
                // Single quotes stay in the rule so that the text 'a' differs from a column named
                // a; double quotes only wrap a name and go.
                if (d == u'\'')
                    rule += d;
                continue;
            }
            if (d == u'(')
                ++depth;
            else if (d == u')')
                --depth;
            if (!d.isSpace())
                rule += d.toLower();
            if (depth == 0)
                break;
        }
        checks.insert(rule);
        // Continues after the closing bracket, so the rule's own text is not scanned again.
        i = j;
    }
    return checks;
}

// Empty when the table is missing, which checksOf() turns into an empty set.
QString createSqlOf(SQLite::Database &db, const QString &table)
{
    SQLite::Statement st(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, table.toStdString());
    return st.executeStep() ? text(st, 0) : QString();
}

// The unique indexes of a table other than its primary key, each as its
// column list.
QMap<QString, QString> uniqueIndexesOf(SQLite::Database &db, const QString &table)
{
    // Index name to column list. The name serves for messages; the comparison uses the list.
    QMap<QString, QString> indexes;
    SQLite::Statement list(db, "SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND "
                               "origin <> 'pk'");
    list.bind(1, table.toStdString());
    while (list.executeStep()) {
        const QString index = text(list, 0);
        // The order within the index is kept, so a unique index on (a, b) reads "a,b" and differs
        // from one on (b, a).
        SQLite::Statement info(db, "SELECT name FROM pragma_index_info(?) ORDER BY seqno");
        info.bind(1, index.toStdString());
        QStringList columns;
        while (info.executeStep())
            columns << text(info, 0).toLower();
        indexes.insert(index, columns.join(u','));
    }
    return indexes;
}

bool withoutRowId(SQLite::Database &db, const QString &table)
{
    // Limited to main, so a temporary or attached table of the same name is not the one judged.
    SQLite::Statement st(db, "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?");
    st.bind(1, table.toStdString());
    return st.executeStep() && st.getColumn(0).getInt() != 0;
}

// The program's own tables, made in memory: as of `version`, as the current
// creation makes them, and with what every opening adds.
struct Reference
{
    std::unique_ptr<SQLite::Database> ofVersion;
    std::unique_ptr<SQLite::Database> current;
    std::unique_ptr<SQLite::Database> opened;
};

// Each :memory: connection is a database of its own, which disappears with the returned pointer;
// the references therefore cannot mix.
std::unique_ptr<SQLite::Database> scratch()
{
    return std::make_unique<SQLite::Database>(":memory:",
                                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
}

Reference referenceFor(int version)
{
    Reference r{scratch(), scratch(), scratch()};
    schema::createAsOfVersion(*r.ofVersion, version);
    schema::createAll(*r.current);
    schema::createAll(*r.opened);
    // Has to follow createAll(), because it also adds columns to tables that must already exist.
    schema::createSideTables(*r.opened);
    return r;
}

// Reports the first difference that matters for one column, or an empty string. Types are compared
// by affinity, so VARCHAR(50) passes for TEXT. A default the program does not declare is accepted;
// a lost one is not.
QString columnProblem(const QString &table, const Column &want, const Column &got)
{
    // SQLite refuses an INSERT or UPDATE that sets a generated column.
    if (got.generated)
        return u"kolom \"%1\" di tabel \"%2\" adalah kolom hitungan"_s.arg(want.name, table);
    if (affinity(got.type) != affinity(want.type)) {
        return u"kolom \"%1\" di tabel \"%2\" bertipe %3, seharusnya %4"_s.arg(
            want.name, table, got.type.isEmpty() ? u"tanpa tipe"_s : got.type, want.type);
    }
    if (got.notNull != want.notNull) {
        return want.notNull
                   ? u"kolom \"%1\" di tabel \"%2\" boleh kosong, seharusnya wajib diisi"_s.arg(
                         want.name, table)
                   : u"kolom \"%1\" di tabel \"%2\" wajib diisi, seharusnya boleh kosong"_s.arg(
                         want.name, table);
    }
    if (want.hasDefault && !got.hasDefault)
        return u"kolom \"%1\" di tabel \"%2\" tidak punya nilai bawaan"_s.arg(want.name, table);
    // Compares the place in the key, so the same columns in another order are a difference too.
    if (got.primaryKey != want.primaryKey)
        return u"kunci utama tabel \"%1\" berbeda"_s.arg(table);
    return {};
}

// Judges one table of the file. A missing table is a problem only if the file's own version should
// have it; otherwise it is made later.
QString problemOfTable(SQLite::Database &db, const Reference &ref, const QString &table,
                       int version)
{
    const bool ofVersion = hasTable(*ref.ofVersion, table);
    if (!hasTable(db, table))
        return ofVersion ? u"tabel \"%1\" tidak ada"_s.arg(table) : QString();
    if (withoutRowId(db, table))
        return u"tabel \"%1\" dibuat tanpa rowid"_s.arg(table);

    // `opened` has the columns added on every opening, `current` does not. The difference
    // separates a column that may already be there from one an upgrade step still has to add.
    const Columns opened = columnsOf(*ref.opened, table);
    const Columns current = columnsOf(*ref.current, table);
    // A table of a later version is made by the upgrade only when missing, so
    // one already there must be whole.
    const Columns required = ofVersion ? columnsOf(*ref.ofVersion, table) : current;
    const Columns got = columnsOf(db, table);
    // A known column that is absent is a problem only when required. One that is present must
    // match its declaration, whether it was required or added on opening.
    for (auto it = opened.cbegin(); it != opened.cend(); ++it) {
        const Column &want = it.value();
        const auto found = got.constFind(it.key());
        if (found == got.cend()) {
            if (required.contains(it.key()))
                return u"tabel \"%1\" tidak punya kolom \"%2\""_s.arg(table, want.name);
            continue; // added when the file is opened or upgraded
        }
        // The upgrade adds it: one already there would stop the upgrade.
        if (ofVersion && current.contains(it.key()) && !required.contains(it.key())) {
            return u"kolom \"%1\" di tabel \"%2\" sudah ada, padahal berkas versi %3 belum "
                   u"memilikinya"_s.arg(want.name, table)
                       .arg(version);
        }
        if (const QString problem = columnProblem(table, want, found.value()); !problem.isEmpty())
            return problem;
    }
    for (auto it = got.cbegin(); it != got.cend(); ++it) {
        const Column &extra = it.value();
        if (opened.contains(it.key()))
            continue;
        // The program's inserts leave other columns out: they must take that.
        if (extra.notNull && !extra.hasDefault)
            return u"tabel \"%1\" punya kolom wajib \"%2\" yang tidak dikenal program"_s.arg(
                table, extra.name);
        // A key widened by an unknown column shows only here: with a key of (id, x), id still has
        // place 1 and passes columnProblem().
        if (extra.primaryKey != 0)
            return u"kunci utama tabel \"%1\" berbeda"_s.arg(table);
    }

    // Compared one way: an unknown rule could reject rows the program writes, while a rule the
    // file lacks blocks nothing and passes.
    const QSet<QString> allowedChecks = checksOf(createSqlOf(*ref.opened, table));
    for (const QString &rule : checksOf(createSqlOf(db, table))) {
        if (!allowedChecks.contains(rule))
            return u"tabel \"%1\" punya aturan yang tidak dikenal program: CHECK %2"_s.arg(table,
                                                                                           rule);
    }
    const QMap<QString, QString> ownUnique = uniqueIndexesOf(*ref.opened, table);
    const QMap<QString, QString> gotUnique = uniqueIndexesOf(db, table);
    for (auto it = gotUnique.cbegin(); it != gotUnique.cend(); ++it) {
        // Matches by column list, so an index with another name over the same columns is accepted.
        if (!ownUnique.values().contains(it.value()))
            return u"tabel \"%1\" punya indeks unik \"%2\" yang tidak dikenal program"_s.arg(
                table, it.key());
    }
    return {};
}

template <typename Enum, size_t N>
QStringList storedForms(const Enum (&values)[N])
{
    QStringList forms;
    for (const Enum value : values)
        forms << toStored(value);
    return forms;
}

// The columns whose text must be one of the program's stored forms.
QStringList knownFormsOf(const QString &table, const QString &column)
{
    using T = StockMovementType;
    using M = PaymentMethod;
    using S = TransactionStatus;
    // An empty result means the column is not limited to fixed forms. A new value of one of these
    // enums must be added to its array here, or valueProblem() reports files that hold it.
    if (table == u"stock_movements"_s && column == u"type"_s) {
        static const T all[] = {T::initial, T::purchase,    T::sale,       T::adjustment,
                                T::opname,  T::returnStock, T::transferIn, T::transferOut};
        return storedForms(all);
    }
    if (table == u"transactions"_s && column == u"payment_method"_s) {
        static const M all[] = {M::cash, M::qris, M::transfer, M::edc, M::credit, M::other};
        return storedForms(all);
    }
    if (table == u"transactions"_s && column == u"status"_s) {
        static const S all[] = {S::completed, S::voidStatus, S::refunded};
        return storedForms(all);
    }
    return {};
}

// One test on a column's values, with the message to return when a row meets the condition.
struct ValueRule
{
    QString column;
    QString condition; // true for a value the program cannot use
    QString problem;
    QStringList bound; // the condition's parameters
};

// Works on the reference's columns, so type and nullability are what the program declares. Columns
// of other affinities than INTEGER and TEXT get no rule.
std::vector<ValueRule> valueRulesOf(const QString &table, const Columns &columns)
{
    std::vector<ValueRule> rules;
    for (const Column &c : columns) {
        const QString name = quoted(c.name);
        // Completes the list in the typeof() tests: a nullable column gets NOT IN ('integer',
        // 'null'). The other conditions need no such case, as they yield NULL for a NULL value and
        // so do not match.
        const QString allowNull = c.notNull ? QString() : u", 'null'"_s;
        const QString where = u"kolom \"%1\" di tabel \"%2\" "_s.arg(c.name, table);
        const QString kind = affinity(c.type);
        // The declared type alone proves nothing about the values: SQLite stores 'abc' in an
        // INTEGER column as text.
        if (kind == u"INTEGER"_s) {
            rules.push_back({c.name,
                             u"typeof(%1) NOT IN ('integer'%2)"_s.arg(name, allowNull),
                             where + u"berisi nilai yang bukan angka bulat"_s,
                             {}});
        } else if (kind == u"TEXT"_s) {
            rules.push_back({c.name,
                             u"typeof(%1) NOT IN ('text'%2)"_s.arg(name, allowNull),
                             where + u"berisi nilai yang bukan teks"_s,
                             {}});
            const int limit = TextLimits::of(table, c.name);
            rules.push_back({c.name,
                             u"length(%1) > %2"_s.arg(name).arg(limit),
                             where + u"berisi teks lebih dari %1 karakter"_s.arg(limit),
                             {}});
            const QStringList forms = knownFormsOf(table, c.name);
            if (!forms.isEmpty()) {
                // One placeholder per form; three forms give NOT IN (?, ?, ?), and the forms
                // travel in `bound`.
                QStringList marks;
                for (qsizetype i = 0; i < forms.size(); ++i)
                    marks << u"?"_s;
                rules.push_back({c.name, u"%1 NOT IN (%2)"_s.arg(name, marks.join(u", "_s)),
                                 where + u"berisi nilai yang tidak dikenal program"_s, forms});
            }
        }
    }
    return rules;
}

} // namespace

QString tableProblem(SQLite::Database &db, int version)
{
    const Reference ref = referenceFor(version);
    // Driven by the reference's tables, so tables the program does not know are not looked at.
    for (const QString &table : tablesOf(*ref.opened)) {
        if (const QString problem = problemOfTable(db, ref, table, version); !problem.isEmpty())
            return problem;
    }
    return {};
}

QString valueProblem(SQLite::Database &db)
{
    auto opened = scratch();
    schema::createAll(*opened);
    schema::createSideTables(*opened);
    for (const QString &table : tablesOf(*opened)) {
        // A table made on opening may be absent from the file.
        if (!hasTable(db, table))
            continue;
        const std::vector<ValueRule> rules = valueRulesOf(table, columnsOf(*opened, table));
        if (rules.empty())
            continue;
        // One pass over the table; which rule it broke is asked only then.
        QStringList any;
        // The CASE yields the position of the first rule the row broke: a row breaking rules 2 and
        // 5 gives 2.
        QStringList which;
        for (size_t i = 0; i < rules.size(); ++i) {
            any << u'(' + rules[i].condition + u')';
            which << u"WHEN "_s + rules[i].condition + u" THEN "_s + QString::number(i);
        }
        // With two rules: SELECT CASE WHEN c0 THEN 0 WHEN c1 THEN 1 END FROM "t" WHERE (c0) OR
        // (c1) LIMIT 1. A row gets through WHERE only if some condition holds, so the CASE is not
        // NULL, and the search ends at the first such row.
        const QString sql = u"SELECT CASE "_s + which.join(u' ') + u" END FROM "_s + quoted(table) +
                            u" WHERE "_s + any.join(u" OR "_s) + u" LIMIT 1"_s;
        SQLite::Statement st(db, sql.toStdString());
        int index = 1;
        // Every condition stands in the SQL twice, first in the CASE and then in the WHERE, so the
        // values are bound twice in rule order with the index running on. Six payment forms and
        // three statuses fill parameters 1 to 9, then 10 to 18.
        for (int pass = 0; pass < 2; ++pass) {
            for (const ValueRule &rule : rules) {
                for (const QString &value : rule.bound)
                    st.bind(index++, value.toStdString());
            }
        }
        if (st.executeStep())
            return rules.at(size_t(st.getColumn(0).getInt())).problem;
    }
    return {};
}

} // namespace warmika::schemacheck
