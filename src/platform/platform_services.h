#pragma once

#include "platform/directories.h"
#include "platform/file_picker.h"
#include "platform/image_picker.h"
#include "platform/launch_splash.h"
#include "platform/logo_rasterizer.h"
#include "platform/pdf_printer.h"
#include "platform/printer_port.h"
#include "platform/program_version.h"
#include "platform/sharer.h"
#include "platform/sounds.h"
#include "platform/url_opener.h"

#include <memory>

namespace warmika {

// What the operating system gives the program, one object per facility. The
// program fills it with the desktop implementations (makeDesktopPlatform);
// tests fill it with the recording fakes of platform/testing.
struct PlatformServices
{
    std::shared_ptr<Directories> directories;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<ImagePicker> imagePicker;
    std::shared_ptr<PdfPrinter> pdfPrinter;
    std::shared_ptr<Sharer> sharer;
    std::shared_ptr<ProgramVersion> programVersion;
    std::shared_ptr<LaunchSplash> launchSplash;
    std::shared_ptr<Sounds> sounds;
    // The counter's receipt printer and the shop logo's dots for it.
    std::shared_ptr<PrinterPort> printerPort;
    std::shared_ptr<LogoRasterizer> logoRasterizer;
    // Opening a file the user chooses (a catalog to import).
    std::shared_ptr<FilePicker> filePicker;
};

} // namespace warmika
