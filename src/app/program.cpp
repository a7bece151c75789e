#include "app/program.h"

#include "app/catalog_offer.h"
#include "app/close_backup.h"
#include "app/data_file_gate.h"
#include "app/data_folder_lock.h"
#include "app/first_screens.h"
#include "app/program_language.h"
#include "app/splash_picture.h"
#include "app/startup_sequence.h"
#include "app/sync_sign.h"
#include "app/warmika_app.h"
#include "backend/backend_client.h"
#include "backend/backend_startup.h"
#include "core/build_config.h"
#include "core/product_name.h"
#include "data/providers/app_context.h"
#include "data/providers/backup_service.h"
#include "data/providers/sync_service.h"
#include "platform/desktop_platform.h"
#include "ui/app_sounds.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"
#include "ui/program_icon.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The second copy exits without having touched the data file, once its
// message is closed.
int refuseSecondCopy(QApplication &app, const QString &folder)
{
    std::fprintf(stderr, "%s sudah berjalan di komputer ini. (%s)\n", qUtf8Printable(kProductName),
                 qUtf8Printable(QDir::toNativeSeparators(folder)));
    QMessageBox *box = Program::alreadyRunningMessage(folder);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, &app, [] { QCoreApplication::exit(1); });
    box->show();
    return QApplication::exec();
}

} // namespace

QMessageBox *Program::alreadyRunningMessage(const QString &folder)
{
    auto *box =
        new QMessageBox(QMessageBox::Information, kProductName,
                        u"%1 sudah berjalan di komputer ini."_s.arg(kProductName), QMessageBox::Ok);
    box->setObjectName(u"alreadyRunning"_s);
    box->setInformativeText(
        u"Lanjutkan di jendela %1 yang sudah terbuka. Dua jendela pada "
        u"data yang sama bisa mencatat satu penjualan dua kali.\n\n"
        u"Folder data: %2"_s.arg(kProductName, QDir::toNativeSeparators(folder)));
    box->button(QMessageBox::Ok)->setText(u"Tutup"_s);
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

int Program::run(QApplication &app, Setup setup)
{
    // Also names the settings folder, which stays where it is.
    QApplication::setApplicationName(u"Warmika"_s);
    QApplication::setApplicationVersion(QString::fromLatin1(buildconfig::kVersion));
    // Ties the window to the installed menu entry, for its icon under Wayland.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(buildconfig::kDesktopId));
    AppTheme::applyLight(app);
    ProgramLanguage::install(app);
    QApplication::setWindowIcon(ProgramIcon::icon());

    // Messages from the platform layer ("Teks disalin…") go to the window's
    // floating message once the window exists.
    QPointer<Navigator> messages;
    const PlatformServices platform = makeDesktopPlatform(
        std::make_shared<AppSounds>(), splashPicture(QApplication::applicationVersion()),
        [&messages](const QString &text) {
            if (messages)
                messages->showMessage(text);
        },
        setup.directories);

    // Before anything reads the data file. A folder that cannot take the lock
    // (read-only) is no reason to stop: the file's own screen says what is wrong.
    const QString dataFolder = platform.directories->documentsDir();
    DataFolderLock lock(dataFolder);
    if (lock.take() == DataFolderLock::Outcome::HeldByAnother)
        return refuseSecondCopy(app, dataFolder);

    platform.launchSplash->hold();

    std::shared_ptr<BackendClient> backend;
    if (setup.offline)
        backend = std::make_shared<BackendClient>(BackendClient::Options{});
    else if (setup.backend)
        backend = std::make_shared<BackendClient>(*setup.backend);
    else
        backend = createConfiguredBackendClient();
    if (backend && setup.backend)
        backend->setRestTimeouts(setup.backend->timeouts);
    StartupSequence::Steps steps;
    steps.loadLocaleData = &StartupSequence::loadLocaleData;
    if (backend && !setup.offline)
        steps.initBackend = [backend] { return backend->initialize(); };
    StartupSequence startup(std::move(steps));

    // Made once start-up is done; the window goes before the registry its
    // screens use.
    std::unique_ptr<AppContext> context;
    std::unique_ptr<WarmikaApp> window;
    std::unique_ptr<CloseBackup> closing;
    QObject::connect(&startup, &StartupSequence::ready, &app, [&] {
        AppContext::Options options;
        options.documentsDir = [directories = platform.directories] {
            return directories->documentsDir();
        };
        options.backendClient = backend;
        if (setup.offline || setup.backend)
            options.supabaseConfigured = true;
        if (setup.sync)
            options.sync = *setup.sync;
        options.platform = platform;
        context = std::make_unique<AppContext>(std::move(options));
        window = std::make_unique<WarmikaApp>([&registry = *context](Navigator &navigator) {
            return DataFileGate::homeScreen(registry, navigator,
                                            [&] { return makeHome(registry, navigator); });
        });
        messages = &window->navigator();
        // The day's backup once the data file is open, and one at closing.
        context->backupService().start();
        // Sharing with the shop's other computers, shown in every title bar.
        showSyncStatus(context->syncStatus(), window->navigator().statusSign());
        if (context->isSupabaseConfigured() && !setup.offline)
            context->syncService().start();
        closing =
            std::make_unique<CloseBackup>(*window, window->navigator(), context->backupService());
        if (!setup.offeredCatalog.isEmpty())
            new CatalogOffer(*context, window->navigator(), setup.offeredCatalog,
                             &window->navigator());
        window->show();
        platform.launchSplash->release();
        if (setup.windowShown)
            setup.windowShown(*window, *context);
    });
    startup.start();

    const int code = QApplication::exec();
    closing.reset();
    window.reset();
    context.reset();
    return code;
}

} // namespace warmika
