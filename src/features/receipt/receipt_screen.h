#pragma once

#include "data/repositories/receipt.h"
#include "ui/key_hub.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QPushButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class Navigator;
class ReceiptUndoActions;
class ReceiptView;

// "Struk": one receipt, and four ways to hand it out: print it (F5: on the
// counter's receipt printer when one is set up, else the PDF through the
// print dialog), share the text (F6), share the PDF (F7) and send it by
// WhatsApp (F8). A stored sale's receipt also offers its return (Ctrl+R) and
// its void (Del). Esc or "Tutup" goes back. While an action runs, the buttons
// and keys rest.
class ReceiptScreen : public QWidget
{
    Q_OBJECT

public:
    // `phone` prefills the WhatsApp prompt (the sale's customer).
    ReceiptScreen(AppContext &context, Navigator &navigator, Receipt receipt,
                  std::optional<QString> phone = std::nullopt, QWidget *parent = nullptr);
    ~ReceiptScreen() override;

    bool isBusy() const { return m_busy; }
    const Receipt &receipt() const { return m_receipt; }

    void printPdf();
    void shareText();
    void sharePdf();
    void sendWhatsApp();
    // A stored sale's undo, through the program's routes: the return screen
    // (Ctrl+R), then the refund's receipt over this one; the void (Del). This
    // receipt then shows what undid its sale.
    void startReturn();
    void startVoid();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *makeColumn(QVBoxLayout *layout);
    QGridLayout *makeActions();
    void listenToKeys();
    void addUndoActions(QVBoxLayout *column);
    // The receipt as it stands now, in place of the one shown.
    void showReceipt(const Receipt &receipt);
    void fitColumn();
    void run(const std::function<QFuture<void>()> &action);
    void setBusy(bool busy);
    QFuture<void> askAndOpenWhatsApp();

    AppContext &m_context;
    Navigator &m_navigator;
    Receipt m_receipt;
    std::optional<QString> m_phone;
    KeyHub::Registration m_keys;
    bool m_busy = false;
    QWidget *m_column = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_shareText = nullptr;
    QPushButton *m_sharePdf = nullptr;
    QPushButton *m_whatsApp = nullptr;
    ReceiptView *m_view = nullptr;
    ReceiptUndoActions *m_undo = nullptr;
};

} // namespace warmika
