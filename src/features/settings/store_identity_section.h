#pragma once

#include "features/settings/settings_section.h"

namespace warmika {

class AppContext;

// "Identitas Toko": the profile photo, the shop's name, kind and a short
// description.
class StoreIdentitySection : public SettingsSection
{
    Q_OBJECT

public:
    StoreIdentitySection(AppContext &context, QWidget *parent = nullptr);

    // "Nama Toko": the first field of the form.
    QWidget *focusField() const override;

private:
    QLineEdit *m_name = nullptr;
};

} // namespace warmika
