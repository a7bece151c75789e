/*
 * Lays out a shift report as a heading line and two sections of rows, the expected cash and what
 * is not cash. setReport() empties the column and builds it anew, with addSection() adding one
 * section at a time.
 */
#include "features/shifts/expected_cash_card.h"

#include "core/formatters.h"
#include "ui/report_line_row.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ExpectedCashCard::ExpectedCashCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"expectedCashCard"_s);
    setProperty("card", true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(4);
}

void ExpectedCashCard::setReport(const ShiftReport &report)
{
    // Starts from an empty column, so a second report replaces the first. A layout item does not
    // own its widget, so both are deleted; for the spacing items widget() is null and deleting
    // that does nothing. takeAt() returns null once the column is empty, which ends the loop.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *who = new QLabel(u"Shift %1 · dibuka %2"_s.arg(report.shift.person(),
                                                         formatTanggalJam(report.shift.openedAt)),
                           this);
    who->setObjectName(u"closingShiftOf"_s);
    who->setProperty("role", u"muted"_s);
    who->setWordWrap(true);
    m_column->addWidget(who);
    addSection(u"Rincian Kas Seharusnya"_s, report.linesOf(ShiftReport::Section::Cash));
    addSection(ShiftReport::sectionTitle(ShiftReport::Section::NotCash),
               report.linesOf(ShiftReport::Section::NotCash));
}

void ExpectedCashCard::addSection(const QString &title, const QList<ShiftReportLine> &lines)
{
    auto *heading = new QLabel(title, this);
    heading->setProperty("role", u"title"_s);
    m_column->addSpacing(8);
    m_column->addWidget(heading);
    // A section without lines still shows its heading.
    for (const ShiftReportLine &line : lines) {
        auto *row = new ReportLineRow(line.label, ShiftReport::valueText(line), line.total,
                                      ShiftReport::countText(line), this);
        // The object name is built from the key, so two lines with the same key would share a
        // name.
        row->setObjectName(u"line_"_s + line.key);
        m_column->addWidget(row);
    }
}

} // namespace warmika
