/*
 * Builds the owner PIN dialog and stores the new PIN. The fields drive one check, valid, which
 * update turns into the state of the save button. A click on it starts the write in the settings
 * repository and hands it to DialogWrite::follow, which locks the buttons until the answer is
 * there. The answer either closes the dialog with true or leaves it open with a reason, and update
 * then sets the button again.
 */
#include "features/people/change_owner_pin_dialog.h"

#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"
#include "features/people/dialog_write.h"
#include "ui/dialog_card.h"
#include "ui/form_field.h"
#include "ui/navigator.h"
#include "ui/pin_field.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika::ChangeOwnerPinDialog {

namespace {

// The caller passes `field` only when it later needs to show an error text under the input.
PinField *addPinField(DialogCard *card, const QString &label, const QString &objectName,
                      FormField **field = nullptr)
{
    auto *input = new PinField;
    input->setObjectName(objectName);
    auto *formField = new FormField(label, input, card);
    formField->setObjectName(objectName + u"Field"_s);
    card->body()->addWidget(formField);
    if (field)
        *field = formField;
    return input;
}

} // namespace

QFuture<std::optional<bool>> ask(AppContext &context, Navigator &navigator, bool pinExists)
{
    auto *card = new DialogCard(pinExists ? u"Ganti PIN Pemilik"_s : u"Buat PIN Pemilik"_s);
    card->setObjectName(u"changeOwnerPinDialog"_s);
    card->setTitleIcon(u"lock"_s);
    card->setMinimumWidth(380);
    card->body()->setSpacing(8);
    PinField *oldPin = nullptr;
    FormField *oldPinField = nullptr;
    if (pinExists)
        oldPin = addPinField(card, u"PIN lama"_s, u"oldPin"_s, &oldPinField);
    PinField *newPin = addPinField(card, u"PIN baru (min. 4 digit)"_s, u"newPin"_s);
    FormField *repeatField = nullptr;
    PinField *repeat = addPinField(card, u"Ulangi PIN baru"_s, u"repeatPin"_s, &repeatField);
    PinField::explainNewPin(
        newPin, repeat, [repeatField](const QString &text) { repeatField->setErrorText(text); });
    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    auto *save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
    save->setObjectName(u"saveButton"_s);

    // The old PIN only has to be filled in here; whether it is right is known once the write
    // answers. oldPin is null when no PIN exists, and that part is then skipped.
    auto valid = [oldPin, newPin, repeat] {
        return (!oldPin || !oldPin->text().isEmpty()) &&
               newPin->text().size() >= PinField::kMinNewDigits && repeat->text() == newPin->text();
    };
    // Typing stays possible during a write, so without the first test a changed field would enable
    // the button again and allow a second write.
    auto update = [card, save, valid] {
        save->setEnabled(!DialogWrite::isWriting(card) && valid());
    };
    QList<PinField *> fields{newPin, repeat};
    if (oldPin) {
        fields.prepend(oldPin);
        // Typing again takes the complaint away.
        QObject::connect(oldPin, &QLineEdit::textEdited, oldPinField,
                         [oldPinField] { oldPinField->setErrorText({}); });
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QObject::connect(fields.at(i), &QLineEdit::textChanged, save, update);
        // Enter moves on to the next field; on the last one it saves (the
        // dialog's default button) when the form allows.
        if (i + 1 < fields.size()) {
            PinField *next = fields.at(i + 1);
            QObject::connect(fields.at(i), &QLineEdit::returnPressed, next,
                             [next] { next->setFocus(Qt::TabFocusReason); });
        }
    }
    update();

    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    SettingsRepository &settings = context.settingsRepository();
    QObject::connect(save, &QPushButton::clicked, card, [=, &settings] {
        // Checked once more at the moment of the click, before anything is written.
        if (DialogWrite::isWriting(card) || !valid())
            return;
        // An empty optional tells the repository that no old PIN was asked for, which differs from
        // an empty text.
        const std::optional<QString> old =
            oldPin ? std::optional<QString>(oldPin->text()) : std::nullopt;
        DialogWrite::follow(
            card, save, settings.changeOwnerPin(old, newPin->text()), u"Gagal menyimpan PIN: "_s,
            [card, oldPin, oldPinField](bool changed) {
                // The result of finish goes back to follow, which makes the dialog usable again if
                // it did not close.
                if (changed)
                    return Navigator::of(card)->finish(card, true);
                if (oldPinField) {
                    oldPinField->setErrorText(u"PIN lama salah"_s);
                    oldPin->setFocus(Qt::OtherFocusReason);
                    oldPin->selectAll();
                } else if (Navigator *navigator = Navigator::of(card)) {
                    // A PIN was made elsewhere while this dialog was open.
                    navigator->showMessage(
                        u"PIN Pemilik sudah dibuat. Tutup lalu buka lagi untuk menggantinya."_s);
                }
                // The dialog is still open, so follow enables the buttons and runs update.
                return false;
            },
            update);
    });
    // The proxy sends focus given to the card to the first field to fill in.
    QWidget *first = oldPin ? oldPin : newPin;
    card->setFocusProxy(first);
    first->setFocus();
    return navigator.showDialog<bool>(card);
}

} // namespace warmika::ChangeOwnerPinDialog
