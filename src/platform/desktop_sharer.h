#pragma once

#include "platform/private_folder.h"
#include "platform/sharer.h"

#include <QPromise>

#include <functional>
#include <memory>

namespace warmika {

class Directories;

// The desktop form of sharing. Text is copied to the clipboard. For a file the
// user picks, in a small window-modal dialog, between saving a copy where they
// choose and opening it with the default program (for printing from a PDF
// viewer, or attaching it to a message). A file opened that way is written to
// a folder of this user's alone that goes when the program exits.
class DesktopSharer : public Sharer
{
public:
    // `notify` shows a short message in the program's window ("Teks disalin…").
    using Notify = std::function<void(const QString &)>;

    DesktopSharer(std::shared_ptr<Directories> directories, Notify notify = {});

    QFuture<Outcome> shareText(const QString &text, const QString &subject = {}) override;
    QFuture<Outcome> shareFile(const QByteArray &bytes, const QString &fileName,
                               const QString &mimeType, const QString &text = {}) override;

    // The last part of `fileName` with path separators dropped, so a name from
    // shop data can never point outside the chosen folder.
    static QString safeFileName(const QString &fileName);
    // Writes the whole file or throws with the reason.
    static void writeFile(const QByteArray &bytes, const QString &path);

private:
    void saveCopy(const QByteArray &bytes, const QString &fileName,
                  const std::shared_ptr<QPromise<Outcome>> &promise);
    void openWithDefaultProgram(const QByteArray &bytes, const QString &fileName,
                                const std::shared_ptr<QPromise<Outcome>> &promise);

    std::shared_ptr<Directories> m_directories;
    Notify m_notify;
    // Files opened with another program; emptied and removed with the sharer,
    // that is when the program exits.
    PrivateFolder m_openedFiles;
};

} // namespace warmika
