#pragma once

#include "data/repositories/printer_setup.h"
#include "features/settings/settings_section.h"

class QComboBox;
class QFrame;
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

    bool isTesting() const { return m_testing; }

    // The printer as the form holds it now.
    PrinterSetup setup() const;

    void load(const StoreSettings &stored) override;
    QString check() const override;
    void collect(StoreSettings &settings) const override;

    // "Tes Cetak".
    void printTest();

private:
    void addConnectionChoice();
    QWidget *makeUsbGroup();
    QWidget *makeSerialGroup();
    QWidget *makeNetworkGroup();
    QWidget *makePrinterGroup();
    QFrame *makeOptions();
    void addHistoryButton();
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
