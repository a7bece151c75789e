/*
 * Runs the dev backend as a child process and learns from it what a client needs to connect.
 * start() launches it on a free port, takes the address from its log and the anon key from
 * env.json, and succeeds only if the two agree on the address. Output gathers in m_log, which
 * waitForLog() and latestLink() search. stop() and kill() both keep that log for reading
 * afterwards; the next start() clears it.
 */
#include "tools/dev_backend_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace warmika::test {

DevBackendProcess::DevBackendProcess() = default;

DevBackendProcess::~DevBackendProcess()
{
    stop();
}

bool DevBackendProcess::start(const QStringList &extraArgs, const QString &dataDir)
{
    stop();
    m_error.clear();
    m_log.clear();
    // A temporary folder is replaced only here, not in stop(), so a restart that is given the same
    // path finds its data again.
    if (dataDir.isEmpty()) {
        m_tempDir = std::make_unique<QTemporaryDir>();
        if (!m_tempDir->isValid()) {
            m_error = u"no temporary folder"_s;
            return false;
        }
        m_dataDir = m_tempDir->path();
    } else {
        m_dataDir = dataDir;
    }

    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // It logs every request: read as it comes, so a full pipe never stops it
    // while a test works the event loop.
    QObject::connect(m_process.get(), &QProcess::readyRead, m_process.get(),
                     [this] { readOutput(); });
    // A test that dies (an exception, a kill) takes its backend with it.
    m_process->setChildProcessModifier([parent = getpid()] {
        // Runs in the child before the backend's program is loaded. If the parent died before
        // prctl() took effect, no signal would come; the changed parent id shows this and the
        // child exits.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
    });
    QStringList args{u"--port"_s, u"0"_s, u"--data"_s, m_dataDir};
    args += extraArgs;
    m_process->start(QString::fromUtf8(WARMIKA_DEV_BACKEND_PATH), args);
    if (!m_process->waitForStarted(5000)) {
        m_error = u"dev backend did not start: "_s + m_process->errorString();
        return false;
    }

    static const QRegularExpression kListening(u"listening on (http://127\\.0\\.0\\.1:\\d+)"_s);
    m_url = waitForLog(kListening, 10000);
    if (m_url.isEmpty()) {
        m_error = u"dev backend printed no address; log:\n"_s + m_log;
        return false;
    }
    QFile env(m_dataDir + u"/env.json"_s);
    if (!env.open(QIODevice::ReadOnly)) {
        m_error = u"no env.json"_s;
        return false;
    }
    const QJsonObject object = QJsonDocument::fromJson(env.readAll()).object();
    m_anonKey = object.value(u"SUPABASE_ANON_KEY"_s).toString();
    // In a folder used before, env.json may come from an earlier run. Comparing the addresses
    // keeps its key from being taken for this one's.
    if (object.value(u"SUPABASE_URL"_s).toString() != m_url || m_anonKey.isEmpty()) {
        m_error = u"env.json does not match the printed address"_s;
        return false;
    }
    return true;
}

void DevBackendProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // Takes the last output before the process object goes.
    readOutput();
    m_process.reset();
}

void DevBackendProcess::kill()
{
    if (!m_process)
        return;
    // Gives the backend no chance to close down in order, unlike stop(), which asks first and
    // kills after five seconds.
    m_process->kill();
    m_process->waitForFinished(5000);
    readOutput();
    m_process.reset();
}

void DevBackendProcess::readOutput()
{
    if (m_process)
        m_log += QString::fromUtf8(m_process->readAll());
}

QString DevBackendProcess::waitForLog(const QRegularExpression &pattern, int timeoutMs,
                                      qsizetype fromOffset)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Reading and matching come before the checks for giving up, so the last words of a
        // process that has already ended are still found.
        readOutput();
        const QRegularExpressionMatch match = pattern.match(m_log, fromOffset);
        if (match.hasMatch())
            return match.lastCapturedIndex() >= 1 ? match.captured(1) : match.captured(0);
        if (deadline.hasExpired() || !m_process || m_process->state() == QProcess::NotRunning)
            return {};
        // At least 1, because a negative time would make the wait endless.
        m_process->waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
}

QString DevBackendProcess::latestLink(const QString &email, const QString &type, int timeoutMs)
{
    // The address is escaped, or its dots would match any character. The link is expected at the
    // start of the second line after the one naming the recipient.
    const QRegularExpression pattern(u"e-mail to "_s + QRegularExpression::escape(email) +
                                     u":[^\\n]*\\n[^\\n]*\\n(http://\\S+type="_s + type + u")"_s);
    QDeadlineTimer deadline(timeoutMs);
    QString found;
    do {
        readOutput();
        // The log grows at its end, so the last match is the newest mail: after two mails of one
        // type, the second link is returned.
        auto it = pattern.globalMatch(m_log);
        while (it.hasNext())
            found = it.next().captured(1);
        if (!found.isEmpty())
            return found;
        if (m_process)
            m_process->waitForReadyRead(100);
    } while (!deadline.hasExpired());
    return {};
}

} // namespace warmika::test
