#pragma once

#include "platform/image_picker.h"

#include <QList>

namespace warmika::testing {

// Answers each request with the next queued answer; with none left, the user
// "cancels".
class FakeImagePicker : public ImagePicker
{
public:
    QList<std::optional<QString>> answers;
    int calls = 0;

    QFuture<std::optional<QString>> pickImage() override
    {
        ++calls;
        std::optional<QString> answer;
        if (!answers.isEmpty())
            answer = answers.takeFirst();
        return QtFuture::makeReadyFuture(answer);
    }
};

} // namespace warmika::testing
