/*
 * Collects a name with optional phone and note, saves them as a customer and finishes the dialog
 * with the record that comes back. Typing in the name runs updateSave(), which keeps the button
 * off while the name is blank or a save is running. save() takes a trimmed copy from result() and
 * hands the repository's answer to BusySave: success finishes the dialog, failure shows a message
 * through the navigator.
 */
#include "features/customers/add_customer_dialog.h"

#include "data/db/text_limits.h"
#include "data/repositories/customer_repository.h"
#include "ui/busy_save.h"
#include "ui/dialog_card.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/unsaved_typing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Adds caption, field and gap to the end of body, so the order of the calls is the order on
// screen. The label is also the accessible name, since the caption is not tied to the field as its
// buddy.
QLineEdit *labelledField(QVBoxLayout *body, const QString &label, const QString &objectName,
                         QWidget *parent)
{
    auto *caption = new QLabel(label, parent);
    caption->setProperty("role", u"caption"_s);
    body->addWidget(caption);
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    body->addWidget(field);
    body->addSpacing(4);
    return field;
}

// Makes blank input a missing value: "  " gives nothing, " 0812 " gives "0812".
std::optional<QString> trimmedOrNothing(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

AddCustomerDialog::AddCustomerDialog(CustomerRepository &customers, QWidget *parent)
    : QWidget(parent)
    , m_customers(customers)
{
    setObjectName(u"addCustomerDialog"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DialogCard(u"Tambah Pelanggan"_s, this);
    card->setTitleIcon(u"person_add"_s);
    layout->addWidget(card);

    QVBoxLayout *body = card->body();
    body->setSpacing(4);
    m_name = labelledField(body, u"Nama"_s, u"customerName"_s, card);
    m_phone = labelledField(body, u"No. HP (opsional)"_s, u"customerPhone"_s, card);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_note = labelledField(body, u"Catatan (opsional)"_s, u"customerNote"_s, card);
    m_name->setMaxLength(TextLimits::kCustomerName);
    m_phone->setMaxLength(TextLimits::kPhone);
    m_note->setMaxLength(TextLimits::kNote);

    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(this); });

    m_save = new PrimaryButton(u"Simpan"_s, [this] { save(); });
    m_save->setObjectName(u"saveButton"_s);
    m_save->setAutoDefault(false);
    m_save->setDefault(false);
    m_save->setMinimumWidth(140);
    m_save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Next to "Batal": the card's last row holds its buttons.
    QLayout *cardLayout = card->layout();
    // Finds the row by position, so it depends on the card keeping its buttons last. An empty
    // card, or a last item that is not a horizontal row, puts the button in the body instead.
    QLayoutItem *last = cardLayout->itemAt(cardLayout->count() - 1);
    if (auto *row = last ? qobject_cast<QHBoxLayout *>(last->layout()) : nullptr)
        row->addWidget(m_save);
    else
        body->addWidget(m_save);

    // Needed before the first updateSave(), which asks it whether a save is running. That first
    // call turns the button off, as the name is still empty.
    m_busy = new BusySave(m_save, this);
    connect(m_busy, &BusySave::savingChanged, this, &AddCustomerDialog::updateSave);
    connect(m_name, &QLineEdit::textChanged, this, &AddCustomerDialog::updateSave);
    updateSave();
    // The cursor starts in "Nama", so the dialog can be filled without a mouse.
    setFocusProxy(m_name);
    new UnsavedTyping(this); // Esc asks before throwing the typing away
}

QFuture<std::optional<Customer>> AddCustomerDialog::ask(CustomerRepository &customers,
                                                        Navigator &navigator)
{
    return navigator.showDialog<Customer>(new AddCustomerDialog(customers));
}

AddCustomerDialog::Result AddCustomerDialog::result() const
{
    return {m_name->text().trimmed(), trimmedOrNothing(m_phone->text()),
            trimmedOrNothing(m_note->text())};
}

void AddCustomerDialog::save()
{
    // Checks again what updateSave() shows on the button, so a call by another way neither saves
    // twice nor stores a blank name.
    if (m_busy->isSaving() || m_name->text().trimmed().isEmpty())
        return;
    const Result typed = result();
    m_busy->run(
        m_customers.createCustomer(typed.name, typed.phone, typed.note),
        [this](const Customer &customer) {
            // Looked up only when the answer arrives, and without a navigator at that time there
            // is nothing to finish.
            if (Navigator *navigator = Navigator::of(this))
                navigator->finish(this, customer);
        },
        // The dialog stays open with what was typed, so saving can be tried again.
        [this](const QString &error) {
            if (Navigator *navigator = Navigator::of(this))
                navigator->showMessage(u"Gagal menyimpan pelanggan: "_s + error);
        });
}

void AddCustomerDialog::updateSave()
{
    m_save->setEnabled(!m_busy->isSaving() && !m_name->text().trimmed().isEmpty());
}

} // namespace warmika
