#pragma once

#include "features/settings/settings_section.h"

namespace warmika {

class ToggleSwitch;

// "Shift Kasir": whether nothing is sold without an open shift on the
// computer ("Wajib buka shift sebelum berjualan"), off unless the owner turns
// it on; with it on, a cashier sells only in a shift of their own.
class ShiftSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit ShiftSection(QWidget *parent = nullptr);

    ToggleSwitch *requireSwitch() const { return m_require; }

    void load(const StoreSettings &stored) override;
    void collect(StoreSettings &settings) const override;

private:
    ToggleSwitch *m_require = nullptr;
};

} // namespace warmika
