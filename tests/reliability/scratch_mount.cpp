/*
 * Gives a test a disk it can fill, turn read-only or lock, by mounting a size-limited tmpfs over a
 * temporary folder. The constructor mounts it or leaves a reason; the destructor clears immutable
 * flags and unmounts before the folder itself is deleted.
 */
#include "reliability/scratch_mount.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace warmika::test {

namespace {

// Shared with setReadOnly, because a remount replaces the old flags rather than adding to them.
constexpr unsigned long kMountFlags = MS_NOSUID | MS_NODEV;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

ScratchMount::ScratchMount(qint64 bytes)
    : m_bytes(bytes)
{
    if (!m_dir.isValid()) {
        m_reason = u"no temporary folder"_s;
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", kMountFlags,
                options.constData()) != 0) {
        m_reason = u"a tmpfs cannot be mounted here: "_s + systemError();
        return;
    }
    m_mounted = true;
}

// m_dir is a member, so it removes the folder after this body has detached the mount. MNT_DETACH
// works even while files on the mount are still open.
ScratchMount::~ScratchMount()
{
    if (!m_mounted)
        return;
    // Whatever a failed test left behind must not keep the mount.
    for (const QFileInfo &entry :
         QDir(m_dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        setImmutable(entry.absoluteFilePath(), false);
    setImmutable(m_dir.path(), false);
    ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool ScratchMount::setReadOnly(bool readOnly)
{
    const QByteArray options = "size=" + QByteArray::number(m_bytes);
    return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                   kMountFlags | MS_REMOUNT | (readOnly ? MS_RDONLY : 0), options.constData()) == 0;
}

bool ScratchMount::fill(qint64 leaveBytes)
{
    QFile filler(m_dir.filePath(u".filler"_s));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(64 * 1024, 'x');
    // Halving from 64 KiB down to 512 bytes lets smaller writes use the room that a larger one no
    // longer fits. The file is unbuffered, so a short or failed write shows at once.
    for (qint64 size = chunk.size(); size >= 512; size /= 2) {
        while (filler.write(chunk.constData(), size) == size) {
        }
    }
    filler.close();
    if (freeBytes() > 4096)
        return false;
    return QFile::resize(filler.fileName(), qMax<qint64>(0, filler.size() - leaveBytes));
}

bool ScratchMount::freeSpace()
{
    return QFile::remove(m_dir.filePath(u".filler"_s));
}

qint64 ScratchMount::freeBytes() const
{
    struct statvfs info;
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

bool ScratchMount::setImmutable(const QString &path, bool immutable, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        if (error)
            *error = systemError();
        return false;
    }
    // The present flags are read first, so that changing the immutable bit leaves the file's other
    // flags as they were.
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // errno has to be read before close, which may overwrite it.
    if (!ok && error)
        *error = systemError();
    ::close(fd);
    return ok;
}

QString ScratchMount::dataDir() const
{
    const QString dir = filePath(QStringLiteral("data"));
    return QDir().mkpath(dir) ? dir : QString();
}

} // namespace warmika::test
