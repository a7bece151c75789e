#pragma once

#include "platform/image_picker.h"

namespace warmika {

// A file dialog that shows picture files only. It is opened window-modal and
// answers through the future, so no second event loop runs meanwhile.
class DesktopImagePicker : public ImagePicker
{
public:
    QFuture<std::optional<QString>> pickImage() override;

    static QString nameFilter();
};

} // namespace warmika
