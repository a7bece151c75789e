/*
 * Composes the Indonesian reminder text and wraps it into a chat link for the customer's phone.
 */
#include "features/customers/debt_reminder.h"

#include "core/formatters.h"
#include "core/whatsapp_link.h"

using namespace Qt::StringLiterals;

namespace warmika::DebtReminder {

QString text(const QString &customerName, qint64 amount, const QString &storeName)
{
    // A store name of only spaces counts as none: "Kami" stands alone, while " Maju " gives "Kami
    // dari Maju".
    const QString from =
        storeName.trimmed().isEmpty() ? u"Kami"_s : u"Kami dari %1"_s.arg(storeName.trimmed());
    // All three values go in with one arg() call, so a "%3" inside a name stays as typed.
    return u"Halo %1, semoga sehat selalu.\n%2 ingin mengingatkan bahwa sisa utang Anda saat ini "
           u"%3. Mohon dapat dilunasi bila ada kesempatan.\nTerima kasih."_s.arg(
               customerName.trimmed(), from, formatRupiah(amount));
}

QUrl link(const QString &phone, const QString &customerName, qint64 amount,
          const QString &storeName)
{
    return WhatsAppLink::build(phone, text(customerName, amount, storeName));
}

} // namespace warmika::DebtReminder
