/*
 * Builds a card with one text field and two buttons, shows it through the navigator and returns
 * the future of the answer. The buttons only close the card, with or without a text; the caller
 * acts on the result.
 */
#include "features/products/category_name_dialog.h"

#include "data/db/text_limits.h"
#include "ui/dialog_card.h"
#include "ui/navigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<std::optional<QString>> CategoryNameDialog::ask(Navigator &navigator, const QString &title,
                                                        const QString &hint,
                                                        const QString &initialText)
{
    auto *card = new DialogCard(title);
    card->setObjectName(u"categoryNameDialog"_s);
    auto *field = new QLineEdit(initialText, card);
    field->setObjectName(u"categoryNameField"_s);
    // Cuts an initial text that is too long, which also drops a selection, so selectAll has to
    // come later.
    field->setMaxLength(TextLimits::kCategoryName);
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    // Typing replaces the old name at once.
    field->selectAll();
    card->body()->addWidget(field);
    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    auto *save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
    save->setObjectName(u"saveButton"_s);
    // pop closes the card without a value, whereas finish below passes a text on, so the caller
    // can tell a cancel from an empty name.
    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    // Enter in the field reaches the default button ("Simpan").
    QObject::connect(save, &QPushButton::clicked, card,
                     [card, field] { Navigator::of(card)->finish(card, field->text().trimmed()); });
    card->setFocusProxy(field);
    field->setFocus();
    return navigator.showDialog<QString>(card);
}

} // namespace warmika
