// The official JS clients of the hosted backend (supabase-js for the sign-in,
// postgrest-js for the tables) against the dev backend over the tests'
// PostgreSQL. The checks themselves are rest-client/rest_client.test.mjs; this
// starts what they talk to and runs them under Node's test runner.

#include "support/pg_cluster.h"
#include "tools/dev_backend_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using warmika::test::DevBackendProcess;
using warmika::test::PgCluster;

namespace {

// Node before 22 has WebSocket behind a flag; supabase-js wants one to exist.
QStringList nodeFlags()
{
    // Asks the Node binary itself, as the flag depends on the major number alone: "v20.11.1" gives
    // 20 and the flag, "v22.3.0" gives 22 and an empty list.
    QProcess version;
    version.start(QStringLiteral(WARMIKA_NODE), {u"--version"_s});
    version.waitForFinished(30000);
    static const QRegularExpression kMajor(u"^v(\\d+)\\."_s);
    const int major = kMajor.match(QString::fromLatin1(version.readAll())).captured(1).toInt();
    // A Node that does not start prints nothing, so major is 0 and no flag is added; the caller's
    // waitForStarted then reports the error.
    return major > 0 && major < 22 ? QStringList{u"--experimental-websocket"_s} : QStringList{};
}

} // namespace

class TestRestClientJs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theOfficialClientsUnderstandTheBackend()
    {
        PgCluster &cluster = PgCluster::shared();
        QVERIFY2(cluster.isRunning(), qPrintable(cluster.errorText()));
        // The cluster is shared between tests, so the backend is pointed at a database created
        // here. An empty name means the creation failed.
        const QString database = cluster.createLedgerDatabase();
        QVERIFY2(!database.isEmpty(), qPrintable(cluster.errorText()));

        const QString password = u"rahasia123"_s;
        const QString a = u"pemilik.a@warmika.test"_s;
        const QString b = u"pemilik.b@warmika.test"_s;
        // Declared before the Node process: when a failed check returns early, Node is destroyed
        // first, while the backend it talks to still exists.
        DevBackendProcess backend;
        QVERIFY2(backend.start({u"--postgres"_s, database, u"--latest-version"_s, u"3.0.1"_s,
                                u"--demo-account"_s, a + u':' + password, u"--demo-account"_s,
                                b + u':' + password}),
                 qPrintable(backend.errorText()));

        QProcess node;
        // Begins with the full system environment, since setProcessEnvironment replaces what the
        // child would otherwise inherit, PATH included.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"WARMIKA_BACKEND_URL"_s, backend.url());
        environment.insert(u"WARMIKA_ANON_KEY"_s, backend.anonKey());
        environment.insert(u"WARMIKA_PASSWORD"_s, password);
        environment.insert(u"WARMIKA_EMAIL_A"_s, a);
        environment.insert(u"WARMIKA_EMAIL_B"_s, b);
        node.setProcessEnvironment(environment);
        node.setWorkingDirectory(QStringLiteral(WARMIKA_REST_CLIENT_DIR));
        node.setProcessChannelMode(QProcess::MergedChannels);
        node.start(QStringLiteral(WARMIKA_NODE),
                   nodeFlags() + QStringList{u"--test"_s, u"rest_client.test.mjs"_s});
        QVERIFY2(node.waitForStarted(30000), qPrintable(node.errorString()));
        QVERIFY2(node.waitForFinished(180000), "the JS checks did not finish");
        const QString output = QString::fromUtf8(node.readAll());
        // An exit code means something only after a normal exit, so a crash is ruled out as well.
        // The backend's log joins the message because Node's output shows just the client's side.
        QVERIFY2(node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0,
                 qPrintable(output + u"\n--- dev backend log ---\n"_s + backend.log()));
        // The summary is read besides the exit code, so that a run in which no test was found does
        // not pass. Without a "# pass" line the capture is empty, toInt gives 0 and the last check
        // fails.
        QVERIFY2(output.contains(u"# fail 0"_s), qPrintable(output));
        static const QRegularExpression kPassed(u"# pass (\\d+)"_s);
        QVERIFY(kPassed.match(output).captured(1).toInt() > 0);
    }
};

QTEST_GUILESS_MAIN(TestRestClientJs)
#include "tst_rest_client_js.moc"
