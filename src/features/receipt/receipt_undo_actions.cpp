/*
 * Offers the return and the void of a sale as two buttons that only emit signals; the owner does
 * the work. follow() decides which of them show, and offersReturn() and offersVoid() let a key
 * handler obey the same choice.
 */
#include "features/receipt/receipt_undo_actions.h"

#include "ui/secondary_button.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ReceiptUndoActions::ReceiptUndoActions(bool canReturn, bool canVoid, QWidget *parent)
    : QWidget(parent)
    , m_canReturn(canReturn)
    , m_canVoid(canVoid)
{
    setObjectName(u"receiptUndo"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_return = new SecondaryButton(
        u"Retur Barang"_s, [this] { Q_EMIT returnRequested(); }, this);
    m_return->setObjectName(u"returnSale"_s);
    m_return->setIconName(u"assignment_return"_s);
    m_return->setKeyBadge(u"Ctrl+R"_s);
    m_void = new SecondaryButton(
        u"Batalkan"_s, [this] { Q_EMIT voidRequested(); }, this);
    m_void->setObjectName(u"voidSale"_s);
    m_void->setIconName(u"block"_s);
    m_void->setKeyBadge(u"Del"_s);
    m_void->setAccessibleName(u"Batalkan Transaksi"_s);
    row->addWidget(m_return, 1);
    row->addWidget(m_void, 1);
}

void ReceiptUndoActions::follow(const Receipt &receipt)
{
    // A refund, a receipt without a stored sale and a sale in any status but completed all hide
    // both buttons.
    const bool undoable = !receipt.isRefund() && !receipt.saleId.isEmpty() &&
                          receipt.saleStatus == TransactionStatus::completed;
    m_return->setVisible(undoable && m_canReturn);
    // A sale with a refund can no longer be voided whole.
    m_void->setVisible(undoable && m_canVoid && receipt.remarks.isEmpty());
    // isVisibleTo() ignores whether the parents are shown yet. With isVisible() the row would hide
    // itself whenever it is set up before its screen appears.
    setVisible(m_return->isVisibleTo(this) || m_void->isVisibleTo(this));
}

bool ReceiptUndoActions::offersReturn() const
{
    return !m_return->isHidden() && m_return->isEnabled();
}

bool ReceiptUndoActions::offersVoid() const
{
    return !m_void->isHidden() && m_void->isEnabled();
}

void ReceiptUndoActions::setBusy(bool busy)
{
    // An empty action takes the click away; afterwards the same signal is put back.
    m_return->setAction(busy ? ActionButton::Action{} : [this] { Q_EMIT returnRequested(); });
    m_void->setAction(busy ? ActionButton::Action{} : [this] { Q_EMIT voidRequested(); });
}

} // namespace warmika
