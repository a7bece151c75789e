/*
 * Turns the flat map of stored setting values into typed groups and back, leaving each group to
 * read and write its own keys. The key lists say which values have to be loaded before
 * fromValues() can build the groups.
 */
#include "data/repositories/store_settings.h"

namespace warmika {

QStringList StoreSettings::keys()
{
    // The printer's keys include the shop's logo, which the identity names too.
    QStringList keys = StoreIdentity::keys() + PaymentSettings::keys() + TaxSettings::keys() +
                       ShiftSettings::keys() + ReturnSettings::keys() + PrinterSetup::keys();
    keys.removeDuplicates();
    return keys;
}

StoreSettings StoreSettings::fromValues(const SettingValues &stored)
{
    // Parts go to members by position, so this list has to follow the declaration order in the
    // struct.
    return {StoreIdentity::fromValues(stored),  PaymentSettings::fromValues(stored),
            TaxSettings::fromValues(stored),    ShiftSettings::fromValues(stored),
            ReturnSettings::fromValues(stored), PrinterSetup::fromValues(stored)};
}

void StoreSettings::toValues(SettingValues &values) const
{
    identity.toValues(values);
    payment.toValues(values);
    tax.toValues(values);
    shifts.toValues(values);
    returns.toValues(values);
    printer.toValues(values);
}

QStringList CheckoutSettings::keys()
{
    return TaxSettings::keys() + PaymentSettings::keys();
}

CheckoutSettings CheckoutSettings::fromValues(const SettingValues &stored)
{
    return {TaxSettings::fromValues(stored), PaymentSettings::fromValues(stored)};
}

} // namespace warmika
