#pragma once

#include "data/repositories/printer_setup.h"
#include "features/settings/settings_section.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace warmika {

class AppContext;
class FormField;
class Navigator;
class SecondaryButton;
class ToggleSwitch;

// "Printer Struk": the counter's ESC/POS receipt printer. Where it is plugged
// in (USB, serial port or network), its paper, whether each sale prints at
// once and opens the cash drawer, and the shop logo on top. Saved with the
// form; "Tes Cetak" prints a short slip with what the form holds now, and
// "Riwayat Laci Kas" lists the drawer openings without a sale.
class PrinterSection : public SettingsSection
{
    Q_OBJECT

public:
    PrinterSection(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    QComboBox *connectionBox() const { return m_connection; }
    QLineEdit *usbDeviceField() const { return m_usbDevice; }
    QLineEdit *serialPortField() const { return m_serialPort; }
    QComboBox *baudRateBox() const { return m_baudRate; }
    QLineEdit *hostField() const { return m_host; }
    QLineEdit *portField() const { return m_port; }
    QComboBox *paperBox() const { return m_paper; }
    ToggleSwitch *autoPrintSwitch() const { return m_autoPrint; }
    ToggleSwitch *openDrawerSwitch() const { return m_openDrawer; }
    ToggleSwitch *printLogoSwitch() const { return m_printLogo; }
    SecondaryButton *testButton() const { return m_test; }
    SecondaryButton *historyButton() const { return m_history; }
    bool isTesting() const { return m_testing; }

    // The printer as the form holds it now.
    PrinterSetup setup() const;

    void load(const StoreSettings &stored) override;
    QString check() const override;
    void collect(StoreSettings &settings) const override;

    // "Tes Cetak".
    void printTest();

private:
    void showConnection();
    void setTesting(bool testing);

    AppContext &m_context;
    Navigator &m_navigator;
    QComboBox *m_connection = nullptr;
    QLabel *m_intro = nullptr;
    QWidget *m_usbGroup = nullptr;
    QLineEdit *m_usbDevice = nullptr;
    QWidget *m_serialGroup = nullptr;
    QLineEdit *m_serialPort = nullptr;
    QComboBox *m_baudRate = nullptr;
    QWidget *m_networkGroup = nullptr;
    QLineEdit *m_host = nullptr;
    QLineEdit *m_port = nullptr;
    QWidget *m_printerGroup = nullptr;
    QComboBox *m_paper = nullptr;
    ToggleSwitch *m_autoPrint = nullptr;
    ToggleSwitch *m_openDrawer = nullptr;
    ToggleSwitch *m_printLogo = nullptr;
    SecondaryButton *m_test = nullptr;
    SecondaryButton *m_history = nullptr;
    bool m_testing = false;
};

} // namespace warmika
