#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <exception>
#include <memory>

#include <QFuture>

namespace warmika::test {

// The built warmika-dev-backend, run on a free loopback port over a data folder
// of its own. Its log (the e-mails) is collected for the test to read.
class DevBackendProcess
{
public:
    DevBackendProcess();
    ~DevBackendProcess();

    // Starts the server over `dataDir` (a new temporary folder when empty) and
    // waits for its "listening on" line; false with a message on failure.
    bool start(const QStringList &extraArgs = {}, const QString &dataDir = {});
    void stop();
    // SIGKILL, as a crash or a pulled plug ends it; start() again over dataDir()
    // brings it back with the same accounts and keys.
    void kill();

    // The server's process id while it runs (0 otherwise), for a kill from
    // another thread at a chosen moment.
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    QString url() const { return m_url; }
    QString anonKey() const { return m_anonKey; }
    QString dataDir() const { return m_dataDir; }
    QString log() const { return m_log; }
    QString errorText() const { return m_error; }

    // The first capture (or the whole match) of the first log line after
    // `fromOffset` that matches, waiting up to `timeoutMs`; empty on time-out.
    QString waitForLog(const QRegularExpression &pattern, int timeoutMs = 5000,
                       qsizetype fromOffset = 0);
    // The newest e-mail link of `type` ("signup" or "recovery") for the address.
    QString latestLink(const QString &email, const QString &type, int timeoutMs = 5000);

private:
    void readOutput();

    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::unique_ptr<QProcess> m_process;
    QString m_dataDir;
    QString m_url;
    QString m_anonKey;
    QString m_log;
    QString m_error;
};

// The failure a finished future carries, or null.
template <typename T>
std::exception_ptr exceptionOf(const QFuture<T> &future)
{
    try {
        QFuture<T> copy = future;
        copy.waitForFinished();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The text of the failure a finished future carries, or empty.
template <typename T>
QString failureText(const QFuture<T> &future)
{
    const std::exception_ptr failure = exceptionOf(future);
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("(unknown failure)");
    }
}

} // namespace warmika::test
