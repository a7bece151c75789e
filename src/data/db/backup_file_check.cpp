/*
 * Decides whether a file can serve as a backup and turns each reason against it into a
 * DatabaseError worded for the owner. verify() goes from cheap to costly: the file's existence,
 * its first bytes, then tables, version, triggers and pages over a read-only connection. A restore
 * takes the checks in stages: checkBeforeCopy() on the chosen file, verifyForRestore() on a copy,
 * verifyUpgraded() once that copy has the current schema. Nothing is remembered between calls, so
 * the caller must keep that order. Exceptions of SQLite end up in refuseUnreadable(), which sorts
 * them by result code.
 */
#include "data/db/backup_file_check.h"

#include "core/product_name.h"
#include "data/db/app_database.h"
#include "data/db/data_file_check.h"
#include "data/db/database_error.h"
#include "data/db/schema_check.h"
#include "data/db/shared_tables.h"
#include "data/db/tables/product_search_table.h"
#include "data/db/tables/stock_balances_table.h"

#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Kind = DatabaseError::Kind;

// Being noreturn lets a switch case or a function with a result end in this call, with no break or
// return after it.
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
// Each row counts from its version onwards. A file at version 3 must have the seven tables of
// version 1, cashiers and customers, but may lack customer_debt_payments. checkContent() looks for
// no table that has no row here.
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
    // The low byte is the primary code; extended codes add detail above it. SQLITE_CORRUPT_VTAB is
    // 267, and 267 & 0xff is 11, SQLITE_CORRUPT, so it is still told as damage.
    const int code = error.getErrorCode() & 0xff;
    const QString detail = QString::fromUtf8(error.what());
    if (code == SQLITE_NOTADB)
        refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path, detail);
    if (code == SQLITE_CORRUPT)
        refuse(Kind::Corrupt, BackupFileCheck::damagedMessage(), path, detail);
    refuse(Kind::Other, u"Berkas cadangan tidak bisa dibaca."_s, path, detail);
}

// What the first bytes tell, before SQLite reads the file.
void checkHeader(const QString &path)
{
    // beforeOpen() lets an empty file pass, as a new shop, so it must be refused here first. The
    // size is also 0 for a missing file, which is why both callers test for existence before this.
    if (QFileInfo(path).size() == 0)
        refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path, u"berkas kosong"_s);
    try {
        DataFileCheck::beforeOpen(path);
    } catch (const DatabaseError &error) {
        // The messages of beforeOpen() speak of the data file. Each kind it throws is told again
        // in words about a backup, and other kinds go on unchanged.
        switch (error.kind()) {
        case Kind::NotADatabase:
            refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path, error.detail());
        case Kind::Corrupt:
            refuse(Kind::Corrupt, BackupFileCheck::damagedMessage(), path, error.detail());
        case Kind::IsFolder:
            refuse(Kind::IsFolder, u"Yang dipilih adalah folder, bukan berkas cadangan."_s, path);
        case Kind::NoPermission:
            refuse(Kind::NoPermission, u"Tidak ada izin untuk membaca berkas cadangan."_s, path,
                   error.detail());
        default:
            throw;
        }
    }
}

// A view of the same name does not count, since only rows of type 'table' are looked at.
bool hasTable(SQLite::Database &db, const char *name)
{
    SQLite::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, name);
    return st.executeStep();
}

int checkContent(SQLite::Database &db, const QString &path)
{
    // The first tables are looked for before the version is read. Another program's file may carry
    // a high user_version of its own, and would otherwise be called a newer backup instead of no
    // backup.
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
    // SQLite gives 0 for a file whose user_version was never set, so the right table names alone
    // are not enough.
    if (version < 1)
        refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path, u"skema 0"_s);
    // Now that the version is known to be in range, the later tables can be asked for. At version
    // 2, cashiers must be there, while customers (since 3) is skipped.
    for (const VersionTables &t : kTablesOfVersion) {
        if (t.since > 1 && t.since <= version && !hasTable(db, t.table))
            refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path,
                   u"tabel %1 tidak ada"_s.arg(QLatin1String(t.table)));
    }
    // This program makes no view, and no trigger but those that keep its
    // stock balances and search index (a backup from before them has none)
    // and those that fill the outbox of the sharing between the shop's
    // computers: a trigger or a view in a file from outside would change what
    // the program's own statements do once it is the data file (a sale that
    // also deletes stock, say). A trigger is taken only by its name and exact
    // text.
    SQLite::Statement extra(db, "SELECT type, name, sql FROM sqlite_master "
                                "WHERE type IN ('trigger', 'view')");
    while (extra.executeStep()) {
        const std::string type = extra.getColumn(0).getString();
        const std::string name = extra.getColumn(1).getString();
        const std::string sql = extra.getColumn(2).getString();
        // A view never meets this condition, whatever its name. One row that fails it refuses the
        // whole file.
        if (type == "trigger" &&
            (StockBalancesTable::isOwnTrigger(name.c_str(), sql.c_str()) ||
             ProductSearchTable::isOwnTrigger(name.c_str(), sql.c_str()) ||
             sharedtables::isOwnTrigger(QString::fromStdString(name), QString::fromStdString(sql))))
            continue;
        refuse(Kind::NotADatabase, BackupFileCheck::notABackupMessage(), path,
               u"%1 %2"_s.arg(QString::fromStdString(type), QString::fromStdString(name)));
    }
    // Last, because it reads every page while the refusals above need only a few. Any answer but
    // "ok" counts as damage, also the text quickCheck() gives when no row comes back.
    const QString verdict = DataFileCheck::quickCheck(db);
    if (verdict != QLatin1String("ok"))
        refuse(Kind::Corrupt, BackupFileCheck::damagedMessage(), path, verdict);
    return version;
}

} // namespace

QString BackupFileCheck::liveJournalMessage(const QString &journalName)
{
    return u"Cadangan ini masih dipakai program lain atau belum selesai ditulis (ada berkas "
           u"\"%1\" di sampingnya). Tutup program itu, lalu coba lagi."_s.arg(journalName);
}

QString BackupFileCheck::mismatchMessage(const QString &reason)
{
    return u"Isi berkas cadangan tidak cocok dengan program ini: %1."_s.arg(reason);
}

QString BackupFileCheck::unusableMessage(const QString &reason)
{
    return u"Isi berkas cadangan tidak bisa dipakai: %1."_s.arg(reason);
}

void BackupFileCheck::checkBeforeCopy(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        refuse(Kind::Other, u"Berkas cadangan tidak ditemukan."_s, path);
    if (info.isDir())
        refuse(Kind::IsFolder, u"Yang dipilih adalah folder, bukan berkas cadangan."_s, path);
    // Must come before checkHeader(), which opens the file: opening a pipe for reading would wait
    // for a writer.
    if (!info.isFile())
        refuse(Kind::NotADatabase, notABackupMessage(), path, u"bukan berkas biasa"_s);
    checkHeader(path);
    for (const QString &journal : {QString(path + u"-wal"_s), QString(path + u"-journal"_s)}) {
        const QFileInfo beside(journal);
        // An empty journal holds no changes and is let through. Something there that is not a
        // regular file is refused whatever its size, since its size says nothing about content.
        if (beside.exists() && (!beside.isFile() || beside.size() > 0))
            refuse(Kind::Busy, liveJournalMessage(beside.fileName()), path);
    }
}

int BackupFileCheck::verifyForRestore(SQLite::Database &copy, const QString &shownPath)
{
    const int version = verifyOpen(copy, shownPath);
    try {
        // An empty string means no problem. The version has passed verifyOpen(), so it lies
        // between 1 and the current one.
        if (const QString problem = schemacheck::tableProblem(copy, version); !problem.isEmpty())
            refuse(Kind::NotADatabase, mismatchMessage(problem), shownPath, problem);
    } catch (const SQLite::Exception &error) {
        // Only SQLite's own failures come here; the DatabaseError from refuse() is no
        // SQLite::Exception and passes the handler.
        refuseUnreadable(error, shownPath);
    }
    return version;
}

void BackupFileCheck::verifyUpgraded(SQLite::Database &copy, const QString &shownPath)
{
    try {
        // Compared with the current version, not with the one the file came with, so this suits
        // only a copy that is already upgraded. The tables come first, so the value check runs
        // over tables of the expected shape.
        const QString tables = schemacheck::tableProblem(copy, AppDatabase::kSchemaVersion);
        if (!tables.isEmpty())
            refuse(Kind::NotADatabase, mismatchMessage(tables), shownPath, tables);
        const QString values = schemacheck::valueProblem(copy);
        if (!values.isEmpty())
            refuse(Kind::NotADatabase, unusableMessage(values), shownPath, values);
    } catch (const SQLite::Exception &error) {
        refuseUnreadable(error, shownPath);
    }
}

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
        // Any statement in there can throw on a damaged file, even the first look into
        // sqlite_master.
        return checkContent(db, path);
    } catch (const SQLite::Exception &error) {
        refuseUnreadable(error, path);
    }
}

int BackupFileCheck::verify(const QString &path)
{
    // Without this, checkHeader() would see size 0 and call a missing file an empty one.
    if (!QFileInfo::exists(path))
        refuse(Kind::Other, u"Berkas cadangan tidak ditemukan."_s, path);
    checkHeader(path);
    // A backup is never written to here: read-only, so a refused file stays
    // exactly as it is.
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        return verifyOpen(db, path);
    } catch (const SQLite::Exception &error) {
        // Reached when opening the file fails. Errors from the checks have already become
        // DatabaseErrors in verifyOpen() and pass by.
        refuseUnreadable(error, path);
    }
}

} // namespace warmika
