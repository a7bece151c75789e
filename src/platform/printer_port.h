#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <stdexcept>

namespace warmika {

// Where a receipt printer is plugged in.
struct PrinterAddress
{
    enum class Kind { Usb, Serial, Network };

    Kind kind = Kind::Usb;
    // The device file of a USB or serial printer (/dev/usb/lp0, /dev/ttyUSB0).
    QString device;
    int baudRate = 9600;
    // A network printer's host name or IP address, and its raw printing port.
    QString host;
    int port = 9100;

    bool operator==(const PrinterAddress &) const = default;
};

// Why the bytes did not reach the printer; what() is the owner's words.
class PrinterError : public std::runtime_error
{
public:
    enum class Kind {
        NotFound,     // no device at that path, nothing listening at that address
        NoResponse,   // it took nothing, or did not answer, within the time allowed
        PaperOut,     // it answered that its paper has run out
        NoPermission, // this user may not open the device
        Busy,         // another program holds the device
        Disconnected, // the connection broke while writing
    };

    explicit PrinterError(Kind kind);

    Kind kind() const { return m_kind; }
    static const char *messageFor(Kind kind);

private:
    Kind m_kind;
};

// Sends finished ESC/POS bytes to a receipt printer. The writing happens off
// the calling thread and the future ends within the port's time allowance,
// whatever the printer does, so a printer that is off or stuck never holds up
// the counter. Jobs go out one after another, in the order they were sent,
// never mixed on the paper.
class PrinterPort
{
public:
    virtual ~PrinterPort() = default;

    // Finishes once the printer has taken every byte (and, where the line
    // carries answers back, has answered that it has paper); otherwise fails
    // with a PrinterError.
    virtual QFuture<void> send(const PrinterAddress &address, const QByteArray &bytes) = 0;
};

} // namespace warmika
