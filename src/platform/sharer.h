#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace warmika {

// Hands text or a file to the user for use elsewhere. A desktop has no share
// sheet: text goes to the clipboard, and a file is saved where the user says or
// opened with its default program.
class Sharer
{
public:
    enum class Outcome {
        Shared,    // copied, saved or opened
        Dismissed, // the user closed the choice without picking anything
    };

    virtual ~Sharer() = default;

    virtual QFuture<Outcome> shareText(const QString &text, const QString &subject = {}) = 0;
    // `fileName` is a plain name ("struk_INV-1.pdf"); any folder part is ignored.
    // Failing to write the file fails the future.
    virtual QFuture<Outcome> shareFile(const QByteArray &bytes, const QString &fileName,
                                       const QString &mimeType, const QString &text = {}) = 0;
};

} // namespace warmika
