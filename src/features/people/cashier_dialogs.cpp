/*
 * Builds three cashier dialogs: adding one, renaming one and resetting a PIN. Each function
 * assembles a card from the shared helpers, ties its action button to a validity check, and
 * returns the future from showDialog(). A click checks the input again, starts the write through
 * the callback passed in, and leaves the outcome to DialogWrite::follow(), which gets an error
 * prefix, a step that finishes the dialog and the button's update function. Cancel pops the card
 * without a value.
 */
#include "features/people/cashier_dialogs.h"

#include "data/db/text_limits.h"
#include "features/people/dialog_write.h"
#include "ui/capitalised_field.h"
#include "ui/dialog_card.h"
#include "ui/form_field.h"
#include "ui/navigator.h"
#include "ui/pin_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika::CashierDialogs {

namespace {

// The card starts without a parent and is later handed to showDialog(). That is why handlers look
// up Navigator::of(card) on a click and not while the card is being built.
DialogCard *makeCard(const QString &title, const QString &objectName)
{
    auto *card = new DialogCard(title);
    card->setObjectName(objectName);
    card->setMinimumWidth(380);
    card->body()->setSpacing(8);
    return card;
}

// Wraps a new input in a labelled FormField and returns the bare input, which is what callers read
// and connect. The wrapper's name is derived from the input's, so "cashierPin" sits in
// "cashierPinField".
template <typename Input>
Input *addField(DialogCard *card, const QString &label, const QString &objectName)
{
    auto *input = new Input;
    input->setObjectName(objectName);
    auto *field = new FormField(label, input, card);
    field->setObjectName(objectName + u"Field"_s);
    card->body()->addWidget(field);
    return input;
}

// The repeat field says why a new PIN is not taken yet.
void explainNewPin(PinField *pin, PinField *repeat)
{
    // Relies on the repeat field sitting directly inside the FormField made by addField(). With
    // another parent the cast gives null and the explanation is not shown.
    auto *field = qobject_cast<FormField *>(repeat->parentWidget());
    PinField::explainNewPin(pin, repeat, [field](const QString &text) {
        if (field)
            field->setErrorText(text);
    });
}

// Enter in a field that is not the last one moves on to the next, so the
// dialog can be filled from the keyboard; where the form is complete, Enter
// also reaches the dialog's default button.
void enterMovesOn(QLineEdit *from, QWidget *to)
{
    // The target is also the connection's context, so the lambda is never called after the target
    // is gone.
    QObject::connect(from, &QLineEdit::returnPressed, to,
                     [to] { to->setFocus(Qt::TabFocusReason); });
}

bool newPinValid(const PinField *pin, const PinField *repeat)
{
    // Both conditions must hold: a long enough PIN and an identical repeat. With "1234" and "123"
    // the length may pass, but the repeat does not match.
    return pin->text().size() >= PinField::kMinNewDigits && repeat->text() == pin->text();
}

QPushButton *addCancel(DialogCard *card)
{
    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    return cancel;
}

} // namespace

QFuture<std::optional<QString>> addCashier(Navigator &navigator, CreateCashier create)
{
    DialogCard *card = makeCard(u"Tambah Kasir"_s, u"addCashierDialog"_s);
    card->setTitleIcon(u"person_add"_s);
    auto *name = addField<QLineEdit>(card, u"Nama"_s, u"cashierName"_s);
    name->setMaxLength(TextLimits::kCashierName);
    capitaliseWordsAsTyped(name);
    auto *pin = addField<PinField>(card, u"PIN (min. 4 digit)"_s, u"cashierPin"_s);
    auto *repeat = addField<PinField>(card, u"Ulangi PIN"_s, u"cashierPinRepeat"_s);
    enterMovesOn(name, pin);
    enterMovesOn(pin, repeat);
    explainNewPin(pin, repeat);
    addCancel(card);
    auto *save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
    save->setObjectName(u"saveButton"_s);

    // The lambdas copy the pointers, as they run long after this function has returned. A name of
    // only spaces counts as empty.
    auto valid = [name, pin, repeat] {
        return !name->text().trimmed().isEmpty() && newPinValid(pin, repeat);
    };
    // The button is enabled only when no write is running and the form is valid. Typing during a
    // write therefore cannot enable it.
    auto update = [card, save, valid] {
        save->setEnabled(!DialogWrite::isWriting(card) && valid());
    };
    // The list needs one element type, so the PIN fields are cast to their base class.
    for (QLineEdit *field : {name, static_cast<QLineEdit *>(pin), static_cast<QLineEdit *>(repeat)})
        QObject::connect(field, &QLineEdit::textChanged, save, update);
    // No text has changed yet, so this first call sets the button's state for the empty form.
    update();
    QObject::connect(save, &QPushButton::clicked, card, [=] {
        // Checked again at the click, so that one add cannot start two writes and the button's
        // state is not the only guard.
        if (DialogWrite::isWriting(card) || !valid())
            return;
        // The trimmed name is copied once, so the name written and the name returned are the same
        // even if the field changes meanwhile.
        const QString trimmed = name->text().trimmed();
        DialogWrite::follow(
            card, save, create(trimmed, pin->text()), u"Gagal menambah kasir: "_s,
            [card, trimmed] { return Navigator::of(card)->finish(card, trimmed); }, update);
    });
    card->setFocusProxy(name);
    name->setFocus();
    return navigator.showDialog<QString>(card);
}

QFuture<std::optional<QString>> editName(Navigator &navigator, const QString &currentName,
                                         Rename rename)
{
    DialogCard *card = makeCard(u"Edit Nama Kasir"_s, u"editCashierNameDialog"_s);
    auto *name = addField<QLineEdit>(card, u"Nama Baru"_s, u"cashierName"_s);
    name->setMaxLength(TextLimits::kCashierName);
    // Filled in before the textChanged connection exists, so update() is called by hand below to
    // set the button's first state.
    name->setText(currentName);
    name->selectAll();
    capitaliseWordsAsTyped(name);
    addCancel(card);
    auto *save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
    save->setObjectName(u"saveButton"_s);
    auto update = [card, save, name] {
        save->setEnabled(!DialogWrite::isWriting(card) && !name->text().trimmed().isEmpty());
    };
    QObject::connect(name, &QLineEdit::textChanged, save, update);
    update();
    QObject::connect(save, &QPushButton::clicked, card, [=] {
        const QString trimmed = name->text().trimmed();
        if (DialogWrite::isWriting(card) || trimmed.isEmpty())
            return;
        // Nothing changed: nothing to write.
        if (trimmed == currentName) {
            // Finishes with the name rather than popping, so the caller gets a value as after a
            // rename. Typing "Ana " over "Ana" ends here, because the comparison uses the trimmed
            // text.
            Navigator::of(card)->finish(card, trimmed);
            return;
        }
        DialogWrite::follow(
            card, save, rename(trimmed), u"Gagal mengubah nama kasir: "_s,
            [card, trimmed] { return Navigator::of(card)->finish(card, trimmed); }, update);
    });
    card->setFocusProxy(name);
    name->setFocus();
    return navigator.showDialog<QString>(card);
}

// The future holds true after a successful reset. A cancelled dialog gives no value, and false is
// not used as a result.
QFuture<std::optional<bool>> resetPin(Navigator &navigator, const QString &cashierName,
                                      ResetPin reset)
{
    DialogCard *card = makeCard(u"Reset PIN — "_s + cashierName, u"resetPinDialog"_s);
    auto *pin = addField<PinField>(card, u"PIN baru (min. 4 digit)"_s, u"newPin"_s);
    auto *repeat = addField<PinField>(card, u"Ulangi PIN baru"_s, u"repeatPin"_s);
    enterMovesOn(pin, repeat);
    explainNewPin(pin, repeat);
    addCancel(card);
    auto *submit = card->addButton(u"Reset PIN"_s, DialogCard::Role::Action);
    submit->setObjectName(u"resetPinButton"_s);
    auto update = [card, submit, pin, repeat] {
        submit->setEnabled(!DialogWrite::isWriting(card) && newPinValid(pin, repeat));
    };
    QObject::connect(pin, &QLineEdit::textChanged, submit, update);
    QObject::connect(repeat, &QLineEdit::textChanged, submit, update);
    update();
    QObject::connect(submit, &QPushButton::clicked, card, [=] {
        // The same rule as in update(), tested again before the PIN is read and the write begins.
        if (DialogWrite::isWriting(card) || !newPinValid(pin, repeat))
            return;
        DialogWrite::follow(
            card, submit, reset(pin->text()), u"Gagal mereset PIN: "_s,
            [card] { return Navigator::of(card)->finish(card, true); }, update);
    });
    // Focus given to the card as a whole lands in the first PIN field.
    card->setFocusProxy(pin);
    pin->setFocus();
    return navigator.showDialog<bool>(card);
}

} // namespace warmika::CashierDialogs
