#pragma once

#include "features/settings/settings_section.h"

namespace warmika {

class AppContext;

// "Branding": the shop's logo and a banner (a photo of the shop front).
class StoreBrandingSection : public SettingsSection
{
    Q_OBJECT

public:
    StoreBrandingSection(AppContext &context, QWidget *parent = nullptr);
};

} // namespace warmika
