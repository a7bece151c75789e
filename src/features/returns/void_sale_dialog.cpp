/*
 * Voids one whole sale from a modal dialog. ask() reads the sale and turns it away with a message
 * if it refuses to be voided; otherwise it shows the dialog, and the future it returns carries the
 * voided receipt. Changes to the reason or the PIN run through update(), which sets the state of
 * both buttons. confirm() goes by that state, sends the request to the repository under BusySave,
 * and ends either in Navigator::finish() or in failed(), which opens the dialog for another try.
 */
#include "features/returns/void_sale_dialog.h"

#include "core/clock.h"
#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/payment_method_label.h"
#include "data/repositories/refund_repository.h"
#include "features/returns/owner_approval_field.h"
#include "features/returns/reason_picker.h"
#include "features/returns/refund_summary.h"
#include "ui/busy_save.h"
#include "ui/dialog_card.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Tells the cashier what to hand back, one sentence for each amount above zero. With cash 20000,
// other 0 and debt 5000 the text has the opening, the cash sentence and the debt sentence, and
// otherMethod goes unused.
QString voidedMessage(const ReturnAmounts &amounts, const QString &otherMethod)
{
    QString text = u"Transaksi dibatalkan."_s;
    if (amounts.cash > 0)
        text += u" Kembalikan "_s + formatRupiah(amounts.cash) + u" tunai."_s;
    if (amounts.other > 0)
        text += u" Kembalikan "_s + formatRupiah(amounts.other) + u" lewat "_s + otherMethod + u'.';
    if (amounts.debt > 0)
        text += u" Utang berkurang "_s + formatRupiah(amounts.debt) + u'.';
    return text;
}

} // namespace

VoidSaleDialog::VoidSaleDialog(AppContext &context, SaleReturns sale, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_sale(std::move(sale))
{
    setObjectName(u"voidSaleDialog"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card = new DialogCard(u"Batalkan Transaksi"_s, this);
    m_card->setTitleIcon(u"block"_s);
    layout->addWidget(m_card);
    addSummary();

    m_reason = new ReasonPicker(kReasons, m_card);
    m_card->body()->addWidget(m_reason);
    connect(m_reason, &ReasonPicker::changed, this, &VoidSaleDialog::update);
    connect(m_reason, &ReasonPicker::submitted, this, &VoidSaleDialog::confirm);
    // The PIN field is built only for a cashier on duty when the owner has a PIN. Otherwise
    // m_approval stays null, which is why update(), confirm() and failed() test it first.
    const std::optional<Cashier> &onDuty = m_context.cashierSession().current();
    if (onDuty && m_sale.ownerPinSet) {
        m_approval = new OwnerApprovalField(onDuty->name, m_card);
        m_card->body()->addWidget(m_approval);
        connect(m_approval, &OwnerApprovalField::changed, this, &VoidSaleDialog::update);
        connect(m_approval, &OwnerApprovalField::submitted, this, &VoidSaleDialog::confirm);
    }

    m_cancel = m_card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    m_cancel->setObjectName(u"voidCancel"_s);
    m_confirm = m_card->addButton(u"Batalkan Transaksi"_s, DialogCard::Role::Destructive);
    m_confirm->setObjectName(u"voidConfirm"_s);
    // Both buttons and m_busy must exist before the update() that closes this constructor, because
    // it uses all three without a null check.
    m_busy = new BusySave(m_confirm, this);
    connect(m_busy, &BusySave::savingChanged, this, &VoidSaleDialog::update);
    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(this); });
    connect(m_confirm, &QPushButton::clicked, this, &VoidSaleDialog::confirm);
    // Focus given to the dialog lands on the first reason. constFirst() needs at least one chip,
    // so kReasons must not become empty.
    setFocusProxy(m_reason->chips().constFirst());
    update();
}

void VoidSaleDialog::addSummary()
{
    QLabel *sale =
        m_card->addText(m_sale.sale.invoiceNo + u" · "_s + formatTanggalJam(m_sale.sale.createdAt));
    sale->setObjectName(u"voidSale"_s);
    QLabel *stock = m_card->addText(u"Seluruh transaksi dibatalkan: semua barang kembali ke "
                                    u"stok dan tidak masuk laporan."_s);
    stock->setWordWrap(true);
    m_summary = new RefundSummary(m_card);
    m_summary->setTotalLabel(u"Total Transaksi"_s);
    // The same voidAmounts() and method label feed the message in confirm(), so the owner reads
    // the same figures before and after.
    m_summary->showAmounts(m_sale.voidAmounts(), u"Dikembalikan lewat "_s +
                                                     paymentMethodLabel(m_sale.sale.paymentMethod));
    m_card->body()->addWidget(m_summary);
}

void VoidSaleDialog::update()
{
    // The PIN is only tested for being filled in. Whether it is right comes back from the
    // repository as an error in failed().
    const bool ready =
        !m_reason->reason().isEmpty() && (!m_approval || !m_approval->pin().isEmpty());
    const bool saving = m_busy->isSaving();
    m_confirm->setEnabled(ready && !saving);
    m_cancel->setEnabled(!saving);
}

void VoidSaleDialog::confirm()
{
    // The submitted signals of the reason and PIN fields come here without passing the button, so
    // its enabled state has to be tested again.
    if (!m_confirm->isEnabled() || m_busy->isSaving())
        return;
    RefundRepository::VoidRequest request;
    request.saleId = m_sale.sale.id;
    request.reason = m_reason->reason();
    request.actor.cashier = m_context.cashierSession().current();
    if (m_approval)
        request.actor.ownerPin = m_approval->pin();
    Navigator *navigator = Navigator::of(this);
    // The void must find its dialog when it comes back: no Esc, no scrim.
    navigator->setDismissible(this, false);
    // Text, cash and printer are settled before the write starts, and the callback holds its own
    // copies of them.
    const QString message =
        voidedMessage(m_sale.voidAmounts(), paymentMethodLabel(m_sale.sale.paymentMethod));
    const qint64 cashBack = m_sale.voidAmounts().cash;
    ReceiptPrinter *printer = &m_context.receiptPrinter();
    m_busy->run(
        m_context.refundRepository().voidSale(request),
        [this, navigator, message, printer, cashBack](const Receipt &voided) {
            navigator->showMessage(message);
            // The void is stored whatever the printer does.
            guarded::onFailed(
                printer->afterUndo(voided, cashBack), navigator, [navigator](const QString &error) {
                    // Printing may end after the dialog has closed, so this handler captures only
                    // the navigator and not the dialog.
                    navigator->showMessage(u"Transaksi dibatalkan, tetapi printer bermasalah: "_s +
                                           error);
                });
            // Closes without waiting for the printer, and hands the receipt to the future that
            // ask() returned.
            navigator->finish(this, voided);
        },
        [this](const QString &error) { failed(error); });
}

void VoidSaleDialog::failed(const QString &error)
{
    Navigator *navigator = Navigator::of(this);
    // Takes back the lock set in confirm(); without this the dialog could not be dismissed after a
    // failed void.
    navigator->setDismissible(this, true);
    navigator->showMessage(u"Gagal membatalkan: "_s + error);
    // Only the two PIN errors are passed on to the field; any other error is shown as a message
    // alone. The match is by text, so the repository has to deliver these constants unchanged.
    if (m_approval &&
        (error == RefundRepository::kWrongOwnerPin || error == RefundRepository::kNeedsOwnerPin))
        m_approval->refuse(error);
}

QFuture<std::optional<Receipt>> VoidSaleDialog::ask(AppContext &context, Navigator &navigator,
                                                    const QString &saleId)
{
    // The navigator is the context here because no dialog exists while the sale is being read.
    return guarded::then(
        context.refundRepository().getSaleReturns(saleId), &navigator,
        [&context, &navigator](const SaleReturns &sale) -> QFuture<std::optional<Receipt>> {
            // An empty refusal means the void may go ahead. It is judged at the present time in
            // UTC, when the sale has just been read.
            if (const QString refusal = sale.voidRefusal(nowUtc()); !refusal.isEmpty()) {
                navigator.showMessage(refusal);
                return QtFuture::makeReadyFuture(std::optional<Receipt>());
            }
            auto *dialog = new VoidSaleDialog(context, sale);
            auto shown = navigator.showDialog<Receipt>(dialog);
            // Focus is set after showDialog(), once the navigator has taken the dialog in.
            dialog->m_reason->chips().constFirst()->setFocus(Qt::OtherFocusReason);
            return shown;
        });
}

} // namespace warmika
