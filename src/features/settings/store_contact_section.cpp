#include "features/settings/store_contact_section.h"

#include "data/db/tables/setting_keys.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace warmika {

StoreContactSection::StoreContactSection(QWidget *parent)
    : SettingsSection(u"Kontak Toko"_s, parent)
{
    setObjectName(u"contactSection"_s);
    addTextField(SettingKeys::kStorePhone, u"phone"_s, u"No HP / WhatsApp"_s)
        ->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    addTextField(SettingKeys::kStoreEmail, u"email"_s, u"Email"_s)
        ->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addTextField(SettingKeys::kStoreWebsite, u"language"_s, u"Website / Media Sosial"_s)
        ->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    addTextField(SettingKeys::kStoreAddress, u"location_on"_s, u"Alamat Toko"_s);
}

} // namespace warmika
