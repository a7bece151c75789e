#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace warmika {

// A failure of the data file itself that the user meets and can act on: a full
// disk, a damaged or foreign file, a folder that cannot be written. The text is
// the user's: a short Indonesian sentence that says what to do, so a screen can
// show it behind its own prefix ("Gagal menyimpan transaksi: ").
//
// Faults of the program (a broken constraint, a bad statement) keep SQLite's
// own exception; only conditions of the file and the disk become this type.
class DatabaseError : public std::runtime_error
{
public:
    enum class Kind {
        Corrupt,      // the file's pages do not hold together
        NotADatabase, // some other file under the data file's name
        IsFolder,     // a folder where the file should be
        NoPermission, // the user may not read or write it
        NewerVersion, // a newer program made it; this one must not touch it
        DiskFull,
        ReadOnly, // the file or its folder cannot be written
        Busy,     // another program holds the file longer than we wait
        Io,       // the disk failed a read or a write
        Other,
    };

    DatabaseError(Kind kind, const QString &message, const QString &path = {},
                  const QString &detail = {});

    Kind kind() const { return m_kind; }
    // The data file's full path, when known.
    QString path() const { return m_path; }
    QString message() const { return QString::fromUtf8(what()); }
    // What the system or SQLite said, for whoever looks into it; may be empty.
    QString detail() const { return m_detail; }

    // The condition behind an SQLite result code (the extended code is fine),
    // or nothing when the code is not about the file or the disk.
    static std::optional<Kind> kindOfSqliteCode(int code);
    // The user's words for a kind.
    static QString messageFor(Kind kind);

private:
    Kind m_kind;
    QString m_path;
    QString m_detail;
};

} // namespace warmika
