#pragma once

#include "platform/folder_picker.h"

namespace warmika {

// A file dialog that shows folders only. It is opened window-modal and
// answers through the future, so no second event loop runs meanwhile.
class DesktopFolderPicker : public FolderPicker
{
public:
    QFuture<std::optional<QString>> pickFolder(const QString &startIn) override;
};

} // namespace warmika
