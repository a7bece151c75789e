#include "features/settings/store_settings_sections.h"

#include "features/settings/backup_section.h"
#include "features/settings/printer_section.h"
#include "features/settings/returns_section.h"
#include "features/settings/security_section.h"
#include "features/settings/sharing_section.h"
#include "features/settings/shift_section.h"
#include "features/settings/store_branding_section.h"
#include "features/settings/store_contact_section.h"
#include "features/settings/store_identity_section.h"
#include "features/settings/store_payment_section.h"
#include "features/settings/tax_section.h"

namespace warmika {

QList<SettingsSection *> StoreSettingsSections::make(AppContext &context, Navigator &navigator)
{
    QList<SettingsSection *> sections{
        // Saved together by "Simpan Pengaturan".
        new StoreIdentitySection(context),
        new StoreContactSection,
        new StorePaymentSection(context),
        new StoreBrandingSection(context),
        new TaxSection,
        new ShiftSection,
        new ReturnsSection,
        new PrinterSection(context, navigator),
        // Below the button: blocks that act at once.
        SecuritySection::make(navigator),
        new SharingSection(context),
        new BackupSection(context, navigator),
    };
    // A block whose route is not set is left out.
    sections.removeAll(nullptr);
    return sections;
}

} // namespace warmika
