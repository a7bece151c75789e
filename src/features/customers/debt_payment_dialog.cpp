/*
 * Builds the repayment form and carries one amount from its field to the repository. The static
 * ask() creates the dialog, fills in the debt and hands it to the navigator, whose future delivers
 * the result. From there save() decides how it ends: a zero amount pops the dialog without a
 * value, while any other amount is written through the BusySave helper and finishes it with the
 * balance the repository returns. A failed write only shows a message, so the dialog and its
 * amount stay.
 */
#include "features/customers/debt_payment_dialog.h"

#include "data/repositories/customer_repository.h"
#include "ui/amount_field.h"
#include "ui/busy_save.h"
#include "ui/dialog_card.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

DebtPaymentDialog::DebtPaymentDialog(CustomerRepository &customers, const QString &customerId,
                                     qint64 outstandingDebt, QWidget *parent)
    : QWidget(parent)
    , m_customers(customers)
    , m_customerId(customerId)
{
    setObjectName(u"debtPaymentDialog"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DialogCard(u"Catat Pembayaran Utang"_s, this);
    card->setTitleIcon(u"payments"_s);
    layout->addWidget(card);

    QVBoxLayout *body = card->body();
    body->setSpacing(4);
    auto *caption = new QLabel(u"Jumlah dibayar"_s, card);
    caption->setProperty("role", u"caption"_s);
    body->addWidget(caption);
    m_amount = new AmountField(card);
    m_amount->setObjectName(u"paymentAmount"_s);
    m_amount->setAccessibleName(u"Jumlah dibayar"_s);
    m_amount->setPlaceholderText(u"Jumlah dibayar"_s);
    m_amount->setMinimumWidth(320);
    // What is owed, as plain digits; selected, so typing another amount
    // replaces it.
    m_amount->setAmount(outstandingDebt);
    m_amount->selectAll();
    body->addWidget(m_amount);

    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(this);
    });

    m_save = new PrimaryButton(u"Simpan"_s, [this] { save(); });
    m_save->setObjectName(u"saveButton"_s);
    // With both flags off, Qt does not pick this button as the one that Enter presses from another
    // field.
    m_save->setAutoDefault(false);
    m_save->setDefault(false);
    m_save->setMinimumWidth(140);
    m_save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Next to "Batal": the card's last row holds its buttons.
    QLayout *cardLayout = card->layout();
    QLayoutItem *last = cardLayout->itemAt(cardLayout->count() - 1);
    // A layout item that holds a widget or a spacer has no layout, so the cast gives null and the
    // button goes into the body instead.
    if (auto *row = last ? qobject_cast<QHBoxLayout *>(last->layout()) : nullptr)
        row->addWidget(m_save);
    else
        body->addWidget(m_save);

    // While a write runs the amount is read-only, so the field keeps showing the figure that was
    // sent.
    m_busy = new BusySave(m_save, this);
    connect(m_busy, &BusySave::savingChanged, m_amount, &AmountField::setReadOnly);
    // From the amount, Tab goes to "Simpan" first.
    setTabOrder(m_amount, m_save);
    setTabOrder(m_save, cancel);
    setFocusProxy(m_amount);
}

QFuture<std::optional<qint64>> DebtPaymentDialog::ask(CustomerRepository &customers,
                                                      Navigator &navigator,
                                                      const QString &customerId,
                                                      qint64 outstandingDebt)
{
    auto *dialog = new DebtPaymentDialog(customers, customerId, outstandingDebt);
    // Qt remembers focus given to a hidden widget and applies it once the dialog is shown.
    dialog->m_amount->setFocus();
    return navigator.showDialog<qint64>(dialog);
}

void DebtPaymentDialog::save()
{
    // A second click during a write would record the same payment twice, so it is dropped.
    if (m_busy->isSaving())
        return;
    // The navigator is needed to close the dialog, so without one nothing is written. The
    // callbacks below look it up again because they run later, when the write has ended.
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    const qint64 amount = m_amount->amount();
    if (amount == 0) {
        // Empty or 0: nothing to record.
        navigator->pop(this);
        return;
    }
    m_busy->run(
        m_customers.recordDebtPayment(amount, m_customerId),
        [this](qint64 balance) {
            if (Navigator *shown = Navigator::of(this))
                shown->finish(this, balance);
        },
        // The dialog stays open with the amount, so it can be tried again.
        [this](const QString &error) {
            if (Navigator *shown = Navigator::of(this))
                shown->showMessage(u"Gagal menyimpan pembayaran: "_s + error);
        });
}

} // namespace warmika
