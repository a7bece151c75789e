#pragma once

#include "data/repositories/printer_setup.h"
#include "data/repositories/receipt.h"
#include "data/repositories/shift_report.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>

#include <memory>

namespace warmika {

class CashierSession;
class LogoRasterizer;
class PrinterPort;
class PrinterRepository;

// The counter's receipt printer and cash drawer: what the store settings set
// up, turned into ESC/POS bytes and handed to the platform's printer port.
// Every job reads the setup as stored when it starts; a failure arrives as
// the future's exception, in the owner's words ("Printer tidak merespons").
// Printing never blocks the GUI thread, and a job always ends within the
// port's time allowance.
class ReceiptPrinter : public QObject
{
    Q_OBJECT

public:
    ReceiptPrinter(PrinterRepository &repository, CashierSession &session,
                   std::shared_ptr<PrinterPort> port, std::shared_ptr<LogoRasterizer> logos,
                   QObject *parent = nullptr);
    ~ReceiptPrinter() override;

    QFuture<PrinterSetup> setup();

    // The receipt on the counter's printer: true once printed, false when no
    // printer is set up (the caller offers the print dialog instead).
    QFuture<bool> printReceipt(const Receipt &receipt);

    // A shift's "Laporan X" or "Laporan Z" on the counter's printer, as
    // printReceipt: false when no printer is set up.
    QFuture<bool> printShiftReport(const ShiftReport &report);

    // What follows a recorded sale: the receipt printed when "Cetak otomatis
    // setelah transaksi" is on, the drawer opened for a cash sale when "Buka
    // laci kas" is on. Finishes at once when neither applies.
    QFuture<void> afterSale(const Receipt &receipt);

    // What follows a stored undo (a refund's receipt, or a voided sale's):
    // the receipt printed when printing after each transaction is on, the
    // drawer opened when `cashBack` goes out of it and "Buka laci kas" is on.
    // The opening is part of the undo's own record, like a sale's.
    QFuture<void> afterUndo(const Receipt &receipt, qint64 cashBack);

    // The counter's drawer key: the opening is recorded with whoever is on
    // duty, then the pulse goes out.
    QFuture<void> openDrawer();

    // "Tes Cetak": a short slip to the printer `setup` describes (the form as
    // typed, not yet saved).
    QFuture<void> printTest(const PrinterSetup &setup);

    static inline const QString kChooseConnection =
        QStringLiteral("Pilih dulu sambungan printernya (USB, Serial atau Jaringan).");

private:
    QFuture<void> printOn(const PrinterSetup &setup, const Receipt &receipt, bool openDrawer);
    QFuture<void> send(const PrinterSetup &setup, const QByteArray &bytes);

    PrinterRepository &m_repository;
    CashierSession &m_session;
    std::shared_ptr<PrinterPort> m_port;
    std::shared_ptr<LogoRasterizer> m_logos;
};

} // namespace warmika
