#pragma once

#include "platform/pdf_printer.h"

namespace warmika {

// Loads the PDF with Qt Pdf, asks for a printer in the system's print dialog
// (opened window-modal, answered through the future) and draws the pages on it.
class DesktopPdfPrinter : public PdfPrinter
{
public:
    QFuture<bool> printPdf(const QByteArray &pdf, const QString &jobName) override;
};

} // namespace warmika
