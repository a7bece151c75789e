/*
 * Carries a failure around a database file as an exception: a kind for the code, a message for the
 * owner, and the path and technical detail apart from it. Two lookups serve those who throw it,
 * from SQLite's result codes to a kind and from a kind to its standard message.
 */
#include "data/db/database_error.h"

#include "core/product_name.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace warmika {

// what() returns the owner's message as UTF-8; the detail is not part of it.
DatabaseError::DatabaseError(Kind kind, const QString &message, const QString &path,
                             const QString &detail)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_path(path)
    , m_detail(detail)
{
}

std::optional<DatabaseError::Kind> DatabaseError::kindOfSqliteCode(int code)
{
    // Extended codes are cut to their primary one: SQLITE_IOERR_FSYNC is 1034, and 1034 & 0xff is
    // 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
        return Kind::Corrupt;
    case SQLITE_NOTADB:
        return Kind::NotADatabase;
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_READONLY:
    // Once the file is open, a file SQLite cannot open is the rollback journal
    // it must create beside it: the folder does not take new files.
    case SQLITE_CANTOPEN:
        return Kind::ReadOnly;
    case SQLITE_PERM:
        return Kind::NoPermission;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Busy;
    case SQLITE_IOERR:
        return Kind::Io;
    default:
        // No kind fits, and the caller must decide; Kind::Other is never returned here.
        return std::nullopt;
    }
}

QString DatabaseError::messageFor(Kind kind)
{
    // Without a default, a compiler can warn when a new kind has no message.
    switch (kind) {
    case Kind::Corrupt:
        return u"Berkas data rusak."_s;
    case Kind::NotADatabase:
        return u"Berkas ini bukan berkas data %1."_s.arg(kProductName);
    case Kind::IsFolder:
        return u"Di tempat berkas data ada sebuah folder, bukan berkas."_s;
    case Kind::NoPermission:
        return u"Tidak ada izin untuk membuka berkas data."_s;
    case Kind::NewerVersion:
        return u"Berkas data dibuat oleh versi program yang lebih baru."_s;
    case Kind::DiskFull:
        return u"Ruang disk penuh. Kosongkan sebagian ruang disk, lalu coba lagi."_s;
    case Kind::ReadOnly:
        return u"Berkas data tidak bisa ditulis (hanya-baca). Periksa izin folder data, lalu "
               u"coba lagi."_s;
    case Kind::Busy:
        return u"Berkas data sedang dipakai program lain. Tunggu sebentar, lalu coba lagi."_s;
    case Kind::Io:
        return u"Disk gagal membaca atau menulis berkas data."_s;
    case Kind::Other:
        return u"Berkas data tidak bisa dipakai."_s;
    }
    return {};
}

} // namespace warmika
