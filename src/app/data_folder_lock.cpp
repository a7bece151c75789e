#include "app/data_folder_lock.h"

#include <QDir>
#include <QLockFile>

namespace warmika {

DataFolderLock::DataFolderLock(QString folder)
    : m_folder(std::move(folder))
{
}

DataFolderLock::~DataFolderLock() = default;

QString DataFolderLock::filePath() const
{
    return QDir(m_folder).filePath(kFileName);
}

DataFolderLock::Outcome DataFolderLock::take()
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return Outcome::NotPossible;
    m_lock = std::make_unique<QLockFile>(filePath());
    // A shop keeps the program open all day: the lock is stale only when the
    // process that wrote it is gone, never because it is old.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Outcome::Taken;
    return m_lock->error() == QLockFile::LockFailedError ? Outcome::HeldByAnother
                                                         : Outcome::NotPossible;
}

} // namespace warmika
