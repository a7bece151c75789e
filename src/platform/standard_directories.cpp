/*
 * Asks QStandardPaths for the folder on each call; nothing is cached, and no folder is created
 * here.
 */
#include "platform/standard_directories.h"

#include <QStandardPaths>

namespace warmika {

QString StandardDirectories::documentsDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString StandardDirectories::tempDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

} // namespace warmika
