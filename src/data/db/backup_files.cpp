/*
 * Creates, locks, copies and renames files with direct Linux calls, and turns a failed call's
 * errno into a DatabaseError through fail(). A new file is made and locked by FileMark::create(),
 * filled by copy() or another writer, and put in place by commit(). GrowingWriteOut and
 * writeOutInPieces() only move disk writing forward in time; it is the syncs in commit() that make
 * a file last. The long loops ask a callback between pieces whether to go on.
 */
#include "data/db/backup_files.h"

#include "core/ids.h"
#include "data/db/database_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace warmika::backupfiles {

namespace {

constexpr qsizetype kCopyPiece = 1024 * 1024;
// About 20 ms of writing on the reference machine's disk.
constexpr qint64 kWriteOutPiece = 4 * 1024 * 1024;

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes the descriptor when it goes out of scope.
struct Descriptor
{
    // Stays -1 when the open failed, and the destructor then closes nothing. A copy of the object
    // would close the same number twice, so keep it a local.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void writeAll(int fd, const char *data, qsizetype size, const QString &where)
{
    while (size > 0) {
        // A write may take less than it was given: if 600000 of 1048576 bytes go out, the next
        // turn offers the other 448576. EINTR means that nothing was taken, so the same piece is
        // offered again.
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, where);
        }
        data += written;
        size -= written;
    }
}

// Writes what the system holds of the file, or of the folder's list of
// files, to the disk.
void syncFile(const QString &path)
{
    // A descriptor opened for reading is enough: fsync covers the file's data whichever descriptor
    // wrote it.
    Descriptor file{::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0 || ::fsync(file.fd) != 0)
        fail(errno, path);
}

void syncFolder(const QString &folder)
{
    Descriptor dir{::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Some file systems (a FAT flashdisk among them) cannot sync a folder;
    // the rename is as safe there as they make it.
    if (dir.fd < 0)
        fail(errno, folder);
    if (::fsync(dir.fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        fail(errno, folder);
}

} // namespace

void fail(int errorNumber, const QString &where)
{
    using Kind = DatabaseError::Kind;
    const QString place = QDir::toNativeSeparators(where);
    const QString detail = QString::fromLocal8Bit(std::strerror(errorNumber));
    // Grouped by what the owner can do: free some space, lift a write lock, or plug the disk back
    // in. The default has no advice to give, so it shows the system's own text in the message as
    // well.
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        throw DatabaseError(Kind::DiskFull,
                            u"Ruang penyimpanan penuh di %1. Kosongkan sebagian ruang atau pilih "
                            u"folder lain, lalu coba lagi."_s.arg(place),
                            where, detail);
    case EROFS:
    case EACCES:
    case EPERM:
        throw DatabaseError(Kind::ReadOnly,
                            u"Tidak bisa menulis di %1. Periksa izin folder itu, atau kunci "
                            u"tulis pada flashdisk."_s.arg(place),
                            where, detail);
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        throw DatabaseError(Kind::Other,
                            u"Folder tidak ditemukan: %1. Pasang kembali flashdisk-nya, atau pilih "
                            u"folder lain di Pengaturan Toko."_s.arg(place),
                            where, detail);
    case EIO:
        throw DatabaseError(Kind::Io, u"Disk gagal membaca atau menulis di %1."_s.arg(place), where,
                            detail);
    default:
        throw DatabaseError(Kind::Other, u"Tidak bisa menulis di %1 (%2)."_s.arg(place, detail),
                            where, detail);
    }
}

void probeWritable(const QString &folder)
{
    const QFileInfo info(folder);
    // Both numbers lead to the same message in fail(); only the detail tells a missing folder from
    // a file in its place.
    if (!info.isDir())
        fail(info.exists() ? ENOTDIR : ENOENT, folder);
    const QString probe = QDir(folder).filePath(u".warmika-uji-tulis-"_s + newId().left(8));
    std::exception_ptr failure;
    {
        // O_EXCL never opens a file that is already there, so the removal below can only hit the
        // probe made here.
        Descriptor file{
            ::open(nativeName(probe).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
        if (file.fd < 0)
            fail(errno, folder);
        try {
            // A full disk may still take a new name, so one byte is written as well.
            writeAll(file.fd, "w", 1, folder);
        } catch (...) {
            // Held back until the descriptor is closed and the probe removed, so a failed test
            // leaves no file behind.
            failure = std::current_exception();
        }
    }
    QFile::remove(probe);
    if (failure)
        std::rethrow_exception(failure);
}

void writeOutInPieces(const QString &path, const std::function<bool()> &keepGoing)
{
    Descriptor file{::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        fail(errno, path);
    // Taken once: what is added to the file later is left to the final sync.
    const qint64 size = QFileInfo(path).size();
    // A file of 10 MiB gives pieces at 0, 4 and 8 MiB; the last one reaches past the end, which
    // does no harm.
    for (qint64 offset = 0; offset < size; offset += kWriteOutPiece) {
        if (keepGoing && !keepGoing())
            return;
        // The three flags together return only when this piece has been written, so no more than
        // one piece is under way from here. They do not replace fsync, which also covers the
        // file's metadata.
        const unsigned flags =
            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
        if (::sync_file_range(file.fd, offset, kWriteOutPiece, flags) != 0) {
            // A file system without it: the final sync writes everything.
            if (errno == ENOSYS || errno == EINVAL || errno == ESPIPE)
                return;
            fail(errno, path);
        }
    }
}

// A failed open is not reported: nudge() then does nothing, and only the early writing is lost.
// The file must exist by now, as it is not created here.
GrowingWriteOut::GrowingWriteOut(const QString &path)
    : m_fd(::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC))
{
}

GrowingWriteOut::~GrowingWriteOut()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Starts the range from m_started to the present end. If the system refuses, the descriptor is
// closed and set to -1, so later calls return at once. Parts before m_started that are rewritten
// afterwards are left to the final sync.
void GrowingWriteOut::nudge()
{
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return;
    // With 4 MiB started and a file of 7 MiB, 3 MiB is too little and the call waits for more. At
    // 9 MiB it starts 5 MiB, and m_started becomes 9 MiB.
    if (info.st_size - m_started < kWriteOutPiece)
        return;
    // Only started: the step goes on at once. A file system without it
    // leaves the writing to the final sync.
    if (::sync_file_range(m_fd, m_started, info.st_size - m_started, SYNC_FILE_RANGE_WRITE) == 0)
        m_started = info.st_size;
    else
        ::close(std::exchange(m_fd, -1));
}

FileMark::FileMark(int fd, bool held)
    : m_fd(fd)
    , m_held(held)
{
}

FileMark::FileMark(const QString &path)
    : m_fd(::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC))
{
    // Does not wait and does not throw: isHeld() is false when the open fails or another
    // descriptor has the lock. A flock belongs to the opened descriptor, so two marks on one file
    // exclude each other even within one process.
    m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

FileMark::~FileMark()
{
    // Closing drops the lock. The file's other descriptors (SQLite's) are
    // not touched: a flock is not one of the record locks SQLite keeps.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<FileMark> FileMark::create(const QString &path)
{
    // O_EXCL lets only one of two creators succeed; the other gets an error instead of sharing the
    // file.
    const int fd =
        ::open(nativeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(errno, QFileInfo(path).absolutePath());
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // The constructor is private, out of reach of std::make_unique. The file is handed over even
    // when the lock was not obtained.
    return std::unique_ptr<FileMark>(new FileMark(fd, held));
}

bool removeIfAbandoned(const QString &path, qint64 unmarkedAgeSeconds)
{
    Descriptor file{::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info;
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Getting the lock proves that no mark is held. It is kept until the function returns, so it
    // also covers the unlink.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
        // An interrupted call has proved nothing, so the file stays. For other errors the age
        // decides: with a limit of 3600 seconds, a file changed 3600 seconds ago stays and one of
        // 3601 goes.
        if (errno == EWOULDBLOCK || errno == EINTR)
            return false; // its writer still runs
        // No locks here: only what is old enough is taken for left over.
        if (QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTimeUtc()) <=
            unmarkedAgeSeconds)
            return false;
    }
    return ::unlink(nativeName(path).constData()) == 0;
}

void commit(const QString &from, const QString &to)
{
    // Must come before the rename: otherwise a power cut could leave the name `to` on a file whose
    // content never reached the disk.
    syncFile(from);
    if (::rename(nativeName(from).constData(), nativeName(to).constData()) != 0)
        fail(errno, QFileInfo(to).absolutePath());
    syncFolder(QFileInfo(to).absolutePath());
}

bool moveOnSameDisk(const QString &from, const QString &to)
{
    if (::rename(nativeName(from).constData(), nativeName(to).constData()) == 0)
        return true;
    // Nothing has been moved at this point, so the caller still has `from` whole and can copy it
    // instead.
    if (errno == EXDEV)
        return false;
    fail(errno, QFileInfo(to).absolutePath());
}

bool copy(const QString &from, const QString &to,
          const std::function<bool(qint64 done, qint64 total)> &keepGoing)
{
    // Without waiting, and only a regular file: a pipe never holds the copy.
    Descriptor source{::open(nativeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (source.fd < 0)
        fail(errno, from);
    struct stat info;
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read below.
    if (::fstat(source.fd, &info) != 0)
        fail(errno, from);
    if (!S_ISREG(info.st_mode)) {
        throw DatabaseError(DatabaseError::Kind::Other,
                            u"Bukan berkas biasa (folder, perangkat atau pipa): %1"_s.arg(
                                QDir::toNativeSeparators(from)),
                            from);
    }
    const QString folder = QFileInfo(to).absolutePath();
    // Without O_CREAT, `to` must already exist. It is emptied but stays the same file, so the lock
    // its caller holds on it remains.
    Descriptor target{::open(nativeName(to).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (target.fd < 0)
        fail(errno, folder);
    // The size at the start, for progress only. Reading goes on to the end of the file, so `done`
    // can pass it if the source grows.
    const qint64 total = info.st_size;
    qint64 done = 0;
    std::vector<char> piece(kCopyPiece);
    try {
        for (;;) {
            const ssize_t got = ::read(source.fd, piece.data(), piece.size());
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno, from);
            }
            if (got == 0)
                break;
            writeAll(target.fd, piece.data(), got, folder);
            done += got;
            // Also asked after the last piece, where false still discards the copy. An empty
            // source never gets here and counts as complete.
            if (keepGoing && !keepGoing(done, total)) {
                QFile::remove(to);
                return false;
            }
        }
    } catch (...) {
        // Covers a failed read, a failed write and an exception from keepGoing(): no partial copy
        // is left under the name.
        QFile::remove(to);
        throw;
    }
    // The data may still be only in memory; commit() is what syncs it.
    return true;
}

} // namespace warmika::backupfiles
