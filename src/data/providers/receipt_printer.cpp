/*
 * Sends receipts, shift reports, test slips and drawer pulses to the counter's printer. Most calls
 * first read the stored printer setup, decide from it what is to be sent, and render the bytes for
 * its width; the test slip uses the setup it is given. All of them end in send(), which checks the
 * setup and the port before any byte goes out. Problems found on the way arrive as failed futures,
 * not as exceptions thrown at the caller.
 */
#include "data/providers/receipt_printer.h"

#include "core/clock.h"
#include "core/guarded_future.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/printer_repository.h"
#include "data/repositories/receipt_escpos_writer.h"
#include "data/repositories/shift_report_escpos_writer.h"
#include "platform/logo_rasterizer.h"
#include "platform/printer_port.h"

#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>
#include <type_traits>

namespace warmika {

namespace {

// Taken by value of its own type: a std::exception parameter would keep only
// the base of the copy it rethrows, and the owner would read "std::exception".
template <typename T, typename E>
QFuture<T> failed(E error)
{
    static_assert(std::is_base_of_v<std::exception, E>);
    return QtFuture::makeExceptionalFuture<T>(std::make_exception_ptr(std::move(error)));
}

} // namespace

ReceiptPrinter::ReceiptPrinter(PrinterRepository &repository, CashierSession &session,
                               std::shared_ptr<PrinterPort> port,
                               std::shared_ptr<LogoRasterizer> logos, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_session(session)
    , m_port(std::move(port))
    , m_logos(std::move(logos))
{
}

ReceiptPrinter::~ReceiptPrinter() = default;

QFuture<PrinterSetup> ReceiptPrinter::setup()
{
    return m_repository.getSetup();
}

QFuture<bool> ReceiptPrinter::printReceipt(const Receipt &receipt)
{
    // The setup is read again for every print, so a changed setting counts from the next one.
    return guarded::then(
        m_repository.getSetup(), this, [this, receipt](const PrinterSetup &setup) -> QFuture<bool> {
            // False means that no printer is set up and nothing was sent; a printer that fails
            // shows up as the future's exception instead.
            if (!setup.isSetUp())
                return QtFuture::makeReadyFuture(false);
            // The drawer stays shut here, whatever the setup says: printing a receipt on request
            // moves no cash.
            return guarded::then(printOn(setup, receipt, false), this, [] { return true; });
        });
}

QFuture<bool> ReceiptPrinter::printShiftReport(const ShiftReport &report)
{
    return guarded::then(
        m_repository.getSetup(), this, [this, report](const PrinterSetup &setup) -> QFuture<bool> {
            if (!setup.isSetUp())
                return QtFuture::makeReadyFuture(false);
            const QByteArray bytes = ShiftReportEscPosWriter::render(report, setup.columns());
            return guarded::then(send(setup, bytes), this, [] { return true; });
        });
}

QFuture<void> ReceiptPrinter::afterSale(const Receipt &receipt)
{
    return guarded::then(m_repository.getSetup(), this, [this, receipt](const PrinterSetup &setup) {
        // Only a cash sale needs the drawer. With automatic printing on, the opening travels in
        // the same job as the receipt; with it off, a cash sale sends the pulse alone and any
        // other sale sends nothing.
        const bool drawer =
            setup.isSetUp() && setup.openDrawer && receipt.paymentMethod == PaymentMethod::cash;
        if (setup.isSetUp() && setup.autoPrint)
            return printOn(setup, receipt, drawer);
        if (drawer)
            return send(setup, ReceiptEscPosWriter::drawerPulse());
        return QtFuture::makeReadyFuture();
    });
}

QFuture<void> ReceiptPrinter::afterUndo(const Receipt &receipt, qint64 cashBack)
{
    return guarded::then(
        m_repository.getSetup(), this, [this, receipt, cashBack](const PrinterSetup &setup) {
            // Decided by the money handed back, not by the payment method: a cashBack of 0 keeps
            // the drawer shut, while the receipt may still print.
            const bool drawer = setup.isSetUp() && setup.openDrawer && cashBack > 0;
            if (setup.isSetUp() && setup.autoPrint)
                return printOn(setup, receipt, drawer);
            if (drawer)
                return send(setup, ReceiptEscPosWriter::drawerPulse());
            return QtFuture::makeReadyFuture();
        });
}

QFuture<void> ReceiptPrinter::openDrawer()
{
    // The opening is recorded under the current cashier, or none for the owner, before the pulse
    // is sent. The same call delivers the setup to send it with.
    return guarded::then(m_repository.recordDrawerOpening(m_session.current()), this,
                         [this](const PrinterSetup &setup) {
                             return send(setup, ReceiptEscPosWriter::drawerPulse());
                         });
}

QFuture<void> ReceiptPrinter::printTest(const PrinterSetup &setup)
{
    // Works on the setup passed in, not the stored one, so the caller decides which settings are
    // tried.
    if (!setup.isSetUp())
        return failed<void>(std::runtime_error(kChooseConnection.toStdString()));
    return send(setup, ReceiptEscPosWriter::testSlip(setup.columns(), setup.describe(), nowUtc()));
}

QFuture<void> ReceiptPrinter::printOn(const PrinterSetup &setup, const Receipt &receipt,
                                      bool openDrawer)
{
    ReceiptEscPosWriter::Options options;
    options.columns = setup.columns();
    options.openDrawer = openDrawer;
    // Without a logo to draw, the receipt is rendered right here. A missing rasterizer only costs
    // the picture, not the receipt.
    if (!setup.printLogo || setup.logoPath.isEmpty() || !m_logos)
        return send(setup, ReceiptEscPosWriter::render(receipt, options));
    // Decoding and dithering a picture takes a moment: not on the GUI thread.
    const int dots = setup.dotsPerLine();
    // The worker gets copies of all it needs and never touches this object; its share in the
    // rasterizer keeps that alive until the work ends. The lambda is mutable because it puts the
    // logo into its own copy of the options.
    const auto bytes = QtConcurrent::run(
        [logos = m_logos, path = setup.logoPath, dots, receipt, options]() mutable {
            options.logo = logos->rasterize(path, ReceiptEscPosWriter::logoMaxWidth(dots),
                                            ReceiptEscPosWriter::kLogoMaxHeight);
            return ReceiptEscPosWriter::render(receipt, options);
        });
    // The port is used only after the continuation is back in this object's context, not from the
    // worker.
    return guarded::then(bytes, this,
                         [this, setup](const QByteArray &ready) { return send(setup, ready); });
}

QFuture<void> ReceiptPrinter::send(const PrinterSetup &setup, const QByteArray &bytes)
{
    // A setup with a problem fails with that text as its message, before the port is asked for
    // anything.
    if (const QString problem = setup.problem(); !problem.isEmpty())
        return failed<void>(std::runtime_error(problem.toStdString()));
    // Running without a port reads to the caller like a printer that was not found.
    if (!m_port)
        return failed<void>(PrinterError(PrinterError::Kind::NotFound));
    return m_port->send(setup.address(), bytes);
}

} // namespace warmika
