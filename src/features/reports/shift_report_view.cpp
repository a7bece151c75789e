/*
 * Lays out a shift report as a column of cards, one for its facts and one for each section the
 * report lists. Both card builders start from card(), which makes the frame and heading, and then
 * append rows to that frame's layout. The view is filled once in its constructor and stores no
 * report, so other figures need a new view.
 */
#include "features/reports/shift_report_view.h"

#include "ui/report_line_row.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QFrame *card(const QString &name, const QString &title, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setProperty("card", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(4);
    auto *heading = new QLabel(title, frame);
    heading->setProperty("role", u"title"_s);
    column->addWidget(heading);
    return frame;
}

// Picks the colour role for a value. Just the line keyed "difference" gets one: -5000 gives
// "error", 5000 gives "success", and 0 stays plain like the other lines.
QString toneOf(const ShiftReportLine &line)
{
    if (line.key != u"difference"_s || line.amount == 0)
        return {};
    return line.amount < 0 ? u"error"_s : u"success"_s;
}

} // namespace

ShiftReportView::ShiftReportView(const ShiftReport &report, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"shiftReportView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(factsCard(report));
    for (ShiftReport::Section section : report.sections())
        column->addWidget(sectionCard(report, section));
}

QWidget *ShiftReportView::factsCard(const ShiftReport &report)
{
    QFrame *frame = card(u"reportFacts"_s, report.storeName, this);
    for (const auto &[label, value] : report.facts())
        frame->layout()->addWidget(new ReportLineRow(label, value, false, {}, frame));
    return frame;
}

QWidget *ShiftReportView::sectionCard(const ShiftReport &report, ShiftReport::Section section)
{
    // The object name carries the enum's number, so reordering the values of Section renames the
    // cards.
    QFrame *frame = card(u"section_"_s + QString::number(int(section)),
                         ShiftReport::sectionTitle(section), this);
    for (const ShiftReportLine &line : report.linesOf(section)) {
        auto *row = new ReportLineRow(line.label, QString(), line.total,
                                      ShiftReport::countText(line), frame);
        // Rows are named by the line's key, not its label, so a reworded label leaves the name
        // alone.
        row->setObjectName(u"line_"_s + line.key);
        // The row was built with an empty value because text and tone are set together here.
        row->setValue(ShiftReport::valueText(line), toneOf(line));
        frame->layout()->addWidget(row);
    }
    return frame;
}

} // namespace warmika
