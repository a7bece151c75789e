#pragma once

#include "data/db/tables/customers_table.h"
#include "data/db/tables/enums.h"
#include "data/providers/cart_item.h"
#include "data/repositories/shop_settings.h"
#include "ui/key_burst_guard.h"
#include "ui/key_hub.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace warmika {

class AmountField;
class AppContext;
class BusySave;
class Navigator;
class PaymentMethodChoice;
class PrimaryButton;
class QrisPanel;
class QuickAmounts;
class SummaryRow;
struct Receipt;

// Opens the payment sheet for the cart, unless one is open already: then the
// open one closes (the pay key pressed again), except while it is saving the
// sale. `afterSale` runs once the receipt screen of a finished sale is closed.
// The future finishes when the sheet has closed.
QFuture<void> showPaymentSheet(AppContext &context, Navigator &navigator,
                               std::function<void()> afterSale);

// Where the cart becomes a sale: subtotal, tax and total, an optional
// customer, the way of payment and the amount; "Selesai" or Enter records the
// sale, takes the sold lines out of the cart and opens its receipt. While the
// sale is being saved the sheet cannot be closed, so the sale it started
// always reaches its receipt or its error. A scanner's code and Enter typed
// into the open sheet are refused: only a person completes a payment.
class PaymentSheet : public QWidget
{
    Q_OBJECT

public:
    PaymentSheet(AppContext &context, Navigator &navigator, QList<CartItem> items,
                 std::function<void()> afterSale, QWidget *parent = nullptr);
    ~PaymentSheet() override;

    // The payment sheet on the navigator's stack, if any.
    static PaymentSheet *openSheet(const Navigator &navigator);

    bool isReady() const { return m_ready; }
    bool isSaving() const;
    const QList<CartItem> &items() const { return m_items; }
    qint64 subtotal() const { return m_subtotal; }
    qint64 tax() const { return m_tax; }
    // Subtotal plus tax; `totalFits()` is false when it leaves the money type's
    // range, and then nothing can be finished.
    qint64 total() const { return m_total; }
    bool totalFits() const { return m_totalFits; }
    const TaxSettings &taxSettings() const { return m_taxSettings; }
    PaymentMethod method() const { return m_method; }
    qint64 paid() const;
    qint64 change() const;
    bool canFinish() const;
    const std::optional<Customer> &customer() const { return m_customer; }

    void setMethod(PaymentMethod method);
    void setCustomer(const Customer &customer);
    // "Selesai": does nothing unless it is enabled.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadSettings();
    void applySettings(const TaxSettings &tax, const std::optional<QString> &qrisPath);
    QVBoxLayout *makeBody();
    void addTotals(QVBoxLayout *column);
    void addCustomerRow(QVBoxLayout *column);
    void addCashSection(QVBoxLayout *column);
    void addQrisSection(QVBoxLayout *column);
    void addCardSection(QVBoxLayout *column);
    // What keeps "Selesai" off: credit without a customer, a total too large.
    void addRefusals(QVBoxLayout *column);
    void refresh();
    void showSection();
    void chooseCustomer();
    void showQrisLarge();
    void fitHeight();
    void showReceipt(const Receipt &receipt);
    void saveFailed();
    bool handleKey(const QKeyEvent &key);
    void rememberFields();
    void restoreFields();

    AppContext &m_context;
    Navigator &m_navigator;
    const QList<CartItem> m_items;
    const qint64 m_subtotal;
    std::function<void()> m_afterSale;
    KeyHub::Registration m_keys;
    KeyBurstGuard m_burstGuard;
    // What the fields held before the keys of a possible scanner burst.
    QString m_amountBeforeKeys;
    QString m_bankBeforeKeys;

    bool m_ready = false;
    TaxSettings m_taxSettings;
    qint64 m_tax = 0;
    qint64 m_total = 0;
    bool m_totalFits = true;
    PaymentMethod m_method = PaymentMethod::cash;
    std::optional<Customer> m_customer;
    std::optional<QString> m_qrisPath;

    QStackedLayout *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    SummaryRow *m_subtotalRow = nullptr;
    SummaryRow *m_taxRow = nullptr;
    SummaryRow *m_totalRow = nullptr;
    QLabel *m_customerName = nullptr;
    QPushButton *m_customerButton = nullptr;
    PaymentMethodChoice *m_methods = nullptr;
    QLabel *m_amountCaption = nullptr;
    AmountField *m_amount = nullptr;
    QuickAmounts *m_quick = nullptr;
    SummaryRow *m_changeRow = nullptr;
    SummaryRow *m_debtRow = nullptr;
    QWidget *m_qrisMissing = nullptr;
    QrisPanel *m_qris = nullptr;
    QWidget *m_bankGroup = nullptr;
    QLineEdit *m_bank = nullptr;
    QWidget *m_edcInfo = nullptr;
    QLabel *m_creditNeedsCustomer = nullptr;
    QWidget *m_tooLarge = nullptr;
    PrimaryButton *m_finish = nullptr;
    BusySave *m_busy = nullptr;
};

} // namespace warmika
