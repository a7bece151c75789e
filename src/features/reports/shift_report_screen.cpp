/*
 * Builds the page for one shift report and runs its printing. The constructor takes its own copy
 * of the report, and the view, the export and the print job all read that copy. Printing tries the
 * counter's receipt printer first and falls back to a PDF sent through the platform's printer. The
 * m_printing flag and the print button's action change together, so one job runs at a time.
 */
#include "features/reports/shift_report_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/receipt_printer.h"
#include "features/reports/export_menu.h"
#include "features/reports/shift_report_view.h"
#include "platform/pdf_printer.h"
#include "ui/app_theme.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"
#include "ui/notice_strip.h"
#include "ui/primary_button.h"
#include "ui/secondary_button.h"

#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ShiftReportScreen::ShiftReportScreen(AppContext &context, Navigator &navigator,
                                     const ShiftReport &report, QWidget *parent)
    : ReportPage(report.title(), parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_report(report)
{
    setObjectName(u"shiftReportScreen"_s);
    // The rows are already in m_report, so the table goes out as a finished future and an export
    // starts no read.
    m_export = new ExportMenu(m_context, m_navigator,
                              [this] { return QtFuture::makeReadyFuture(exportTable(m_report)); });
    appBar()->addActionWidget(m_export);

    QVBoxLayout *col = column();
    if (report.kind == ShiftReport::Kind::X) {
        col->addWidget(noticeStrip(u"currentReportNotice"_s, u"info"_s,
                                   u"Laporan X: angka shift sejauh ini. Shift tetap terbuka."_s,
                                   {AppTheme::color(AppTheme::kSecondaryContainer),
                                    AppTheme::color(AppTheme::kNavy),
                                    AppTheme::color(AppTheme::kOnSurface), true, 14},
                                   this));
    }
    col->addWidget(new ShiftReportView(m_report, this));
    m_print = new SecondaryButton(
        u"Cetak"_s, [this] { print(); }, this);
    m_print->setObjectName(u"printShiftReport"_s);
    m_print->setIconName(u"print"_s);
    m_print->setKeyBadge(u"F5"_s);
    col->addWidget(m_print);
    m_close = new PrimaryButton(
        u"Tutup"_s, [this] { m_navigator.pop(this); }, this);
    m_close->setObjectName(u"closeShiftReport"_s);
    m_close->setKeyBadge(u"Esc"_s);
    col->addWidget(m_close);
    col->addStretch(1);
    // The export button sits in the title bar but comes last in the Tab order, after the two
    // buttons at the foot of the page.
    setTabOrder(m_print, m_close);
    setTabOrder(m_close, m_export);
    setFocusProxy(m_print);

    // The screen must be on top before a key counts, so F5 or Esc pressed over another page
    // doesn't act on this one.
    m_keys = m_navigator.keyHub().add([this](const QKeyEvent &key) {
        if (!m_navigator.isOnTop(this))
            return false;
        if (key.key() == Qt::Key_F5) {
            print();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            m_navigator.pop(this);
            return true;
        }
        return false;
    });
}

ShiftReportScreen::~ShiftReportScreen() = default;

ExportTable ShiftReportScreen::exportTable(const ShiftReport &report)
{
    return {report.title(), report.fileName(), ShiftReport::tableHeaders(), report.tableRows()};
}

void ShiftReportScreen::print()
{
    // F5 calls print() directly and bypasses the button, so clearing the button's action alone
    // would not stop a second job.
    if (m_printing)
        return;
    m_printing = true;
    m_print->setAction({});
    // Undoes both locks. The success and failure handlers each call it first, otherwise one
    // finished job would leave printing blocked.
    const auto done = [this] {
        m_printing = false;
        m_print->setAction([this] { print(); });
    };
    // The counter's roll printer when there is one; the A4 page through the
    // print dialog otherwise.
    const auto printed = guarded::then(
        m_context.receiptPrinter().printShiftReport(m_report), this,
        [this](bool onCounter) -> QFuture<bool> {
            // True means the counter's printer took the report. It is wrapped in a ready future
            // because the PDF branch returns one too.
            if (onCounter)
                return QtFuture::makeReadyFuture(true);
            const ExportTable table = exportTable(m_report);
            return m_context.platform().pdfPrinter->printPdf(
                ReportExporter::toPdfBytes(table.title, table.headers, table.rows), table.title);
        });
    // A false result, such as from the PDF branch, unlocks printing again without claiming that
    // the report was printed.
    const auto shown = guarded::then(printed, this, [this, done](bool sent) {
        done();
        if (sent)
            m_navigator.showMessage(m_report.title() + u" dicetak."_s);
    });
    // Attached to the last future of the chain, so one handler serves both ways of printing.
    guarded::onFailed(shown, this, [this, done](const QString &error) {
        done();
        m_navigator.showMessage(u"Gagal mencetak: "_s + error);
    });
}

} // namespace warmika
