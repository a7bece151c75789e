#pragma once

#include "data/db/tables/product_variants_table.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace warmika {

class Navigator;

// "Tambah Varian" / "Ubah Varian": name, SKU, cost and sell price. It has no
// messages of its own: what it gives back is stored as entered, except that
// prices that are not whole numbers count as 0.
class VariantDialog
{
public:
    struct Input
    {
        QString name;               // trimmed, never empty
        std::optional<QString> sku; // trimmed; nothing when emptied
        qint64 costPrice = 0;
        qint64 sellPrice = 0;
    };

    // Nothing for "Batal", a dismissal, or "Simpan" with an empty name.
    static QFuture<std::optional<Input>> ask(Navigator &navigator,
                                             const std::optional<ProductVariant> &variant);

    // The rules behind "Simpan", from the four texts as typed.
    static std::optional<Input> read(const QString &name, const QString &sku, const QString &cost,
                                     const QString &sell);
};

} // namespace warmika
