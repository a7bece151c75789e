/*
 * Runs the program from launch to exit: it sets up the application object, puts up the launch
 * splash, runs the start-up steps and, once they are done, builds the registry and the window.
 * Control passes through the ready() signal, so nothing that needs the registry exists before the
 * event loop has carried the steps through. The platform layer, the backend client and the
 * registry are created here and handed on to the parts that use them.
 */
#include "app/first_screens.h"
#include "app/splash_picture.h"
#include "app/startup_sequence.h"
#include "app/warmika_app.h"
#include "backend/backend_client.h"
#include "backend/backend_startup.h"
#include "core/build_config.h"
#include "core/clock.h"
#include "data/providers/app_context.h"
#include "platform/desktop_platform.h"
#include "ui/app_sounds.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Warmika"_s);
    QApplication::setApplicationVersion(QString::fromLatin1(buildconfig::kVersion));
    AppTheme::applyLight(app);
    // Needs the QApplication above, because the icon is painted into pixmaps and Qt allows those
    // only once the application object exists.
    QApplication::setWindowIcon(WarmikaApp::programIcon());

    // Messages from the platform layer ("Teks disalin…") go to the window's
    // floating message once the window exists.
    QPointer<Navigator> messages;
    const PlatformServices platform = makeDesktopPlatform(
        std::make_shared<AppSounds>(), splashPicture(QApplication::applicationVersion()),
        [&messages](const QString &text) {
            // Null until the ready() handler sets it, and null again once the navigator is
            // destroyed; a message at such a time is dropped.
            if (messages)
                messages->showMessage(text);
        });
    platform.launchSplash->hold();

    const std::shared_ptr<BackendClient> backend = createConfiguredBackendClient();
    StartupSequence::Steps steps;
    steps.loadLocaleData = &StartupSequence::loadLocaleData;
    // With no configured backend the step stays empty, and the sequence then goes straight on to
    // waiting for the minimum splash time.
    if (backend)
        steps.initBackend = [backend] { return backend->initialize(); };
    StartupSequence startup(std::move(steps));

    // Made once start-up is done; the window goes before the registry its
    // screens use.
    std::unique_ptr<AppContext> context;
    std::unique_ptr<WarmikaApp> window;
    // Connected before start(), so the signal cannot be missed.
    QObject::connect(&startup, &StartupSequence::ready, &app, [&] {
        AppContext::Options options;
        options.documentsDir = [directories = platform.directories] {
            return directories->documentsDir();
        };
        options.backendClient = backend;
        options.platform = platform;
        context = std::make_unique<AppContext>(std::move(options));
        // The factory keeps a reference to the registry, not a copy, so the registry has to
        // outlive the window.
        window = std::make_unique<WarmikaApp>(
            [&registry = *context](Navigator &navigator) { return makeHome(registry, navigator); });
        messages = &window->navigator();
        window->show();
        // Released only after show(), so that the splash does not give way to an empty desktop.
        platform.launchSplash->release();
    });
    startup.start();

    const int code = QApplication::exec();
    // Widgets must be destroyed while the QApplication still exists, and the window before the
    // registry its factory refers to.
    window.reset();
    context.reset();
    return code;
}
