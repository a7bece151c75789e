/*
 * Wraps the widget made by the navigator's owner PIN route in a section of its own, with make()
 * returning null when that route is not set, so callers must test the result.
 */
#include "features/settings/security_section.h"

#include "ui/navigator.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

SecuritySection *SecuritySection::make(Navigator &navigator)
{
    const auto &ownerPinBlock = navigator.appRoutes().ownerPinSection;
    return ownerPinBlock ? new SecuritySection(ownerPinBlock()) : nullptr;
}

SecuritySection::SecuritySection(QWidget *ownerPinBlock)
    : SettingsSection(u"Keamanan"_s)
{
    setObjectName(u"securitySection"_s);
    body()->addWidget(ownerPinBlock);
}

} // namespace warmika
