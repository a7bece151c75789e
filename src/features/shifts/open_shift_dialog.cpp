/*
 * Asks for the opening cash and opens a shift with it for the person on duty. ask() builds and
 * shows the dialog and returns a future for the shift; open() checks the form, sends the cash to
 * the repository and finishes the dialog with the shift it gets back. Refusals from the checks and
 * errors from the repository meet in the same label, which the next change in the form hides.
 * While BusySave reports a running save, the form and the dismissal are locked.
 */
#include "features/shifts/open_shift_dialog.h"

#include "core/money.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/shift_repository.h"
#include "features/shifts/cash_count_form.h"
#include "ui/busy_save.h"
#include "ui/dialog_card.h"
#include "ui/navigator.h"
#include "ui/unsaved_typing.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

OpenShiftDialog::OpenShiftDialog(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(u"openShiftDialog"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DialogCard(u"Buka Shift"_s, this);
    card->setTitleIcon(u"lock_open"_s);
    layout->addWidget(card);

    // No cashier in the session means the owner is on duty, hence the fallback name.
    const std::optional<Cashier> &onDuty = m_context.cashierSession().current();
    QLabel *who = card->addText(u"Bertugas: "_s + (onDuty ? onDuty->name : u"Pemilik"_s));
    who->setObjectName(u"openShiftPerson"_s);
    auto *caption = new QLabel(u"Modal awal (uang di laci sekarang)"_s, card);
    caption->setProperty("role", u"caption"_s);
    card->body()->addWidget(caption);
    m_form = new CashCountForm(u"openingCash"_s, card);
    m_form->setMinimumWidth(320);
    card->body()->addWidget(m_form);
    m_problem = new QLabel(card);
    m_problem->setObjectName(u"openShiftProblem"_s);
    m_problem->setProperty("role", u"error"_s);
    m_problem->setWordWrap(true);
    m_problem->hide();
    card->body()->addWidget(m_problem);
    connect(m_form, &CashCountForm::changed, m_problem, &QLabel::hide);

    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    // Looked up at the click, because the dialog is built before the navigator gets it.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(this);
    });
    m_open = card->addButton(u"Buka Shift"_s, DialogCard::Role::Action);
    m_open->setObjectName(u"openShiftButton"_s);
    connect(m_open, &QPushButton::clicked, this, &OpenShiftDialog::open);
    m_busy = new BusySave(m_open, this);
    // Disables the whole form, with the choice between total and count, so the cash on screen
    // stays what was sent. It is enabled again when saving ends, which lets a failed opening be
    // corrected and retried.
    connect(m_busy, &BusySave::savingChanged, this, [this](bool saving) {
        m_form->setEnabled(!saving);
        if (Navigator *navigator = Navigator::of(this))
            navigator->setDismissible(this, !saving);
    });
    setFocusProxy(m_form);
    new UnsavedTyping(this); // Esc asks before throwing the typing away
}

// The focus goes to the form's first input before the dialog is shown, so typing can start without
// a click.
QFuture<std::optional<Shift>> OpenShiftDialog::ask(AppContext &context, Navigator &navigator)
{
    auto *dialog = new OpenShiftDialog(context);
    dialog->m_form->firstInput()->setFocus();
    return navigator.showDialog<Shift>(dialog);
}

void OpenShiftDialog::open()
{
    // Checked before anything is sent: openShift() is called while the arguments of run() are put
    // together, too early for run() to hold back a second one.
    if (m_busy->isSaving())
        return;
    const auto refuse = [this](const QString &text) {
        m_problem->setText(text);
        m_problem->show();
    };
    // Empty and zero are different answers: an untouched form is refused, a typed 0 opens the
    // shift with an empty drawer.
    if (m_form->isEmpty())
        return refuse(u"Isi modal awal dulu (ketik 0 bila laci kosong)."_s);
    const std::optional<qint64> amount = m_form->amount();
    // Past the check for an empty form, a missing amount means the cash does not fit the money
    // range.
    if (!amount)
        return refuse(money::tooLargeMessage());
    // The total goes along with the pieces, which are empty when the cash was typed as one total.
    // The person is read from the session again, at the time of opening.
    m_busy->run(
        m_context.shiftRepository().openShift(
            {*amount, m_form->count(), m_context.cashierSession().current()}),
        [this](const Shift &shift) {
            if (Navigator *navigator = Navigator::of(this))
                navigator->finish(this, shift);
        },
        [this, refuse](const QString &error) { refuse(u"Gagal membuka shift: "_s + error); });
}

} // namespace warmika
