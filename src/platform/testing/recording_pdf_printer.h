#pragma once

#include "platform/pdf_printer.h"

#include <QList>

#include <stdexcept>

namespace warmika::testing {

// Keeps each document it was asked to print. `answer` stands for the print
// dialog (true printed, false cancelled); `failure`, when set, fails the job.
class RecordingPdfPrinter : public PdfPrinter
{
public:
    struct Job
    {
        QByteArray pdf;
        QString name;
    };

    QList<Job> jobs;
    bool answer = true;
    QString failure;

    QFuture<bool> printPdf(const QByteArray &pdf, const QString &jobName) override
    {
        jobs.append({pdf, jobName});
        if (!failure.isEmpty()) {
            return QtFuture::makeExceptionalFuture<bool>(
                std::make_exception_ptr(std::runtime_error(failure.toStdString())));
        }
        return QtFuture::makeReadyFuture(answer);
    }
};

} // namespace warmika::testing
