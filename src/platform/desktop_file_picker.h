#pragma once

#include "platform/file_picker.h"

#include <functional>

namespace warmika {

// A file dialog for one existing file, starting in the documents folder. It is
// opened window-modal and answers through the future, so no second event loop
// runs meanwhile.
class DesktopFilePicker : public FilePicker
{
public:
    explicit DesktopFilePicker(std::function<QString()> startDir);

    QFuture<std::optional<QString>> pickFile(const QString &title,
                                             const QString &nameFilter) override;

private:
    std::function<QString()> m_startDir;
};

} // namespace warmika
