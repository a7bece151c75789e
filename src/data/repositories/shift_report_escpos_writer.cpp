/*
 * Lays a shift's report out as printer bytes in one pass: a centred heading, the facts, then each
 * section with its lines, and the cut. The wording and the choice of sections come from
 * ShiftReport; the order of the calls here is the order on paper.
 */
#include "data/repositories/shift_report_escpos_writer.h"

#include "core/escpos_builder.h"

using namespace Qt::StringLiterals;

namespace warmika {

QByteArray ShiftReportEscPosWriter::render(const ShiftReport &report, int columns)
{
    using Align = EscPosBuilder::Align;
    EscPosBuilder out(columns);
    out.initialise().align(Align::Centre);
    out.bold(true).line(report.storeName.isEmpty() ? u"Toko"_s : report.storeName);
    out.size(1, 2).line(report.title().toUpper()).size(1, 1).bold(false);
    out.align(Align::Left).rule('=');
    for (const auto &[label, value] : report.facts())
        out.columns(label + u':', value);
    for (ShiftReport::Section section : report.sections()) {
        out.rule('-');
        out.bold(true).line(ShiftReport::sectionTitle(section).toUpper()).bold(false);
        for (const ShiftReportLine &line : report.linesOf(section)) {
            QString label = line.label;
            if (const QString count = ShiftReport::countText(line); !count.isEmpty())
                label += u" ("_s + count + u')';
            // Bold follows the line's total flag and is switched off again, so a total does not
            // carry into the next line.
            out.bold(line.total).columns(label, ShiftReport::valueText(line)).bold(false);
        }
    }
    out.rule('=');
    out.feedAndCut();
    return out.bytes();
}

} // namespace warmika
