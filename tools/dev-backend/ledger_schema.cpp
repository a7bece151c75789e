/*
 * Loads the SQL files into memory, then brings a PostgreSQL database up to date with them.
 * Applying takes a transaction-level advisory lock first, so a second process waits and then finds
 * the finished work recorded in local_migrations.applied. Loading and applying are separate, so a
 * missing file is reported before the database is changed.
 */
#include "ledger_schema.h"

#include "pg_connection.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

// Advisory-lock class of the migration lock; the shop ledger's position lock
// uses the one before it.
constexpr int kMigrationLockClass = 1953720677;

LedgerSchema::File readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return {QFileInfo(path).fileName(), QString::fromUtf8(file.readAll())};
}

} // namespace

LedgerSchema LedgerSchema::fromFolder(const QString &folder)
{
    const QDir root(folder);
    LedgerSchema schema;
    schema.hostedCompat = readFile(root.filePath(u"local/hosted_compat.sql"_s));
    const QDir migrations(root.filePath(u"migrations"_s));
    // Names sort as text, so 10_b.sql would come before 9_a.sql; number prefixes need equal width.
    const QStringList names =
        migrations.entryList({u"*.sql"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty())
        throw std::runtime_error("no migrations in " + migrations.path().toStdString());
    for (const QString &name : names)
        schema.migrations.append(readFile(migrations.filePath(name)));
    return schema;
}

// Unlike applyTo, runs the script without looking for auth.uid() first.
void LedgerSchema::applyHostedCompat(PgConnection &connection) const
{
    PgTransaction transaction(connection);
    connection.exec(u"SELECT pg_advisory_xact_lock($1, 0)"_s,
                    {QByteArray::number(kMigrationLockClass)});
    connection.execScript(hostedCompat.sql);
    transaction.commit();
}

QStringList LedgerSchema::applyTo(PgConnection &connection) const
{
    PgTransaction transaction(connection);
    connection.exec(u"SELECT pg_advisory_xact_lock($1, 0)"_s,
                    {QByteArray::number(kMigrationLockClass)});
    // to_regprocedure gives NULL for a missing function where a plain cast would raise an error
    // and abort the transaction.
    if (connection.exec(u"SELECT to_regprocedure('auth.uid()') IS NULL"_s).text(0, 0) == u"t"_s)
        connection.execScript(hostedCompat.sql);
    connection.execScript(
        u"CREATE SCHEMA IF NOT EXISTS local_migrations;"
        "REVOKE ALL ON SCHEMA local_migrations FROM PUBLIC;"
        "CREATE TABLE IF NOT EXISTS local_migrations.applied ("
        "  name text PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now())"_s);

    QStringList applied;
    for (const File &migration : migrations) {
        // Only the name is compared: editing a file that was already applied has no effect on that
        // database.
        const PgResult done = connection.exec(
            u"SELECT 1 FROM local_migrations.applied WHERE name = $1"_s, {migration.name.toUtf8()});
        if (done.rows() > 0)
            continue;
        try {
            connection.execScript(migration.sql);
        } catch (const PgError &e) {
            // Adds the file name to the message and keeps the SQL state, detail and hint.
            throw PgError(migration.name + u": "_s + e.message(), e.sqlState(), e.detail(),
                          e.hint());
        }
        // Recorded in the migration's own transaction, so a rollback removes both.
        connection.exec(u"INSERT INTO local_migrations.applied (name) VALUES ($1)"_s,
                        {migration.name.toUtf8()});
        applied.append(migration.name);
    }
    transaction.commit();
    return applied;
}

} // namespace warmika::devbackend
