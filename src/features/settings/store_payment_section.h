#pragma once

#include "features/settings/settings_section.h"

namespace warmika {

class AppContext;

// "Pembayaran": the bank account and the shop's QRIS code, which the payment
// sheet shows for a QRIS payment.
class StorePaymentSection : public SettingsSection
{
    Q_OBJECT

public:
    StorePaymentSection(AppContext &context, QWidget *parent = nullptr);
};

} // namespace warmika
