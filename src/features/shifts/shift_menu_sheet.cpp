/*
 * Shows the menu of shift actions that fit the present state and starts the one chosen. A live
 * query on the open shift drives it: each change runs rebuild(), which replaces the status line
 * and the entries. A click closes the sheet first and then calls run() with the context and the
 * navigator, so what follows does not depend on the sheet. The dialogs return futures whose
 * results run() turns into messages, while closing and handover push a screen of their own.
 */
#include "features/shifts/shift_menu_sheet.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/shift_repository.h"
#include "features/shifts/cash_movement_dialog.h"
#include "features/shifts/close_shift_screen.h"
#include "features/shifts/open_shift_dialog.h"
#include "ui/app_routes.h"
#include "ui/arrow_key_focus.h"
#include "ui/list_page.h"
#include "ui/menu_entry.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ShiftMenuSheet::ShiftMenuSheet(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"shiftMenuSheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = new QLabel(u"Shift & Kas"_s, this);
    title->setProperty("role", u"title"_s);
    column->addWidget(title);
    m_status = new QLabel(this);
    m_status->setObjectName(u"shiftStatus"_s);
    m_status->setProperty("role", u"muted"_s);
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    auto *list = new QWidget;
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1); // the entries stand at the top
    m_page = new ListPage(u"shiftMenu"_s, list, this);
    m_page->setBusy(ListPage::Busy::Bar);
    m_page->setFailedWhat(u"shift"_s);
    column->addWidget(m_page, 1);
    m_arrows = new ArrowKeyFocus(this);

    // Kept in a member so the query goes on reporting while the sheet is open. The direct call of
    // rebuild() below covers the state it has already, before its first change.
    m_shift = m_context.shiftRepository().watchOpenShift();
    connect(m_shift.get(), &LiveQueryBase::changed, this, &ShiftMenuSheet::rebuild);
    rebuild();
}

ShiftMenuSheet::~ShiftMenuSheet() = default;

// Gives the sheet to the navigator and returns it to the caller as a plain widget.
QWidget *ShiftMenuSheet::show(AppContext &context, Navigator &navigator)
{
    auto *sheet = new ShiftMenuSheet(context, navigator);
    navigator.showSheet<bool>(sheet);
    return sheet;
}

void ShiftMenuSheet::rebuild()
{
    // Comes before the early return, so the page follows the query while it is still loading or
    // has failed. In those cases the entries already shown are left as they are.
    m_page->follow(*m_shift, 1);
    if (!m_shift->hasValue() || m_shift->hasError())
        return;
    // Deletion waits for the event loop, so an entry that is still handling an event is not
    // destroyed under it. The list is cleared at once, as the code below must find just the new
    // entries in it.
    for (MenuEntry *entry : std::as_const(m_entries))
        entry->deleteLater();
    m_entries.clear();

    const std::optional<Shift> &shift = m_shift->value();
    const CashierSession &session = m_context.cashierSession();
    if (!shift) {
        m_status->setText(u"Belum ada shift yang dibuka di komputer ini."_s);
        addEntry(u"openShiftEntry"_s, u"lock_open"_s, u"Buka Shift"_s,
                 u"Hitung modal awal di laci, lalu mulai berjualan"_s, Action::Open);
    } else {
        m_status->setText(u"Shift %1 sejak %2 · modal awal %3"_s.arg(
            shift->person(), formatTanggalJam(shift->openedAt), formatRupiah(shift->openingCash)));
        // An empty id stands for the owner, in the same form as the shift's cashierId, so the two
        // can be compared directly. current() is read through only when a cashier is on duty,
        // since it holds nothing for the owner.
        const std::optional<QString> onDuty =
            session.isOwner() ? std::nullopt : std::optional<QString>(session.current()->id);
        // Handover is offered when someone other than the shift's person is on duty. Owner on duty
        // and a cashier's shift: empty against an id, so it shows. The owner on a shift without a
        // cashierId: both empty, so they are equal and it does not.
        if (onDuty != shift->cashierId) {
            addEntry(
                u"handoverEntry"_s, u"swap_horiz"_s, u"Serah Terima Shift"_s,
                u"Tutup shift %1 dan buka shift Anda dengan satu hitungan"_s.arg(shift->person()),
                Action::Handover);
        }
        addEntry(u"cashInEntry"_s, u"south_west"_s, u"Kas Masuk"_s,
                 u"Uang kembalian dari bank, tambahan modal"_s, Action::CashIn);
        addEntry(u"cashOutEntry"_s, u"north_east"_s, u"Kas Keluar"_s,
                 u"Bayar pemasok, diambil pemilik"_s, Action::CashOut);
        addEntry(u"currentReportEntry"_s, u"summarize"_s, u"Laporan X"_s,
                 u"Angka shift sejauh ini, tanpa menutup shift"_s, Action::CurrentReport);
        addEntry(u"closeShiftEntry"_s, u"lock"_s, u"Tutup Shift"_s,
                 u"Hitung kas, lihat selisih, cetak Laporan Z"_s, Action::Close);
    }
    // Does not depend on an open shift, so it stands outside the branches. The route may be unset,
    // and then the entry is left out.
    if (session.isOwner() && m_navigator.appRoutes().zReports) {
        addEntry(u"pastReportsEntry"_s, u"history"_s, u"Laporan Z Sebelumnya"_s,
                 u"Buka lagi, cetak ulang atau ekspor laporan shift"_s, Action::PastReports);
    }
    // The old entries are on their way out, so the arrow keys and the focus are pointed at the new
    // ones. constFirst() needs a list that is not empty, which holds because both branches above
    // add at least one entry.
    m_arrows->setItems({m_entries.cbegin(), m_entries.cend()});
    setFocusProxy(m_entries.constFirst());
    m_entries.constFirst()->setFocus();
}

void ShiftMenuSheet::addEntry(const QString &name, const QString &icon, const QString &title,
                              const QString &subtitle, Action action)
{
    auto *entry = new MenuEntry(icon, title, subtitle, m_rows->parentWidget());
    entry->setObjectName(name);
    // Shown now, so the first one can take the focus at once.
    entry->show();
    // The references are copied out before the pop, because the sheet may not be there afterwards.
    // run() uses nothing but its arguments for the same reason, and has to stay that way.
    connect(entry, &QPushButton::clicked, this, [this, action] {
        AppContext &context = m_context;
        Navigator &navigator = m_navigator;
        navigator.pop(this);
        run(action, context, navigator);
    });
    // The last item of the layout is the stretch, so a new entry goes in just before it. With
    // three entries and the stretch count() is 4, and the fourth entry goes in at index 3.
    m_rows->insertWidget(m_rows->count() - 1, entry);
    m_entries.append(entry);
}

// The callbacks are tied to the navigator and not to the sheet, which has been popped by now; tied
// to the sheet, their messages could be lost with it.
void ShiftMenuSheet::run(Action action, AppContext &context, Navigator &navigator)
{
    Navigator *shown = &navigator;
    switch (action) {
    case Action::Open:
        guarded::then(OpenShiftDialog::ask(context, navigator), shown,
                      [shown](const std::optional<Shift> &shift) {
                          // An empty result means the dialog ended without opening a shift, and
                          // then nothing is said.
                          if (shift)
                              shown->showMessage(u"Shift dibuka dengan modal awal "_s +
                                                 formatRupiah(shift->openingCash) + u'.');
                      });
        return;
    case Action::CashIn:
    case Action::CashOut: {
        const CashDirection direction =
            action == Action::CashIn ? CashDirection::in : CashDirection::out;
        guarded::then(CashMovementDialog::ask(context, navigator, direction), shown,
                      [shown](const std::optional<CashMovement> &movement) {
                          if (!movement)
                              return;
                          // Wording and amount come from the stored movement, not from the entry
                          // that was clicked.
                          shown->showMessage((movement->direction == CashDirection::in
                                                  ? u"Kas masuk "_s
                                                  : u"Kas keluar "_s) +
                                             formatRupiah(movement->amount) + u" dicatat."_s);
                      });
        return;
    }
    case Action::CurrentReport: {
        // Reads the figures of the running shift and changes nothing in it. If the route for the
        // report is unset, the report is dropped without a message.
        const auto read = guarded::then(context.shiftRepository().getCurrentReport(), shown,
                                        [shown](const ShiftReport &x) {
                                            if (const auto &report = shown->appRoutes().shiftReport)
                                                shown->push(report(x));
                                        });
        guarded::onFailed(read, shown, [shown](const QString &error) {
            shown->showMessage(u"Gagal memuat Laporan X: "_s + error);
        });
        return;
    }
    case Action::Close:
    case Action::Handover:
        // One screen serves both entries; the mode decides whether the closing also opens the next
        // shift. No result is awaited here, as the screen gives its own messages.
        navigator.push(new CloseShiftScreen(context, navigator,
                                            action == Action::Close
                                                ? CloseShiftScreen::Mode::Close
                                                : CloseShiftScreen::Mode::Handover));
        return;
    case Action::PastReports:
        // The route is looked up again at the click and not carried over from rebuild(), so it is
        // checked here as well.
        if (const auto &reports = navigator.appRoutes().zReports)
            navigator.push(reports());
        return;
    }
}

} // namespace warmika
