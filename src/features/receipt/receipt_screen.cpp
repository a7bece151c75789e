/*
 * Shows a receipt in a scrolling column and carries out what can be done with it: print, share,
 * send, return or void. Buttons and keys lead to the same methods, and each of these hands its
 * work to run(), which lets one action through at a time, marks the screen busy and shows a
 * message when the work fails. The actions read m_receipt when they run, so after showReceipt()
 * has replaced it they hand out the new state. While the screen is built, makeColumn() has to come
 * first, because the other parts are parented to the column it creates.
 */
#include "features/receipt/receipt_screen.h"

#include "core/guarded_future.h"
#include "core/whatsapp_link.h"
#include "data/providers/app_context.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/receipt_service.h"
#include "data/repositories/sale_repository.h"
#include "features/receipt/receipt_pdf_writer.h"
#include "features/receipt/receipt_undo_actions.h"
#include "features/receipt/receipt_view.h"
#include "platform/pdf_printer.h"
#include "platform/sharer.h"
#include "platform/url_opener.h"
#include "ui/app_routes.h"
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/kasir_app_bar.h"
#include "ui/key_badge.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kColumnWidth = 440;

// Builds the tile from an icon, a text label and a key badge laid out inside an otherwise empty
// button. The label is named actionLabel so that the constructor can find it later and change its
// text.
QPushButton *actionButton(const QString &objectName, const QString &iconName, const QString &label,
                          const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setProperty("variant", u"outlined"_s);
    button->setAccessibleName(label);
    button->setToolTip(label + u" ("_s + key + u')');
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setProperty("look", u"actionTile"_s);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(14, 0, 12, 0);
    row->setSpacing(8);
    auto *icon = MaterialIcon::label(iconName, 20, AppTheme::color(AppTheme::kPrimary), button);
    row->addWidget(icon);
    auto *text = new QLabel(label, button);
    text->setObjectName(u"actionLabel"_s);
    text->setProperty("role", u"accent"_s);
    text->setProperty("textSize", u"body"_s);
    text->setProperty("textWeight", u"semibold"_s);
    row->addWidget(text);
    row->addWidget(new KeyBadge(key, 0, button));
    // The children would otherwise take the mouse events meant for the button. This has to follow
    // the last addWidget(), as it reaches only the children that exist by now.
    for (QWidget *child : button->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // QPushButton works out its size hint from its own text, which is empty here, so the height is
    // given outright.
    button->setMinimumHeight(48);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

ReceiptScreen::ReceiptScreen(AppContext &context, Navigator &navigator, Receipt receipt,
                             std::optional<QString> phone, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_receipt(std::move(receipt))
    , m_phone(std::move(phone))
{
    setObjectName(u"receiptScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("look", u"dimBackdrop"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new KasirAppBar(m_receipt.isRefund() ? u"Struk Retur"_s : u"Struk"_s, this);
    bar->addBackButton();
    layout->addWidget(bar);
    QVBoxLayout *column = makeColumn(layout);

    m_view = new ReceiptView(m_receipt, m_column);
    column->addWidget(m_view);
    column->addLayout(makeActions());
    addUndoActions(column);
    column->addSpacing(8);
    auto *close = new PrimaryButton(
        u"Tutup"_s, [this] { m_navigator.pop(this); }, m_column);
    close->setObjectName(u"closeReceipt"_s);
    close->setKeyBadge(u"Esc"_s);
    column->addWidget(close);
    // Gives the column its width before the first resize event arrives.
    fitColumn();

    // With a receipt printer set up, F5 prints on it instead of through the
    // print dialog; the button says so.
    guarded::then(m_context.receiptPrinter().setup(), this, [this](const PrinterSetup &setup) {
        // Without a printer the button keeps the "Cetak PDF" it was built with.
        if (!setup.isSetUp())
            return;
        const QString label = u"Cetak Struk"_s;
        // The visible text belongs to the child label, so the accessible name and the tooltip must
        // be changed along with it. Only the wording changes here: printPdf() asks the printer
        // itself and does not depend on this.
        m_print->findChild<QLabel *>(u"actionLabel"_s)->setText(label);
        m_print->setAccessibleName(label);
        m_print->setToolTip(label + u" (F5)"_s);
    });
    listenToKeys();
}

// Creates m_column as well as the layout it returns, so it must run before anything that uses
// m_column as a parent.
QVBoxLayout *ReceiptScreen::makeColumn(QVBoxLayout *layout)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 20, 16, 24);
    // One column of a fixed width, so the wrapped receipt lines and the
    // buttons get their full height.
    m_column = new QWidget(page);
    m_column->setObjectName(u"receiptColumn"_s);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The equal stretches on both sides centre the column, and the top alignment keeps a short
    // receipt from being spread over the full height.
    centre->addStretch(1);
    centre->addWidget(m_column, 0, Qt::AlignTop);
    centre->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
    return column;
}

// The grid has no parent until the constructor adds it to the column; the buttons belong to
// m_column from the start.
QGridLayout *ReceiptScreen::makeActions()
{
    // The four actions wrap into two rows of two.
    auto *actions = new QGridLayout;
    actions->setSpacing(8);
    m_print = actionButton(u"printPdf"_s, u"print"_s, u"Cetak PDF"_s, u"F5"_s, m_column);
    m_shareText = actionButton(u"shareText"_s, u"chat"_s, u"Bagikan Teks"_s, u"F6"_s, m_column);
    m_sharePdf =
        actionButton(u"sharePdf"_s, u"picture_as_pdf"_s, u"Bagikan PDF"_s, u"F7"_s, m_column);
    m_whatsApp =
        actionButton(u"sendWhatsApp"_s, u"message"_s, u"Kirim WhatsApp"_s, u"F8"_s, m_column);
    actions->addWidget(m_print, 0, 0);
    actions->addWidget(m_shareText, 0, 1);
    actions->addWidget(m_sharePdf, 1, 0);
    actions->addWidget(m_whatsApp, 1, 1);
    connect(m_print, &QPushButton::clicked, this, &ReceiptScreen::printPdf);
    connect(m_shareText, &QPushButton::clicked, this, &ReceiptScreen::shareText);
    connect(m_sharePdf, &QPushButton::clicked, this, &ReceiptScreen::sharePdf);
    connect(m_whatsApp, &QPushButton::clicked, this, &ReceiptScreen::sendWhatsApp);
    return actions;
}

void ReceiptScreen::listenToKeys()
{
    // While an action runs (its prompt included) every key is left alone.
    m_keys = m_navigator.keyHub().add([this](const QKeyEvent &key) {
        // The second test leaves the keys to whatever lies on top, such as the refund's receipt
        // pushed over this one.
        if (m_busy || !m_navigator.isOnTop(this))
            return false;
        switch (key.key()) {
        case Qt::Key_F5:
            printPdf();
            return true;
        case Qt::Key_F6:
            shareText();
            return true;
        case Qt::Key_F7:
            sharePdf();
            return true;
        case Qt::Key_F8:
            sendWhatsApp();
            return true;
        case Qt::Key_R:
            // The modifiers must be Ctrl alone, so Ctrl+Shift+R passes by. Asking m_undo ties the
            // key to the button: it does nothing where the return is not on offer, and m_undo is
            // null when the program has neither undo route.
            if (key.modifiers() != Qt::ControlModifier || !m_undo || !m_undo->offersReturn())
                return false;
            startReturn();
            return true;
        case Qt::Key_Delete:
            if (!m_undo || !m_undo->offersVoid())
                return false;
            startVoid();
            return true;
        case Qt::Key_Escape:
            m_navigator.pop(this);
            return true;
        default:
            return false;
        }
    });
}

ReceiptScreen::~ReceiptScreen() = default;

void ReceiptScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumn();
}

void ReceiptScreen::fitColumn()
{
    // The 32 are the page's left and right margins of 16 each. A screen 400 wide leaves 356 for
    // the column; one 1000 wide is held at 440, and one 300 wide gets 280 instead of 256.
    const int room = width() - 32 - 12; // page margins and a scroll bar
    m_column->setFixedWidth(std::clamp(room, 280, kColumnWidth));
}

// The flag is what run() and the key handler test; the buttons are switched along with it to show
// the same state.
void ReceiptScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *button : {m_print, m_shareText, m_sharePdf, m_whatsApp})
        button->setEnabled(!busy);
    if (m_undo)
        m_undo->setBusy(busy);
}

void ReceiptScreen::addUndoActions(QVBoxLayout *column)
{
    const AppRoutes &routes = m_navigator.appRoutes();
    // With neither route m_undo stays null, which is why its other users check it first.
    if (!routes.saleReturn && !routes.voidSale)
        return;
    m_undo = new ReceiptUndoActions(bool(routes.saleReturn), bool(routes.voidSale), m_column);
    connect(m_undo, &ReceiptUndoActions::returnRequested, this, &ReceiptScreen::startReturn);
    connect(m_undo, &ReceiptUndoActions::voidRequested, this, &ReceiptScreen::startVoid);
    m_undo->follow(m_receipt);
    column->addWidget(m_undo);
}

void ReceiptScreen::showReceipt(const Receipt &receipt)
{
    // A refund's receipt keeps who made it; a sale's the name it was opened
    // with (the counter's, right after the sale).
    const std::optional<QString> servedBy = m_receipt.cashierName;
    // The name had to be copied out above, since this overwrites it. When there was none, the new
    // receipt keeps its own.
    m_receipt = receipt;
    if (!m_receipt.isRefund() && servedBy)
        m_receipt.cashierName = servedBy;
    // The cast holds because makeColumn() gives m_column a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    auto *view = new ReceiptView(m_receipt, m_column);
    column->replaceWidget(m_view, view);
    // The old view remains a child of the column after it leaves the layout, so it has to be
    // deleted. Deleting it before the replacement would lose its place in the column.
    delete m_view;
    m_view = view;
    if (m_undo)
        m_undo->follow(m_receipt);
}

// A receipt without a sale id has no stored sale to undo, so nothing happens. The route and the id
// are copied into the action, which may still be waiting long after this method returns.
void ReceiptScreen::startReturn()
{
    const auto &route = m_navigator.appRoutes().saleReturn;
    if (!route || m_receipt.saleId.isEmpty())
        return;
    const QString saleId = m_receipt.saleId;
    run([this, route, saleId] {
        return guarded::then(
            m_navigator.pushForResult<Receipt>(route(saleId)), this,
            [this, saleId](const std::optional<Receipt> &refund) {
                // No value means that the return screen was closed without a refund; this receipt
                // then stays as it is.
                if (!refund)
                    return;
                // The refund's own receipt comes on top, to print or share;
                // this one is read again meanwhile, to tell of the refund.
                // It is not busy while it reads, so its keys work at once.
                m_navigator.push(new ReceiptScreen(m_context, m_navigator, *refund));
                guarded::then(m_context.saleRepository().getSaleReceipt(saleId), this,
                              [this](const Receipt &sale) { showReceipt(sale); });
            });
    });
}

// Unlike the return, the void's route does its own asking and answers with the sale's changed
// receipt, or with nothing when no void took place. The screen stays busy until that answer is
// there. showReceipt() then also updates the undo buttons.
void ReceiptScreen::startVoid()
{
    const auto &route = m_navigator.appRoutes().voidSale;
    if (!route || m_receipt.saleId.isEmpty())
        return;
    const QString saleId = m_receipt.saleId;
    run([this, route, saleId] {
        return guarded::then(route(saleId), this, [this](const std::optional<Receipt> &voided) {
            if (voided)
                showReceipt(*voided);
        });
    });
}

// Runs one action from start to end. A call made while another action runs is dropped, not queued.
// The action's future must cover all the work during which the screen should rest, as its end is
// what frees the buttons and keys.
void ReceiptScreen::run(const std::function<QFuture<void>()> &action)
{
    if (m_busy)
        return;
    // Set before the action starts, so that nothing it opens or triggers can start a second one.
    setBusy(true);
    QFuture<void> future;
    // An action can throw before it has a future to return, for instance while it renders the PDF.
    // Turning that into a failed future sends it down the same path as a later failure, so the
    // screen does not stay busy.
    try {
        future = action();
    } catch (...) {
        future = QtFuture::makeExceptionalFuture(std::current_exception());
    }
    // "Tutup" works while an action runs; a closed screen drops the outcome.
    const auto done = guarded::then(future, this, [this] { setBusy(false); });
    // A failure skips the step above, so busy has to be cleared here as well.
    guarded::onFailed(done, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal: "_s + error);
        setBusy(false);
    });
}

void ReceiptScreen::printPdf()
{
    run([this] {
        // Straight to the counter's printer when one is set up; the print
        // dialog with the PDF otherwise.
        return guarded::then(m_context.receiptPrinter().printReceipt(m_receipt), this,
                             [this](bool printed) -> QFuture<void> {
                                 // Only an answer of false leads on to the PDF. A print that fails
                                 // outright ends in the message shown by run(), without opening
                                 // the dialog.
                                 if (printed) {
                                     m_navigator.showMessage(u"Struk dicetak."_s);
                                     return QtFuture::makeReadyFuture();
                                 }
                                 const QByteArray pdf = ReceiptPdfWriter::render(m_receipt);
                                 // The empty callback drops the dialog's answer and gives run()
                                 // the QFuture<void> it expects, so a false answer brings no
                                 // message.
                                 return guarded::then(m_context.platform().pdfPrinter->printPdf(
                                                          pdf, m_receipt.invoiceNo),
                                                      this, [](bool) {});
                             });
    });
}

// The outcome of sharing is dropped in the same way: only a failed future brings up a message.
void ReceiptScreen::shareText()
{
    run([this] {
        return guarded::then(
            m_context.platform().sharer->shareText(ReceiptService::renderAsText(m_receipt)), this,
            [](Sharer::Outcome) {});
    });
}

void ReceiptScreen::sharePdf()
{
    run([this] {
        // Rendered inside the action, so that an exception reaches the handler in run(). The file
        // is named after the invoice: number A-12 gives A-12.pdf.
        const QByteArray pdf = ReceiptPdfWriter::render(m_receipt);
        return guarded::then(m_context.platform().sharer->shareFile(
                                 pdf, m_receipt.invoiceNo + u".pdf"_s, u"application/pdf"_s),
                             this, [](Sharer::Outcome) {});
    });
}

void ReceiptScreen::sendWhatsApp()
{
    run([this] { return askAndOpenWhatsApp(); });
}

// Works in two stages: the prompt yields the number, then the link with the receipt's text is
// opened. The returned future spans both, so the screen stays busy while the prompt is open.
QFuture<void> ReceiptScreen::askAndOpenWhatsApp()
{
    auto *card = new DialogCard(u"Kirim ke WhatsApp"_s);
    card->setObjectName(u"whatsAppPrompt"_s);
    card->setTitleIcon(u"message"_s);
    auto *caption = new QLabel(u"No. WhatsApp pembeli"_s, card);
    caption->setProperty("role", u"caption"_s);
    card->body()->addWidget(caption);
    // Starts with the customer's number when there is one. An edited number is used for this
    // message only; m_phone keeps its value.
    auto *field = new QLineEdit(m_phone.value_or(QString()), card);
    field->setObjectName(u"whatsAppPhone"_s);
    field->setAccessibleName(u"No. WhatsApp pembeli"_s);
    field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    field->setMinimumWidth(320);
    card->body()->addWidget(field);
    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"whatsAppCancel"_s);
    QPushButton *send = card->addButton(u"Kirim"_s, DialogCard::Role::Action);
    send->setObjectName(u"whatsAppSend"_s);
    // Popping the card gives the waiting callback no value, while finish() gives it the field's
    // text. With the card as context, neither connection outlives it.
    connect(cancel, &QPushButton::clicked, card, [card] { Navigator::of(card)->pop(card); });
    connect(send, &QPushButton::clicked, card,
            [card, field] { Navigator::of(card)->finish(card, field->text()); });
    field->setFocus();

    return guarded::then(
        m_navigator.showDialog<QString>(card), this,
        [this](const std::optional<QString> &phone) -> QFuture<void> {
            if (!phone || phone->trimmed().isEmpty())
                return QtFuture::makeReadyFuture(); // cancelled or blank: nothing is said
            // The trimming above only serves the test for blank; build() receives the number as it
            // was typed.
            const QUrl link = WhatsAppLink::build(*phone, ReceiptService::renderAsText(m_receipt));
            return guarded::then(m_context.platform().urlOpener->open(link), this, [](bool opened) {
                // Thrown inside the continuation, this turns the future into a failed one, and
                // run() reports it after "Gagal: ".
                if (!opened)
                    throw std::runtime_error("Tidak bisa membuka WhatsApp");
            });
        });
}

} // namespace warmika
