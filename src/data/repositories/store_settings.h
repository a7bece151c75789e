#pragma once

#include "data/repositories/printer_setup.h"
#include "data/repositories/shop_settings.h"

#include <type_traits>

namespace warmika {

// What "Pengaturan Toko" shows and saves with its one button.
struct StoreSettings
{
    // Shared by the whole shop.
    StoreIdentity identity;
    PaymentSettings payment;
    TaxSettings tax;
    ShiftSettings shifts;
    ReturnSettings returns;
    // This computer's own.
    PrinterSetup printer;

    bool operator==(const StoreSettings &) const = default;

    // The part of type `Part`: identity, payment, tax, shifts, returns or printer.
    template <typename Part>
    Part &part()
    {
        if constexpr (std::is_same_v<Part, StoreIdentity>)
            return identity;
        else if constexpr (std::is_same_v<Part, PaymentSettings>)
            return payment;
        else if constexpr (std::is_same_v<Part, TaxSettings>)
            return tax;
        else if constexpr (std::is_same_v<Part, ShiftSettings>)
            return shifts;
        else if constexpr (std::is_same_v<Part, ReturnSettings>)
            return returns;
        else {
            static_assert(std::is_same_v<Part, PrinterSetup>);
            return printer;
        }
    }
    template <typename Part>
    const Part &part() const
    {
        return const_cast<StoreSettings *>(this)->part<Part>();
    }

    static QStringList keys();
    static StoreSettings fromValues(const SettingValues &stored);
    void toValues(SettingValues &values) const;
};

// What the payment sheet needs when it opens: the tax it charges and whether
// it can take QRIS.
struct CheckoutSettings
{
    TaxSettings tax;
    PaymentSettings payment;

    bool operator==(const CheckoutSettings &) const = default;

    static QStringList keys();
    static CheckoutSettings fromValues(const SettingValues &stored);
};

} // namespace warmika
