// warmika-driver: the real program, offscreen, on a data folder of the test's
// choosing, worked by a key script. Test-only.
//
//     warmika-driver --documents DIR [--temp DIR] [--script FILE]
//                    [--backend URL --anon-key KEY --sign-in-file FILE [--timeout MS]]
//
// It runs the program exactly as main() does (Program::run), as a set-up
// computer without the network; with --backend, against that backend with
// the sign-in kept in FILE, sharing its rows with the shop's other computers
// at a quick pace (requests give up after MS of silence, default 1500). Script lines come from FILE
// or, without one, from standard input as they arrive; each runs after the one before it:
//
//     wait NAME[=TEXT]    until a shown widget has that object name (and text)
//     click NAME[=TEXT]   waits for it, then clicks it with the mouse
//     type TEXT           types into the focused widget, as a person does
//                         (the keys stamped 150 ms apart)
//     paste TEXT          puts TEXT on the clipboard and presses Ctrl+V
//     key KEYS            one key press: Return, Escape, F2, Ctrl+A, ...
//     scan CODE           types CODE and Return, as a barcode scanner does
//                         (the keys stamped 4 ms apart)
//     settle              waits until the database has done what was asked of it
//     hold                puts a job on the database worker that waits for
//     release             ... this: everything sent in between queues behind it
//                         (a slow job ahead of a save, without any timing)
//     text NAME           prints "TEXT NAME <its text>"
//     echo WORDS          prints "ECHO WORDS"
//     quit                closes the program normally
//     close               closes the main window, as its close button does
//                         (the program backs up first, then ends)
//
// Widgets are found by object name and shown text only, never by class, so the
// script outlives changes to the screens' code. The driver prints one line per
// event, flushed at once:
//
//     STARTED             the process runs (before the data folder is locked)
//     WINDOW              the main window is shown
//     SCREEN NAME         the topmost route changed to the named content
//     MESSAGE TEXT        a floating message appeared (the driver then takes it
//                         off the screen, so a repeat is seen as a new one)
//     SAVING              Return or Enter is pressed on the payment sheet or
//                         the return screen
//     CONFIRMED INVOICE   the receipt of a stored sale opened
//     REFUNDED NUMBER     the receipt of a stored refund opened
//     SYNC WAITING TEXT   the sharing's state changed: rows left to send and
//                         what the title bars say
//     OK N / FAIL N WHY   script line N finished or gave up (after 20 s)

#include "app/program.h"
#include "app/warmika_app.h"
#include "core/clock.h"
#include "core/guarded_future.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/providers/sync_status.h"
#include "platform/testing/fake_directories.h"
#include "support/quick_sync.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSemaphore>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

constexpr int kPollMs = 20;
constexpr int kStepTimeoutMs = 20000;

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

QString shownText(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text().isEmpty() ? button->accessibleName() : button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return widget->accessibleName();
}

// A shown widget with that object name (and shown text, when given), in any
// window; the one on top of the navigator's stack wins over covered ones.
QWidget *findShown(const QString &name, const QString &text)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QList<QWidget *> candidates = top->findChildren<QWidget *>(name);
        if (top->objectName() == name)
            candidates.prepend(top);
        for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
            QWidget *widget = *it;
            if (!widget->isVisible() || !widget->isEnabled())
                continue;
            if (!text.isEmpty() && shownText(widget) != text)
                continue;
            return widget;
        }
    }
    return nullptr;
}

// The object names of the shown widgets, for a report when a step fails.
QStringList shownNames()
{
    QStringList names;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (const QWidget *widget : top->findChildren<QWidget *>()) {
            if (widget->isVisible() && !widget->objectName().isEmpty() &&
                !widget->objectName().startsWith(u"qt_"_s))
                names << widget->objectName();
        }
    }
    names.removeDuplicates();
    return names;
}

class Driver : public QObject
{
public:
    explicit Driver(const QString &scriptFile)
    {
        if (!scriptFile.isEmpty()) {
            QFile file(scriptFile);
            if (file.open(QIODevice::ReadOnly))
                addText(file.readAll());
        } else {
            m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(m_stdin, &QSocketNotifier::activated, this, &Driver::readInput);
        }
        connect(qApp, &QCoreApplication::aboutToQuit, this, &Driver::releaseHold);
        m_poll.setInterval(kPollMs);
        connect(&m_poll, &QTimer::timeout, this, &Driver::poll);
        m_poll.start();
    }

    void attach(WarmikaApp &window, AppContext &context)
    {
        m_navigator = &window.navigator();
        m_context = &context;
        connect(m_navigator, &Navigator::routesChanged, this, &Driver::routesChanged);
        connect(&context.syncStatus(), &SyncStatus::changed, this, [this, &context] {
            const SyncState &state = context.syncStatus().value();
            const QString line = u"SYNC %1 %2"_s.arg(state.waiting).arg(state.text());
            if (line != m_lastSync)
                say(line);
            m_lastSync = line;
        });
        say(u"WINDOW"_s);
        routesChanged();
    }

private:
    struct Step
    {
        int number = 0;
        QString verb;
        QString argument;
    };

    void readInput()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_stdin->setEnabled(false); // end of input: keep running until killed or told
            return;
        }
        addText(QByteArray(buffer, n));
    }

    void addText(const QByteArray &bytes)
    {
        m_pending += bytes;
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype space = line.indexOf(u' ');
            m_steps.push_back({++m_lineCount, line.left(space < 0 ? line.size() : space),
                               space < 0 ? QString() : line.mid(space + 1)});
        }
    }

    static std::pair<QString, QString> nameAndText(const QString &argument)
    {
        const qsizetype eq = argument.indexOf(u'=');
        if (eq < 0)
            return {argument, QString()};
        return {argument.left(eq), argument.mid(eq + 1)};
    }

    QWidget *focusTarget() const
    {
        // A desktop dialog of its own (the file dialog) takes the keys while
        // it is open, whether or not the window system made it active.
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal->focusWidget() ? modal->focusWidget() : modal;
        if (QWidget *focus = QApplication::focusWidget())
            return focus;
        if (QWidget *active = QApplication::activeWindow())
            return active;
        // No window is active once such a dialog has gone: the keys go where
        // the program's window keeps its focus, as they would on a desktop.
        if (!m_navigator)
            return nullptr;
        QWidget *window = m_navigator->window();
        return window->focusWidget() ? window->focusWidget() : window;
    }

    QString topmostName() const
    {
        const QWidget *top = m_navigator ? m_navigator->topmostContent() : nullptr;
        return top ? top->objectName() : QString();
    }

    void routesChanged()
    {
        const QString name = topmostName();
        QWidget *top = m_navigator->topmostContent();
        if (name != m_lastScreen) {
            m_lastScreen = name;
            say(u"SCREEN "_s + name);
        }
        if (name == u"receiptScreen"_s && top != m_lastReceipt) {
            m_lastReceipt = top;
            for (const QLabel *label : top->findChildren<QLabel *>()) {
                if (label->text().startsWith(u"Invoice: "_s)) {
                    say(u"CONFIRMED "_s + label->text().mid(9).trimmed());
                    break;
                }
                if (label->text().startsWith(u"No. Retur: "_s)) {
                    say(u"REFUNDED "_s + label->text().mid(11).trimmed());
                    break;
                }
            }
        }
    }

    void poll()
    {
        if (m_navigator) {
            // Once printed, a message is taken off the screen, so the next one
            // is printed too, even in the same words.
            FloatingMessage *message =
                m_navigator->findChild<FloatingMessage *>(u"floatingMessage"_s);
            if (message && message->isShowing()) {
                say(u"MESSAGE "_s + message->text());
                message->dismiss();
            }
        }
        if (m_busy)
            return;
        m_busy = true;
        runSteps();
        m_busy = false;
    }

    // Runs the steps that can run now; a step that waits stays at the front.
    void runSteps()
    {
        while (!m_steps.empty()) {
            Step &step = m_steps.front();
            if (!m_started) {
                m_started = true;
                m_deadline = QDeadlineTimer(kStepTimeoutMs);
            }
            const std::optional<QString> outcome = runStep(step);
            if (!outcome && !m_deadline.hasExpired())
                return; // not yet: try again on the next poll
            const bool failed = !outcome || !outcome->isEmpty();
            if (!outcome)
                say(u"FAIL %1 timed out: %2 %3"_s.arg(step.number).arg(step.verb, step.argument));
            else if (outcome->isEmpty())
                say(u"OK %1"_s.arg(step.number));
            else
                say(u"FAIL %1 %2"_s.arg(step.number).arg(*outcome));
            const bool quitting = step.verb == u"quit"_s && !failed;
            m_steps.pop_front();
            if (failed) {
                // What was on screen, for the test's report; and the lines sent
                // with this one are dropped, since they counted on it.
                say(u"SEEN "_s + shownNames().join(u' '));
                m_steps.clear();
            }
            m_started = false;
            m_settled = false;
            m_settling = false;
            if (quitting) {
                releaseHold();
                QCoreApplication::quit();
                return;
            }
        }
    }

    // Nothing while the step must wait; an empty text when it is done; the
    // reason when it failed.
    std::optional<QString> runStep(const Step &step)
    {
        if (step.verb == u"wait"_s || step.verb == u"click"_s) {
            const auto [name, text] = nameAndText(step.argument);
            QWidget *widget = findShown(name, text);
            if (!widget)
                return std::nullopt;
            if (step.verb == u"click"_s)
                QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
            return QString();
        }
        if (step.verb == u"type"_s) {
            QWidget *target = focusTarget();
            if (!target)
                return std::nullopt;
            sendStamped(step.argument, 150, false);
            return QString();
        }
        if (step.verb == u"paste"_s) {
            QWidget *target = focusTarget();
            if (!target)
                return std::nullopt;
            QGuiApplication::clipboard()->setText(step.argument);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            return QString();
        }
        if (step.verb == u"scan"_s) {
            QWidget *target = focusTarget();
            if (!target)
                return std::nullopt;
            sendStamped(step.argument, 4, true);
            return QString();
        }
        if (step.verb == u"key"_s) {
            const QKeySequence sequence = QKeySequence::fromString(step.argument);
            if (sequence.isEmpty())
                return u"unknown key "_s + step.argument;
            QWidget *target = focusTarget();
            if (!target)
                return std::nullopt;
            const QKeyCombination combination = sequence[0];
            const Qt::Key key = combination.key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (topmostName() == u"paymentSheet"_s || topmostName() == u"returnScreen"_s))
                say(u"SAVING"_s);
            QTest::keyClick(target, key, combination.keyboardModifiers());
            return QString();
        }
        if (step.verb == u"settle"_s)
            return settle();
        if (step.verb == u"hold"_s) {
            if (!m_context)
                return std::nullopt;
            if (m_hold)
                return u"already holding"_s;
            m_hold = std::make_shared<QSemaphore>(0);
            (void)m_context->database().run(
                [hold = m_hold](SQLite::Database &) { hold->acquire(); });
            return QString();
        }
        if (step.verb == u"release"_s) {
            releaseHold();
            return QString();
        }
        if (step.verb == u"text"_s) {
            QWidget *widget = findShown(step.argument, QString());
            if (!widget)
                return std::nullopt;
            say(u"TEXT "_s + step.argument + u' ' + shownText(widget));
            return QString();
        }
        if (step.verb == u"echo"_s) {
            say(u"ECHO "_s + step.argument);
            return QString();
        }
        if (step.verb == u"quit"_s)
            return QString();
        if (step.verb == u"close"_s) {
            if (!m_navigator)
                return std::nullopt;
            releaseHold();
            // Queued: the window may wait for its backup before it goes.
            QMetaObject::invokeMethod(
                m_navigator->window(), [window = m_navigator->window()] { window->close(); },
                Qt::QueuedConnection);
            return QString();
        }
        return u"unknown command "_s + step.verb;
    }

    // Key presses as the window system stamps them, `gapMs` apart, each to
    // whatever has the focus at that moment (a lookup may move it).
    void sendStamped(const QString &text, ulong gapMs, bool enter)
    {
        const auto send = [this, gapMs](int key, const QString &keyText) {
            QWidget *target = focusTarget();
            if (!target)
                return;
            m_keyStamp += gapMs;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
            press.setTimestamp(m_keyStamp);
            QApplication::sendEvent(target, &press);
            if (focusTarget() == target) {
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
                release.setTimestamp(m_keyStamp);
                QApplication::sendEvent(target, &release);
            }
        };
        // A fresh start: whatever came before is long past.
        m_keyStamp += 10000;
        for (const QChar c : text) {
            const int key = QKeySequence(QString(c.toUpper()))[0].key();
            send(key ? key : int(Qt::Key_unknown), QString(c));
        }
        if (enter)
            send(Qt::Key_Return, u"\r"_s);
    }

    // The worker must be free again before the program closes its database.
    void releaseHold()
    {
        if (m_hold)
            m_hold->release();
        m_hold.reset();
    }

    // A job through the database worker runs after everything sent before it;
    // once it is back, the answers sent before it have been delivered too.
    std::optional<QString> settle()
    {
        if (!m_context)
            return std::nullopt;
        if (m_settled)
            return QString();
        if (!m_settling) {
            m_settling = true;
            guarded::then(m_context->database().run([](SQLite::Database &) {}), this,
                          [this] { m_settled = true; });
        }
        return std::nullopt;
    }

    QSocketNotifier *m_stdin = nullptr;
    QByteArray m_pending;
    std::deque<Step> m_steps;
    int m_lineCount = 0;
    QTimer m_poll;
    QDeadlineTimer m_deadline;
    bool m_started = false;
    bool m_busy = false;
    bool m_settling = false;
    bool m_settled = false;
    QPointer<Navigator> m_navigator;
    AppContext *m_context = nullptr;
    std::shared_ptr<QSemaphore> m_hold;
    ulong m_keyStamp = 1000000;
    QString m_lastScreen;
    QString m_lastSync;
    QPointer<QWidget> m_lastReceipt;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pinLocalTimeZone();
    QApplication app(argc, argv);
    say(u"STARTED"_s);

    QCommandLineParser parser;
    parser.addOption({u"documents"_s, u"The data folder."_s, u"dir"_s});
    parser.addOption({u"temp"_s, u"The temporary folder."_s, u"dir"_s});
    parser.addOption({u"script"_s, u"The key script; standard input without one."_s, u"file"_s});
    parser.addOption(
        {u"backend"_s, u"The backend's address (shares the shop's rows)."_s, u"url"_s});
    parser.addOption({u"anon-key"_s, u"The backend's public key."_s, u"key"_s});
    // Not "--session": the GUI application takes that one for itself.
    parser.addOption({u"sign-in-file"_s, u"The file the sign-in is kept in."_s, u"file"_s});
    parser.addOption({u"timeout"_s, u"Silence before a request gives up."_s, u"ms"_s});
    parser.process(app);
    const QString documents = parser.value(u"documents"_s);
    if (documents.isEmpty()) {
        std::fprintf(stderr, "--documents is required\n");
        return 2;
    }
    const QString temp = parser.isSet(u"temp"_s) ? parser.value(u"temp"_s) : QDir::tempPath();

    Driver driver(parser.value(u"script"_s));
    Program::Setup setup;
    setup.directories = std::make_shared<testing::FakeDirectories>(documents, temp);
    if (parser.isSet(u"backend"_s)) {
        BackendClient::Options backend;
        backend.baseUrl = parser.value(u"backend"_s);
        backend.anonKey = parser.value(u"anon-key"_s);
        backend.sessionFile = parser.value(u"sign-in-file"_s);
        const int silence = parser.isSet(u"timeout"_s) ? parser.value(u"timeout"_s).toInt() : 1500;
        backend.timeouts = {silence, silence * 2};
        setup.backend = backend;
        setup.sync = test::quickSync();
    } else {
        setup.offline = true;
    }
    setup.windowShown = [&driver](WarmikaApp &window, AppContext &context) {
        driver.attach(window, context);
    };
    return Program::run(app, std::move(setup));
}
