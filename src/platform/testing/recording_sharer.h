/*
 * Records shares in memory, without dialogs, clipboard or disk. Both share calls store their
 * arguments before asking answer() for the reply, so a call set to fail is recorded too.
 */
#pragma once

#include "platform/sharer.h"

#include <QList>

#include <stdexcept>

namespace warmika::testing {

// Keeps what was shared; answers `outcome`, or fails with `failure` when set.
class RecordingSharer : public Sharer
{
public:
    struct SharedFile
    {
        QByteArray bytes;
        // Kept as passed in, with any folder part.
        QString fileName;
        QString mimeType;
        QString text;
    };

    QStringList texts;
    QList<SharedFile> files;
    Outcome outcome = Outcome::Shared;
    QString failure;

    QFuture<Outcome> shareText(const QString &text, const QString & = {}) override
    {
        texts.append(text);
        return answer();
    }

    QFuture<Outcome> shareFile(const QByteArray &bytes, const QString &fileName,
                               const QString &mimeType, const QString &text = {}) override
    {
        files.append({bytes, fileName, mimeType, text});
        return answer();
    }

private:
    // The future is already finished. A non-empty failure wins over outcome, and both are read
    // afresh for each call.
    QFuture<Outcome> answer() const
    {
        if (!failure.isEmpty()) {
            return QtFuture::makeExceptionalFuture<Outcome>(
                std::make_exception_ptr(std::runtime_error(failure.toStdString())));
        }
        return QtFuture::makeReadyFuture(outcome);
    }
};

} // namespace warmika::testing
