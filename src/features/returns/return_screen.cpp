/*
 * Takes a sale by id, lets the person choose what comes back and why, and stores the refund.
 * load() reads the sale and show() fills the card and the form from it; after that a change in the
 * lines, the reason or the PIN runs recount(), which redoes the amounts and gives the save button
 * its action only when missing() has nothing to report. save() hands one request to BusySave,
 * which ends in saved() and leaves the screen, or in failed() and a new load(). m_sale stays empty
 * until the first reading.
 */
#include "features/returns/return_screen.h"

#include "core/clock.h"
#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/refund_repository.h"
#include "features/returns/owner_approval_field.h"
#include "features/returns/reason_picker.h"
#include "features/returns/refund_summary.h"
#include "features/returns/return_line_row.h"
#include "features/returns/return_lines_section.h"
#include "features/returns/return_sale_card.h"
#include "ui/app_routes.h"
#include "ui/busy_save.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"
#include "ui/pin_field.h"
#include "ui/primary_button.h"
#include "ui/qty_stepper.h"
#include "ui/toggle_switch.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kColumnWidth = 720;

// What the person tells the customer once the refund is stored.
QString doneMessage(const Receipt &refund)
{
    QString text = u"Retur tersimpan."_s;
    // refund.refund has to be set here. With 30000 in cash and 20000 off the debt both sentences
    // are added; a part at 0 is left out.
    if (refund.refund->cash > 0)
        text += u" Kembalikan "_s + formatRupiah(refund.refund->cash) + u" tunai."_s;
    if (refund.refund->debt > 0)
        text += u" Utang berkurang "_s + formatRupiah(refund.refund->debt) + u'.';
    return text;
}

} // namespace

ReturnScreen::ReturnScreen(AppContext &context, Navigator &navigator, QString saleId,
                           QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_saleId(std::move(saleId))
{
    setObjectName(u"returnScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new KasirAppBar(u"Retur Penjualan"_s, this);
    m_back = bar->addBackButton();
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"returnScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll, 1);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *host = new QWidget(page);
    host->setMaximumWidth(kColumnWidth);
    centre->addWidget(host, 1, Qt::AlignTop);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    scroll->setWidget(page);

    m_card = new ReturnSaleCard(host);
    connect(m_card, &ReturnSaleCard::reprintRequested, this, &ReturnScreen::reprint);
    column->addWidget(m_card);
    // The form goes inside a ListPage, so loading, a failure or a refusal takes its place while
    // the sale's card above stays in view.
    m_page = new ListPage(u"return"_s, buildForm(), host);
    m_page->setFailedWhat(u"transaksi"_s);
    m_page->message()->setWordWrap(true);
    column->addWidget(m_page);
    column->addStretch(1);

    // Esc goes back, unless a dialog above takes it first; never while the
    // refund is being stored, so its receipt always finds the screen.
    m_keys = m_navigator.keyHub().add([this](const QKeyEvent &key) {
        if (key.key() != Qt::Key_Escape || !m_navigator.isOnTop(this))
            return false;
        if (!isSaving())
            m_navigator.pop(this);
        // Escape counts as handled during a save too, so that it is not offered elsewhere.
        return true;
    });
    load();
}

ReturnScreen::~ReturnScreen() = default;

QWidget *ReturnScreen::buildForm()
{
    auto *form = new QWidget;
    m_form = new QVBoxLayout(form);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setSpacing(14);
    m_lines = new ReturnLinesSection(form);
    connect(m_lines, &ReturnLinesSection::changed, this, &ReturnScreen::recount);
    m_reason = new ReasonPicker(kReasons, form);
    connect(m_reason, &ReasonPicker::changed, this, &ReturnScreen::recount);
    connect(m_reason, &ReasonPicker::submitted, this, &ReturnScreen::save);
    m_summary = new RefundSummary(form);
    m_save = new PrimaryButton(u"Simpan Retur"_s, {}, form);
    m_save->setObjectName(u"saveReturn"_s);
    m_save->setIconName(u"assignment_return"_s);
    m_busy = new BusySave(m_save, this);
    // Runs at the start and at the end of a save: recount() takes the button's action away in
    // between and gives it back if the form still allows it.
    connect(m_busy, &BusySave::savingChanged, this, [this](bool saving) {
        m_back->setEnabled(!saving);
        recount();
    });
    for (QWidget *part : std::initializer_list<QWidget *>{m_lines, m_reason, m_summary, m_save})
        m_form->addWidget(part);
    return form;
}

void ReturnScreen::load()
{
    // A repeat reading leaves the form on show, so the choices are not hidden behind a busy sign
    // while it runs.
    if (!m_sale)
        m_page->showLoading();
    const auto loaded = guarded::then(m_context.refundRepository().getSaleReturns(m_saleId), this,
                                      [this](const SaleReturns &sale) { show(sale); });
    guarded::onFailed(loaded, this, [this](const QString &error) { m_page->showFailed(error); });
}

void ReturnScreen::show(const SaleReturns &sale)
{
    // Has to be read before m_sale is set. Only the first reading moves the focus to the lines, so
    // the one after a failed save does not pull it out of the PIN field.
    const bool first = !m_sale;
    m_sale = sale;
    m_card->showSale(sale);
    // The sale may not be returnable at the current time; then the reason stands in place of the
    // form, and the lines are not set.
    if (const QString refusal = sale.returnRefusal(nowUtc()); !refusal.isEmpty()) {
        m_page->showText(refusal);
        return;
    }
    m_lines->setLines(sale.lines);
    placeApproval(sale);
    orderTabs();
    m_page->showList();
    // setLines() already emitted changed(), but on a first reading the page was not yet showing
    // the form, so missing() reported the sale as unread; this run sees the right state.
    recount();
    if (first)
        m_lines->firstInput()->setFocus(Qt::OtherFocusReason);
}

void ReturnScreen::placeApproval(const SaleReturns &sale)
{
    const std::optional<Cashier> &onDuty = m_context.cashierSession().current();
    // The field is made once, so a PIN typed before a reload is kept; it is asked for only when a
    // cashier is on duty and the sale's data says an owner PIN is set.
    if (m_approval || !onDuty || !sale.ownerPinSet)
        return;
    m_approval = new OwnerApprovalField(onDuty->name, m_form->parentWidget());
    connect(m_approval, &OwnerApprovalField::changed, this, &ReturnScreen::recount);
    connect(m_approval, &OwnerApprovalField::submitted, this, &ReturnScreen::save);
    m_form->insertWidget(m_form->indexOf(m_summary), m_approval);
}

// Tab runs top to bottom: the earlier refunds, the lines (each its stock
// switch, "−", "+"), the reasons, the owner PIN, the save; the lines are made
// after the rest, so the order is set rather than left to their making.
void ReturnScreen::orderTabs()
{
    QList<QWidget *> stops;
    for (QPushButton *earlier : m_card->refundButtons())
        stops << earlier;
    stops << m_lines->returnAllButton();
    for (ReturnLineRow *row : m_lines->rows())
        stops << row->restockSwitch() << row->stepper()->minusButton()
              << row->stepper()->plusButton();
    for (QPushButton *chip : m_reason->chips())
        stops << chip;
    stops << m_reason->otherField();
    if (m_approval)
        stops << m_approval->field();
    stops << m_save;
    // For stops A, B and C this links A to B and then B to C. setLines() makes new rows at each
    // reading, so the links have to be made anew after it.
    for (qsizetype i = 1; i < stops.size(); ++i)
        setTabOrder(stops.at(i - 1), stops.at(i));
}

void ReturnScreen::recount()
{
    // buildForm() connects the lines and the reasons before the summary exists, and nothing can be
    // counted without a sale.
    if (!m_sale || !m_summary)
        return;
    const QList<ReturnLineRequest> wanted = m_lines->requests();
    if (SaleReturns::withUnits(wanted).isEmpty()) {
        m_summary->showAmounts({});
    } else {
        // A request that cannot be counted makes returnAmounts() throw; the text goes into the
        // summary, where missing() finds it and holds back the save. So the summary has to be up
        // to date before missing() is asked below.
        try {
            m_summary->showAmounts(m_sale->returnAmounts(wanted));
        } catch (const std::exception &e) {
            m_summary->showProblem(QString::fromUtf8(e.what()));
        }
    }
    if (missing().isEmpty() && !isSaving())
        m_save->setAction([this] { save(); });
    else
        m_save->setAction({});
}

// What still stops the save, in the person's words; empty when it can go.
QString ReturnScreen::missing() const
{
    // The first gap found is the one told, so the person is led through the form one step at a
    // time.
    if (!m_sale || m_page->state() != ListPage::State::List)
        return u"Transaksi belum terbaca."_s;
    if (SaleReturns::withUnits(m_lines->requests()).isEmpty())
        return u"Pilih jumlah barang yang diretur."_s;
    if (!m_summary->problem().isEmpty())
        return m_summary->problem();
    if (m_reason->reason().isEmpty())
        return u"Pilih atau tulis alasan retur."_s;
    if (m_approval && m_approval->pin().isEmpty())
        return u"Minta pemilik mengetik PIN Pemilik."_s;
    return {};
}

bool ReturnScreen::isSaving() const
{
    return m_busy && m_busy->isSaving();
}

void ReturnScreen::save()
{
    // Enter in the reason or PIN field comes here straight, without the button, so both conditions
    // are checked again.
    if (isSaving())
        return;
    if (const QString why = missing(); !why.isEmpty()) {
        m_navigator.showMessage(why);
        return;
    }
    RefundRepository::RefundRequest request;
    request.saleId = m_saleId;
    request.lines = SaleReturns::withUnits(m_lines->requests());
    request.reason = m_reason->reason();
    request.actor.cashier = m_context.cashierSession().current();
    if (m_approval)
        request.actor.ownerPin = m_approval->pin();
    m_busy->run(
        m_context.refundRepository().createRefund(request),
        [this](const Receipt &refund) { saved(refund); },
        [this](const QString &error) { failed(error); });
}

void ReturnScreen::saved(const Receipt &refund)
{
    m_navigator.showMessage(doneMessage(refund));
    // The refund is stored whatever the printer does; a printer in trouble is
    // told to the owner over whatever screen is on show then.
    Navigator *navigator = &m_navigator;
    // The navigator is the context, and not this, because finish() below ends the screen while the
    // printer may still be at work.
    guarded::onFailed(m_context.receiptPrinter().afterUndo(refund, refund.refund->cash), navigator,
                      [navigator](const QString &error) {
                          navigator->showMessage(u"Retur tersimpan, tetapi printer bermasalah: "_s +
                                                 error);
                      });
    m_navigator.finish(this, refund);
}

void ReturnScreen::failed(const QString &error)
{
    m_navigator.showMessage(u"Gagal menyimpan retur: "_s + error);
    // refuse() empties the PIN, which runs recount() and holds the save back until a new one is
    // typed; after other errors the PIN is kept.
    if (m_approval &&
        (error == RefundRepository::kWrongOwnerPin || error == RefundRepository::kNeedsOwnerPin))
        m_approval->refuse(error);
    // Another screen or computer may have returned some of it meanwhile: what
    // is left is read again, the choices kept where they still fit.
    load();
}

void ReturnScreen::reprint(const QString &refundId)
{
    const auto opened =
        guarded::then(m_context.refundRepository().getRefundReceipt(refundId), this,
                      [this](const Receipt &receipt) {
                          // As the fetch takes time, the receipt opens only if this screen is
                          // still on top.
                          const auto &receiptScreen = m_navigator.appRoutes().receiptScreen;
                          if (receiptScreen && m_navigator.isOnTop(this))
                              m_navigator.push(receiptScreen(receipt, std::nullopt));
                      });
    guarded::onFailed(opened, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal membuka struk retur: "_s + error);
    });
}

} // namespace warmika
