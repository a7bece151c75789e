/*
 * Binds four single-line fields to StoreIdentity and leaves loading and collecting to the base
 * class.
 */
#include "features/settings/store_contact_section.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace warmika {

StoreContactSection::StoreContactSection(QWidget *parent)
    : SettingsSection(u"Kontak Toko"_s, parent)
{
    setObjectName(u"contactSection"_s);
    // The hints guide on-screen keyboards and input methods. They don't validate, so other
    // characters can still be typed or pasted and stored.
    addTextField(u"store_phone"_s, bind(&StoreIdentity::phone), u"phone"_s, u"No HP / WhatsApp"_s)
        ->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    addTextField(u"store_email"_s, bind(&StoreIdentity::email), u"email"_s, u"Email"_s)
        ->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addTextField(u"store_website"_s, bind(&StoreIdentity::website), u"language"_s,
                 u"Website / Media Sosial"_s)
        ->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    addTextField(u"store_address"_s, bind(&StoreIdentity::address), u"location_on"_s,
                 u"Alamat Toko"_s);
}

} // namespace warmika
