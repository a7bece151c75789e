#pragma once

#include <QString>

#include <functional>
#include <memory>

// What a backup does with files, outside SQLite: made to last before they
// count (synced to the disk, renamed in one step), and failures told in the
// owner's words. Linux calls: the program runs on a Linux desktop.
namespace warmika::backupfiles {

// A DatabaseError for the system error `errorNumber` met at `where` (a file or
// a folder): a full disk, a folder that cannot be written or has gone, a disk
// that fails.
[[noreturn]] void fail(int errorNumber, const QString &where);

// Whether the folder takes files: one is made, written and removed there.
// Fails as fail() does when it does not (a folder that has gone, a full or
// write-locked flashdisk).
void probeWritable(const QString &folder);

// Writes the file to the disk a piece at a time, so the one sync that makes
// it last (commit) has little left to do. A sale's own sync waits for what
// the disk is writing; in pieces it waits for one piece, not for the whole
// backup. `keepGoing()` is asked between pieces; false stops early.
void writeOutInPieces(const QString &path, const std::function<bool()> &keepGoing);

// Starts the disk writing a file that is still growing (a copy under way), a
// piece at a time as it grows, without waiting: what the copy leaves in
// memory never piles up into one long write that a sale's sync waits behind.
class GrowingWriteOut
{
public:
    explicit GrowingWriteOut(const QString &path);
    ~GrowingWriteOut();
    GrowingWriteOut(const GrowingWriteOut &) = delete;
    GrowingWriteOut &operator=(const GrowingWriteOut &) = delete;

    // After each step of the copy: starts the writing of what has grown since.
    void nudge();

private:
    int m_fd = -1;
    qint64 m_started = 0;
};

// A file this program is writing and does not count yet (a copy under way, a
// backup being checked, a file being prepared for a restore), marked for as
// long as the object lives with a lock the system drops when the process
// ends, however it ends. A start that finds such a file unmarked knows that
// its writer is gone (removeIfAbandoned); a file another running copy writes
// is marked and stays.
class FileMark
{
public:
    // Creates `path`, which must not exist yet, empty and marked. Fails as
    // fail() does when it cannot be made.
    static std::unique_ptr<FileMark> create(const QString &path);
    // Marks the existing file at `path`; the mark follows the file when it is
    // renamed.
    explicit FileMark(const QString &path);
    ~FileMark();
    FileMark(const FileMark &) = delete;
    FileMark &operator=(const FileMark &) = delete;

    // False on a file system that keeps no such locks (some network
    // folders): the file is then left to the age rule of removeIfAbandoned.
    bool isHeld() const { return m_held; }

private:
    FileMark(int fd, bool held);

    int m_fd = -1;
    bool m_held = false;
};

// Removes the leftover at `path` when no running program marks it. A file
// whose mark cannot be told (a file system without the locks) goes only once
// it is older than `unmarkedAgeSeconds`. True when it was removed.
bool removeIfAbandoned(const QString &path, qint64 unmarkedAgeSeconds);

// Puts the finished file `from` in place of `to` for good: `from` synced, then
// renamed over `to` in one step (an older `to` is replaced whole or not at
// all), then the folder synced.
void commit(const QString &from, const QString &to);

// Renames `from` to `to`; false when they lie on different disks.
bool moveOnSameDisk(const QString &from, const QString &to);

// Copies the regular file `from` into `to`, a new and empty file its caller
// marks (FileMark::create), piece by piece; `keepGoing(done, total)` is asked
// after every piece, and false stops the copy and removes `to`. A pipe or a
// device is refused before anything is read. Returns whether the copy is
// complete.
bool copy(const QString &from, const QString &to,
          const std::function<bool(qint64 done, qint64 total)> &keepGoing);

} // namespace warmika::backupfiles
