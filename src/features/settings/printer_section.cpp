/*
 * Builds the form for a receipt printer and translates between its widgets and a PrinterSetup. The
 * constructor creates the connection choice first, then one group of fields per connection and a
 * group with paper, options and test button, and showConnection decides which of them are visible.
 * load() fills the widgets, and setup() reads them back for check(), collect() and printTest(), so
 * validation, saving and the test slip work from the same values. A test runs asynchronously, with
 * m_testing holding off a second one until it ends.
 */
#include "features/settings/printer_section.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/receipt_printer.h"
#include "ui/app_theme.h"
#include "ui/drop_down_box.h"
#include "ui/form_field.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/secondary_button.h"
#include "ui/toggle_switch.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Connection = PrinterSetup::Connection;

// The device files a printer of that kind shows up as, for the helper text.
QStringList devicesIn(const QString &folder, const QStringList &patterns)
{
    // Device nodes are not regular files, so QDir::System is needed to list them. A folder that
    // does not exist gives an empty list, not an error.
    QStringList found;
    for (const QString &name : QDir(folder).entryList(patterns, QDir::System | QDir::Files))
        found << QDir(folder).filePath(name);
    return found;
}

QString helperFor(const QString &usual, const QStringList &found)
{
    // With lp0 and lp1 found, the text reads "Terdeteksi: /dev/usb/lp0, /dev/usb/lp1". The devices
    // are looked up once, while the section is built, so a printer plugged in later does not
    // change the text.
    return found.isEmpty() ? usual : u"Terdeteksi: "_s + found.join(u", "_s);
}

QLineEdit *lineEdit(const QString &objectName, const QString &iconName, const QString &placeholder)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    edit->addAction(MaterialIcon::icon(iconName, AppTheme::color(AppTheme::kOnSurfaceVariant)),
                    QLineEdit::LeadingPosition);
    return edit;
}

// A switch with a muted line under it that says what it does.
QWidget *explainedSwitch(ToggleSwitch *toggle, const QString &explanation)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    toggle->setFont(AppTheme::font(15, QFont::DemiBold));
    // The layout makes the switch a child of the box, so the box owns it from here on.
    column->addWidget(toggle);
    auto *line = new QLabel(explanation, box);
    line->setWordWrap(true);
    line->setProperty("role", u"muted"_s);
    column->addWidget(line);
    return box;
}

// A container without margins, so its fields line up with those placed directly in the section,
// and the whole set can be shown or hidden with one call.
QWidget *group(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    return box;
}

} // namespace

PrinterSection::PrinterSection(AppContext &context, Navigator &navigator, QWidget *parent)
    : SettingsSection(u"Printer Struk"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"printerSection"_s);
    addConnectionChoice();
    // Where the printer is: one group per kind of connection.
    body()->addWidget(makeUsbGroup());
    body()->addWidget(makeSerialGroup());
    body()->addWidget(makeNetworkGroup());
    // What the printer does, once there is one.
    body()->addWidget(makePrinterGroup());
    addHistoryButton();

    // Connected only now because showConnection touches the intro and all four groups. Adding the
    // first item to the choice already changes its index, which would have called it before those
    // widgets existed.
    connect(m_connection, &QComboBox::currentIndexChanged, this, &PrinterSection::showConnection);
    // Default settings give the fields a starting state and hide the groups that do not apply,
    // before stored settings are loaded.
    load(StoreSettings{});
}

void PrinterSection::addConnectionChoice()
{
    m_connection = new DropDownBox;
    m_connection->setObjectName(u"printer_connection"_s);
    // Each item carries its enum value as data. setup() and load() go by that value and not by
    // position, so the items can be reordered without changing what is stored.
    m_connection->addItem(u"Tidak ada (cetak lewat dialog cetak)"_s, int(Connection::None));
    m_connection->addItem(u"USB"_s, int(Connection::Usb));
    m_connection->addItem(u"Serial (RS-232)"_s, int(Connection::Serial));
    m_connection->addItem(u"Jaringan (LAN / Wi-Fi)"_s, int(Connection::Network));
    addField(u"Sambungan printer"_s, m_connection);
    m_intro = new QLabel(this);
    m_intro->setObjectName(u"printerIntro"_s);
    m_intro->setWordWrap(true);
    m_intro->setProperty("role", u"muted"_s);
    body()->addWidget(m_intro);
}

QWidget *PrinterSection::makeUsbGroup()
{
    m_usbGroup = group(this);
    m_usbDevice = lineEdit(u"printer_usb_device"_s, u"usb"_s, PrinterSetup::kDefaultUsbDevice);
    auto *usbField = new FormField(u"Perangkat printer USB"_s, m_usbDevice, m_usbGroup);
    usbField->setHelperText(
        helperFor(u"Biasanya /dev/usb/lp0."_s, devicesIn(u"/dev/usb"_s, {u"lp*"_s})));
    m_usbGroup->layout()->addWidget(usbField);
    return m_usbGroup;
}

QWidget *PrinterSection::makeSerialGroup()
{
    m_serialGroup = group(this);
    m_serialPort = lineEdit(u"printer_serial_port"_s, u"settings_input_component"_s,
                            PrinterSetup::kDefaultSerialPort);
    auto *serialField = new FormField(u"Port serial"_s, m_serialPort, m_serialGroup);
    serialField->setHelperText(
        helperFor(u"Biasanya /dev/ttyUSB0 (kabel USB-serial) atau /dev/ttyS0."_s,
                  devicesIn(u"/dev"_s, {u"ttyUSB*"_s, u"ttyACM*"_s})));
    m_serialGroup->layout()->addWidget(serialField);
    m_baudRate = new DropDownBox;
    m_baudRate->setObjectName(u"printer_serial_baud"_s);
    // The number travels as item data and the text is only for show, so setup() never has to parse
    // "baud" off again.
    for (const int rate : PrinterSetup::baudRates())
        m_baudRate->addItem(QString::number(rate) + u" baud"_s, rate);
    m_serialGroup->layout()->addWidget(
        new FormField(u"Kecepatan port serial"_s, m_baudRate, m_serialGroup));
    return m_serialGroup;
}

QWidget *PrinterSection::makeNetworkGroup()
{
    m_networkGroup = group(this);
    m_host = lineEdit(u"printer_host"_s, u"router"_s, u"mis. 192.168.1.50"_s);
    m_networkGroup->layout()->addWidget(
        new FormField(u"Alamat IP printer"_s, m_host, m_networkGroup));
    m_port = lineEdit(u"printer_port"_s, u"settings_ethernet"_s,
                      QString::number(PrinterSetup::kDefaultNetworkPort));
    // Five digits reach 99999, which still fits an int but is more than a port number can be, so
    // the length and the digit filter alone do not make the entry valid.
    m_port->setMaxLength(5);
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), m_port));
    m_port->setInputMethodHints(Qt::ImhDigitsOnly);
    auto *portField = new FormField(u"Port"_s, m_port, m_networkGroup);
    portField->setHelperText(u"Printer jaringan biasanya memakai port 9100."_s);
    m_networkGroup->layout()->addWidget(portField);
    return m_networkGroup;
}

QWidget *PrinterSection::makePrinterGroup()
{
    // Must be set before makeOptions() runs, which uses it as the parent of the options card.
    m_printerGroup = group(this);
    m_paper = new DropDownBox;
    m_paper->setObjectName(u"printer_paper_width"_s);
    m_paper->addItem(u"58 mm (32 karakter per baris)"_s, PrinterSetup::kPaper58);
    m_paper->addItem(u"80 mm (48 karakter per baris)"_s, PrinterSetup::kPaper80);
    m_printerGroup->layout()->addWidget(new FormField(u"Lebar kertas"_s, m_paper, m_printerGroup));
    m_printerGroup->layout()->addWidget(makeOptions());
    m_test = new SecondaryButton(u"Tes Cetak"_s, [this] { printTest(); });
    m_test->setObjectName(u"printTest"_s);
    m_test->setIconName(u"print"_s);
    m_printerGroup->layout()->addWidget(m_test);
    return m_printerGroup;
}

QFrame *PrinterSection::makeOptions()
{
    auto *options = new QFrame(m_printerGroup);
    options->setObjectName(u"printerOptions"_s);
    options->setProperty("card", true);
    auto *optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(16, 12, 16, 12);
    optionColumn->setSpacing(12);
    // The switches have no handlers here: flipping one changes only the form, and its state is
    // read when setup() runs.
    m_autoPrint = new ToggleSwitch(u"Cetak otomatis setelah transaksi"_s);
    m_autoPrint->setObjectName(u"printer_auto_print"_s);
    optionColumn->addWidget(
        explainedSwitch(m_autoPrint, u"Struk langsung tercetak begitu transaksi tersimpan."_s));
    m_openDrawer = new ToggleSwitch(u"Buka laci kas"_s);
    m_openDrawer->setObjectName(u"printer_open_drawer"_s);
    optionColumn->addWidget(explainedSwitch(
        m_openDrawer, u"Laci kas yang tersambung ke printer terbuka saat transaksi tunai "
                      u"selesai."_s));
    m_printLogo = new ToggleSwitch(u"Cetak logo toko"_s);
    m_printLogo->setObjectName(u"printer_print_logo"_s);
    optionColumn->addWidget(
        explainedSwitch(m_printLogo, u"Memakai Logo Toko dari bagian Branding di atas."_s));
    return options;
}

void PrinterSection::addHistoryButton()
{
    m_history = new SecondaryButton(u"Riwayat Laci Kas"_s);
    m_history->setObjectName(u"drawerHistory"_s);
    m_history->setIconName(u"history"_s);
    if (const auto &openings = m_navigator.appRoutes().drawerOpenings) {
        // The route is captured by value, so the button keeps its own copy. The page is created
        // anew on each click.
        m_history->setAction([this, openings] { m_navigator.push(openings()); });
    } else {
        // Hidden but still created and added to the layout, so m_history is set with or without
        // the route.
        m_history->hide();
    }
    body()->addWidget(m_history);
}

PrinterSetup PrinterSection::setup() const
{
    // Every field is read, including those of hidden groups, so the details of a connection that
    // is not selected are kept as well. The logo path is not on this form and stays at its default
    // in the result.
    PrinterSetup setup;
    setup.connection = Connection(m_connection->currentData().toInt());
    setup.usbDevice = m_usbDevice->text().trimmed();
    setup.serialPort = m_serialPort->text().trimmed();
    setup.baudRate = m_baudRate->currentData().toInt();
    setup.host = m_host->text().trimmed();
    bool ok = false;
    const int port = m_port->text().trimmed().toInt(&ok);
    // Only text that is not a number, such as an empty field, falls back to the default port. A
    // number out of range, such as 70000, is passed on as typed.
    setup.port = ok ? port : PrinterSetup::kDefaultNetworkPort;
    setup.paperWidth = m_paper->currentData().toInt();
    setup.autoPrint = m_autoPrint->isChecked();
    setup.openDrawer = m_openDrawer->isChecked();
    setup.printLogo = m_printLogo->isChecked();
    return setup;
}

void PrinterSection::load(const StoreSettings &stored)
{
    const PrinterSetup &setup = stored.printer;
    m_connection->setCurrentIndex(m_connection->findData(int(setup.connection)));
    m_usbDevice->setText(setup.usbDevice);
    m_serialPort->setText(setup.serialPort);
    const int baud = m_baudRate->findData(setup.baudRate);
    // findData gives -1 for a rate that is not in the list. The default rate is chosen then, since
    // index -1 would leave the box blank and setup() would read a rate of 0.
    m_baudRate->setCurrentIndex(baud >= 0 ? baud
                                          : m_baudRate->findData(PrinterSetup::kDefaultBaudRate));
    m_host->setText(setup.host);
    m_port->setText(QString::number(setup.port));
    m_paper->setCurrentIndex(m_paper->findData(setup.paperWidth));
    m_autoPrint->setChecked(setup.autoPrint);
    m_openDrawer->setChecked(setup.openDrawer);
    m_printLogo->setChecked(setup.printLogo);
    // Called directly because the combo box signals only a change: loading the connection that is
    // already selected would otherwise leave the groups as they were.
    showConnection();
}

QString PrinterSection::check() const
{
    // An empty text means there is nothing to object to; printTest() relies on the same
    // convention.
    return setup().problem();
}

void PrinterSection::collect(StoreSettings &settings) const
{
    // The logo stays the branding section's.
    const QString logo = settings.printer.logoPath;
    // This replaces the whole record, and setup() knows no logo path, so without the copy taken
    // above each save would drop the logo.
    settings.printer = setup();
    settings.printer.logoPath = logo;
}

void PrinterSection::showConnection()
{
    const Connection connection = Connection(m_connection->currentData().toInt());
    // At most one of the three connection groups is visible. Hiding does not clear the fields, so
    // switching from USB to network and back keeps the device that was typed.
    m_usbGroup->setVisible(connection == Connection::Usb);
    m_serialGroup->setVisible(connection == Connection::Serial);
    m_networkGroup->setVisible(connection == Connection::Network);
    // Without a connection the paper, the options and the test button disappear together.
    m_printerGroup->setVisible(connection != Connection::None);
    m_intro->setText(connection == Connection::None
                         ? u"Struk dicetak lewat dialog cetak sistem (PDF). Pilih sambungan "
                           u"untuk mencetak langsung ke printer thermal ESC/POS."_s
                         : u"Printer thermal ESC/POS (58 atau 80 mm). Simpan pengaturan agar "
                           u"dipakai di kasir; Tes Cetak memakai isian di layar."_s);
}

void PrinterSection::setTesting(bool testing)
{
    m_testing = testing;
    m_test->setLabel(testing ? u"Mencetak…"_s : u"Tes Cetak"_s);
    // An empty action disarms the button while a test runs; afterwards the handler is put back.
    m_test->setAction(testing ? ActionButton::Action() : [this] { printTest(); });
}

void PrinterSection::printTest()
{
    // The button is disarmed during a test, but this method is public and can be called without
    // it.
    if (m_testing)
        return;
    // A snapshot of the form: edits made while the slip prints do not affect the test under way.
    // Nothing is saved by it.
    const PrinterSetup typed = setup();
    if (const QString problem = typed.problem(); !problem.isEmpty()) {
        Q_EMIT message(problem);
        // Returns before setTesting(true), so the button stays usable once the entry is corrected.
        return;
    }
    setTesting(true);
    // Success and failure must both call setTesting(false). A path without it would leave
    // m_testing set, and every later test would return at once.
    const auto printed = guarded::then(m_context.receiptPrinter().printTest(typed), this, [this] {
        setTesting(false);
        Q_EMIT message(u"Tes cetak terkirim ke printer."_s);
    });
    // Attached to the future that guarded::then returned, not directly to the one from the
    // printer.
    guarded::onFailed(printed, this, [this](const QString &error) {
        setTesting(false);
        Q_EMIT message(u"Tes cetak gagal: "_s + error);
    });
}

} // namespace warmika
