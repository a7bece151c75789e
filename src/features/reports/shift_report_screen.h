#pragma once

#include "data/repositories/shift_report.h"
#include "features/reports/report_exporter.h"
#include "features/reports/report_page.h"
#include "ui/key_hub.h"

namespace warmika {

class AppContext;
class ExportMenu;
class Navigator;
class PrimaryButton;
class SecondaryButton;
class ShiftReportView;

// "Laporan X" or "Laporan Z #n": the report as it was read or stored, printed
// on the counter's printer (or through the print dialog as an A4 PDF without
// one) with "Cetak" or F5, exported as CSV, Excel or PDF from the title bar.
// A "Laporan X" says that it closes nothing. Esc goes back.
class ShiftReportScreen : public ReportPage
{
    Q_OBJECT

public:
    ShiftReportScreen(AppContext &context, Navigator &navigator, const ShiftReport &report,
                      QWidget *parent = nullptr);
    ~ShiftReportScreen() override;

    const ShiftReport &report() const { return m_report; }
    SecondaryButton *printButton() const { return m_print; }
    bool isPrinting() const { return m_printing; }
    void print();

    // The report's table for the export: its title and file name, the rows.
    static ExportTable exportTable(const ShiftReport &report);

private:
    AppContext &m_context;
    Navigator &m_navigator;
    ShiftReport m_report;
    KeyHub::Registration m_keys;
    ExportMenu *m_export = nullptr;
    SecondaryButton *m_print = nullptr;
    PrimaryButton *m_close = nullptr;
    bool m_printing = false;
};

} // namespace warmika
