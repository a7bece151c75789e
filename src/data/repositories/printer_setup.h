#pragma once

#include "data/db/tables/settings_table.h"
#include "platform/printer_port.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace warmika {

// The counter's receipt printer as the store settings describe it: where it
// is plugged in, its paper, and what happens after a sale. This computer's
// own: another computer of the shop has its own printer, or none. Read from
// and written to the printer's settings keys; a missing or unreadable value
// gives its default (no printer, 58 mm, nothing automatic).
struct PrinterSetup
{
    enum class Connection { None, Usb, Serial, Network };

    static inline const QString kDefaultUsbDevice = QStringLiteral("/dev/usb/lp0");
    static inline const QString kDefaultSerialPort = QStringLiteral("/dev/ttyUSB0");
    static constexpr int kDefaultBaudRate = 9600;
    static constexpr int kDefaultNetworkPort = 9100;
    static constexpr int kPaper58 = 58;
    static constexpr int kPaper80 = 80;
    // The serial speeds offered, slowest first.
    static QList<int> baudRates();

    Connection connection = Connection::None;
    QString usbDevice = kDefaultUsbDevice;
    QString serialPort = kDefaultSerialPort;
    int baudRate = kDefaultBaudRate;
    QString host;
    int port = kDefaultNetworkPort;
    int paperWidth = kPaper58;
    // "Cetak otomatis setelah transaksi".
    bool autoPrint = false;
    // "Buka laci kas": the drawer pulse when a cash sale completes.
    bool openDrawer = false;
    // The shop's logo at the head of the receipt.
    bool printLogo = false;
    // The shop's logo (`store_logo`), read with the printer's keys.
    QString logoPath;

    bool operator==(const PrinterSetup &) const = default;

    bool isSetUp() const { return connection != Connection::None; }
    // Characters per line in the standard font: 32 on 58 mm, 48 on 80 mm.
    int columns() const;
    // Dots per line: 384 on 58 mm, 576 on 80 mm.
    int dotsPerLine() const;
    PrinterAddress address() const;
    // "USB /dev/usb/lp0", "Serial /dev/ttyUSB0, 9600 baud", "Jaringan 192.168.1.50:9100".
    QString describe() const;
    // What stops this setup from being used, in the owner's words; empty
    // when it can be used (also when there is no printer at all).
    QString problem() const;

    // The keys read for a setup: the printer's own and the shop's logo.
    static QStringList keys();
    static PrinterSetup fromValues(const SettingValues &stored);
    // The printer's own keys (the logo belongs to the shop's branding).
    void toValues(SettingValues &values) const;

    static QString connectionCode(Connection connection);
    static std::optional<Connection> connectionFromCode(const QString &code);
};

} // namespace warmika
