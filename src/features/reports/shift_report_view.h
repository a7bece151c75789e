#pragma once

#include "data/repositories/shift_report.h"

#include <QWidget>

namespace warmika {

// A shift's report as cards: what it is about (who, when, the invoices), then
// one card per section with its lines, the totals in bold and the difference
// in red or green.
class ShiftReportView : public QWidget
{
    Q_OBJECT

public:
    explicit ShiftReportView(const ShiftReport &report, QWidget *parent = nullptr);

private:
    QWidget *factsCard(const ShiftReport &report);
    QWidget *sectionCard(const ShiftReport &report, ShiftReport::Section section);
};

} // namespace warmika
