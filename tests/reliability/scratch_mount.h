#pragma once

#include <QString>
#include <QTemporaryDir>

namespace warmika::test {

// A small file system of one test's own: a tmpfs mounted on a fresh folder,
// unmounted and removed with the object. File modes stop no one running as
// root, so a full or read-only disk is made for real here. Mounting needs the
// right to (root in CI); when it cannot be had, isMounted() is false and
// reason() says why, for the test to skip with.
class ScratchMount
{
public:
    explicit ScratchMount(qint64 bytes);
    ~ScratchMount();

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // A "data" folder on the disk, made on first ask; empty when it cannot be.
    QString dataDir() const;

    // Mounts it again read-only, or writable. A file open for writing keeps a
    // remount to read-only from happening (the system answers "busy").
    bool setReadOnly(bool readOnly);

    // Writes a filler file until the disk is full, then gives back `leaveBytes`.
    bool fill(qint64 leaveBytes);
    // Removes the filler.
    bool freeSpace();
    qint64 freeBytes() const;

    // The immutable flag: even root can neither write the file nor add a file
    // to the folder (files already open for writing still can be written).
    static bool setImmutable(const QString &path, bool immutable, QString *error = nullptr);

private:
    QTemporaryDir m_dir;
    qint64 m_bytes;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace warmika::test
