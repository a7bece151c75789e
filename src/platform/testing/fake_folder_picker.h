#pragma once

#include "platform/folder_picker.h"

#include <QList>
#include <QStringList>

namespace warmika::testing {

// Answers each request with the next queued answer; with none left, the user
// "cancels". Remembers where each chooser was opened.
class FakeFolderPicker : public FolderPicker
{
public:
    QList<std::optional<QString>> answers;
    QStringList openedIn;

    QFuture<std::optional<QString>> pickFolder(const QString &startIn) override
    {
        openedIn << startIn;
        std::optional<QString> answer;
        if (!answers.isEmpty())
            answer = answers.takeFirst();
        return QtFuture::makeReadyFuture(answer);
    }
};

} // namespace warmika::testing
