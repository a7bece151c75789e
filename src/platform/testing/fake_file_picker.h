#pragma once

#include "platform/file_picker.h"

#include <QList>
#include <QStringList>

namespace warmika::testing {

// Records each request's title and filter and answers it with the next queued
// answer; with none left, the user "cancels".
class FakeFilePicker : public FilePicker
{
public:
    QList<std::optional<QString>> answers;
    QStringList titles;
    QStringList nameFilters;

    QFuture<std::optional<QString>> pickFile(const QString &title,
                                             const QString &nameFilter) override
    {
        titles.append(title);
        nameFilters.append(nameFilter);
        std::optional<QString> answer;
        if (!answers.isEmpty())
            answer = answers.takeFirst();
        return QtFuture::makeReadyFuture(answer);
    }
};

} // namespace warmika::testing
