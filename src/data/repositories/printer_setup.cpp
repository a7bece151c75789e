/*
 * Converts the printer settings between stored text and typed fields, checks them and derives the
 * paper's line size and the address to print to. fromValues is lenient: it replaces missing or
 * unreadable values with defaults but keeps a readable number that is out of range. problem() is
 * what rejects such a number, so it should be asked before address() is used. toValues writes the
 * fields back in the form that fromValues reads.
 */
#include "data/repositories/printer_setup.h"

#include "core/escpos_builder.h"
#include "data/db/tables/setting_keys.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The whole text has to be a number that fits an int: " 9600 " gives 9600, while "9600 baud" and
// an empty text give nothing, which lets the caller choose the default.
std::optional<int> wholeNumber(const SettingValues &stored, const QString &key)
{
    bool ok = false;
    const int value = stored.value(key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A stored text of blanks counts as missing and gives the fallback.
QString text(const SettingValues &stored, const QString &key, const QString &fallback)
{
    const QString value = stored.value(key).trimmed();
    return value.isEmpty() ? fallback : value;
}

// Only the exact text "true" switches a flag on; "True" and "1" leave it off. yesNo writes the
// matching form.
bool flag(const SettingValues &stored, const QString &key)
{
    return stored.value(key) == u"true"_s;
}

QString yesNo(bool on)
{
    return on ? u"true"_s : u"false"_s;
}

} // namespace

QList<int> PrinterSetup::baudRates()
{
    return {4800, 9600, 19200, 38400, 57600, 115200};
}

// Any width other than kPaper80 is treated as 58 mm paper, here and in dotsPerLine, so the two
// cannot disagree about the paper.
int PrinterSetup::columns() const
{
    return paperWidth == kPaper80 ? EscPosBuilder::kColumns80 : EscPosBuilder::kColumns58;
}

int PrinterSetup::dotsPerLine() const
{
    return paperWidth == kPaper80 ? EscPosBuilder::kDots80 : EscPosBuilder::kDots58;
}

// Fills only the fields that the chosen connection uses; the others keep the defaults of
// PrinterAddress.
PrinterAddress PrinterSetup::address() const
{
    PrinterAddress address;
    switch (connection) {
    // Without a printer the result is still a USB address, so the address alone does not tell
    // whether one is set up.
    case Connection::None:
    case Connection::Usb:
        address.kind = PrinterAddress::Kind::Usb;
        address.device = usbDevice.trimmed();
        break;
    case Connection::Serial:
        address.kind = PrinterAddress::Kind::Serial;
        address.device = serialPort.trimmed();
        address.baudRate = baudRate;
        break;
    case Connection::Network:
        address.kind = PrinterAddress::Kind::Network;
        address.host = host.trimmed();
        address.port = port;
        break;
    }
    return address;
}

QString PrinterSetup::describe() const
{
    switch (connection) {
    case Connection::None:
        return u"Tidak ada printer"_s;
    case Connection::Usb:
        return u"USB "_s + usbDevice.trimmed();
    case Connection::Serial:
        return u"Serial "_s + serialPort.trimmed() + u", "_s + QString::number(baudRate) +
               u" baud"_s;
    case Connection::Network:
        return u"Jaringan "_s + host.trimmed() + u':' + QString::number(port);
    }
    return {};
}

// Returns the first fault found as a message for the owner, or an empty text. Only the chosen
// connection is checked, so a bad serial port does not matter while the printer is on the network.
// Having no printer is not a fault, and callers that need one have to test for that separately.
QString PrinterSetup::problem() const
{
    switch (connection) {
    case Connection::None:
        return {};
    case Connection::Usb:
        if (usbDevice.trimmed().isEmpty())
            return u"Isi perangkat printer USB (mis. /dev/usb/lp0)."_s;
        // A full path is required: "/dev/usb/lp0" passes and "lp0" does not.
        if (!usbDevice.trimmed().startsWith(u'/'))
            return u"Perangkat printer USB harus berupa alamat lengkap, mis. /dev/usb/lp0."_s;
        return {};
    case Connection::Serial:
        if (serialPort.trimmed().isEmpty())
            return u"Isi port serial printer (mis. /dev/ttyUSB0)."_s;
        if (!serialPort.trimmed().startsWith(u'/'))
            return u"Port serial harus berupa alamat lengkap, mis. /dev/ttyUSB0."_s;
        // Catches a stored speed that is a number but not in the list, such as 12345, which
        // fromValues lets through.
        if (!baudRates().contains(baudRate))
            return u"Kecepatan port serial tidak didukung."_s;
        return {};
    case Connection::Network: {
        const QString name = host.trimmed();
        if (name.isEmpty())
            return u"Isi alamat IP printer jaringan (mis. 192.168.1.50)."_s;
        // An address or a host name: letters, digits, dots, hyphens and the
        // colons of an IPv6 address.
        static const QRegularExpression hostPattern(u"^[A-Za-z0-9.:-]+$"_s);
        // This looks at the characters only, not at whether the host exists. "printer-1.local"
        // passes, while "printer/1" fails on the slash.
        if (!hostPattern.match(name).hasMatch())
            return u"Alamat printer jaringan tidak valid."_s;
        if (port < 1 || port > 65535)
            return u"Port printer harus antara 1 dan 65535."_s;
        return {};
    }
    }
    return {};
}

// Holds each key that fromValues looks up, so a setting added there belongs here too. The shop's
// logo is among them although toValues does not write it.
QStringList PrinterSetup::keys()
{
    return {SettingKeys::kPrinterConnection, SettingKeys::kPrinterUsbDevice,
            SettingKeys::kPrinterSerialPort, SettingKeys::kPrinterSerialBaud,
            SettingKeys::kPrinterHost,       SettingKeys::kPrinterPort,
            SettingKeys::kPrinterPaperWidth, SettingKeys::kPrinterAutoPrint,
            SettingKeys::kPrinterOpenDrawer, SettingKeys::kPrinterPrintLogo,
            SettingKeys::kStoreLogo};
}

PrinterSetup PrinterSetup::fromValues(const SettingValues &stored)
{
    PrinterSetup setup;
    // An unknown code counts as no printer, so unreadable settings never select a connection.
    setup.connection = connectionFromCode(stored.value(SettingKeys::kPrinterConnection))
                           .value_or(Connection::None);
    setup.usbDevice = text(stored, SettingKeys::kPrinterUsbDevice, kDefaultUsbDevice);
    setup.serialPort = text(stored, SettingKeys::kPrinterSerialPort, kDefaultSerialPort);
    setup.baudRate =
        wholeNumber(stored, SettingKeys::kPrinterSerialBaud).value_or(kDefaultBaudRate);
    // The host has no default, unlike the two device paths. A network printer without one is
    // reported by problem().
    setup.host = stored.value(SettingKeys::kPrinterHost).trimmed();
    setup.port = wholeNumber(stored, SettingKeys::kPrinterPort).value_or(kDefaultNetworkPort);
    // An empty optional never equals kPaper80, so a missing, unreadable or unknown width ends as
    // 58 mm.
    setup.paperWidth =
        wholeNumber(stored, SettingKeys::kPrinterPaperWidth) == kPaper80 ? kPaper80 : kPaper58;
    setup.autoPrint = flag(stored, SettingKeys::kPrinterAutoPrint);
    setup.openDrawer = flag(stored, SettingKeys::kPrinterOpenDrawer);
    setup.printLogo = flag(stored, SettingKeys::kPrinterPrintLogo);
    setup.logoPath = stored.value(SettingKeys::kStoreLogo);
    return setup;
}

// Writes all the fields, also those of connections not in use, so switching from USB to network
// and back keeps the device path. logoPath is left out: it belongs to the shop's settings and is
// only read here.
void PrinterSetup::toValues(SettingValues &values) const
{
    values.insert(SettingKeys::kPrinterConnection, connectionCode(connection));
    values.insert(SettingKeys::kPrinterUsbDevice, usbDevice.trimmed());
    values.insert(SettingKeys::kPrinterSerialPort, serialPort.trimmed());
    values.insert(SettingKeys::kPrinterSerialBaud, QString::number(baudRate));
    values.insert(SettingKeys::kPrinterHost, host.trimmed());
    values.insert(SettingKeys::kPrinterPort, QString::number(port));
    values.insert(SettingKeys::kPrinterPaperWidth, QString::number(paperWidth));
    values.insert(SettingKeys::kPrinterAutoPrint, yesNo(autoPrint));
    values.insert(SettingKeys::kPrinterOpenDrawer, yesNo(openDrawer));
    values.insert(SettingKeys::kPrinterPrintLogo, yesNo(printLogo));
}

// These codes are the stored form. Changing one would make settings saved earlier read as no
// printer.
QString PrinterSetup::connectionCode(Connection connection)
{
    switch (connection) {
    case Connection::None:
        return u"none"_s;
    case Connection::Usb:
        return u"usb"_s;
    case Connection::Serial:
        return u"serial"_s;
    case Connection::Network:
        return u"network"_s;
    }
    return u"none"_s;
}

// Searches by way of connectionCode, so the codes are spelled in one place. A new connection has
// to be added to this list as well, or its stored code would not be recognised. The match is
// exact: "USB" gives nothing.
std::optional<PrinterSetup::Connection> PrinterSetup::connectionFromCode(const QString &code)
{
    for (const Connection c :
         {Connection::None, Connection::Usb, Connection::Serial, Connection::Network}) {
        if (connectionCode(c) == code)
            return c;
    }
    return std::nullopt;
}

} // namespace warmika
