/*
 * Runs a child process and turns its output into a growing list of lines that callers search by
 * index. start() must come first, since send() uses the process without checking for it. send()
 * counts the script lines it writes, and run() matches the numbered OK and FAIL answers against
 * that count. Output enters the list through readOutput(), called from a signal handler as well as
 * from the waiting methods, and stays readable after the process has ended, until the next
 * start().
 */
#include "reliability/driver_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace warmika::test {

DriverProcess::DriverProcess() = default;

DriverProcess::~DriverProcess()
{
    if (isRunning())
        kill();
}

QString DriverProcess::executable()
{
    return QString::fromUtf8(WARMIKA_DRIVER_PATH);
}

bool DriverProcess::start(const QString &documentsDir, const QStringList &extraArgs)
{
    // Replacing the pointer destroys the previous QProcess, which kills a child still running. The
    // count restarts too, because the answers of a new process are matched from 1 again.
    m_process = std::make_unique<QProcess>();
    m_lines.clear();
    m_partial.clear();
    m_stderr.clear();
    m_sentLines = 0;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_LOGGING_RULES"_s, u"qt.multimedia*=false"_s);
    // Splits at the first equals sign only, so A=b=c sets A to b=c.
    for (const QString &variable : m_wrapperEnvironment)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    m_process->setProcessEnvironment(environment);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
                     [this] { readOutput(); });
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, m_process.get(),
                     [this] { m_stderr += QString::fromUtf8(m_process->readAllStandardError()); });
    const QStringList arguments = QStringList{u"--documents"_s, documentsDir} + extraArgs;
    // Running as nobody wins over a wrapper command; the wrapper's variables are set either way.
    if (m_asNobody) {
        m_process->start(u"setpriv"_s, QStringList{u"--reuid=65534"_s, u"--regid=65534"_s,
                                                   u"--clear-groups"_s, executable()} +
                                           arguments);
    } else if (!m_wrapper.isEmpty()) {
        m_process->start(m_wrapper.first(),
                         m_wrapper.mid(1) + QStringList{executable()} + arguments);
    } else {
        m_process->start(executable(), arguments);
    }
    return m_process->waitForStarted(10000);
}

void DriverProcess::readOutput()
{
    m_partial += m_process->readAllStandardOutput();
    qsizetype end;
    // A read can end in mid-line: an unfinished rest stays in m_partial until its newline arrives.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_partial.left(end));
        m_partial.remove(0, end + 1);
    }
}

// Pass one line without a newline in it, or m_sentLines falls out of step with the numbers in the
// answers.
void DriverProcess::send(const QString &scriptLine)
{
    m_process->write(scriptLine.toUtf8() + '\n');
    m_process->waitForBytesWritten(5000);
    ++m_sentLines;
}

void DriverProcess::send(const QStringList &scriptLines)
{
    for (const QString &line : scriptLines)
        send(line);
}

int DriverProcess::waitFor(const std::function<bool(const QString &)> &matches, int timeoutMs,
                           int from)
{
    QDeadlineTimer deadline(timeoutMs);
    int next = from;
    while (true) {
        for (; next < m_lines.size(); ++next) {
            if (matches(m_lines.at(next)))
                return next;
        }
        if (deadline.hasExpired() || !isRunning())
            break;
        // Waits at most 50 ms at a time so that the event loop below gets its turn even when the
        // driver is silent.
        m_process->waitForReadyRead(qMax<qint64>(1, qMin<qint64>(50, deadline.remainingTime())));
        readOutput();
        // The test's other children (a backend that logs every request) are
        // read meanwhile.
        QCoreApplication::processEvents();
    }
    // The last lines may have arrived between the previous read and the end of the process, so
    // search once more before giving up.
    readOutput();
    for (; next < m_lines.size(); ++next) {
        if (matches(m_lines.at(next)))
            return next;
    }
    return -1;
}

int DriverProcess::waitForPrefix(const QString &prefix, int timeoutMs, int from)
{
    return waitFor([&prefix](const QString &line) { return line.startsWith(prefix); }, timeoutMs,
                   from);
}

bool DriverProcess::run(const QStringList &scriptLines, int timeoutMs)
{
    // With 4 lines sent before, a run of 3 gets first 5 and last 7: OK 7 ends the wait, and so
    // does FAIL 5, 6 or 7. The search starts at index 0, yet earlier answers do not match because
    // their numbers are lower.
    const int first = m_sentLines + 1;
    send(scriptLines);
    const int last = m_sentLines;
    const QString done = u"OK %1"_s.arg(last);
    const int at = waitFor(
        [&](const QString &line) {
            if (line == done)
                return true;
            if (!line.startsWith(u"FAIL "_s))
                return false;
            const int number = line.section(u' ', 1, 1).toInt();
            return number >= first && number <= last;
        },
        timeoutMs);
    if (at < 0) {
        m_lastFailure =
            u"no answer to script lines %1..%2; last lines: %3"_s.arg(first).arg(last).arg(
                m_lines.mid(qMax(0, m_lines.size() - 5)).join(u" | "_s));
        return false;
    }
    if (m_lines.at(at).startsWith(u"FAIL "_s)) {
        m_lastFailure = m_lines.at(at);
        return false;
    }
    return true;
}

void DriverProcess::kill()
{
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished(10000);
    // Keeps what was printed before the kill, so confirmedInvoices() and confirmedRefunds() still
    // include it.
    readOutput();
}

int DriverProcess::quit()
{
    if (!run({QStringLiteral("quit")}))
        return -1;
    return waitForExit();
}

int DriverProcess::waitForExit(int timeoutMs)
{
    if (!m_process)
        return -1;
    // waitForFinished() returns false for a process that has already ended, hence the check of
    // isRunning() first.
    if (isRunning() && !m_process->waitForFinished(timeoutMs))
        return -1;
    readOutput();
    // A crash or a kill gives -1, whatever exitCode() holds.
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

bool DriverProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QStringList DriverProcess::confirmedInvoices() const
{
    QStringList invoices;
    for (const QString &line : m_lines) {
        if (line.startsWith(u"CONFIRMED "_s))
            invoices << line.mid(10);
    }
    return invoices;
}

QStringList DriverProcess::confirmedRefunds() const
{
    QStringList numbers;
    for (const QString &line : m_lines) {
        if (line.startsWith(u"REFUNDED "_s))
            numbers << line.mid(9);
    }
    return numbers;
}

qint64 DriverProcess::peakMemoryKib() const
{
    if (!isRunning())
        return -1;
    QFile status(u"/proc/%1/status"_s.arg(m_process->processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // From "VmHWM:  1234 kB" this cuts the 6 characters of the label, trims, and takes the
        // first word, 1234.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace warmika::test
