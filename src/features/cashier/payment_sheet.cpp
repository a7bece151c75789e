/*
 * Runs a payment from the cart's items to the receipt. The sheet takes a copy of the items, shows
 * a loading page while the tax and QRIS settings are read, then lets the cashier choose a method,
 * an amount and a customer. Changes to these go through showSection, which decides what is
 * visible, and refresh, which recomputes the figures and the finish button; canFinish is the
 * single gate for both the button and the Enter key. Finishing saves asynchronously: success
 * replaces the sheet with the receipt screen, failure leaves it open for another try.
 */
#include "features/cashier/payment_sheet.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/money.h"
#include "data/db/text_limits.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/checkout.h"
#include "data/repositories/payment_method_label.h"
#include "data/repositories/settings_repository.h"
#include "features/cashier/payment_calculations.h"
#include "features/cashier/payment_method_choice.h"
#include "features/cashier/qris_panel.h"
#include "features/cashier/quick_amounts.h"
#include "ui/amount_field.h"
#include "ui/app_theme.h"
#include "ui/busy_save.h"
#include "ui/capitalised_field.h"
#include "ui/dialog_card.h"
#include "ui/image_box.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/notice_strip.h"
#include "ui/primary_button.h"
#include "ui/summary_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    line->setFixedHeight(1);
    return line;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textSize", u"small"_s);
    label->setProperty("textWeight", u"medium"_s);
    label->setProperty("role", u"muted"_s);
    return label;
}

// A tinted box with an icon and a message, in the sheet's column.
QWidget *notice(const QString &objectName, const QString &iconName, const QString &text,
                QRgb background, QRgb foreground, QWidget *parent)
{
    return noticeStrip(objectName, iconName, text,
                       {QColor::fromRgba(background), QColor::fromRgba(foreground),
                        QColor::fromRgba(foreground), true},
                       parent);
}

// Shown while the tax and payment settings are read.
QWidget *loadingPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 48, 0, 48);
    auto *busy = new QProgressBar(page);
    busy->setObjectName(u"paymentLoading"_s);
    // An empty range makes Qt draw a moving busy bar instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(200);
    layout->addWidget(busy, 0, Qt::AlignCenter);
    return page;
}

} // namespace

// Passing the cart's items to the constructor fixes what is being paid for; the sheet does not
// read the cart again. The refusals, an empty cart or a sheet already open, return a finished
// future, so a caller can wait on the result in the same way in each case. The sheet's own result
// is dropped, because afterSale is what tells the caller about a sale.
QFuture<void> showPaymentSheet(AppContext &context, Navigator &navigator,
                               std::function<void()> afterSale)
{
    if (PaymentSheet *open = PaymentSheet::openSheet(navigator)) {
        // One sheet at a time: the pay key pressed again closes it, unless the
        // sale is being saved.
        if (!open->isSaving())
            navigator.pop(open);
        return QtFuture::makeReadyFuture();
    }
    if (context.cart().isEmpty())
        return QtFuture::makeReadyFuture();
    auto *sheet =
        new PaymentSheet(context, navigator, context.cart().items(), std::move(afterSale));
    return guarded::then(navigator.showSheet<bool>(sheet), &navigator,
                         [](const std::optional<bool> &) {});
}

PaymentSheet *PaymentSheet::openSheet(const Navigator &navigator)
{
    // A closed sheet lingers until its deferred deletion; only one on the
    // stack counts.
    for (PaymentSheet *sheet : navigator.findChildren<PaymentSheet *>()) {
        if (navigator.isShown(sheet))
            return sheet;
    }
    return nullptr;
}

// The initialisers depend on the order in which the header declares the members: m_items is filled
// first, then m_subtotal is computed from it, then m_total copies m_subtotal. subtotalOf gives an
// optional, which is dereferenced only after fitsLimits has accepted the items. Items that fail
// the check leave a subtotal of 0 and m_totalFits false, so nothing can be finished.
PaymentSheet::PaymentSheet(AppContext &context, Navigator &navigator, QList<CartItem> items,
                           std::function<void()> afterSale, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_items(std::move(items))
    , m_subtotal(CartNotifier::fitsLimits(m_items) ? *subtotalOf(m_items) : 0)
    , m_afterSale(std::move(afterSale))
    , m_total(m_subtotal)
    , m_totalFits(CartNotifier::fitsLimits(m_items))
{
    setObjectName(u"paymentSheet"_s);
    // Page 0 is the loading page and page 1 the scrolled body that makeBody adds; applySettings
    // switches by index, so this order matters.
    m_pages = new QStackedLayout(this);
    m_pages->addWidget(loadingPage(this));
    QVBoxLayout *column = makeBody();

    addTotals(column);
    addCustomerRow(column);
    m_methods = new PaymentMethodChoice(m_body);
    connect(m_methods, &PaymentMethodChoice::chosen, this, &PaymentSheet::setMethod);
    column->addWidget(m_methods);
    addCashSection(column);
    addQrisSection(column);
    addCardSection(column);

    addRefusals(column);

    column->addSpacing(4);
    m_finish = new PrimaryButton(
        u"Selesai"_s, [this] { finish(); }, m_body);
    m_finish->setObjectName(u"finishButton"_s);
    m_finish->setKeyBadge(u"Enter"_s);
    column->addWidget(m_finish);
    // canFinish asks m_busy whether a save is running, so it must exist before the first refresh
    // below.
    m_busy = new BusySave(m_finish, this);
    connect(m_busy, &BusySave::savingChanged, this, [this](bool saving) {
        // Neither Esc nor a click beside the sheet may take it away mid-save.
        m_navigator.setDismissible(this, !saving);
        refresh();
    });

    // Enter finishes from wherever the focus is, while this sheet is on top.
    m_keys = m_navigator.keyHub().add([this](const QKeyEvent &key) { return handleKey(key); });
    // Both filters lead to fitHeight: the window's height limits the sheet, and the viewport's
    // width changes how rows wrap. Qt drops a filter by itself when the filtering object is
    // destroyed.
    m_navigator.installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);

    // These two need all the widgets built above, since they set visibility and figures without
    // null checks. The settings are asked for last, and until they arrive m_ready keeps the sale
    // from being finished.
    showSection();
    refresh();
    loadSettings();
}

QVBoxLayout *PaymentSheet::makeBody()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_body->setObjectName(u"paymentBody"_s);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(10);
    // The scroll area takes ownership of the body here, which is why it was created without a
    // parent.
    m_scroll->setWidget(m_body);
    m_pages->addWidget(m_scroll);
    return column;
}

void PaymentSheet::addTotals(QVBoxLayout *column)
{
    m_subtotalRow = new SummaryRow(u"Subtotal"_s, m_subtotal, false, m_body);
    m_subtotalRow->setObjectName(u"paymentSubtotal"_s);
    column->addWidget(m_subtotalRow);
    // The rate in this label is a placeholder: the row stays hidden while the tax is 0, and
    // applySettings writes the configured rate before it can appear.
    m_taxRow = new SummaryRow(u"Pajak (11%)"_s, 0, false, m_body);
    m_taxRow->setObjectName(u"paymentTax"_s);
    column->addWidget(m_taxRow);
    m_totalRow = new SummaryRow(u"Total"_s, m_subtotal, true, m_body);
    m_totalRow->setObjectName(u"paymentTotal"_s);
    column->addWidget(m_totalRow);
    column->addWidget(divider(m_body));
}

void PaymentSheet::addCustomerRow(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(
        MaterialIcon::label(u"person_outline"_s, 24, AppTheme::color(AppTheme::kNavy), m_body));
    m_customerName = new QLabel(u"Pelanggan (opsional)"_s, m_body);
    m_customerName->setObjectName(u"paymentCustomer"_s);
    // Keeps a customer's name that contains markup from being rendered as rich text.
    m_customerName->setTextFormat(Qt::PlainText);
    m_customerName->setProperty("textSize", u"body"_s);
    row->addWidget(m_customerName, 1);
    m_customerButton = new QPushButton(u"Pilih"_s, m_body);
    m_customerButton->setObjectName(u"chooseCustomer"_s);
    m_customerButton->setProperty("variant", u"text"_s);
    m_customerButton->setProperty("look", u"rowAction"_s);
    m_customerButton->setMinimumHeight(40);
    m_customerButton->setCursor(Qt::PointingHandCursor);
    connect(m_customerButton, &QPushButton::clicked, this, &PaymentSheet::chooseCustomer);
    row->addWidget(m_customerButton);
    column->addLayout(row);
}

void PaymentSheet::addCashSection(QVBoxLayout *column)
{
    // Cash and credit: the amount paid now.
    m_amountCaption = caption(u"Uang diterima"_s, m_body);
    column->addWidget(m_amountCaption);
    m_amount = new AmountField(m_body);
    m_amount->setObjectName(u"amountField"_s);
    // Set before textChanged is connected: refresh would otherwise run now and reach the change
    // row, the debt row and the finish button, which do not exist yet.
    m_amount->setAmount(m_subtotal);
    m_amount->setProperty("textSize", u"title"_s);
    m_amount->setProperty("textWeight", u"semibold"_s);
    connect(m_amount, &QLineEdit::textChanged, this, &PaymentSheet::refresh);
    connect(m_amount, &AmountField::tooLarge, this, [this] {
        m_navigator.showMessage(u"Jumlah uang terlalu besar. Periksa lagi angka yang diketik."_s);
    });
    column->addWidget(m_amount);
    m_quick = new QuickAmounts(m_body);
    connect(m_quick, &QuickAmounts::picked, this, [this](qint64 amount) {
        // Goes through the field rather than a separate value, so the resulting textChanged
        // updates the change row and the button just as typing does.
        m_amount->setAmount(amount);
        m_amount->setFocus(Qt::OtherFocusReason);
    });
    column->addWidget(m_quick);
    m_changeRow = new SummaryRow(u"Kembalian"_s, 0, false, m_body);
    m_changeRow->setObjectName(u"paymentChange"_s);
    column->addWidget(m_changeRow);
    m_debtRow = new SummaryRow(u"Sisa Utang"_s, 0, false, m_body);
    m_debtRow->setObjectName(u"paymentDebt"_s);
    column->addWidget(m_debtRow);
}

void PaymentSheet::addQrisSection(QVBoxLayout *column)
{
    // This notice and the panel below exclude each other: showSection picks one by whether a QRIS
    // path is set.
    m_qrisMissing = notice(u"qrisMissing"_s, u"qr_code_2"_s,
                           u"Kode QRIS toko belum diatur. Minta Pemilik mengatur di Pengaturan "
                           u"Toko › QRIS Toko."_s,
                           AppTheme::kErrorContainer, AppTheme::kError, m_body);
    column->addWidget(m_qrisMissing);
    m_qris = new QrisPanel(m_body);
    connect(m_qris, &QrisPanel::zoomRequested, this, &PaymentSheet::showQrisLarge);
    column->addWidget(m_qris);
}

void PaymentSheet::addRefusals(QVBoxLayout *column)
{
    // Credit without a customer.
    m_creditNeedsCustomer =
        new QLabel(u"Pilih pelanggan dulu di atas untuk transaksi utang."_s, m_body);
    m_creditNeedsCustomer->setObjectName(u"creditNeedsCustomer"_s);
    m_creditNeedsCustomer->setWordWrap(true);
    m_creditNeedsCustomer->setProperty("role", u"muted"_s);
    column->addWidget(m_creditNeedsCustomer);
    m_tooLarge = notice(u"totalTooLarge"_s, u"error_outline"_s,
                        money::tooLargeMessage() +
                            u". Kurangi jumlah barang di keranjang sebelum membayar."_s,
                        AppTheme::kErrorContainer, AppTheme::kError, m_body);
    column->addWidget(m_tooLarge);
}

void PaymentSheet::addCardSection(QVBoxLayout *column)
{
    m_bankGroup = new QWidget(m_body);
    auto *bank = new QVBoxLayout(m_bankGroup);
    bank->setContentsMargins(0, 0, 0, 0);
    bank->setSpacing(6);
    bank->addWidget(caption(u"Nama Bank / Mesin EDC (opsional)"_s, m_bankGroup));
    m_bank = new QLineEdit(m_bankGroup);
    m_bank->setObjectName(u"bankField"_s);
    // Limits typing to the length in TextLimits, since this text becomes the sale's note in
    // finish.
    m_bank->setMaxLength(TextLimits::kBankName);
    m_bank->setPlaceholderText(u"mis. BCA, Mandiri, BNI..."_s);
    m_bank->addAction(
        MaterialIcon::icon(u"credit_card"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
        QLineEdit::LeadingPosition);
    capitaliseWordsAsTyped(m_bank);
    bank->addWidget(m_bank);
    column->addWidget(m_bankGroup);
    m_edcInfo = notice(u"edcInfo"_s, u"info_outline"_s,
                       u"Pastikan mesin EDC sudah memproses pembayaran sebelum menekan Selesai."_s,
                       AppTheme::kSecondaryContainer, AppTheme::kNavy, m_body);
    column->addWidget(m_edcInfo);
}

PaymentSheet::~PaymentSheet() = default;

bool PaymentSheet::isSaving() const
{
    return m_busy->isSaving();
}

void PaymentSheet::loadSettings()
{
    // The sheet may be closed before the settings come back. Settings that
    // cannot be read leave the tax off; the sale can still be made.
    const auto read = guarded::recover(m_context.settingsRepository().checkoutSettings(), this,
                                       [] { return CheckoutSettings{}; });
    guarded::then(read, this, [this](const CheckoutSettings &settings) {
        applySettings(settings.tax, settings.payment.qrisImage);
    });
}

// Turns the settings into the final figures and opens the body. With a subtotal of 100.000 and a
// tax of 11.000 the total becomes 111.000, which is also put in the amount field unless credit is
// chosen.
void PaymentSheet::applySettings(const TaxSettings &tax, const std::optional<QString> &qrisPath)
{
    m_taxSettings = tax;
    m_tax = tax.taxFor(m_subtotal);
    const std::optional<qint64> sum = money::add(m_subtotal, m_tax);
    // Combined with the earlier value, so items that already failed the limits stay refused even
    // though their subtotal of 0 adds up without trouble.
    m_totalFits = m_totalFits && sum.has_value();
    // On overflow the largest value stands in for the total, while m_totalFits blocks finishing
    // and brings up the refusal notice.
    m_total = sum.value_or(std::numeric_limits<qint64>::max());
    m_qrisPath = qrisPath;
    m_qris->setPath(qrisPath.value_or(QString()));
    m_taxRow->setLabel(u"Pajak ("_s + QString::number(tax.rate) + u"%)"_s);
    m_taxRow->setAmount(m_tax);
    m_totalRow->setAmount(total());
    // Must be set before the refresh below, which skips the quick amounts and keeps the button
    // disabled while it is false.
    m_ready = true;
    // The exact total needs no typing.
    m_amount->setAmount(m_method == PaymentMethod::credit ? 0 : total());
    m_pages->setCurrentIndex(1);
    showSection();
    refresh();
    // The method may have been changed by now to one that hides the field, and a hidden field
    // should not get the focus. Selecting the text lets the first typed digit replace the
    // prefilled total.
    if (m_amount->isVisibleTo(this)) {
        m_amount->setFocus(Qt::OtherFocusReason);
        m_amount->selectAll();
    }
}

qint64 PaymentSheet::paid() const
{
    // The field's content counts for cash and credit; for QRIS and EDC it is ignored and the total
    // is returned, whatever the hidden field still holds.
    return PaymentCalculations::paidFor(m_method, m_amount->amount(), total());
}

qint64 PaymentSheet::change() const
{
    // Left negative on purpose of the callers: canFinish tests the sign, while refresh clamps it
    // for display.
    return PaymentCalculations::changeFor(m_method, paid(), total());
}

// Checked for the button's state and again in finish. The common conditions come first: settings
// applied, no save running and a total within range. After that each method has its own
// requirement.
bool PaymentSheet::canFinish() const
{
    if (!m_ready || m_busy->isSaving() || !m_totalFits)
        return false;
    switch (m_method) {
    case PaymentMethod::cash:
        // Cash must cover the total: 50.000 on 43.000 gives 7.000 and passes, 40.000 gives -3.000
        // and does not.
        return change() >= 0;
    case PaymentMethod::qris:
        return m_qrisPath.has_value();
    case PaymentMethod::edc:
        return true;
    case PaymentMethod::credit:
        return m_customer.has_value();
    // The row of methods has no segment for these two, so a sale under either is refused here.
    case PaymentMethod::transfer:
    case PaymentMethod::other:
        return false;
    }
    return false;
}

void PaymentSheet::setMethod(PaymentMethod method)
{
    // Comes before the early return because a click on the current segment has just unchecked it;
    // this checks it again.
    m_methods->setChosen(method);
    if (method == m_method)
        return;
    m_method = method;
    // A real change of method discards the typed amount: credit starts at 0, the others at the
    // full total. Choosing the current method again returns above and keeps what was typed.
    m_amount->setAmount(method == PaymentMethod::credit ? 0 : total());
    showSection();
    // Asked for explicitly because the amount may not have changed, as from cash at the exact
    // total to QRIS, and then textChanged does not fire.
    refresh();
}

void PaymentSheet::setCustomer(const Customer &customer)
{
    m_customer = customer;
    m_customerName->setText(customer.name);
    m_customerButton->setText(u"Ganti"_s);
    // Having a customer reveals the credit segment and, when credit is already chosen, its amount
    // field and debt row.
    showSection();
    refresh();
}

// Derives visibility afresh from the method, the customer, the QRIS path and m_totalFits, so it
// can be called after a change to any of them without knowing the earlier state. It ends with
// fitHeight because hiding or showing rows changes the content's height.
void PaymentSheet::showSection()
{
    const bool cash = m_method == PaymentMethod::cash;
    const bool qris = m_method == PaymentMethod::qris;
    const bool edc = m_method == PaymentMethod::edc;
    const bool credit = m_method == PaymentMethod::credit;
    const bool creditWithCustomer = credit && m_customer.has_value();

    m_methods->setCreditShown(m_customer.has_value());

    m_amountCaption->setText(credit ? u"Dibayar sekarang (boleh 0)"_s : u"Uang diterima"_s);
    m_amountCaption->setVisible(cash || creditWithCustomer);
    m_amount->setVisible(cash || creditWithCustomer);
    m_quick->setVisible(cash);
    m_changeRow->setVisible(cash);
    m_debtRow->setVisible(creditWithCustomer);
    m_qrisMissing->setVisible(qris && !m_qrisPath);
    m_qris->setVisible(qris && m_qrisPath);
    m_qris->checkPicture();
    m_bankGroup->setVisible(edc);
    m_edcInfo->setVisible(edc);
    // Together with creditWithCustomer this covers both credit cases: without a customer the hint
    // takes the place of the amount field.
    m_creditNeedsCustomer->setVisible(credit && !m_customer);
    m_tooLarge->setVisible(!m_totalFits);
    fitHeight();
}

// Updates figures and the button but, apart from the tax row, not visibility; a change of method
// or customer therefore needs showSection as well. It runs on each edit of the amount field and
// whenever saving starts or stops.
void PaymentSheet::refresh()
{
    const bool showTax = m_taxSettings.enabled && m_tax > 0;
    m_taxRow->setVisible(showTax);
    // Waits for m_ready so that the buttons are not built from a total still lacking its tax. The
    // height is fitted again only when setTotal returns true.
    if (m_ready && m_quick->setTotal(total()))
        fitHeight();
    // Shortfalls show as 0 here: paying 20.000 on 50.000 gives -30.000, which is clamped. For
    // credit the same figures give a debt of 30.000 in the row below.
    m_changeRow->setAmount(std::max<qint64>(0, change()));
    m_debtRow->setAmount(std::max<qint64>(0, total() - paid()));
    m_finish->setEnabled(canFinish());
}

void PaymentSheet::chooseCustomer()
{
    const auto &pickCustomer = m_navigator.appRoutes().pickCustomer;
    // Without a customer picker registered in the routes the button does nothing.
    if (!pickCustomer)
        return;
    guarded::then(pickCustomer(), this, [this](const std::optional<Customer> &chosen) {
        // Closing the picker without a choice keeps the previous one.
        if (chosen)
            setCustomer(*chosen);
    });
}

void PaymentSheet::showQrisLarge()
{
    if (!m_qrisPath)
        return;
    auto *card = new DialogCard(u"Kode QRIS Pembayaran"_s);
    card->setObjectName(u"qrisDialog"_s);
    auto *image = new ImageBox(ImageBox::Fit::Contain, card);
    image->setObjectName(u"qrisLargeImage"_s);
    image->setPath(*m_qrisPath);
    // Sixty percent of the window's height, but at least 160: a height of 700 gives 420, a height
    // of 200 gives 160 instead of 120.
    const int side = std::max(160, m_navigator.height() * 60 / 100);
    image->setFixedHeight(side);
    // Capped at 480, so a tall window makes the picture higher without forcing the dialog wider.
    image->setMinimumWidth(std::min(side, 480));
    card->body()->addWidget(image);
    QPushButton *close = card->addButton(u"Tutup"_s, DialogCard::Role::Action);
    close->setObjectName(u"qrisClose"_s);
    connect(close, &QPushButton::clicked, card, [card] { Navigator::of(card)->pop(card); });
    m_navigator.showDialog<bool>(card);
}

void PaymentSheet::fitHeight()
{
    // The sheet grows with its content up to the window's height, then scrolls.
    // Wrapped rows (the quick amounts) make the height depend on the width.
    QLayout *layout = m_body->layout();
    // Makes the layout take in visibility changes made just before, so the height is not measured
    // from the old arrangement.
    layout->activate();
    const int viewport = m_scroll->viewport()->width();
    // A viewport of 100 or less is taken as not laid out yet, and 592 stands in for it; measuring
    // wrapped rows at such a width would give far too tall a sheet.
    const int width = viewport > 100 ? viewport : 592;
    const int content = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                    : layout->sizeHint().height();
    // A window 800 high leaves 680 for the content; the floor of 200 keeps the sheet usable in a
    // very low window.
    const int room = std::max(200, m_navigator.height() - 72 - 48);
    const int height = std::min(content, room);
    // Setting the height may resize the viewport, which calls this again through eventFilter;
    // skipping an unchanged value lets that settle.
    if (m_scroll->minimumHeight() != height)
        m_scroll->setMinimumHeight(height);
}

// Only watches: the event is passed on to the base class, so the window and the viewport still
// handle their own resizing.
bool PaymentSheet::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == &m_navigator || watched == m_scroll->viewport()) &&
        event->type() == QEvent::Resize)
        fitHeight();
    return QWidget::eventFilter(watched, event);
}

void PaymentSheet::finish()
{
    // Enter arrives here without passing through the button, so its disabled state alone would not
    // stop an incomplete sale.
    if (!canFinish())
        return;
    // Begins before the checkout call, because canFinish is false while saving and a second Enter
    // then cannot record the sale twice.
    m_busy->begin();

    // The figures the sheet shows are what is stored: the customer agreed to them.
    SaleRepository::NewSale sale;
    // A chosen customer is stored whatever the method, not just for credit.
    sale.customerId = m_customer ? std::optional<QString>(m_customer->id) : std::nullopt;
    sale.items = toSaleItemInputs(m_items);
    // Text typed under EDC stays in the hidden field after a change of method, so it is read for
    // EDC alone.
    if (m_method == PaymentMethod::edc)
        sale.note = edcNote(m_bank->text());
    // For cash this is the amount handed over, not the total: 50.000 received on 43.000 is passed
    // on as 50.000.
    sale.paid = paid();
    sale.paymentMethod = m_method;
    sale.tax = m_tax;

    // Told by the window, not the sheet, which may be gone by then: a printer
    // that fails after the sale (over the receipt screen), and a failed save.
    QPointer<Navigator> navigator(&m_navigator);
    const auto trouble = [navigator](const QString &text) {
        if (navigator)
            navigator->showMessage(text);
    };
    // The receipt step is tied to the sheet, while the failure handler below is tied to the
    // navigator. An error can thus still be shown when the sheet is gone, and self tells whether
    // there is a sheet left to unlock.
    const auto shown = guarded::then(m_context.checkout().checkout(sale, trouble), this,
                                     [this](const Receipt &receipt) { showReceipt(receipt); });
    QPointer<PaymentSheet> self(this);
    guarded::onFailed(shown, &m_navigator, [navigator, self](const QString &error) {
        navigator->showMessage(u"Gagal menyimpan transaksi: "_s + error);
        if (self)
            self->saveFailed();
    });
}

// Separates a person's typing from a scanner's. True means the sheet has dealt with the key; false
// leaves it to the focused field. The first keys of a scan look like typing and reach the field,
// so they have to be undone once the burst is recognised.
bool PaymentSheet::handleKey(const QKeyEvent &key)
{
    if (!m_navigator.isOnTop(this))
        return false; // a picker or dialog over the sheet has its own keys
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!enter && key.text().isEmpty())
        return false; // F-keys, arrows, Tab: never part of a code
    switch (m_burstGuard.take(key)) {
    case KeyBurstGuard::Verdict::Typed:
        if (enter) {
            // Reached only when the guard judged this Enter to be typed; an Enter within a burst
            // falls under the other verdicts and never finishes the sale.
            finish();
            return true;
        }
        // The fields are saved at the start of a run, before its first key is passed on. If the
        // amount reads 43000 when a scan begins, 43000 is what restoreFields puts back.
        if (m_burstGuard.startedRun())
            rememberFields();
        return false;
    case KeyBurstGuard::Verdict::BurstStarted:
        restoreFields();
        return true;
    case KeyBurstGuard::Verdict::InBurst:
        return true;
    case KeyBurstGuard::Verdict::BurstEnded:
        // Restored again at the end, so the fields hold their saved texts whatever happened during
        // the burst, and the message appears once per scan rather than once per key.
        restoreFields();
        m_navigator.showMessage(u"Selesaikan pembayaran ini dulu, lalu scan barang berikutnya."_s);
        return true;
    }
    return false;
}

// Both fields are saved, whichever has the focus, so the restore need not know where the keys
// went.
void PaymentSheet::rememberFields()
{
    m_amountBeforeKeys = m_amount->text();
    m_bankBeforeKeys = m_bank->text();
}

void PaymentSheet::restoreFields()
{
    // setText moves the cursor to the end and clears the selection and the undo history, so a
    // field the burst did not touch is left alone. A restored amount updates the figures through
    // textChanged.
    if (m_amount->text() != m_amountBeforeKeys)
        m_amount->setText(m_amountBeforeKeys);
    if (m_bank->text() != m_bankBeforeKeys)
        m_bank->setText(m_bankBeforeKeys);
}

void PaymentSheet::showReceipt(const Receipt &receipt)
{
    // A sheet no longer on the stack must not open a receipt over whatever screen has replaced it.
    if (!m_navigator.isShown(this))
        return;
    // Taken before this sheet closes; it is deleted soon after.
    Navigator &navigator = m_navigator;
    const std::optional<QString> phone = m_customer ? m_customer->phone : std::nullopt;
    const std::function<void()> afterSale = m_afterSale;
    const auto receiptScreen = navigator.appRoutes().receiptScreen;
    navigator.pop(this);
    // With no receipt screen registered there is nothing to wait for, so afterSale runs at once.
    if (!receiptScreen) {
        if (afterSale)
            afterSale();
        return;
    }
    // Tied to the navigator, not to this sheet, which was popped above and may be deleted long
    // before the receipt is closed. The lambda holds its own copy of afterSale for the same
    // reason.
    guarded::then(navigator.push(receiptScreen(receipt, phone)), &navigator, [afterSale] {
        if (afterSale)
            afterSale();
    });
}

void PaymentSheet::saveFailed()
{
    // The cart and the sheet stay as they were: the cashier can try again.
    m_busy->end();
}

} // namespace warmika
