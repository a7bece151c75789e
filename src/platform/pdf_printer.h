#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace warmika {

// Prints a finished PDF document through the system's print dialog.
class PdfPrinter
{
public:
    virtual ~PdfPrinter() = default;

    // True when the pages went to a printer, false when the user cancelled the
    // dialog. A document that cannot be read fails the future.
    virtual QFuture<bool> printPdf(const QByteArray &pdf, const QString &jobName) = 0;
};

} // namespace warmika
