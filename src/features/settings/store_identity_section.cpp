#include "features/settings/store_identity_section.h"

#include "data/db/tables/setting_keys.h"
#include "features/settings/image_picker_circle.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace warmika {

StoreIdentitySection::StoreIdentitySection(AppContext &context, QWidget *parent)
    : SettingsSection(u"Identitas Toko"_s, parent)
{
    setObjectName(u"identitySection"_s);
    addPicture(SettingKeys::kStoreProfilePhoto, new ImagePickerCircle(context));
    m_name = addTextField(SettingKeys::kStoreName, u"storefront"_s, u"Nama Toko"_s);
    addTextField(SettingKeys::kStoreType, u"category"_s,
                 u"Jenis Toko (mis. Sembako, Elektronik)"_s);
    addTextArea(SettingKeys::kStoreDescription, u"Deskripsi Singkat"_s, 3);
}

QWidget *StoreIdentitySection::focusField() const
{
    return m_name;
}

} // namespace warmika
