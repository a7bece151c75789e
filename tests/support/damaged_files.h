#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

namespace warmika::test {

// Bytes no program wrote, the same on every run for one seed.
inline QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// The page in the middle of an SQLite file of a few pages, overwritten with
// random bytes: the header still reads, the quick check does not pass.
inline void overwriteMiddlePage(const QString &path, quint32 seed)
{
    int page = 0;
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        page = db.execAndGet("PRAGMA page_size").getInt();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / page;
    QVERIFY(pages > 4);
    QVERIFY(file.seek((pages / 2) * page));
    QCOMPARE(file.write(randomBytes(page, seed)), qint64(page));
}

// `target`: the shop at `source` as another program leaves it while it still
// has the file open in WAL mode, copied with its "-wal" (rows not folded into
// the file yet) and without its "-shm".
inline void copyWithALiveWal(const QString &source, const QString &target)
{
    QTemporaryDir elsewhere;
    const QString live = elsewhere.filePath(QStringLiteral("toko.sqlite"));
    QVERIFY(QFile::copy(source, live));
    SQLite::Database writer(live.toStdString(), SQLite::OPEN_READWRITE);
    writer.exec("PRAGMA journal_mode = WAL");
    writer.exec("PRAGMA wal_autocheckpoint = 0");
    writer.exec("UPDATE settings SET value = value || ' (WAL)'");
    QVERIFY(QFile::copy(live, target));
    QVERIFY(QFile::copy(live + QStringLiteral("-wal"), target + QStringLiteral("-wal")));
    QVERIFY(QFileInfo(target + QStringLiteral("-wal")).size() > 0);
}

} // namespace warmika::test
