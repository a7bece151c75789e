#pragma once

// PDF bytes read back by Qt's own reader (Qt Pdf), as a person's viewer would.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPdfDocument>

namespace warmika::test {

// Loads `bytes` into `doc` through `buffer` (which must outlive it) and waits
// until it is read; false when it cannot be.
inline bool loadPdf(QPdfDocument &doc, QBuffer &buffer, const QByteArray &bytes,
                    int timeoutMs = 30000)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    doc.load(&buffer);
    QDeadlineTimer deadline(timeoutMs);
    while (doc.status() != QPdfDocument::Status::Ready &&
           doc.status() != QPdfDocument::Status::Error && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return doc.status() == QPdfDocument::Status::Ready;
}

} // namespace warmika::test
