#pragma once

#include "data/repositories/receipt.h"
#include "data/repositories/sale_returns.h"

#include <QFuture>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace warmika {

class AppContext;
class BusySave;
class DialogCard;
class Navigator;
class OwnerApprovalField;
class ReasonPicker;
class RefundSummary;

// "Batalkan Transaksi": the whole sale undone, once. It shows what goes back
// (every unit into stock, the cash, the debt, the points), asks for a reason
// and, for a cashier while the owner has a PIN, the owner PIN; "Batalkan
// Transaksi" stores the void in one transaction and the dialog closes with
// the sale's receipt, which now says it was voided. While it stores, the
// dialog cannot be closed.
class VoidSaleDialog : public QWidget
{
    Q_OBJECT

public:
    static inline const QStringList kReasons = {
        QStringLiteral("Salah input"), QStringLiteral("Transaksi ganda"),
        QStringLiteral("Pelanggan batal"), QStringLiteral("Salah metode bayar")};

    VoidSaleDialog(AppContext &context, SaleReturns sale, QWidget *parent = nullptr);

    // Reads the sale; when it can be voided, asks, and answers its receipt
    // once voided. When it cannot, says why and answers nothing.
    static QFuture<std::optional<Receipt>> ask(AppContext &context, Navigator &navigator,
                                               const QString &saleId);

    OwnerApprovalField *approval() const { return m_approval; }

private:
    void addSummary();
    void update();
    void confirm();
    void failed(const QString &error);

    AppContext &m_context;
    SaleReturns m_sale;
    DialogCard *m_card = nullptr;
    RefundSummary *m_summary = nullptr;
    ReasonPicker *m_reason = nullptr;
    OwnerApprovalField *m_approval = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    BusySave *m_busy = nullptr;
};

} // namespace warmika
