#include "data/db/backup_file_check.h"

#include "core/product_name.h"
#include "data/db/app_database.h"
#include "data/db/data_file_check.h"
#include "data/db/database_error.h"
#include "data/db/shared_tables.h"

#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Kind = DatabaseError::Kind;

[[noreturn]] void refuse(Kind kind, const QString &message, const QString &path,
                         const QString &detail = {})
{
    throw DatabaseError(kind, message, path, detail);
}

// The tables each schema version has, from its first: a file that lacks one
// of its version's tables was made by some other program.
struct VersionTables
{
    int since;
    const char *table;
};
constexpr VersionTables kTablesOfVersion[] = {
    {1, "categories"},       {1, "products"},
    {1, "product_variants"}, {1, "stock_movements"},
    {1, "transactions"},     {1, "transaction_items"},
    {1, "settings"},         {2, "cashiers"},
    {3, "customers"},        {4, "customer_debt_payments"},
};

// SQLite could not read the file: not an SQLite file at all, damaged, or
// unreadable for another reason.
[[noreturn]] void refuseUnreadable(const SQLite::Exception &error, const QString &path)
{
    const int code = error.getErrorCode() & 0xff;
    const QString detail = QString::fromUtf8(error.what());
    if (code == SQLITE_NOTADB)
        refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path, detail);
    if (code == SQLITE_CORRUPT)
        refuse(Kind::Corrupt, BackupFileCheck::damagedMessage(), path, detail);
    refuse(Kind::Other, u"Berkas cadangan tidak bisa dibaca."_s, path, detail);
}

bool hasTable(SQLite::Database &db, const char *name)
{
    SQLite::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, name);
    return st.executeStep();
}

int checkContent(SQLite::Database &db, const QString &path)
{
    for (const VersionTables &t : kTablesOfVersion) {
        if (t.since == 1 && !hasTable(db, t.table))
            refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path,
                   u"tabel %1 tidak ada"_s.arg(QLatin1String(t.table)));
    }
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version > AppDatabase::kSchemaVersion) {
        refuse(Kind::NewerVersion, BackupFileCheck::newerVersionMessage(), path,
               u"skema %1"_s.arg(version));
    }
    if (version < 1)
        refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path, u"skema 0"_s);
    for (const VersionTables &t : kTablesOfVersion) {
        if (t.since > 1 && t.since <= version && !hasTable(db, t.table))
            refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path,
                   u"tabel %1 tidak ada"_s.arg(QLatin1String(t.table)));
    }
    // A trigger or a view in a file from outside would change what the
    // program's own statements do once it is the data file (a sale that also
    // deletes stock, say): the only ones accepted are the program's own
    // triggers, word for word.
    SQLite::Statement extra(db, "SELECT type, name, sql FROM sqlite_master "
                                "WHERE type IN ('trigger', 'view')");
    while (extra.executeStep()) {
        const QString type = QString::fromStdString(extra.getColumn(0).getString());
        const QString name = QString::fromStdString(extra.getColumn(1).getString());
        if (type == u"trigger"_s &&
            sharedtables::isOwnTrigger(name,
                                       QString::fromStdString(extra.getColumn(2).getString())))
            continue;
        refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path,
               u"%1 %2"_s.arg(type, name));
    }
    const QString verdict = DataFileCheck::quickCheck(db);
    if (verdict != QLatin1String("ok"))
        refuse(Kind::Corrupt, BackupFileCheck::damagedMessage(), path, verdict);
    return version;
}

} // namespace

QString BackupFileCheck::notABackupMessage()
{
    return u"Berkas ini bukan cadangan %1."_s.arg(kProductName);
}

QString BackupFileCheck::damagedMessage()
{
    return u"Berkas cadangan rusak."_s;
}

QString BackupFileCheck::newerVersionMessage()
{
    return u"Cadangan ini dibuat oleh versi program yang lebih baru."_s;
}

int BackupFileCheck::verifyOpen(SQLite::Database &db, const QString &path)
{
    try {
        return checkContent(db, path);
    } catch (const SQLite::Exception &error) {
        refuseUnreadable(error, path);
    }
}

int BackupFileCheck::verify(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        refuse(Kind::Other, u"Berkas cadangan tidak ditemukan."_s, path);
    if (info.size() == 0)
        refuse(Kind::NotADatabase, notABackupMessage(), path, u"berkas kosong"_s);
    try {
        DataFileCheck::beforeOpen(path);
    } catch (const DatabaseError &error) {
        switch (error.kind()) {
        case Kind::NotADatabase:
            refuse(Kind::NotADatabase, notABackupMessage(), path, error.detail());
        case Kind::Corrupt:
            refuse(Kind::Corrupt, damagedMessage(), path, error.detail());
        case Kind::IsFolder:
            refuse(Kind::IsFolder, u"Yang dipilih adalah folder, bukan berkas cadangan."_s, path);
        case Kind::NoPermission:
            refuse(Kind::NoPermission, u"Tidak ada izin untuk membaca berkas cadangan."_s, path,
                   error.detail());
        default:
            throw;
        }
    }
    // A backup is never written to here: read-only, so a refused file stays
    // exactly as it is.
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        return verifyOpen(db, path);
    } catch (const SQLite::Exception &error) {
        refuseUnreadable(error, path);
    }
}

} // namespace warmika
