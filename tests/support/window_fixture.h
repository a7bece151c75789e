#pragma once

// The window of a screen test: one navigator over the test's registry, shown
// and active, with a plain screen named "home" at the bottom unless the test
// puts its own there. The waits fail the test when what they wait for does not
// come.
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
    };

    static constexpr int kWaitMs = 5000;

    std::unique_ptr<Navigator> navigator;

    WindowFixture()
        : WindowFixture(Options{})
    {
    }

    explicit WindowFixture(const Options &options)
        : RegistryFixture(options.registry)
    {
        navigator = std::make_unique<Navigator>();
        navigator->resize(options.size);
        navigator->show();
        navigator->activateWindow();
        QApplication::setActiveWindow(navigator.get());
        if (!QTest::qWaitForWindowActive(navigator.get()))
            throw std::runtime_error("the test window did not become active");
        if (options.routes)
            navigator->setAppRoutes(options.routes(*context, *navigator));
        if (options.home) {
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("home"));
            navigator->resetTo(home);
        }
    }

    ~WindowFixture()
    {
        // Let every read under way come back before the screens go; the
        // screens go before the registry, whose database their lists watch.
        const bool drained = !context || !context->database().isOpen() || settle();
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(drained, "work was still under way when the window closed");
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
        FloatingMessage *m = navigator->floatingMessage();
        return m && m->isShowing() ? m->text() : QString();
    }

private:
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
