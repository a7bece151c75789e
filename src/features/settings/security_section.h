#pragma once

#include "features/settings/settings_section.h"

namespace warmika {

class Navigator;

// "Keamanan": the owner PIN block, which belongs to the people area and comes
// through the navigator's routes. Its buttons act at once.
class SecuritySection : public SettingsSection
{
    Q_OBJECT

public:
    // Nothing when the route to the owner PIN block is not set.
    static SecuritySection *make(Navigator &navigator);

    bool savesWithForm() const override { return false; }

private:
    explicit SecuritySection(QWidget *ownerPinBlock);
};

} // namespace warmika
