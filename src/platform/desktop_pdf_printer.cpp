/*
 * Prints a PDF held in memory: the bytes are loaded into a QPdfDocument, a print dialog is opened,
 * and the pages are drawn once it is accepted. The future gives true after printing, false when
 * the dialog is cancelled, and an exception when loading or printing fails. The dialog's finished
 * handler shares ownership of the document, printer and promise, because printPdf returns while
 * the dialog is still open.
 */
#include "platform/desktop_pdf_printer.h"

#include "platform/dialog_host.h"
#include "platform/pdf_page_renderer.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPromise>
#include <QTemporaryFile>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

std::shared_ptr<QPdfDocument> loadDocument(const QByteArray &pdf)
{
    // Loading from a file is synchronous and reports its error at once.
    QTemporaryFile file;
    // The flush matters: the document reads the file by name, so bytes still in the write buffer
    // would be missing.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        throw std::runtime_error("berkas sementara untuk pencetakan tidak bisa ditulis");
    auto document = std::make_shared<QPdfDocument>();
    if (document->load(file.fileName()) != QPdfDocument::Error::None || document->pageCount() <= 0)
        throw std::runtime_error("dokumen PDF tidak bisa dibaca");
    return document;
}

} // namespace

QFuture<bool> DesktopPdfPrinter::printPdf(const QByteArray &pdf, const QString &jobName)
{
    std::shared_ptr<QPdfDocument> document;
    try {
        // A failed load becomes a failed future, and no dialog opens.
        document = loadDocument(pdf);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<bool>(std::current_exception());
    }

    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setFullPage(true);
    // The first page's size sets the paper for the whole job; loadDocument has already refused a
    // document without pages.
    const QSizeF firstPage = document->pagePointSize(0);
    printer->setPageSize(
        QPageSize(firstPage, QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch));

    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    // "Cetak ke Berkas" offers a file in the current folder: the person's
    // Documents, not wherever the program was started from.
    QDir::setCurrent(DialogHost::documentsFolder());
    // The dialog holds a bare pointer to the printer, which the handler's shared pointer keeps
    // alive.
    auto *dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Cetak"_s);
    QObject::connect(
        dialog, &QPrintDialog::finished, dialog, [promise, printer, document](int result) {
            if (result != QDialog::Accepted) {
                promise->addResult(false);
            } else if (PdfPageRenderer::render(*document, *printer) > 0) {
                promise->addResult(true);
            } else {
                // Reached when the renderer returns zero or less.
                promise->setException(
                    std::make_exception_ptr(std::runtime_error("printer tidak bisa dipakai")));
            }
            promise->finish();
        });
    DialogHost::dimWhileOpen(dialog);
    dialog->open();
    return promise->future();
}

} // namespace warmika
