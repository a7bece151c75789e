#pragma once

#include "features/settings/settings_section.h"

namespace warmika {

// "Kontak Toko": phone, e-mail, website and address; the receipt's header
// shows the phone, e-mail and address.
class StoreContactSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit StoreContactSection(QWidget *parent = nullptr);
};

} // namespace warmika
