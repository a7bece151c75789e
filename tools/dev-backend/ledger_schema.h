#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace warmika::devbackend {

class PgConnection;

// The server's SQL as the repository keeps it under supabase/: the local-only
// file that gives a bare PostgreSQL what a hosted project already has, and the
// migrations, applied in the order of their file names.
struct LedgerSchema
{
    struct File
    {
        QString name;
        QString sql;
    };

    File hostedCompat;
    QList<File> migrations;

    // Reads `folder`/local/hosted_compat.sql and `folder`/migrations/*.sql (a
    // resource folder works too); throws std::runtime_error when one is missing.
    static LedgerSchema fromFolder(const QString &folder);

    // Applies the compat file where the database lacks what it gives (no
    // auth.uid() yet: a bare PostgreSQL, where it needs a superuser), then every
    // migration the database has not had yet, as the connecting role, all in one
    // transaction under a lock, so two processes starting over one database do
    // not both apply them. Returns the migrations applied now; throws PgError
    // and leaves the database as it was.
    QStringList applyTo(PgConnection &connection) const;

    // Only the compat file, as applyTo gives it to a bare database.
    void applyHostedCompat(PgConnection &connection) const;
};

} // namespace warmika::devbackend
