/*
 * Fills the payment block of the shop settings form with two inputs, each tied through bind() to
 * one PaymentSettings member; the rest of the work is left to SettingsSection.
 */
#include "features/settings/store_payment_section.h"

#include "features/settings/image_picker_rect.h"

using namespace Qt::StringLiterals;

namespace warmika {

StorePaymentSection::StorePaymentSection(AppContext &context, QWidget *parent)
    : SettingsSection(u"Pembayaran"_s, parent)
{
    setObjectName(u"paymentSection"_s);
    addTextField(u"store_bank_account"_s, bind(&PaymentSettings::bankAccount), u"account_balance"_s,
                 u"No Rekening (Bank - Nama - Nomor)"_s);
    // A QR code with cropped edges stops scanning, so the picture is fitted whole.
    addPicture(u"store_qris_image"_s, bind(&PaymentSettings::qrisImage),
               new ImagePickerRect(context, u"qr_code_2"_s, u"Upload foto QR code QRIS toko Anda"_s,
                                   ImagePickerRect::Fit::Contain),
               u"QRIS Toko"_s);
}

} // namespace warmika
