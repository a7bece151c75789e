/*
 * Checks a shop file's shifts and their closing reports. SQL rules first look for broken relations
 * between rows, then checkWhole works out each stored Z report's cash terms again from the ledgers
 * and compares them with its lines. Findings are collected as text, and an exception becomes one
 * as well. A file without a shifts table gives an empty report.
 */
#include "reliability/shift_invariants.h"

#include "data/db/tables/z_reports_table.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/shift_ledger.h"
#include "reliability/sale_invariants.h"

#include <QTemporaryDir>

#include <limits>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;

namespace warmika::test {

namespace {

struct Rule
{
    const char *name;
    const char *sql;
};

// The gap rule leans on the one for repeated numbers. Numbers 1, 2, 4 have a maximum of 4 but a
// count of 3, so the gap shows; 1, 1, 3 have both at 3 and pass it, but the repeated 1 breaks the
// other rule.
const Rule kRules[] = {
    {"more than one open shift on a computer",
     "SELECT device_id FROM shifts s WHERE NOT EXISTS (SELECT 1 FROM z_reports z WHERE "
     "z.shift_id = s.id) GROUP BY device_id HAVING COUNT(*) > 1"},
    {"a shift closed twice",
     "SELECT shift_id FROM z_reports GROUP BY shift_id HAVING COUNT(*) > 1"},
    {"a Z number used twice",
     "SELECT device_id || ' #' || z_number FROM z_reports GROUP BY device_id, z_number HAVING "
     "COUNT(*) > 1"},
    {"a gap in the Z numbers",
     "SELECT device_id FROM z_reports GROUP BY device_id HAVING MIN(z_number) <> 1 OR "
     "MAX(z_number) <> COUNT(*)"},
    {"a Z report without its shift",
     "SELECT z.id FROM z_reports z LEFT JOIN shifts s ON s.id = z.shift_id WHERE s.id IS NULL"},
    {"difference is not counted - expected",
     "SELECT id FROM z_reports WHERE difference <> counted_cash - expected_cash"},
    {"cash moved outside a shift of its computer",
     "SELECT m.id FROM cash_movements m LEFT JOIN shifts s ON s.id = m.shift_id AND s.device_id "
     "= m.device_id WHERE s.id IS NULL"},
};

// The smallest qint64 stands for a key that is not on the lines, so a missing line is told apart
// from a stored amount of 0. The first line with the key wins.
qint64 amountOn(const QList<ShiftReportLine> &lines, const QString &key)
{
    for (const ShiftReportLine &line : lines) {
        if (line.key == key)
            return line.amount;
    }
    return std::numeric_limits<qint64>::min();
}

// The stored report against the ledgers as they stand.
void checkWhole(SQLite::Database &db, const ZReportRow &z, QStringList &violations)
{
    const QString name = u"Z #"_s + QString::number(z.zNumber);
    const std::optional<QList<ShiftReportLine>> lines = ShiftReport::linesFromStored(z.lines);
    if (!lines) {
        violations << name + u": lines cannot be read"_s;
        return;
    }
    SQLite::Statement st(db, "SELECT " + selectList(ShiftsTable::info()).toStdString() +
                                 " FROM shifts WHERE id = ?");
    st.bind(1, z.shiftId.toStdString());
    if (!st.executeStep())
        return; // the rule above names it
    const Shift shift = Shift::fromRow(st);
    const QList<ShiftReportLine> terms = shiftledger::cashTerms(db, shift);
    qint64 storedSum = 0;
    // The ledger decides which keys are looked up. Comparing term by term names the one that
    // differs; errors of +5,000 and -5,000 in two terms would cancel out in the sum.
    for (const ShiftReportLine &term : terms) {
        const qint64 stored = amountOn(*lines, term.key);
        if (stored != term.amount)
            violations << name + u": "_s + term.key + u" stored "_s + QString::number(stored) +
                              u", the ledger says "_s + QString::number(term.amount);
        storedSum += stored;
    }
    // The sum is of the stored amounts, not the ledger's, so this tests whether the report agrees
    // with itself, even when a late row has changed the ledger.
    if (storedSum != z.expectedCash || amountOn(*lines, u"expected"_s) != z.expectedCash)
        violations << name + u": expected cash is not the sum of its terms"_s;
    if (amountOn(*lines, u"counted"_s) != z.countedCash ||
        amountOn(*lines, u"difference"_s) != z.difference)
        violations << name + u": the count is not on its lines"_s;
}

} // namespace

ShiftInvariantReport checkShiftInvariants(const QString &databasePath)
{
    ShiftInvariantReport report;
    try {
        SQLite::Database db(databasePath.toStdString(), SQLite::OPEN_READWRITE);
        if (!db.tableExists("shifts"))
            return report; // a file the program has not opened since
        for (const Rule &rule : kRules) {
            SQLite::Statement st(db, rule.sql);
            while (st.executeStep()) {
                report.violations << QString::fromLatin1(rule.name) + u": "_s +
                                         QString::fromStdString(st.getColumn(0).getString());
            }
        }
        report.shifts = db.execAndGet("SELECT COUNT(*) FROM shifts").getInt();
        SQLite::Statement zs(db, "SELECT " + selectList(ZReportsTable::info()).toStdString() +
                                     " FROM z_reports");
        for (const ZReportRow &z : readRecords<ZReportRow>(zs)) {
            ++report.closed;
            checkWhole(db, z, report.violations);
        }
    } catch (const std::exception &e) {
        report.violations << u"cannot be read: "_s + QString::fromUtf8(e.what());
    }
    return report;
}

// An empty path means the copy failed; the reason is then the sole violation and both counts stay
// 0.
ShiftInvariantReport checkShiftsInCopyOfDataFile(const QString &dataDir)
{
    QTemporaryDir scratch;
    QString failure;
    const QString copy = copyOfDataFile(dataDir, scratch, failure);
    if (copy.isEmpty()) {
        ShiftInvariantReport report;
        report.violations << failure;
        return report;
    }
    return checkShiftInvariants(copy);
}

} // namespace warmika::test
