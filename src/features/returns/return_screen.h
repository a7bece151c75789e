#pragma once

#include "data/repositories/receipt.h"
#include "data/repositories/sale_returns.h"
#include "ui/key_hub.h"

#include <QString>
#include <QWidget>

#include <optional>

class QToolButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class BusySave;
class ListPage;
class Navigator;
class OwnerApprovalField;
class PrimaryButton;
class ReasonPicker;
class RefundSummary;
class ReturnLinesSection;
class ReturnSaleCard;

// "Retur Penjualan": goods of one sale back, line by line. It shows the sale
// and its earlier refunds, the units left of each line, a reason, the owner
// PIN when a cashier is on duty and the owner has one, and where the money
// goes, counted by the same rules the write checks again. "Simpan Retur"
// stores the refund in one transaction; the screen then closes with the
// refund's receipt as its result (Navigator::pushForResult<Receipt>). Esc or
// the back arrow leaves without a refund. A sale that cannot be returned any
// more says why in place of the form.
class ReturnScreen : public QWidget
{
    Q_OBJECT

public:
    static inline const QStringList kReasons = {
        QStringLiteral("Barang rusak"), QStringLiteral("Salah ukuran / varian"),
        QStringLiteral("Salah input"), QStringLiteral("Pelanggan berubah pikiran")};

    ReturnScreen(AppContext &context, Navigator &navigator, QString saleId,
                 QWidget *parent = nullptr);
    ~ReturnScreen() override;

    const std::optional<SaleReturns> &sale() const { return m_sale; }
    bool isSaving() const;
    // Stores the refund when everything is there; otherwise says what is
    // missing.
    void save();

private:
    QWidget *buildForm();
    void load();
    void show(const SaleReturns &sale);
    void placeApproval(const SaleReturns &sale);
    void orderTabs();
    void recount();
    QString missing() const;
    void reprint(const QString &refundId);
    void saved(const Receipt &refund);
    void failed(const QString &error);

    AppContext &m_context;
    Navigator &m_navigator;
    QString m_saleId;
    std::optional<SaleReturns> m_sale;
    KeyHub::Registration m_keys;
    QToolButton *m_back = nullptr;
    ReturnSaleCard *m_card = nullptr;
    ListPage *m_page = nullptr;
    QVBoxLayout *m_form = nullptr;
    ReturnLinesSection *m_lines = nullptr;
    ReasonPicker *m_reason = nullptr;
    OwnerApprovalField *m_approval = nullptr;
    RefundSummary *m_summary = nullptr;
    PrimaryButton *m_save = nullptr;
    BusySave *m_busy = nullptr;
};

} // namespace warmika
