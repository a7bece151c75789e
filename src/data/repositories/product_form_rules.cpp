/*
 * Turns the texts of a product form into messages and numbers. validate() checks each field on its
 * own and gathers the messages in one Errors, so several fields can be refused at once; only the
 * discount also depends on another field, the selling price. Prices go through parsePrice() and
 * stock through initialStock(), and nothing is kept between calls.
 */
#include "data/repositories/product_form_rules.h"

#include "core/money_text.h"
#include "data/db/text_limits.h"

using namespace Qt::StringLiterals;

namespace warmika {

const QStringList &ProductFormRules::units()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const QStringList list = {
        u"pcs"_s,   u"buah"_s, u"lusin"_s, u"dus"_s,    u"karton"_s, u"pak"_s,
        u"kg"_s,    u"gram"_s, u"ons"_s,   u"liter"_s,  u"ml"_s,     u"botol"_s,
        u"meter"_s, u"cm"_s,   u"roll"_s,  u"lembar"_s, kOtherUnit,
    };
    return list;
}

std::optional<qint64> ProductFormRules::parsePrice(const QString &text)
{
    return money::read(text).value;
}

ProductFormRules::Errors ProductFormRules::validate(const Texts &texts)
{
    Errors errors;
    // The form's fields take no more than the limits; a catalog row may.
    if (texts.name.trimmed().isEmpty())
        errors.name = u"Nama wajib diisi"_s;
    else if (texts.name.trimmed().size() > TextLimits::kProductName)
        errors.name = TextLimits::tooLongMessage(u"Nama"_s, TextLimits::kProductName);
    if (texts.sku.trimmed().size() > TextLimits::kCode)
        errors.sku = TextLimits::tooLongMessage(u"SKU"_s, TextLimits::kCode);
    // A custom unit left in a hidden field is ignored and cannot block saving.
    if (texts.customUnitShown && texts.customUnit.trimmed().isEmpty())
        errors.customUnit = u"Satuan wajib diisi"_s;
    else if (texts.customUnitShown && texts.customUnit.trimmed().size() > TextLimits::kUnit)
        errors.customUnit = TextLimits::tooLongMessage(u"Satuan"_s, TextLimits::kUnit);

    const QString cost = texts.costPrice.trimmed();
    if (!cost.isEmpty()) {
        const auto value = parsePrice(cost);
        if (!value || *value < 0)
            errors.costPrice = u"Harus angka bulat ≥ 0"_s;
    }

    const QString sell = texts.sellPrice.trimmed();
    // Parsed before the empty check because the discount rule below needs it too.
    const auto sellValue = parsePrice(sell);
    if (sell.isEmpty())
        errors.sellPrice = u"Wajib diisi"_s;
    else if (!sellValue || *sellValue < 0)
        errors.sellPrice = u"Harus angka bulat ≥ 0"_s;

    const QString discount = texts.discountPrice.trimmed();
    if (!discount.isEmpty()) {
        // With a selling price of 15000, a discount price of 14999 passes and 15000 is refused.
        // Without a readable selling price only the lower bound of 1 is checked.
        const auto value = parsePrice(discount);
        if (!value || *value < 1)
            errors.discountPrice = u"Harus angka bulat > 0"_s;
        else if (sellValue && *value >= *sellValue)
            errors.discountPrice = u"Harus lebih kecil dari harga jual"_s;
    }
    return errors;
}

qint64 ProductFormRules::initialStock(const QString &text)
{
    // validate() does not see this text, so an unreadable count gives no message, just 0.
    return money::readCount(text).value.value_or(0);
}

} // namespace warmika
