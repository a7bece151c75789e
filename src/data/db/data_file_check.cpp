#include "data/db/data_file_check.h"

#include "data/db/database_error.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kHeaderSize = 100;

quint32 read32(const QByteArray &header, int offset)
{
    return qFromBigEndian<quint32>(header.constData() + offset);
}

[[noreturn]] void fail(DatabaseError::Kind kind, const QString &path, const QString &detail = {})
{
    throw DatabaseError(kind, DatabaseError::messageFor(kind), path, detail);
}

} // namespace

void DataFileCheck::beforeOpen(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (info.isDir())
        fail(DatabaseError::Kind::IsFolder, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(DatabaseError::Kind::NoPermission, path, file.errorString());
    const qint64 size = file.size();
    if (size == 0)
        return;
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        fail(DatabaseError::Kind::NotADatabase, path);

    // The page size: a power of two from 512 to 65536, where 1 stands for 65536.
    quint32 pageSize = qFromBigEndian<quint16>(header.constData() + 16);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        fail(DatabaseError::Kind::Corrupt, path, u"ukuran halaman tidak sah"_s);

    // A journal means the header may be mid-write; SQLite restores it first.
    if (hasHotJournal(path))
        return;
    // The page count in the header counts only when the write counter beside it
    // says it was kept up to date by the last writer.
    const quint32 pageCount = read32(header, 28);
    const bool countIsValid = pageCount > 0 && read32(header, 24) == read32(header, 92);
    if (countIsValid && qint64(pageCount) * pageSize > size) {
        fail(DatabaseError::Kind::Corrupt, path,
             u"berkas terpotong: %1 dari %2 byte"_s.arg(size).arg(qint64(pageCount) * pageSize));
    }
}

bool DataFileCheck::hasHotJournal(const QString &path)
{
    const QFileInfo journal(path + u"-journal"_s);
    return journal.isFile() && journal.size() > 0;
}

QString DataFileCheck::quickCheck(SQLite::Database &db)
{
    SQLite::Statement check(db, "PRAGMA quick_check(1)");
    return check.executeStep() ? QString::fromStdString(check.getColumn(0).getString())
                               : u"tidak ada jawaban"_s;
}

} // namespace warmika
