#pragma once

#include <QList>

namespace warmika {

class AppContext;
class Navigator;
class SettingsSection;

// The sections of "Pengaturan Toko", top to bottom: the one place where the
// screen's sections are listed.
//
// Adding a section: write a SettingsSection subclass in its own file (see
// settings_section.h), then add one line to make(). A section that saves with
// "Simpan Pengaturan" stands above the button, in the order listed here; a
// block whose buttons act at once (savesWithForm() false) stands below it.
// A block that belongs to another area comes through a route in AppRoutes,
// as the owner PIN block does.
class StoreSettingsSections
{
public:
    static QList<SettingsSection *> make(AppContext &context, Navigator &navigator);
};

} // namespace warmika
