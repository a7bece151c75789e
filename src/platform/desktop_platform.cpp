/*
 * Builds one PlatformServices value out of the desktop classes. A new object is made for each
 * service except the sounds and, when given, the directories, which come from the caller.
 */
#include "platform/desktop_platform.h"

#include "platform/build_program_version.h"
#include "platform/desktop_file_picker.h"
#include "platform/desktop_folder_picker.h"
#include "platform/desktop_image_picker.h"
#include "platform/desktop_launch_splash.h"
#include "platform/desktop_logo_rasterizer.h"
#include "platform/desktop_pdf_printer.h"
#include "platform/desktop_sharer.h"
#include "platform/desktop_url_opener.h"
#include "platform/device_printer_port.h"
#include "platform/dialog_host.h"
#include "platform/standard_directories.h"

namespace warmika {

PlatformServices makeDesktopPlatform(std::shared_ptr<Sounds> sounds, QPixmap splashPicture,
                                     std::function<void(const QString &)> notify,
                                     std::shared_ptr<Directories> directories)
{
    PlatformServices platform;
    // Set before the sharer, which is built from platform.directories. A null argument, the
    // default, selects the standard folders.
    platform.directories =
        directories ? std::move(directories) : std::make_shared<StandardDirectories>();
    platform.urlOpener = std::make_shared<DesktopUrlOpener>();
    platform.imagePicker = std::make_shared<DesktopImagePicker>();
    platform.pdfPrinter = std::make_shared<DesktopPdfPrinter>();
    // Shares ownership of the directories, so they live at least as long as the sharer.
    platform.sharer = std::make_shared<DesktopSharer>(platform.directories, std::move(notify));
    platform.programVersion = std::make_shared<BuildProgramVersion>();
    platform.launchSplash = std::make_shared<DesktopLaunchSplash>(std::move(splashPicture));
    platform.sounds = std::move(sounds);
    platform.printerPort = std::make_shared<DevicePrinterPort>();
    platform.logoRasterizer = std::make_shared<DesktopLogoRasterizer>();
    // Passed as a function rather than a path, so the picker looks up the documents folder at each
    // pick.
    platform.filePicker = std::make_shared<DesktopFilePicker>(&DialogHost::documentsFolder);
    platform.folderPicker = std::make_shared<DesktopFolderPicker>();
    return platform;
}

} // namespace warmika
