#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace warmika {

// Lets the user choose one folder (where backups go: a flashdisk, a synced
// folder).
class FolderPicker
{
public:
    virtual ~FolderPicker() = default;

    // The chosen folder's absolute path, or nothing when the user cancelled.
    // `startIn` is where the chooser opens.
    virtual QFuture<std::optional<QString>> pickFolder(const QString &startIn) = 0;
};

} // namespace warmika
