/*
 * Binds two rectangular pickers to the logo and banner of StoreIdentity; the base class then loads
 * and collects them, so there are no overrides here.
 */
#include "features/settings/store_branding_section.h"

#include "features/settings/image_picker_rect.h"

using namespace Qt::StringLiterals;

namespace warmika {

StoreBrandingSection::StoreBrandingSection(AppContext &context, QWidget *parent)
    : SettingsSection(u"Branding"_s, parent)
{
    setObjectName(u"brandingSection"_s);
    // The bound member decides where the path is stored.
    addPicture(u"store_logo"_s, bind(&StoreIdentity::logo),
               new ImagePickerRect(context, u"image"_s, u"Upload logo toko"_s), u"Logo Toko"_s);
    addPicture(u"store_banner"_s, bind(&StoreIdentity::banner),
               new ImagePickerRect(context, u"panorama"_s, u"Upload banner (foto depan toko)"_s),
               u"Banner Toko"_s);
}

} // namespace warmika
