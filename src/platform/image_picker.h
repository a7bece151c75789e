#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace warmika {

// Lets the user choose one picture file.
class ImagePicker
{
public:
    virtual ~ImagePicker() = default;

    // The chosen file's absolute path, or nothing when the user cancelled.
    virtual QFuture<std::optional<QString>> pickImage() = 0;
};

} // namespace warmika
