#pragma once

#include "platform/device_printer_port.h"
#include "platform/platform_services.h"
#include "platform/testing/fake_directories.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/fake_image_picker.h"
#include "platform/testing/fixed_program_version.h"
#include "platform/testing/recording_pdf_printer.h"
#include "platform/testing/recording_sharer.h"
#include "platform/testing/recording_sounds.h"
#include "platform/testing/recording_splash.h"
#include "platform/testing/recording_url_opener.h"

#include <memory>

namespace warmika::testing {

// Every platform facility as a recording fake, with the documents and temp
// folders in a fresh temporary directory. Keep the object for the test's
// length; `services()` is what AppContext takes.
//
//     testing::TestPlatform platform;
//     AppContext context({.documentsDir = platform.documentsDirFn(),
//                         .platform = platform.services()});
//     ... platform.sharer->files.size() ...
struct TestPlatform
{
    std::shared_ptr<FakeDirectories> directories = std::make_shared<FakeDirectories>();
    std::shared_ptr<RecordingUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<FakeImagePicker> imagePicker = std::make_shared<FakeImagePicker>();
    std::shared_ptr<RecordingPdfPrinter> pdfPrinter = std::make_shared<RecordingPdfPrinter>();
    std::shared_ptr<RecordingSharer> sharer = std::make_shared<RecordingSharer>();
    std::shared_ptr<FixedProgramVersion> programVersion = std::make_shared<FixedProgramVersion>();
    std::shared_ptr<RecordingSplash> launchSplash = std::make_shared<RecordingSplash>();
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    // The real printer port: a loopback listener, a pseudo-terminal or a plain
    // file (accepted here) stands in for the printer.
    std::shared_ptr<DevicePrinterPort> printerPort =
        std::make_shared<DevicePrinterPort>(DevicePrinterPort::Options{kPrinterTimeout, true});
    // None by default: a test that prints the logo sets the desktop one.
    std::shared_ptr<LogoRasterizer> logoRasterizer;

    // Long enough for a loaded machine to answer, short enough to wait out.
    static constexpr std::chrono::milliseconds kPrinterTimeout{3000};

    std::shared_ptr<FakeFilePicker> filePicker = std::make_shared<FakeFilePicker>();

    PlatformServices services() const
    {
        return {directories,  urlOpener,   imagePicker,    pdfPrinter, sharer,
                programVersion, launchSplash, sounds, printerPort, logoRasterizer, filePicker};
    }

    // The documents folder, asked when the database opens.
    std::function<QString()> documentsDirFn() const
    {
        return [dirs = directories] { return dirs->documentsDir(); };
    }
};

} // namespace warmika::testing
