/*
 * Builds the dialog that records one movement of cash into or out of the drawer and hands the
 * stored movement back through a future. ask() creates and shows it, the keyboard or a reason chip
 * fills the fields, and save() sends both, with the direction and the person on duty, to the shift
 * repository. BusySave reports when that write starts and ends, and the fields and the dismissal
 * are locked in between. On success the dialog finishes with the stored movement; on failure the
 * error text lands in the problem label and the typing stays.
 */
#include "features/shifts/cash_movement_dialog.h"

#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/shift_repository.h"
#include "ui/amount_field.h"
#include "ui/busy_save.h"
#include "ui/dialog_card.h"
#include "ui/flow_layout.h"
#include "ui/form_field.h"
#include "ui/navigator.h"
#include "ui/unsaved_typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

CashMovementDialog::CashMovementDialog(AppContext &context, CashDirection direction,
                                       QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_direction(direction)
{
    const bool in = direction == CashDirection::in;
    setObjectName(u"cashMovementDialog"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DialogCard(in ? u"Kas Masuk"_s : u"Kas Keluar"_s, this);
    card->setTitleIcon(in ? u"south_west"_s : u"north_east"_s);
    layout->addWidget(card);

    m_amount = new AmountField(card);
    m_amount->setObjectName(u"cashAmount"_s);
    m_amount->setPlaceholderText(u"mis. 50000"_s);
    m_amount->setMinimumWidth(320);
    card->body()->addWidget(new FormField(u"Jumlah"_s, m_amount, card));
    m_reason = new QLineEdit(card);
    m_reason->setObjectName(u"cashReason"_s);
    m_reason->setMaxLength(kReasonLimit);
    m_reason->setPlaceholderText(in ? u"mis. Uang kembalian dari bank"_s : u"mis. Bayar pemasok"_s);
    card->body()->addWidget(new FormField(u"Alasan"_s, m_reason, card));
    card->body()->addWidget(makeReasonChips(card));
    m_problem = new QLabel(card);
    m_problem->setObjectName(u"cashProblem"_s);
    m_problem->setProperty("role", u"error"_s);
    m_problem->setWordWrap(true);
    m_problem->hide();
    card->body()->addWidget(m_problem);
    // A refusal describes the input as it was sent, so an edit of either field takes it down. A
    // chip that changes the reason does this too, since it goes through setText().
    connect(m_amount, &QLineEdit::textChanged, m_problem, &QLabel::hide);
    connect(m_reason, &QLineEdit::textChanged, m_problem, &QLabel::hide);

    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    // The navigator is looked up at the click, not here: ask() builds the dialog first and hands
    // it to the navigator afterwards.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(this);
    });
    m_save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
    m_save->setObjectName(u"saveButton"_s);
    connect(m_save, &QPushButton::clicked, this, &CashMovementDialog::save);
    m_busy = new BusySave(m_save, this);
    // While the write runs the fields keep the text that was sent, and the dialog is marked as not
    // dismissible so the result still finds it open. Both are undone when saving ends, so a
    // refused entry can be corrected.
    connect(m_busy, &BusySave::savingChanged, this, [this](bool saving) {
        m_amount->setReadOnly(saving);
        m_reason->setReadOnly(saving);
        if (Navigator *navigator = Navigator::of(this))
            navigator->setDismissible(this, !saving);
    });
    setFocusProxy(m_amount);
    new UnsavedTyping(this); // Esc asks before throwing the typing away
}

QStringList CashMovementDialog::usualReasons(CashDirection direction)
{
    if (direction == CashDirection::in)
        return {u"Uang kembalian dari bank"_s, u"Tambahan modal dari pemilik"_s};
    return {u"Bayar pemasok"_s, u"Diambil pemilik"_s, u"Biaya operasional"_s};
}

QWidget *CashMovementDialog::makeReasonChips(QWidget *parent)
{
    auto *chips = new QWidget(parent);
    chips->setObjectName(u"cashReasonChips"_s);
    auto *flow = new FlowLayout(chips, 8);
    for (const QString &reason : usualReasons(m_direction)) {
        auto *chip = new QPushButton(reason, chips);
        chip->setProperty("chip", true);
        chip->setCursor(Qt::PointingHandCursor);
        // The chip replaces the whole reason instead of adding to it, then moves the focus to the
        // field so the text can be extended. The reason is captured by value because the loop
        // variable is gone by the time of the click.
        connect(chip, &QPushButton::clicked, this, [this, reason] {
            m_reason->setText(reason);
            m_reason->setFocus(Qt::OtherFocusReason);
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    return chips;
}

QFuture<std::optional<CashMovement>>
CashMovementDialog::ask(AppContext &context, Navigator &navigator, CashDirection direction)
{
    auto *dialog = new CashMovementDialog(context, direction);
    dialog->m_amount->setFocus();
    return navigator.showDialog<CashMovement>(dialog);
}

void CashMovementDialog::save()
{
    // This check has to come before the call below: recordCashMovement() is an argument of run(),
    // so it is called before run() itself gets control. A second trigger during a save would
    // otherwise record the movement twice.
    if (m_busy->isSaving())
        return;
    const auto refuse = [this](const QString &text) {
        m_problem->setText(text);
        m_problem->show();
    };
    // Amount and reason go out as typed, with no check here. An error from the repository is shown
    // in its own words, with no prefix.
    m_busy->run(
        m_context.shiftRepository().recordCashMovement({m_direction, m_amount->amount(),
                                                        m_reason->text(),
                                                        m_context.cashierSession().current()}),
        [this](const CashMovement &movement) {
            if (Navigator *navigator = Navigator::of(this))
                navigator->finish(this, movement);
        },
        [refuse](const QString &error) { refuse(error); });
}

} // namespace warmika
