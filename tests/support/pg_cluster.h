#pragma once

#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace warmika::devbackend {
struct LedgerSchema;
}

namespace warmika::test {

// A throwaway PostgreSQL 15 cluster (Debian's server) on a free port of
// 127.0.0.1, for tests that need the shop's shared ledger on a real server.
// Starting one takes a second or two, so a test executable shares one:
//
//     PgCluster &cluster = PgCluster::shared(); // made and started on first use
//     QVERIFY2(cluster.isRunning(), qPrintable(cluster.errorText()));
//     // A fresh database with every migration applied, as a libpq URI:
//     const QString url = cluster.createLedgerDatabase();
//     QVERIFY2(!url.isEmpty(), qPrintable(cluster.errorText()));
//
// The cluster is laid out as a hosted project: its superuser is
// `supabase_admin`; the URLs it hands out sign in as `postgres`, the project's
// owner (owns the database and what the migrations make, passes row-level
// security, no superuser). Every database it makes has
// supabase/local/hosted_compat.sql, and the migrations are applied as
// `postgres`, so one that needs a superuser fails here as on a hosted project.
//
// Connect to it with devbackend::PgConnection (tools/dev-backend/pg_connection.h),
// or put the dev backend over it (DevBackendProcess, tests/tools):
//
//     backend.start({u"--postgres"_s, url, u"--autoconfirm"_s,
//                    u"--demo-account"_s, u"a@shop.test:secret123"_s});
//
// Add "--allow-faults" to drop replies after commit (POST /dev/faults), and pass
// the same data folder and URL again to restart it after a kill.
//
// Under root (as in CI) the server runs as the `postgres` system user (or
// `nobody`), since PostgreSQL refuses to run as root. The cluster is stopped and
// its folder removed when the PgCluster goes (at the end of the program for
// shared()). A test killed outright takes its server with it (the server is told
// to quit when its parent dies), and the next PgCluster to start removes the
// folder such a test left behind.
class PgCluster
{
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    // The test executable's one cluster, started on first use and stopped when
    // the application object goes.
    static PgCluster &shared();

    // initdb in a temporary folder and the server on a free loopback port;
    // false with errorText() on failure.
    bool start();
    void stop();
    bool isRunning() const;
    QString errorText() const { return m_error; }

    quint16 port() const { return m_port; }
    // The libpq URI of `database` for the project's owner `postgres`.
    QString url(const QString &database = QStringLiteral("postgres")) const;

    // A new database as a hosted project starts (a name of letters, digits and
    // _, or a fresh one): owned by `postgres`, with hosted_compat.sql and no
    // migration; its URL, or empty with errorText().
    QString createDatabase(const QString &name = {});
    // The same with the migrations applied.
    QString createLedgerDatabase(const QString &name = {});

    // The repository's supabase/ folder, whose SQL createLedgerDatabase applies.
    static QString supabaseFolder();

    // The server's log, for the message of a failing test.
    QString logText() const;

private:
    bool startServer();
    QString superuserUrl(const QString &database) const;
    static const devbackend::LedgerSchema &schema();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    QString m_password;
    QString m_error;
    quint16 m_port = 0;
    int m_databases = 0;
};

} // namespace warmika::test
