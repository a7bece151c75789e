/*
 * Turns a payment method into its display name and packs a card sale's bank into the note and out
 * again. What edcBankFromNote returns can go straight into paymentMethodLabel, which treats an
 * empty bank like none.
 */
#include "data/repositories/payment_method_label.h"

using namespace Qt::StringLiterals;

namespace warmika {

QString paymentMethodLabel(PaymentMethod method, const std::optional<QString> &edcBank)
{
    switch (method) {
    case PaymentMethod::cash:
        return u"Tunai"_s;
    case PaymentMethod::qris:
        return u"QRIS"_s;
    case PaymentMethod::transfer:
        return u"Transfer Bank"_s;
    case PaymentMethod::edc:
        if (edcBank && !edcBank->isEmpty())
            return u"EDC · "_s + *edcBank;
        return u"EDC / Kartu"_s;
    case PaymentMethod::credit:
        return u"Utang"_s;
    case PaymentMethod::other:
        return u"Lainnya"_s;
    }
    // Reached only by a value outside the enumerators.
    return u"Lainnya"_s;
}

std::optional<QString> edcNote(const QString &bank)
{
    const QString typed = bank.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    return u"EDC: "_s + typed;
}

std::optional<QString> edcBankFromNote(const std::optional<QString> &note)
{
    if (!note)
        return std::nullopt;
    QString bank = *note;
    const qsizetype at = bank.indexOf(u"EDC: "_s);
    // 5 is the length of "EDC: ". Only its first occurrence goes; a note without it is returned
    // whole.
    if (at >= 0)
        bank.remove(at, 5);
    return bank;
}

} // namespace warmika
