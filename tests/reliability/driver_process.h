#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace warmika::test {

// The real program, run through warmika-driver as a child process on a data
// folder, fed script lines on its standard input. Everything it prints is kept
// as lines to wait on.
class DriverProcess
{
public:
    DriverProcess();
    ~DriverProcess(); // kills a driver that still runs

    // Starts it; false when the process does not start.
    bool start(const QString &documentsDir, const QStringList &extraArgs = {});
    // Later starts run as the unprivileged user "nobody" (through setpriv), for
    // faults that root does not feel, such as a file it may not read.
    void setRunAsNobody(bool nobody) { m_asNobody = nobody; }
    // Later starts run under this command, with these variables added (a
    // clock a day off: faketime and its settings).
    void setWrapper(const QStringList &command, const QStringList &environment = {})
    {
        m_wrapper = command;
        m_wrapperEnvironment = environment;
    }
    void send(const QString &scriptLine);
    void send(const QStringList &scriptLines);

    // Waits until a line after `from` (an index into lines()) satisfies
    // `matches`, or the process ends, or `timeoutMs` passes. Returns the line's
    // index, or -1.
    int waitFor(const std::function<bool(const QString &)> &matches, int timeoutMs = 20000,
                int from = 0);
    // The same for a line that starts with `prefix`.
    int waitForPrefix(const QString &prefix, int timeoutMs = 20000, int from = 0);
    // Sends the lines and waits for the "OK n" of the last of them; false when
    // any of them printed FAIL (see lastFailure()).
    bool run(const QStringList &scriptLines, int timeoutMs = 30000);

    // SIGKILL, then waits for the process to be gone.
    void kill();
    // Waits for a normal end; returns the exit code, or -1.
    int waitForExit(int timeoutMs = 20000);
    // Closes the program normally (the script's "quit") and waits for its end;
    // the exit code, or -1 when it did not close.
    int quit();
    bool isRunning() const;
    // The process id while it runs (0 otherwise).
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    // The most memory the running program has held so far (VmHWM), in KiB;
    // -1 when it does not run.
    qint64 peakMemoryKib() const;

    const QStringList &lines() const { return m_lines; }
    QString lastFailure() const { return m_lastFailure; }
    QString standardError() const { return m_stderr; }
    // The invoices of every CONFIRMED line so far.
    QStringList confirmedInvoices() const;
    // The refunds whose receipt opened ("REFUNDED" lines).
    QStringList confirmedRefunds() const;

    static QString executable();

private:
    void readOutput();

    std::unique_ptr<QProcess> m_process;
    QByteArray m_partial;
    QStringList m_lines;
    QString m_stderr;
    QString m_lastFailure;
    int m_sentLines = 0;
    bool m_asNobody = false;
    QStringList m_wrapper;
    QStringList m_wrapperEnvironment;
};

} // namespace warmika::test
