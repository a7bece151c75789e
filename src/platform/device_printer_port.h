#pragma once

#include "platform/printer_port.h"

#include <chrono>
#include <memory>

class QThreadPool;

namespace warmika {

// The printer port of a Linux computer: a USB printer's device file
// (/dev/usb/lp0), a serial port (/dev/ttyUSB0, set to the given speed, 8N1, no
// flow control) or a network printer's raw port (TCP 9100). Every step waits
// at most `timeout` for the printer to make progress: a printer that takes
// nothing, or never answers, fails the job instead of holding it.
//
// A serial or network printer is asked for its paper status (DLE EOT 4) after
// the job, and the job ends with its answer: that is how a printer that is
// off, or has stopped reading, is told from one that printed. A USB printer's
// driver reports that itself by refusing to take the bytes.
class DevicePrinterPort : public PrinterPort
{
public:
    struct Options
    {
        std::chrono::milliseconds timeout{5000};
        // Only character devices are opened, so a mistyped path can never
        // write printer commands into a file. Tests lift it to stand a plain
        // file in for a USB printer.
        bool acceptPlainFiles = false;
    };

    // The status request sent after a job, and what the answer means.
    static constexpr char kStatusRequest[] = {0x10, 0x04, 0x04};
    static bool isStatusByte(unsigned char byte) { return (byte & 0x93) == 0x12; }
    static bool reportsPaperOut(unsigned char byte) { return (byte & 0x60) == 0x60; }

    DevicePrinterPort();
    explicit DevicePrinterPort(Options options);
    ~DevicePrinterPort() override;

    QFuture<void> send(const PrinterAddress &address, const QByteArray &bytes) override;

    // Does the whole job on the calling thread, throwing a PrinterError.
    static void deliver(const PrinterAddress &address, const QByteArray &bytes,
                        const Options &options);

private:
    Options m_options;
    // One thread: jobs go out in order, never interleaved on the paper.
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace warmika
