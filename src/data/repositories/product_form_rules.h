#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace warmika {

// What the product form checks when "Simpan" is pressed, kept apart from the
// widgets so the rules read as one table. The catalog import checks every row
// of a file with the same rules, so a row the form would refuse is refused.
class ProductFormRules
{
public:
    // The texts of the checked fields, as typed.
    struct Texts
    {
        QString name;
        QString sku;
        bool customUnitShown = false;
        QString customUnit;
        QString costPrice;
        QString sellPrice;
        QString discountPrice;
    };

    // One message per field; empty where the field is fine.
    struct Errors
    {
        QString name;
        QString sku;
        QString customUnit;
        QString costPrice;
        QString sellPrice;
        QString discountPrice;

        bool isEmpty() const
        {
            return name.isEmpty() && sku.isEmpty() && customUnit.isEmpty() && costPrice.isEmpty() &&
                   sellPrice.isEmpty() && discountPrice.isEmpty();
        }
    };

    // The choice that stands for a unit typed by the owner.
    static inline const QString kOtherUnit = QStringLiteral("Lainnya");
    static inline const QString kDefaultUnit = QStringLiteral("pcs");

    // The units offered, in order; "Lainnya" last.
    static const QStringList &units();

    // A price as the fields take it (money::read): "15000", "15.000",
    // "Rp 15.000", "+5000"; nothing for decimals, text or a number too large
    // to hold.
    static std::optional<qint64> parsePrice(const QString &text);

    static Errors validate(const Texts &texts);

    // The opening stock to write: the number in the field (money::readCount),
    // 0 when it is empty or not a whole number.
    static qint64 initialStock(const QString &text);
};

} // namespace warmika
