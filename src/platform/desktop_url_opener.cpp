/*
 * Opens a link through a launcher program or a plain function and answers with a future. The
 * constructor settles which: a launcher that is not empty is used, otherwise the open function. In
 * launch three events can answer, namely the process ending, failing to start or outlasting the
 * patience time, and the first of them wins.
 */
#include "platform/desktop_url_opener.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Empty unless Qt runs on X11 or Wayland under Linux, and also when xdg-open is not installed; the
// open function is used then.
QString desktopLauncher()
{
#if defined(Q_OS_LINUX)
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb"_s || platform.startsWith(u"wayland"_s))
        return QStandardPaths::findExecutable(u"xdg-open"_s);
#endif
    return {};
}

} // namespace

DesktopUrlOpener::DesktopUrlOpener()
    : DesktopUrlOpener(Options{})
{
}

DesktopUrlOpener::DesktopUrlOpener(Options options)
    : m_options(std::move(options))
{
    // Has to come before the default open function is filled in below, or the launcher would never
    // be looked up. A function given by the caller skips the lookup.
    if (!m_options.open && m_options.launcher.isEmpty())
        m_options.launcher = desktopLauncher();
    if (!m_options.open)
        m_options.open = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

QFuture<bool> DesktopUrlOpener::openAllowed(const QUrl &url)
{
    if (m_options.launcher.isEmpty())
        return QtFuture::makeReadyFuture(m_options.open(url));
    return launch(url);
}

QFuture<bool> DesktopUrlOpener::launch(const QUrl &url) const
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    const auto answer = [promise](bool opened) {
        // The timer may answer before the process ends, so a later answer is ignored.
        if (promise->future().isFinished())
            return;
        promise->addResult(opened);
        promise->finish();
    };
    // No parent: a browser that keeps the opener running must outlive this
    // call (and is never killed with it); the process object goes once it ends.
    auto *process = new QProcess;
    process->setProgram(m_options.launcher);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int exitCode, QProcess::ExitStatus status) {
                         answer(status == QProcess::NormalExit && exitCode == 0);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answer](QProcess::ProcessError error) {
                         // A crash also emits finished, which answers and deletes the process; a
                         // failed start does not, so both are done here.
                         if (error != QProcess::FailedToStart)
                             return;
                         answer(false);
                         process->deleteLater();
                     });
    // With the process as context, the timer is dropped if the process is deleted first.
    QTimer::singleShot(m_options.patience, process, [answer] { answer(true); });
    process->start();
    return promise->future();
}

} // namespace warmika
