#pragma once

#include "features/settings/settings_section.h"

class QLabel;
class QLineEdit;

namespace warmika {

class FormField;
class ToggleSwitch;

// "Pajak": the sales tax switch and, while it is on, the rate in whole percent
// with a worked example on Rp 100.000. Turning the switch off hides the rate
// but keeps what was typed.
class TaxSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit TaxSection(QWidget *parent = nullptr);

    void load(const StoreSettings &stored) override;
    QString check() const override;
    void collect(StoreSettings &settings) const override;

    // "Contoh: total belanja Rp100.000 × 11% = pajak Rp11.000" for the text typed.
    static QString exampleText(const QString &rateText);

private:
    // The tax as the form holds it now.
    TaxSettings typed() const;
    void update();

    ToggleSwitch *m_switch = nullptr;
    QLabel *m_state = nullptr;
    QLineEdit *m_rate = nullptr;
    FormField *m_rateField = nullptr;
    QLabel *m_example = nullptr;
};

} // namespace warmika
