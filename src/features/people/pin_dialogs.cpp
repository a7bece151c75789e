/*
 * Builds three PIN dialogs on the same pattern: a DialogCard is filled with PIN fields and
 * buttons, and the navigator shows it and returns a future. The confirming button ends the dialog
 * with finish() and a value, while "Batal" uses pop() without one, so callers must expect an empty
 * optional. The dialogs only collect input; comparing a PIN with the stored one, or storing it, is
 * left to the caller. The type given to finish() has to stay the same as the one named in
 * showDialog().
 */
#include "features/people/pin_dialogs.h"

#include "ui/dialog_card.h"
#include "ui/navigator.h"
#include "ui/pin_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika::PinDialogs {

namespace {

// Adds to the end of the card's body, so fields appear in the order of the calls. The caption is
// left out for an empty label, but the field then still gets "PIN" as its accessible name, so a
// screen reader has something to announce.
PinField *addPinField(DialogCard *card, const QString &label, const QString &objectName)
{
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, card);
        caption->setProperty("role", u"caption"_s);
        card->body()->addWidget(caption);
    }
    auto *field = new PinField(card);
    field->setObjectName(objectName);
    field->setAccessibleName(label.isEmpty() ? u"PIN"_s : label);
    card->body()->addWidget(field);
    return field;
}

} // namespace

QFuture<std::optional<QString>> askPin(Navigator &navigator, const QString &title,
                                       const QString &fieldLabel)
{
    auto *card = new DialogCard(title);
    card->setObjectName(u"pinDialog"_s);
    PinField *field = addPinField(card, fieldLabel, u"pinField"_s);
    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    auto *enter = card->addButton(u"Masuk"_s, DialogCard::Role::Action);
    enter->setObjectName(u"pinSubmit"_s);
    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    // Enter in the field reaches the default button ("Masuk").
    QObject::connect(enter, &QPushButton::clicked, card,
                     [card, field] { Navigator::of(card)->finish(card, field->text()); });
    // Focus given to the card itself is passed to the field, so the user can type at once.
    card->setFocusProxy(field);
    field->setFocus();
    return navigator.showDialog<QString>(card);
}

QFuture<std::optional<OwnerPinResult>> askOwnerPin(Navigator &navigator)
{
    auto *card = new DialogCard(u"PIN Pemilik"_s);
    card->setObjectName(u"ownerPinDialog"_s);
    PinField *field = addPinField(card, u"Masukkan PIN"_s, u"pinField"_s);
    auto *forgotRow = new QHBoxLayout;
    forgotRow->addStretch();
    auto *forgot = new QPushButton(u"Lupa PIN?"_s, card);
    forgot->setObjectName(u"forgotPin"_s);
    forgot->setProperty("variant", u"text"_s);
    // Keeps Qt from making this the default button, which is meant to be "Masuk".
    forgot->setAutoDefault(false);
    forgotRow->addWidget(forgot);
    card->body()->addLayout(forgotRow);
    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    auto *enter = card->addButton(u"Masuk"_s, DialogCard::Role::Action);
    enter->setObjectName(u"pinSubmit"_s);
    // The field starts empty and textChanged fires only on a change, so the initial state has to
    // be set by hand.
    enter->setEnabled(false);
    QObject::connect(field, &QLineEdit::textChanged, enter,
                     [enter](const QString &text) { enter->setEnabled(!text.isEmpty()); });
    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    QObject::connect(forgot, &QPushButton::clicked, card, [card] {
        // The forgot choice ends the dialog with a value too, so the caller must look at `forgot`
        // before it uses `pin`, which is empty in this case.
        Navigator::of(card)->finish(card, OwnerPinResult{true, {}});
    });
    QObject::connect(enter, &QPushButton::clicked, card, [card, field] {
        // Repeats the rule behind the button's enabled state at the moment of the click. A result
        // with `forgot` false therefore carries at least one character, and the caller needs no
        // test of its own.
        if (!field->text().isEmpty())
            Navigator::of(card)->finish(card, OwnerPinResult{false, field->text()});
    });
    card->setFocusProxy(field);
    field->setFocus();
    return navigator.showDialog<OwnerPinResult>(card);
}

QFuture<std::optional<QString>> askNewOwnerPin(Navigator &navigator)
{
    auto *card = new DialogCard(u"Buat PIN Pemilik"_s);
    card->setObjectName(u"newOwnerPinDialog"_s);
    card->addText(u"Buat PIN untuk melindungi akses Pemilik. Minimal 4 digit."_s)
        ->setWordWrap(true);
    PinField *pin = addPinField(card, u"PIN baru"_s, u"newPin"_s);
    PinField *repeat = addPinField(card, u"Ulangi PIN"_s, u"repeatPin"_s);
    auto *problem = new QLabel(card);
    problem->setObjectName(u"newPinProblem"_s);
    problem->setProperty("role", u"error"_s);
    problem->setWordWrap(true);
    problem->hide();
    card->body()->addWidget(problem);
    // The callback receives the current explanation, and an empty text means there is nothing to
    // complain about, so the label is hidden and takes up no room.
    PinField::explainNewPin(pin, repeat, [problem](const QString &text) {
        problem->setText(text);
        problem->setVisible(!text.isEmpty());
    });
    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    auto *create = card->addButton(u"Buat PIN"_s, DialogCard::Role::Action);
    create->setObjectName(u"createPin"_s);
    create->setEnabled(false);
    // Holds the field pointers and reads the texts anew on each call. With the minimum of four
    // digits, 123 typed twice fails on length, 1234 and 1243 fail on the comparison, and 1234
    // typed twice passes.
    auto valid = [pin, repeat] {
        return pin->text().size() >= PinField::kMinNewDigits && repeat->text() == pin->text();
    };
    auto update = [create, valid] { create->setEnabled(valid()); };
    // Both fields are watched because either can undo a valid pair: after 1234 and 1234, adding a
    // 5 to the first one must disable the button again.
    QObject::connect(pin, &QLineEdit::textChanged, create, update);
    QObject::connect(repeat, &QLineEdit::textChanged, create, update);
    // Enter in "PIN baru" moves on instead of submitting a half-filled form.
    QObject::connect(pin, &QLineEdit::returnPressed, repeat, [repeat] { repeat->setFocus(); });
    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    QObject::connect(create, &QPushButton::clicked, card, [card, pin, valid] {
        // Tested again on the click, so the PIN handed over meets the rule whatever the button's
        // state was.
        if (valid())
            Navigator::of(card)->finish(card, pin->text());
    });
    card->setFocusProxy(pin);
    pin->setFocus();
    return navigator.showDialog<QString>(card, {.dismissible = true});
}

} // namespace warmika::PinDialogs
