#pragma once

// The window of a screen test: one navigator over the test's registry, shown
// and active, with a plain screen named "home" at the bottom unless the test
// puts its own there or asks for the program's first screen. It closes and
// starts again over the same folders as the program does. The waits fail the
// test when what they wait for does not come.
#include "support/keys.h"
#include "support/registry_fixture.h"
#include "ui/app_routes.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace warmika::test {

struct WindowFixture : RegistryFixture
{
    struct Options
    {
        QSize size{1280, 800};
        RegistryFixture::Options registry{};
        // The program's routes (appRoutes from src/app) for screens that open
        // another area's; none when empty.
        std::function<AppRoutes(AppContext &, Navigator &)> routes{};
        // Off when the test puts its own screen at the bottom.
        bool home = true;
        // The program's first screen (the sign-in gate), made again each time
        // the window is opened and whenever the navigator goes back home; in
        // place of the plain home screen.
        std::function<QWidget *(WindowFixture &)> first{};
    };

    static constexpr int kWaitMs = 5000;

    std::unique_ptr<Navigator> navigator;

    WindowFixture()
        : WindowFixture(Options{})
    {
    }

    explicit WindowFixture(Options options)
        : RegistryFixture(options.registry)
        , m_window(std::move(options))
    {
        openWindow();
    }

    ~WindowFixture() { closeWindow(); }

    // The window gone, after what was under way has come back, as when the
    // program quits; the registry stays until close().
    void closeWindow()
    {
        if (!navigator)
            return;
        // Let every read under way come back before the screens go; the
        // screens go before the registry, whose database their lists watch.
        const bool drained = !context || !context->database().isOpen() || settle();
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(drained, "work was still under way when the window closed");
    }

    // A new registry over the same folders and a new window over it, as after
    // a restart of the program.
    void restart()
    {
        closeWindow();
        RegistryFixture::restart();
        openWindow();
    }

    // Pushes `screen` and waits until it is on top.
    template <typename T>
    T *push(T *screen)
    {
        navigator->push(screen);
        if (!QTest::qWaitFor([&] { return navigator->currentScreen() == screen; }, kWaitMs))
            throw std::runtime_error("the pushed screen did not come on top");
        return screen;
    }

    // The screen on top as T, or null.
    template <typename T>
    T *current() const
    {
        return qobject_cast<T *>(navigator->currentScreen());
    }

    // The screen on top, as T, once it is there; nullptr when it does not come.
    template <typename T>
    T *waitForScreen(int timeoutMs = kWaitMs)
    {
        T *screen = nullptr;
        const bool came = QTest::qWaitFor(
            [&] { return (screen = qobject_cast<T *>(navigator->currentScreen())) != nullptr; },
            timeoutMs);
        return came ? screen : nullptr;
    }

    // The sheet on top, as T, once it is there; nullptr when it does not come.
    template <typename T>
    T *waitForSheet()
    {
        return waitForOverlay<T>(Navigator::RouteKind::Sheet);
    }

    // The dialog on top, as T, once it is there; nullptr when it does not come.
    template <typename T = QWidget>
    T *waitForDialog()
    {
        return waitForOverlay<T>(Navigator::RouteKind::Dialog);
    }

    // The dialog on top now, as T, or nullptr.
    template <typename T = QWidget>
    T *topDialog() const
    {
        return navigator->topmostKind() == Navigator::RouteKind::Dialog
                   ? qobject_cast<T *>(navigator->topmostContent())
                   : nullptr;
    }

    // The floating message on show, or an empty string.
    QString message() const
    {
        FloatingMessage *m =
            navigator->findChild<FloatingMessage *>(QStringLiteral("floatingMessage"));
        return m && m->isShowing() ? m->text() : QString();
    }

private:
    void openWindow()
    {
        navigator = std::make_unique<Navigator>();
        navigator->resize(m_window.size);
        navigator->show();
        navigator->activateWindow();
        QApplication::setActiveWindow(navigator.get());
        if (!QTest::qWaitForWindowActive(navigator.get()))
            throw std::runtime_error("the test window did not become active");
        if (m_window.routes)
            navigator->setAppRoutes(m_window.routes(*context, *navigator));
        if (m_window.first) {
            navigator->setHomeFactory([this] { return m_window.first(*this); });
            navigator->resetToHome();
        } else if (m_window.home) {
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("home"));
            navigator->resetTo(home);
        }
    }

    Options m_window;

    template <typename T>
    T *waitForOverlay(Navigator::RouteKind kind)
    {
        T *found = nullptr;
        const bool came = QTest::qWaitFor(
            [&] {
                return navigator->topmostKind() == kind &&
                       (found = qobject_cast<T *>(navigator->topmostContent())) != nullptr;
            },
            kWaitMs);
        return came ? found : nullptr;
    }
};

} // namespace warmika::test
