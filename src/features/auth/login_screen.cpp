/*
 * Signs the owner in through OwnerSignInFlow, asks before the data of another account is wiped,
 * requests password reset mails and opens the register screen. The constructor builds the form
 * first, since addForm() and registerRow() create the widgets that it then connects. The text of
 * both fields and m_busy decide in canSubmit() whether a sign-in may start, and refresh() brings
 * the buttons into line with them. A finished sign-in does not switch screens here: that is left
 * to the gate around this screen.
 */
#include "features/auth/login_screen.h"

#include "core/guarded_future.h"
#include "core/product_name.h"
#include "data/providers/app_context.h"
#include "data/repositories/auth_repository.h"
#include "features/auth/owner_sign_in_flow.h"
#include "features/auth/register_screen.h"
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/password_field.h"
#include "ui/primary_button.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kColumnWidth = 400;

// Comes without a parent; the layout it is added to gives it one. The buddy ties the label to its
// field, so the field has to exist before its label.
QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setProperty("textWeight", u"semibold"_s);
    label->setBuddy(buddy);
    return label;
}

QPushButton *textButton(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setProperty("variant", u"text"_s);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps Enter from pressing a side action as if it were the default button.
    button->setAutoDefault(false);
    return button;
}

// The rounded square with the point-of-sale sign above the product name.
QWidget *emblem()
{
    auto *box = new QFrame;
    box->setObjectName(u"loginEmblem"_s);
    box->setFixedSize(88, 88);
    box->setProperty("look", u"emblemLarge"_s);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MaterialIcon::label(u"point_of_sale"_s, 48, Qt::white), 0, Qt::AlignCenter);
    return box;
}

} // namespace

LoginScreen::LoginScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"loginScreen"_s);

    auto *scroll = new QScrollArea(this);
    // The page follows the width of the view, which lets the stretches below centre the column; it
    // scrolls when the window is too low.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from field to field
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *page = new QWidget;
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(24, 32, 24, 32);
    auto *column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    // With weights 1, 100 and 1 the column takes nearly all the width until it reaches its
    // maximum, and the sides share the rest. A page 1000 wide has 952 inside its margins: 400 for
    // the column and about 276 on each side.
    pageLayout->addStretch(1);
    pageLayout->addWidget(column, 100);
    pageLayout->addStretch(1);
    scroll->setWidget(page);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(emblem(), 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    addTitles(layout);
    addForm(layout);
    layout->addLayout(registerRow());
    layout->addStretch(1);

    connect(m_email, &QLineEdit::textChanged, this, &LoginScreen::refresh);
    connect(m_password, &QLineEdit::textChanged, this, &LoginScreen::refresh);
    // Enter in the email field only moves on; Enter in the password field signs in.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::onMasuk);
    connect(m_forgot, &QPushButton::clicked, this, &LoginScreen::onLupaSandi);
    connect(m_register, &QPushButton::clicked, this,
            [this] { m_navigator.push(new RegisterScreen(m_context, m_navigator)); });

    // Focus given to the screen as a whole lands in the email field. The refresh() after it sets
    // the buttons for the still empty form, as textChanged has not fired yet.
    setFocusProxy(m_email);
    refresh();
}

void LoginScreen::addTitles(QVBoxLayout *layout)
{
    auto *product = new QLabel(kProductName);
    product->setAlignment(Qt::AlignCenter);
    product->setProperty("textSize", u"hero"_s);
    product->setProperty("textWeight", u"bold"_s);
    layout->addWidget(product);
    layout->addSpacing(6);
    auto *tagline = new QLabel(u"Masuk untuk mulai berjualan"_s);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setProperty("role", u"muted"_s);
    layout->addWidget(tagline);
    layout->addSpacing(32);
}

void LoginScreen::addForm(QVBoxLayout *layout)
{
    m_email = new QLineEdit;
    m_email->setObjectName(u"emailField"_s);
    m_email->setPlaceholderText(kEmailHint);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    layout->addWidget(fieldLabel(u"Email"_s, m_email));
    layout->addSpacing(6);
    layout->addWidget(m_email);
    layout->addSpacing(16);

    m_password = new PasswordField;
    m_password->setObjectName(u"passwordField"_s);
    layout->addWidget(fieldLabel(u"Kata sandi"_s, m_password));
    layout->addSpacing(6);
    layout->addWidget(m_password);
    layout->addSpacing(4);

    m_forgot = textButton(u"Lupa kata sandi?"_s, u"forgotPasswordButton"_s);
    layout->addWidget(m_forgot, 0, Qt::AlignRight);
    layout->addSpacing(16);

    m_submit = new PrimaryButton(u"Masuk"_s);
    m_submit->setObjectName(u"signInButton"_s);
    layout->addWidget(m_submit);
    layout->addSpacing(20);
}

// The row has no parent widget until the constructor's addLayout() takes it in; the label and the
// button get theirs at that moment.
QLayout *LoginScreen::registerRow()
{
    auto *registerRow = new QHBoxLayout;
    registerRow->setSpacing(0);
    registerRow->addStretch(1);
    auto *question = new QLabel(u"Belum punya akun?"_s);
    question->setProperty("role", u"muted"_s);
    registerRow->addWidget(question);
    m_register = textButton(u"Daftar sekarang"_s, u"registerButton"_s);
    registerRow->addWidget(m_register);
    registerRow->addStretch(1);
    return registerRow;
}

// An email of nothing but spaces counts as empty, while spaces in a password are kept as typed.
// m_busy blocks a second sign-in while one is running.
bool LoginScreen::canSubmit() const
{
    return !m_email->text().trimmed().isEmpty() && !m_password->text().isEmpty() && !m_busy;
}

// Has to run after each change of the fields or of m_busy. The fields stay editable during a
// sign-in: typing comes through here again, and m_busy keeps the action empty.
void LoginScreen::refresh()
{
    m_submit->setLabel(m_busy ? u"Memproses…"_s : u"Masuk"_s);
    m_submit->setAction(canSubmit() ? PrimaryButton::Action([this] { onMasuk(); })
                                    : PrimaryButton::Action());
    m_forgot->setEnabled(!m_busy);
    m_register->setEnabled(!m_busy);
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void LoginScreen::onMasuk()
{
    // Checked here too, because Enter in the password field calls this directly, whatever action
    // the button holds.
    if (!canSubmit())
        return;
    setBusy(true);

    // A sign-in can outlive this screen (the gate replaces it as soon as the
    // computer is set up); the steps below are then dropped.
    QPointer<LoginScreen> self(this);
    // Runs only if the flow asks. If the screen is gone by then, the answer is no at once, so
    // nothing is wiped without the owner's consent.
    auto confirm = [self]() -> QFuture<bool> {
        return self ? self->confirmAccountSwitch() : QtFuture::makeReadyFuture(false);
    };
    // Both endings clear the busy state, so the form can be used again. The outcome itself is not
    // looked at.
    const auto done = guarded::then(
        OwnerSignInFlow::run(m_context, m_email->text().trimmed(), m_password->text(), confirm),
        this, [this](OwnerSignInFlow::Outcome) { setBusy(false); });
    // Hung on the step above rather than on the flow, so a failure in either ends up here.
    guarded::onFailed(done, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal masuk: "_s + error);
        setBusy(false);
    });
}

// Answers true only when the destructive button is pressed. Cancel gives false, and so does a
// dialog that ends without an answer.
QFuture<bool> LoginScreen::confirmAccountSwitch()
{
    auto *card = new DialogCard(u"Akun Berbeda Terdeteksi"_s);
    card->setObjectName(u"accountSwitchDialog"_s);
    // Index 0 puts the warning sign above what the card already holds. If the card's layout were
    // not a vertical box, the dialog would merely lack the sign.
    if (auto *cardLayout = qobject_cast<QVBoxLayout *>(card->layout())) {
        cardLayout->insertWidget(
            0, MaterialIcon::label(u"warning_amber"_s, 56, AppTheme::color(AppTheme::kOrange)), 0,
            Qt::AlignHCenter);
    }
    card->addText(u"Perangkat ini sebelumnya dipakai oleh akun member lain. Masuk dengan akun ini "
                  "akan MENGHAPUS semua data toko di perangkat ini (produk, stok, transaksi, "
                  "pelanggan, kasir) dan menggantinya dengan data kosong untuk akun ini.\n\n"
                  "Lanjutkan masuk dan hapus data lama?"_s);
    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"switchCancel"_s);
    // The doubled ampersand shows as one; a single one would be taken as a shortcut marker.
    QPushButton *wipe = card->addButton(u"Hapus && Lanjutkan"_s, DialogCard::Role::Destructive);
    wipe->setObjectName(u"switchConfirm"_s);
    // These handlers capture the card and not the screen, and look up the navigator at the click,
    // so they still work after the screen has been replaced.
    connect(cancel, &QPushButton::clicked, card,
            [card] { Navigator::of(card)->finish(card, false); });
    connect(wipe, &QPushButton::clicked, card, [card] { Navigator::of(card)->finish(card, true); });
    // The sign-in flow waits for this answer even when the screen is gone by
    // then, so the window's navigator carries it.
    return guarded::then(m_navigator.showDialog<bool>(card, {.dismissible = false}), &m_navigator,
                         [](const std::optional<bool> &yes) { return yes.value_or(false); });
}

// An address already typed in the form is used without asking again; the dialog comes up only when
// the field is blank.
void LoginScreen::onLupaSandi()
{
    const QString typed = m_email->text().trimmed();
    if (!typed.isEmpty()) {
        sendReset(typed);
        return;
    }
    guarded::then(askEmail(), this, [this](const std::optional<QString> &email) {
        // No value means the dialog was cancelled, an empty one that it was sent with a blank
        // field. Neither requests a mail.
        if (email && !email->isEmpty())
            sendReset(*email);
    });
}

QFuture<std::optional<QString>> LoginScreen::askEmail()
{
    auto *card = new DialogCard(u"Reset Kata Sandi"_s);
    card->setObjectName(u"resetPasswordDialog"_s);
    auto *field = new QLineEdit;
    field->setObjectName(u"resetEmailField"_s);
    field->setPlaceholderText(kEmailHint);
    field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    field->setMinimumWidth(320);
    card->body()->addWidget(fieldLabel(u"Email akun Anda"_s, field));
    card->body()->addWidget(field);
    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"resetCancel"_s);
    // The default button: Enter in the field sends as well.
    QPushButton *send = card->addButton(u"Kirim"_s, DialogCard::Role::Action);
    send->setObjectName(u"resetSend"_s);
    connect(cancel, &QPushButton::clicked, card, [card] { Navigator::of(card)->pop(card); });
    // The text is trimmed here, so a field of only spaces arrives as empty and the caller drops
    // it.
    connect(send, &QPushButton::clicked, card,
            [card, field] { Navigator::of(card)->finish(card, field->text().trimmed()); });
    field->setFocus();
    return m_navigator.showDialog<QString>(card);
}

// Both callers pass a trimmed address that is not empty. The request leaves m_busy alone, so
// signing in stays possible meanwhile. Both messages are tied to this screen and are dropped if it
// goes before the reply.
void LoginScreen::sendReset(const QString &email)
{
    const auto sent =
        guarded::then(m_context.authRepository().resetPassword(email), this, [this, email] {
            m_navigator.showMessage(u"Link reset kata sandi dikirim ke "_s + email +
                                        u". Cek kotak masuk Anda."_s,
                                    std::chrono::seconds(5));
        });
    guarded::onFailed(sent, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal kirim email reset: "_s + error);
    });
}

} // namespace warmika
