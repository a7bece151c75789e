#pragma once

#include "data/db/tables/customers_table.h"
#include "data/db/tables/enums.h"
#include "data/providers/cart_item.h"
#include "data/repositories/shop_settings.h"
#include "ui/key_burst_guard.h"
#include "ui/key_hub.h"

#include <QFuture>
#include <QMap>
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
class ImageBox;
class Navigator;
class PrimaryButton;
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
    bool isSaving() const { return m_saving; }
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

    AmountField *amountField() const { return m_amount; }
    QLineEdit *bankField() const { return m_bank; }
    PrimaryButton *finishButton() const { return m_finish; }
    QPushButton *methodButton(PaymentMethod method) const { return m_methodButtons.value(method); }
    QPushButton *customerButton() const { return m_customerButton; }
    QList<QPushButton *> quickAmountButtons() const { return m_quickButtons; }
    SummaryRow *taxRow() const { return m_taxRow; }
    SummaryRow *changeRow() const { return m_changeRow; }
    SummaryRow *debtRow() const { return m_debtRow; }
    ImageBox *qrisImage() const { return m_qrisImage; }
    QWidget *qrisMissing() const { return m_qrisMissing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadSettings();
    void applySettings(const TaxSettings &tax, const std::optional<QString> &qrisPath);
    void refresh();
    void rebuildQuickAmounts();
    void showSection();
    void chooseCustomer();
    void showQrisLarge();
    void fitHeight();
    void showReceipt(const Receipt &receipt);
    void saveFailed();
    void setSaving(bool saving);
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
    bool m_saving = false;
    TaxSettings m_taxSettings;
    qint64 m_tax = 0;
    qint64 m_total = 0;
    bool m_totalFits = true;
    PaymentMethod m_method = PaymentMethod::cash;
    std::optional<Customer> m_customer;
    std::optional<QString> m_qrisPath;
    qint64 m_quickTotal = -1;

    QStackedLayout *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    SummaryRow *m_subtotalRow = nullptr;
    SummaryRow *m_taxRow = nullptr;
    SummaryRow *m_totalRow = nullptr;
    QLabel *m_customerName = nullptr;
    QPushButton *m_customerButton = nullptr;
    QMap<PaymentMethod, QPushButton *> m_methodButtons;
    QLabel *m_amountCaption = nullptr;
    AmountField *m_amount = nullptr;
    QWidget *m_quickRow = nullptr;
    QList<QPushButton *> m_quickButtons;
    SummaryRow *m_changeRow = nullptr;
    SummaryRow *m_debtRow = nullptr;
    QWidget *m_qrisMissing = nullptr;
    QWidget *m_qrisGroup = nullptr;
    ImageBox *m_qrisImage = nullptr;
    QLabel *m_qrisUnreadable = nullptr;
    QWidget *m_bankGroup = nullptr;
    QLineEdit *m_bank = nullptr;
    QWidget *m_edcInfo = nullptr;
    QLabel *m_creditNeedsCustomer = nullptr;
    QWidget *m_tooLarge = nullptr;
    PrimaryButton *m_finish = nullptr;
};

} // namespace warmika
