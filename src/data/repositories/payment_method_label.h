#pragma once

#include "data/db/tables/enums.h"

#include <QString>

#include <optional>

namespace warmika {

// The method's name on receipts and in the sales history; a card payment names
// its bank when one was given.
QString paymentMethodLabel(PaymentMethod method,
                           const std::optional<QString> &edcBank = std::nullopt);

// A card sale's note: "EDC: " and the bank or machine typed, blanks around it
// removed; none when nothing was typed.
std::optional<QString> edcNote(const QString &bank);
// The bank a card sale was stored with: its note ("EDC: BCA") without the
// "EDC: " the counter put before it; none without a note.
std::optional<QString> edcBankFromNote(const std::optional<QString> &note);

} // namespace warmika
