#pragma once

#include "data/repositories/receipt.h"

#include <QWidget>

namespace warmika {

class SecondaryButton;

// Under a stored sale's receipt: "Retur Barang" (Ctrl+R) and "Batalkan
// Transaksi" (Del). They show only for a sale that can still be undone
// (not for a refund's receipt, a void sale or one returned in full) and only
// where the program offers the screens for it.
class ReceiptUndoActions : public QWidget
{
    Q_OBJECT

public:
    ReceiptUndoActions(bool canReturn, bool canVoid, QWidget *parent = nullptr);

    // Shows the buttons that apply to `receipt`.
    void follow(const Receipt &receipt);
    bool offersReturn() const;
    bool offersVoid() const;
    void setBusy(bool busy);

    SecondaryButton *returnButton() const { return m_return; }
    SecondaryButton *voidButton() const { return m_void; }

Q_SIGNALS:
    void returnRequested();
    void voidRequested();

private:
    bool m_canReturn = false;
    bool m_canVoid = false;
    SecondaryButton *m_return = nullptr;
    SecondaryButton *m_void = nullptr;
};

} // namespace warmika
