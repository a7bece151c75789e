/*
 * Shares text through the clipboard and files through one or two dialogs. shareFile makes a single
 * promise and passes it along, first to the choice dialog and then to saveCopy or
 * openWithDefaultProgram; the step that ends the job settles it through succeed or fail. The
 * caller's future thus gives Shared, Dismissed or an exception. The handlers use this object, so
 * it has to outlive an open dialog.
 */
#include "platform/desktop_sharer.h"

#include "core/guarded_future.h"
#include "platform/dialog_host.h"
#include "platform/directories.h"
#include "platform/file_dialog_answer.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Results passed to QDialog::done. Zero is not used, because reject() ends a dialog with 0 and
// that has to mean neither choice.
enum class FileChoice { SaveCopy = 1, Open = 2 };

// Settles a job with an error. Only the message is kept: whatever type came in, the future throws
// a runtime_error.
void fail(const std::shared_ptr<QPromise<Sharer::Outcome>> &promise, const std::exception &error)
{
    promise->setException(std::make_exception_ptr(std::runtime_error(error.what())));
    promise->finish();
}

// The result goes in before finish, since a finished promise takes no more results.
void succeed(const std::shared_ptr<QPromise<Sharer::Outcome>> &promise, Sharer::Outcome outcome)
{
    promise->addResult(outcome);
    promise->finish();
}

} // namespace

// The lambda copies the member m_directories, as the parameter has been moved from by then. This
// relies on m_directories being declared before m_openedFiles, because members are initialised in
// declaration order.
DesktopSharer::DesktopSharer(std::shared_ptr<Directories> directories, Notify notify)
    : m_directories(std::move(directories))
    , m_notify(std::move(notify))
    , m_openedFiles([directories = m_directories] { return directories->tempDir(); })
{
}

// Backslashes become slashes first, so one cut at the last slash handles both separators:
// a\b/nota.pdf gives nota.pdf. A name that is blank, ends in a separator, or comes down to one or
// two dots becomes "berkas".
QString DesktopSharer::safeFileName(const QString &fileName)
{
    QString name = fileName;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1).trimmed();
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return u"berkas"_s;
    return name;
}

void DesktopSharer::writeFile(const QByteArray &bytes, const QString &path)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves a file already at
    // that path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(
            QString(u"berkas tidak bisa disimpan di "_s + QDir::toNativeSeparators(path))
                .toStdString());
    }
}

// The clipboard needs no answer from the user, so the future is finished on return. The subject is
// not used.
QFuture<Sharer::Outcome> DesktopSharer::shareText(const QString &text, const QString &)
{
    QGuiApplication::clipboard()->setText(text);
    if (m_notify)
        m_notify(u"Teks disalin ke papan klip."_s);
    return QtFuture::makeReadyFuture(Outcome::Shared);
}

// Returns while the dialog is open; the MIME type and the text are not used.
QFuture<Sharer::Outcome> DesktopSharer::shareFile(const QByteArray &bytes, const QString &fileName,
                                                  const QString &, const QString &)
{
    auto promise = std::make_shared<QPromise<Outcome>>();
    promise->start();
    const QString name = safeFileName(fileName);

    auto *dialog = new QDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Bagikan Berkas"_s);
    dialog->setMinimumWidth(380);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *caption = new QLabel(u"Apa yang ingin dilakukan dengan "_s + name + u"?"_s, dialog);
    caption->setWordWrap(true);
    layout->addWidget(caption);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto *cancel = new QPushButton(u"Batal"_s, dialog);
    cancel->setProperty("variant", u"text"_s);
    auto *open = new QPushButton(u"Buka"_s, dialog);
    open->setProperty("variant", u"outlined"_s);
    auto *save = new QPushButton(u"Simpan salinan…"_s, dialog);
    // Enter saves a copy unless another button has the focus.
    save->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(save);
    layout->addLayout(buttons);

    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(open, &QPushButton::clicked, dialog,
                     [dialog] { dialog->done(int(FileChoice::Open)); });
    QObject::connect(save, &QPushButton::clicked, dialog,
                     [dialog] { dialog->done(int(FileChoice::SaveCopy)); });
    // Closing the window or pressing Escape gives 0 as "Batal" does, and so ends as Dismissed. The
    // bytes and the name are captured by value, because the caller's arguments may be gone by the
    // time the dialog closes.
    QObject::connect(dialog, &QDialog::finished, dialog, [this, bytes, name, promise](int result) {
        if (result == int(FileChoice::SaveCopy))
            saveCopy(bytes, name, promise);
        else if (result == int(FileChoice::Open))
            openWithDefaultProgram(bytes, name, promise);
        else
            succeed(promise, Outcome::Dismissed);
    });
    DialogHost::dimWhileOpen(dialog);
    dialog->open();
    return promise->future();
}

// Second step after "Simpan salinan…". It returns once the save dialog is open, and the handler
// settles the promise later.
void DesktopSharer::saveCopy(const QByteArray &bytes, const QString &fileName,
                             const std::shared_ptr<QPromise<Outcome>> &promise)
{
    // The person's Documents folder: the data folder is the program's own.
    const QString suggested = QDir(DialogHost::documentsFolder()).filePath(fileName);
    auto *dialog = new QFileDialog(QApplication::activeWindow(), u"Simpan Salinan"_s, suggested);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(fileName);
    guarded::then(askForOnePath(dialog),
                  [this, bytes, promise](const std::optional<QString> &path) {
                      // Leaving the save dialog without a path ends the whole share; the first
                      // dialog does not come back.
                      if (!path) {
                          succeed(promise, Outcome::Dismissed);
                          return;
                      }
                      try {
                          // The caller of shareFile returned long ago, so an error can reach it
                          // only through the promise.
                          writeFile(bytes, *path);
                      } catch (const std::exception &error) {
                          fail(promise, error);
                          return;
                      }
                      if (m_notify)
                          m_notify(u"Berkas disimpan: "_s + QDir::toNativeSeparators(*path));
                      succeed(promise, Outcome::Shared);
                  });
}

// The other program needs a path, so the bytes are first written to the private folder. Shared
// means here that the desktop took the request, not that the user is done with the file. A failed
// write and a refused request both end in fail.
void DesktopSharer::openWithDefaultProgram(const QByteArray &bytes, const QString &fileName,
                                           const std::shared_ptr<QPromise<Outcome>> &promise)
{
    try {
        const QString path = m_openedFiles.writeFile(fileName, bytes);
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            throw std::runtime_error("tidak ada aplikasi untuk membuka berkas ini");
    } catch (const std::exception &error) {
        fail(promise, error);
        return;
    }
    succeed(promise, Outcome::Shared);
}

} // namespace warmika
