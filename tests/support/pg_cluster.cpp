/*
 * Runs a private PostgreSQL server for tests in a temporary folder and makes databases in it.
 * Starting clears away folders of dead tests, runs initdb, launches the server on a free local
 * port and adds the role `postgres`; only then can databases be made. The superuser makes each
 * database and prepares it, while the ledger schema is applied over a connection as `postgres`.
 * Folder, process, port and password belong to the object and are shared by its methods, and
 * failures are reported through a false or empty result with the reason in m_error.
 */
#include "support/pg_cluster.h"

#include "ledger_schema.h"
#include "pg_connection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using warmika::devbackend::LedgerSchema;
using warmika::devbackend::PgConnection;
using warmika::devbackend::PgError;

namespace warmika::test {

namespace {

// Both start() and removeLeftovers() use this prefix: a folder named otherwise would never be
// found again after its test died.
constexpr auto kFolderPrefix = "warmika-pg-";

// The environment variable wins over the folder set at build time; set but empty, it counts as not
// set.
QString binDir()
{
    const QString configured = qEnvironmentVariable("WARMIKA_PG_BINDIR");
    return configured.isEmpty() ? QStringLiteral(WARMIKA_PG_BINDIR) : configured;
}

// Who runs the server: this user, or an unprivileged one when this is root.
struct ServerUser
{
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// PostgreSQL refuses to run as root, so root looks for `postgres` first and `nobody` next. For any
// other user switchUser stays false and the ids are not used.
ServerUser serverUser()
{
    ServerUser user;
    if (geteuid() != 0)
        return user;
    for (const char *name : {"postgres", "nobody"}) {
        if (const passwd *entry = getpwnam(name)) {
            user = {true, entry->pw_uid, entry->pw_gid};
            break;
        }
    }
    return user;
}

// Runs as `user` in the child, and dies with the test: a test killed outright
// does not leave a server behind. The death signal is set after the user
// changes, since changing it clears the signal.
void prepareChild(QProcess &process, ServerUser user, pid_t parent)
{
    process.setChildProcessModifier([user, parent]() {
        if (user.switchUser) {
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups.
            if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
                _exit(126);
        }
        prctl(PR_SET_PDEATHSIG, SIGQUIT);
        // If the test died before prctl took effect, no signal would ever come. A changed parent
        // id shows that case, and the child ends itself.
        if (getppid() != parent)
            _exit(1);
    });
}

// Where the cluster folders go: the temporary folder, unless the server's user
// could not reach into it (a TMPDIR under root's home), then /tmp.
QString baseFolder()
{
    const QString temp = QDir::tempPath();
    if (!serverUser().switchUser)
        return temp;
    // The server's user needs the execute bit on every folder along the path. With a temporary
    // folder of /root/tmp and /root at mode 0700, the walk finds /root closed and /tmp is taken.
    for (QString path = temp; !path.isEmpty() && path != u"/"_s; path = QFileInfo(path).path()) {
        if (!(QFileInfo(path).permissions() & QFileDevice::ExeOther))
            return u"/tmp"_s;
    }
    return temp;
}

bool alive(pid_t pid)
{
    // Signal 0 only tests whether the process exists. EPERM means that it does but belongs to
    // another user, so it counts as alive. Ids of zero or less are ruled out first, because kill()
    // would take them as process groups.
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

// Folders of clusters whose test died (its process is gone and nothing answers
// on the folder's socket); old enough that no test can still be setting it up.
void removeLeftovers()
{
    const QDir temp(baseFolder());
    const QStringList names = temp.entryList({QString::fromLatin1(kFolderPrefix) + u'*'},
                                             QDir::Dirs | QDir::NoDotAndDotDot);
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-120);
    for (const QString &name : names) {
        const QString path = temp.filePath(name);
        QFile owner(path + u"/owner"_s);
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        // An owner file that holds no number reads as 0, which counts as a dead process.
        if (alive(static_cast<pid_t>(owner.readAll().trimmed().toLongLong())))
            continue;
        if (QFileInfo(path).lastModified().toUTC() > settled)
            continue;
        // The socket's name starts with a dot and it is no regular file, hence Hidden and System.
        // The port is what follows the last dot: ".s.PGSQL.5432" gives 5432.
        const QStringList sockets =
            QDir(path).entryList({u".s.PGSQL.*"_s}, QDir::System | QDir::Hidden);
        bool answering = false;
        for (const QString &socket : sockets) {
            const QString port = socket.mid(socket.lastIndexOf(u'.') + 1);
            answering = answering || PgConnection::ping(u"host=%1 port=%2"_s.arg(path, port));
        }
        if (!answering)
            QDir(path).removeRecursively();
    }
}

// Listening on port 0 lets the system choose. The probe closes on return, which frees the port for
// the server. 0 means that none was found.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString randomHex(int bytes)
{
    // `bytes` must be a multiple of 4, since the buffer is filled in 32-bit words: 16 bytes are 4
    // words and give 32 hex digits.
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toHex());
}

PgCluster *g_shared = nullptr;

} // namespace

PgCluster::PgCluster() = default;

PgCluster::~PgCluster()
{
    stop();
}

// Starts the cluster on the first call and hands out the same one afterwards. The result of
// start() is not passed on, so a caller has to ask isRunning().
PgCluster &PgCluster::shared()
{
    if (!g_shared) {
        g_shared = new PgCluster;
        g_shared->start();
        // Stopped while the application object still exists, before the
        // statics go.
        qAddPostRoutine([] {
            delete g_shared;
            g_shared = nullptr;
        });
    }
    return *g_shared;
}

// Tells only that the process is there, not that it takes connections; startServer() waits for
// that.
bool PgCluster::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

// The password is all hex digits and needs no escaping in the URL. The role `postgres` exists only
// after start() has succeeded.
QString PgCluster::url(const QString &database) const
{
    return u"postgresql://postgres:%1@127.0.0.1:%2/%3"_s.arg(m_password).arg(m_port).arg(database);
}

// supabase_admin is the superuser initdb makes, with the same password as `postgres`.
QString PgCluster::superuserUrl(const QString &database) const
{
    return u"postgresql://supabase_admin:%1@127.0.0.1:%2/%3"_s.arg(m_password)
        .arg(m_port)
        .arg(database);
}

// A second call is a restart from nothing: stop() deletes the earlier folder with its databases,
// and a new password and port make old URLs useless.
bool PgCluster::start()
{
    stop();
    m_error.clear();
    removeLeftovers();

    const ServerUser user = serverUser();
    m_dir = std::make_unique<QTemporaryDir>(baseFolder() + u'/' +
                                            QString::fromLatin1(kFolderPrefix) + u"XXXXXX"_s);
    if (!m_dir->isValid()) {
        m_error = u"no temporary folder: "_s + m_dir->errorString();
        return false;
    }
    const QString folder = m_dir->path();
    {
        QFile owner(folder + u"/owner"_s);
        if (!owner.open(QIODevice::WriteOnly) ||
            owner.write(QByteArray::number(QCoreApplication::applicationPid())) < 0) {
            m_error = u"cannot write "_s + owner.fileName();
            return false;
        }
    }
    m_password = randomHex(16);
    const QString passwordFile = folder + u"/password"_s;
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_password.toLatin1()) < 0) {
            m_error = u"cannot write "_s + passwordFile;
            return false;
        }
    }
    // QTemporaryDir makes the folder for its owner alone, so the server's user must own it before
    // initdb can create the data folder inside. It must also be able to read the password file.
    if (user.switchUser &&
        (chown(QFile::encodeName(folder).constData(), user.uid, user.gid) != 0 ||
         chown(QFile::encodeName(passwordFile).constData(), user.uid, user.gid) != 0)) {
        m_error = u"cannot hand "_s + folder + u" to the server's user"_s;
        return false;
    }

    // The first user gets its password from the file, and every connection has to log in with it.
    // Syncing to disk is skipped because the cluster is thrown away.
    QProcess initdb;
    prepareChild(initdb, user, getpid());
    initdb.setProcessChannelMode(QProcess::MergedChannels);
    initdb.setWorkingDirectory(folder);
    initdb.start(binDir() + u"/initdb"_s,
                 {u"--pgdata"_s, folder + u"/data"_s, u"--username"_s, u"supabase_admin"_s,
                  u"--pwfile"_s, passwordFile, u"--auth"_s, u"scram-sha-256"_s, u"--encoding"_s,
                  u"UTF8"_s, u"--no-locale"_s, u"--no-sync"_s, u"--no-instructions"_s});
    if (!initdb.waitForFinished(120000) || initdb.exitStatus() != QProcess::NormalExit ||
        initdb.exitCode() != 0) {
        m_error = u"initdb failed: "_s + initdb.errorString() + u'\n' +
                  QString::fromLocal8Bit(initdb.readAll());
        return false;
    }
    QFile::remove(passwordFile);

    // A port found free may be taken before the server binds it; try another.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt)
        started = startServer();
    if (!started)
        return false;

    // The project's owner as a hosted project has it: it owns what the
    // migrations make and passes row-level security, but is no superuser.
    try {
        PgConnection admin(superuserUrl(u"postgres"_s));
        // The password can stand in the SQL text as it is, since hex digits cannot end the quoted
        // string.
        admin.exec(u"CREATE ROLE postgres LOGIN PASSWORD '%1' CREATEROLE CREATEDB REPLICATION "
                   "BYPASSRLS"_s.arg(m_password));
    } catch (const PgError &e) {
        m_error = u"cannot make the role postgres: "_s + QString::fromUtf8(e.what());
        stop();
        return false;
    }
    return true;
}

// One attempt on a newly chosen port; true only once the server answers there. m_port is set
// before the launch because the server's arguments and the probe both use it.
bool PgCluster::startServer()
{
    const QString folder = m_dir->path();
    m_port = freePort();
    if (m_port == 0) {
        m_error = u"no free port on 127.0.0.1"_s;
        return false;
    }
    m_server = std::make_unique<QProcess>();
    prepareChild(*m_server, serverUser(), getpid());
    m_server->setWorkingDirectory(folder);
    // A file, not a pipe: nobody has to read the log for the server to go on.
    m_server->setStandardOutputFile(folder + u"/server.log"_s, QIODevice::Append);
    m_server->setStandardErrorFile(folder + u"/server.log"_s, QIODevice::Append);
    // The server listens on loopback only. Its socket goes into the cluster folder, where
    // removeLeftovers() looks for it. The three settings turned off give up surviving a crash in
    // return for speed.
    m_server->start(binDir() + u"/postgres"_s,
                    {u"-D"_s, folder + u"/data"_s, u"-p"_s, QString::number(m_port), u"-c"_s,
                     u"listen_addresses=127.0.0.1"_s, u"-c"_s,
                     u"unix_socket_directories="_s + folder, u"-c"_s, u"fsync=off"_s, u"-c"_s,
                     u"synchronous_commit=off"_s, u"-c"_s, u"full_page_writes=off"_s, u"-c"_s,
                     u"shared_buffers=32MB"_s, u"-c"_s, u"max_connections=64"_s});
    // This covers only the launch of the program. Whether it accepts connections is found out by
    // the probes below.
    if (!m_server->waitForStarted(10000)) {
        m_error = u"postgres did not start: "_s + m_server->errorString();
        m_server.reset();
        return false;
    }
    const QString probe = u"host=127.0.0.1 port=%1 dbname=postgres connect_timeout=2"_s.arg(m_port);
    const QDeadlineTimer deadline(60000);
    while (!PgConnection::ping(probe)) {
        // Paces the probes and notices a server that gave up (a taken port).
        if (m_server->waitForFinished(50) || m_server->state() == QProcess::NotRunning) {
            m_error = u"postgres stopped while starting:\n"_s + logText();
            m_server.reset();
            return false;
        }
        if (deadline.hasExpired()) {
            m_error = u"postgres did not answer within a minute:\n"_s + logText();
            stop();
            return false;
        }
    }
    return true;
}

// Ends the server before deleting its folder, as it still writes there. With nothing running it
// just clears the state, so start() and the destructor can call it at any time. m_error is left
// alone, which keeps the reason a failed start() has just stored; the log goes with the folder and
// must be read earlier.
void PgCluster::stop()
{
    if (m_server && m_server->state() != QProcess::NotRunning) {
        // Immediate shutdown: the folder goes next, nothing needs to be kept.
        kill(static_cast<pid_t>(m_server->processId()), SIGQUIT);
        // A server that has not gone 20 seconds after SIGQUIT is killed outright.
        if (!m_server->waitForFinished(20000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
    m_server.reset();
    m_dir.reset();
    m_port = 0;
}

QString PgCluster::supabaseFolder()
{
    return QStringLiteral(WARMIKA_SUPABASE_DIR);
}

// The log is opened for appending at each launch, so it may also hold the output of earlier
// attempts on the same folder. Without a folder or a log the text is empty.
QString PgCluster::logText() const
{
    if (!m_dir)
        return {};
    QFile log(m_dir->path() + u"/server.log"_s);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Returns the URL for the role `postgres`, or an empty string with the reason in m_error.
QString PgCluster::createDatabase(const QString &name)
{
    m_error.clear();
    if (!isRunning()) {
        m_error = u"the cluster is not running"_s;
        return {};
    }
    // The name goes unescaped into SQL and the URL, so only lower-case letters, digits and
    // underscores are let through. One character and up to 62 more make 63, PostgreSQL's limit for
    // a name.
    static const QRegularExpression kName(u"^[a-z_][a-z0-9_]{0,62}$"_s);
    // The counter rises before use and is not set back on failure: from 4, an empty name gives
    // ledger_5.
    const QString database = name.isEmpty() ? u"ledger_%1"_s.arg(++m_databases) : name;
    if (!kName.match(database).hasMatch()) {
        m_error = u"not a database name: "_s + database;
        return {};
    }
    try {
        // CREATE DATABASE has to be sent from another database, here the one initdb made. A second
        // connection then works inside the new one.
        PgConnection admin(superuserUrl(u"postgres"_s));
        admin.exec(u"CREATE DATABASE \"%1\" OWNER postgres"_s.arg(database));
        PgConnection created(superuserUrl(database));
        schema().applyHostedCompat(created);
    } catch (const std::exception &e) {
        m_error = QString::fromUtf8(e.what());
        return {};
    }
    return url(database);
}

// When createDatabase() fails, its m_error stands as the reason.
QString PgCluster::createLedgerDatabase(const QString &name)
{
    const QString databaseUrl = createDatabase(name);
    if (databaseUrl.isEmpty())
        return {};
    try {
        // As the project's owner, the way they are applied to a hosted project.
        PgConnection connection(databaseUrl);
        schema().applyTo(connection);
    } catch (const std::exception &e) {
        m_error = QString::fromUtf8(e.what());
        return {};
    }
    return databaseUrl;
}

// The folder is read on the first call and the result kept for all clusters. If reading throws,
// nothing is kept and the next call tries again; both callers are inside a try block that turns
// the exception into m_error.
const LedgerSchema &PgCluster::schema()
{
    static const LedgerSchema kSchema = LedgerSchema::fromFolder(supabaseFolder());
    return kSchema;
}

} // namespace warmika::test
