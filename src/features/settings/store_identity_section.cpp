/*
 * Binds a round picture, two text lines and a three-line text area to StoreIdentity; the base
 * class loads and collects them.
 */
#include "features/settings/store_identity_section.h"

#include "features/settings/image_picker_circle.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace warmika {

StoreIdentitySection::StoreIdentitySection(AppContext &context, QWidget *parent)
    : SettingsSection(u"Identitas Toko"_s, parent)
{
    setObjectName(u"identitySection"_s);
    addPicture(u"store_profile_photo"_s, bind(&StoreIdentity::profilePhoto),
               new ImagePickerCircle(context));
    // Kept for focusField(), since the picture is added before it.
    m_name =
        addTextField(u"store_name"_s, bind(&StoreIdentity::name), u"storefront"_s, u"Nama Toko"_s);
    addTextField(u"store_type"_s, bind(&StoreIdentity::type), u"category"_s,
                 u"Jenis Toko (mis. Sembako, Elektronik)"_s);
    addTextArea(u"store_description"_s, bind(&StoreIdentity::description), u"Deskripsi Singkat"_s,
                3);
}

// Starts the cursor in the name, whichever control was added first.
QWidget *StoreIdentitySection::focusField() const
{
    return m_name;
}

} // namespace warmika
