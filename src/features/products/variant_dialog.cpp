/*
 * Asks for a variant's name, SKU and two prices, and turns the typed texts into an Input. ask()
 * builds the card, fills it from the given variant or leaves it blank, and returns the navigator's
 * future. The save button runs read() over the four fields and either finishes the card with the
 * result or pops it without one. Storing the result is left to the caller.
 */
#include "features/products/variant_dialog.h"

#include "data/db/text_limits.h"
#include "data/repositories/product_form_rules.h"
#include "ui/dialog_card.h"
#include "ui/form_field.h"
#include "ui/navigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

// Trims each text before judging it, so a name of spaces gives nothing and a SKU of spaces counts
// as none. For example " Merah ", " ", "abc" and "5000" give the name "Merah", no SKU, cost 0 and
// sell price 5000.
std::optional<VariantDialog::Input> VariantDialog::read(const QString &name, const QString &sku,
                                                        const QString &cost, const QString &sell)
{
    Input input;
    input.name = name.trimmed();
    if (input.name.isEmpty())
        return std::nullopt;
    const QString code = sku.trimmed();
    if (!code.isEmpty())
        input.sku = code;
    input.costPrice = ProductFormRules::parsePrice(cost.trimmed()).value_or(0);
    input.sellPrice = ProductFormRules::parsePrice(sell.trimmed()).value_or(0);
    return input;
}

QFuture<std::optional<VariantDialog::Input>>
VariantDialog::ask(Navigator &navigator, const std::optional<ProductVariant> &variant)
{
    auto *card = new DialogCard(variant ? u"Ubah Varian"_s : u"Tambah Varian"_s);
    card->setObjectName(u"variantDialog"_s);
    card->setMinimumWidth(400);
    card->body()->setSpacing(12);
    const auto addField = [card](const QString &objectName, const QString &label,
                                 const QString &text, bool numeric) {
        auto *edit = new QLineEdit(text);
        edit->setObjectName(objectName);
        // Only a hint for input methods such as on-screen keyboards: other text can still be
        // typed, and read() turns it into 0.
        if (numeric)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        card->body()->addWidget(new FormField(label, edit, card));
        return edit;
    };
    QLineEdit *name = addField(u"variantName"_s, u"Nama varian (mis. Merah / L)"_s,
                               variant ? variant->name : QString(), false);
    QLineEdit *sku = addField(u"variantSku"_s, u"SKU (opsional)"_s,
                              variant ? variant->sku.value_or(QString()) : QString(), false);
    // QLineEdit cuts text that is already longer than the limit, so this applies to the prefilled
    // name and SKU as well as to typing.
    name->setMaxLength(TextLimits::kVariantName);
    sku->setMaxLength(TextLimits::kCode);
    QLineEdit *cost = addField(u"variantCost"_s, u"Harga modal (Rp)"_s,
                               variant ? QString::number(variant->costPrice) : QString(), true);
    QLineEdit *sell = addField(u"variantSell"_s, u"Harga jual (Rp)"_s,
                               variant ? QString::number(variant->sellPrice) : QString(), true);

    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    auto *save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
    save->setObjectName(u"saveButton"_s);
    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    // The card is the context object, so the connection ends with it and the captured pointers are
    // not used after it is gone.
    QObject::connect(save, &QPushButton::clicked, card, [card, name, sku, cost, sell] {
        const std::optional<Input> input =
            read(name->text(), sku->text(), cost->text(), sell->text());
        // An empty name saves nothing and says nothing.
        if (input)
            Navigator::of(card)->finish(card, *input);
        else
            Navigator::of(card)->pop(card);
    });
    card->setFocusProxy(name);
    name->setFocus();
    return navigator.showDialog<Input>(card);
}

} // namespace warmika
