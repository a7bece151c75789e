/*
 * Closes the open shift from a cash count, either for good or as a handover that also opens the
 * next one. load() fetches the current report and spreads it to the breakdown, the count card and
 * m_report, which close() needs before it does anything. From there control runs from close(),
 * which checks the count and asks, to confirmed(), which stores it, to closed(), which prints the
 * Z report and leaves the screen. BusySave guards the storing step, and both modes share the path
 * except for the repository call and the wording.
 */
#include "features/shifts/close_shift_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/money.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/shift_repository.h"
#include "features/shifts/cash_count_form.h"
#include "features/shifts/closing_count_card.h"
#include "features/shifts/expected_cash_card.h"
#include "ui/app_routes.h"
#include "ui/busy_save.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/unsaved_typing.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Widest the body gets. The limit below is compared with the width of the whole screen, not of the
// body: at 900 the side margins leave at most 900 - 16 - 16 = 868, and after the spacing of 16
// each column gets about 426.
constexpr int kMaxWidth = 1040;
// The count and the breakdown side by side from this width on.
constexpr int kSideBySide = 900;

} // namespace

CloseShiftScreen::CloseShiftScreen(AppContext &context, Navigator &navigator, Mode mode,
                                   QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_mode(mode)
{
    setObjectName(u"closeShiftScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar =
        new KasirAppBar(mode == Mode::Close ? u"Tutup Shift"_s : u"Serah Terima Shift"_s, this);
    m_appBar->addBackButton();
    outer->addWidget(m_appBar);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(makeBody());
    outer->addWidget(scroll, 1);

    // From here on the code uses m_close and m_count, which makeBody() creates, so the body has to
    // be built first.
    m_busy = new BusySave(m_close, this);
    // Held in a member, so the registration lasts as long as the screen does.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    setFocusProxy(m_count);
    m_count->form()->firstInput()->setFocus();
    // Esc asks before a count typed in is thrown away.
    new UnsavedTyping(this);
    // Comes last because the callbacks fill widgets built above. The count can be typed before the
    // report arrives.
    load();
}

CloseShiftScreen::~CloseShiftScreen() = default;

// The page is created without a parent; the scroll area takes ownership of it in setWidget().
// Besides building the layout this sets m_columns, m_count, m_problem, m_close and m_breakdown,
// which the other methods use without a null check.
QWidget *CloseShiftScreen::makeBody()
{
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *body = new QWidget(page);
    body->setMaximumWidth(kMaxWidth);
    centre->addWidget(body, 1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The count with its button first, so a narrow window reaches the button
    // without scrolling past the breakdown.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(16);
    auto *left = new QVBoxLayout;
    left->setSpacing(12);
    m_count = new ClosingCountCard(body);
    left->addWidget(m_count);
    m_problem = new QLabel(body);
    m_problem->setObjectName(u"closeShiftProblem"_s);
    m_problem->setProperty("role", u"error"_s);
    m_problem->setWordWrap(true);
    m_problem->hide();
    left->addWidget(m_problem);
    m_close = new PrimaryButton(m_mode == Mode::Close ? u"Tutup Shift"_s : u"Serah Terima"_s,
                                [this] { close(); });
    m_close->setObjectName(u"closeShiftButton"_s);
    m_close->setIconName(u"lock"_s);
    left->addWidget(m_close);
    left->addStretch(1);
    m_columns->addLayout(left, 1);
    m_breakdown = new ExpectedCashCard(body);
    // Aligned to the top, so the card keeps its own height instead of stretching to match the
    // count beside it.
    m_columns->addWidget(m_breakdown, 1, Qt::AlignTop);
    column->addLayout(m_columns);
    column->addStretch(1);
    connect(m_count->form(), &CashCountForm::changed, m_problem, &QLabel::hide);
    return page;
}

// Reads the report once, when the screen is built. Without it there is no expected cash to compare
// with, so a failure shows its message and leaves the screen again.
void CloseShiftScreen::load()
{
    const auto loaded = guarded::then(m_context.shiftRepository().getCurrentReport(), this,
                                      [this](const ShiftReport &report) {
                                          m_report = report;
                                          m_breakdown->setReport(report);
                                          m_count->setExpected(report.expectedCash);
                                      });
    guarded::onFailed(loaded, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal memuat shift: "_s + error);
        m_navigator.pop(this);
    });
}

void CloseShiftScreen::refuse(const QString &text)
{
    m_problem->setText(text);
    m_problem->show();
}

void CloseShiftScreen::close()
{
    // Until the report has loaded, the button does nothing and says nothing, because the
    // difference below cannot be worked out yet.
    if (m_busy->isSaving() || !m_report)
        return;
    const CashCountForm *form = m_count->form();
    // Asked before amount(), so an untouched form gets its own message. An empty drawer has to be
    // stated by typing 0.
    if (form->isEmpty())
        return refuse(u"Hitung dulu uang di laci (ketik 0 bila laci kosong)."_s);
    const std::optional<qint64> counted = form->amount();
    if (!counted)
        return refuse(money::tooLargeMessage());
    // Counted minus expected, so a shortage is negative: 480000 counted against 500000 expected
    // gives -20000.
    const qint64 difference = *counted - m_report->expectedCash;
    QString message = u"Kas dihitung %1, selisih: %2."_s.arg(
        formatRupiah(*counted), ShiftReport::differenceText(difference));
    message += m_mode == Mode::Close
                   ? u" Laporan Z tidak bisa diubah lagi setelah ini."_s
                   : u" Shift %1 ditutup dan shift baru dibuka dengan modal %2."_s.arg(
                         m_report->shift.person(), formatRupiah(*counted));
    // The answer arrives later through the callback. The amount is captured by value, so the total
    // stored is the one named in the question, and nothing is stored unless the answer is yes.
    guarded::then(
        m_navigator.confirm(
            {m_mode == Mode::Close ? u"Tutup shift sekarang?"_s : u"Serah terima shift sekarang?"_s,
             message, m_mode == Mode::Close ? u"Tutup Shift"_s : u"Serah Terima"_s, false}),
        this, [this, counted](bool yes) {
            if (yes)
                confirmed(*counted);
        });
}

void CloseShiftScreen::confirmed(qint64 counted)
{
    // The total comes from the confirmed question; the pieces are read from the form now and are
    // empty when the cash was typed as one total.
    const ShiftRepository::Closing closing{counted, m_count->form()->count(),
                                           m_context.cashierSession().current()};
    const auto failed = [this](const QString &error) {
        refuse(u"Gagal menutup shift: "_s + error);
    };
    if (m_mode == Mode::Close) {
        m_busy->run(
            m_context.shiftRepository().closeShift(closing),
            [this](const ShiftReport &z) { closed(z); }, failed);
        return;
    }
    // The person on duty is passed twice: inside the closing, and again as the one the new shift
    // is opened for.
    m_busy->run(
        m_context.shiftRepository().handOver(closing, m_context.cashierSession().current()),
        [this](const ShiftRepository::Handover &handover) {
            // closed() goes last because it takes this screen away; the message about the new
            // shift is given before that.
            m_navigator.showMessage(u"Shift baru dibuka dengan modal "_s +
                                    formatRupiah(handover.opened.openingCash) + u'.');
            closed(handover.closed);
        },
        failed);
}

// Common end of both modes, reached once the closing is stored. A printer error therefore becomes
// a message and undoes nothing.
void CloseShiftScreen::closed(const ShiftReport &z)
{
    // Printed at once on the counter's printer; without one it stays on the
    // report's screen, to print or export from there.
    guarded::onFailed(m_context.receiptPrinter().printShiftReport(z), &m_context,
                      [navigator = QPointer<Navigator>(&m_navigator)](const QString &error) {
                          // The failure handler is tied to the context and not to this screen,
                          // which is replaced or popped below while the printing may still run.
                          // The navigator is held weakly, as it may be gone when the printer
                          // answers.
                          if (navigator)
                              navigator->showMessage(u"Laporan Z tersimpan, tetapi printer "
                                                     u"bermasalah: "_s +
                                                     error);
                      });
    // The route may be unset. When it is there the report takes the place of this screen, so going
    // back from it does not lead to the count of a shift already closed.
    if (const auto &report = m_navigator.appRoutes().shiftReport)
        m_navigator.replace(report(z));
    else
        m_navigator.pop(this);
}

// Chosen again at each resize: 900 stands side by side, 899 is stacked. The count was added first,
// so it is on the left in one case and on top in the other.
void CloseShiftScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_columns->setDirection(width() >= kSideBySide ? QBoxLayout::LeftToRight
                                                   : QBoxLayout::TopToBottom);
}

} // namespace warmika
