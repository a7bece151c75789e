/*
 * Shows the sign-up form and sends it to the auth service. The constructor builds the widgets,
 * then wires them, and from then on refresh() derives the error labels and the button from the
 * field texts and the busy flag, so no other validity state is kept. Submitting sets the busy flag
 * until the service answers; success leads through a dialog back to the screen below, and failure
 * leaves the form filled in for another try.
 */
#include "features/auth/register_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/auth_repository.h"
#include "features/auth/login_screen.h"
#include "ui/app_theme.h"
#include "ui/capitalised_field.h"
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
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kColumnWidth = 400;

// Starts hidden, and refresh() alone decides when it shows. It has no parent until addField() puts
// it in the layout.
QLabel *errorLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setProperty("role", u"error"_s);
    label->setProperty("textSize", u"caption"_s);
    label->hide();
    return label;
}

} // namespace

RegisterScreen::RegisterScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"registerScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The bar sits outside the scroll area, so the way back stays in view however far the form is
    // scrolled.
    outer->addWidget(backBar());

    auto *scroll = new QScrollArea;
    // Lets the page follow the width of the window; otherwise it would keep its own size and the
    // column could not adapt.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from field to field
    outer->addWidget(scroll, 1);
    auto *page = new QWidget;
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(24, 8, 24, 32);
    auto *column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    pageLayout->addStretch(1);
    // The stretch of 100 against 1 gives the column nearly all the room until it reaches its
    // maximum; the rest is then split between the sides, which centres it. A page 1000 wide has
    // 952 inside its margins: the column stops at 400 and each side gets 276.
    pageLayout->addWidget(column, 100);
    pageLayout->addStretch(1);
    scroll->setWidget(page);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *heading = new QLabel(u"Buat Akun Baru"_s);
    heading->setProperty("role", u"headline"_s);
    heading->setProperty("textSize", u"display"_s);
    layout->addWidget(heading);
    layout->addSpacing(24);

    addFields(layout);
    layout->addSpacing(8);
    m_submit = new PrimaryButton(u"Daftar"_s);
    m_submit->setObjectName(u"registerSubmitButton"_s);
    layout->addWidget(m_submit);
    layout->addSpacing(16);
    auto *terms = new QLabel(u"Dengan mendaftar Anda menyetujui syarat & ketentuan."_s);
    terms->setAlignment(Qt::AlignCenter);
    terms->setWordWrap(true);
    terms->setProperty("role", u"caption"_s);
    layout->addWidget(terms);
    layout->addStretch(1);

    // Wiring comes after all widgets exist, because refresh() uses the error labels and the submit
    // button without checking them. The direct call below gives the empty form its first state.
    followFields();
    // Giving the screen the focus puts the cursor in the name field.
    setFocusProxy(m_name);
    refresh();
}

QWidget *RegisterScreen::backBar()
{
    // A plain top bar with nothing but the way back.
    auto *bar = new QWidget;
    bar->setFixedHeight(56);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    auto *back = new QToolButton;
    back->setObjectName(u"backButton"_s);
    back->setIcon(MaterialIcon::icon(u"arrow_back"_s, AppTheme::color(AppTheme::kOnSurface), 24));
    back->setIconSize(QSize(24, 24));
    back->setToolTip(u"Kembali"_s);
    back->setAutoRaise(true);
    back->setProperty("look", u"plainBack"_s);
    back->setFixedSize(48, 48);
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QToolButton::clicked, this, [this] { m_navigator.pop(this); });
    barLayout->addWidget(back);
    barLayout->addStretch(1);
    return bar;
}

void RegisterScreen::addFields(QVBoxLayout *layout)
{
    // The gaps are fixed items that stay when an error label is hidden: a field with an error
    // label keeps 4 + 16 = 20 below it, the others 16. The buddy link lets assistive tools name
    // the field by its caption.
    auto addField = [layout](const QString &label, QLineEdit *field, QLabel *error = nullptr) {
        auto *caption = new QLabel(label);
        caption->setProperty("textWeight", u"semibold"_s);
        caption->setBuddy(field);
        layout->addWidget(caption);
        layout->addSpacing(6);
        layout->addWidget(field);
        if (error) {
            layout->addSpacing(4);
            layout->addWidget(error);
        }
        layout->addSpacing(16);
    };

    m_name = new QLineEdit;
    m_name->setObjectName(u"nameField"_s);
    addField(u"Nama lengkap"_s, m_name);

    m_phone = new QLineEdit;
    m_phone->setObjectName(u"phoneField"_s);
    m_phone->setPlaceholderText(u"08xxxxxxxxxx"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Digits only, so a plus sign or a space cannot be typed. The pattern also matches an empty
    // text, and canSubmit() does not ask for a number, so this field is optional.
    m_phone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_phone));
    addField(u"No HP / WhatsApp"_s, m_phone);

    m_email = new QLineEdit;
    m_email->setObjectName(u"emailField"_s);
    // The same hint as on the login screen, so the two cannot drift apart.
    m_email->setPlaceholderText(LoginScreen::kEmailHint);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    addField(u"Email"_s, m_email);

    m_password = new PasswordField;
    m_password->setObjectName(u"passwordField"_s);
    m_passwordError = errorLabel(u"Minimal 6 karakter"_s, u"passwordError"_s);
    addField(u"Kata sandi"_s, m_password, m_passwordError);

    m_repeat = new PasswordField;
    m_repeat->setObjectName(u"repeatPasswordField"_s);
    m_repeatError = errorLabel(u"Kata sandi tidak cocok"_s, u"repeatPasswordError"_s);
    addField(u"Ulangi kata sandi"_s, m_repeat, m_repeatError);
}

void RegisterScreen::followFields()
{
    capitaliseWordsAsTyped(m_name);
    // The casts are needed because a braced list must have a single element type. Listening to
    // every field keeps the button and the errors right whichever one is edited.
    for (QLineEdit *field : {m_name, m_phone, m_email, static_cast<QLineEdit *>(m_password),
                             static_cast<QLineEdit *>(m_repeat)})
        connect(field, &QLineEdit::textChanged, this, &RegisterScreen::refresh);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_phone->setFocus(); });
    connect(m_phone, &QLineEdit::returnPressed, this, [this] { m_email->setFocus(); });
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { m_repeat->setFocus(); });
    // Return in the last field submits; in the earlier ones it only moves on.
    connect(m_repeat, &QLineEdit::returnPressed, this, &RegisterScreen::onDaftar);
}

bool RegisterScreen::canSubmit() const
{
    // Name and email must hold more than spaces, but passwords are counted and compared exactly as
    // typed, since a space can be part of one. "abc12" is refused with 5 characters, "abc123"
    // passes with 6. The busy flag blocks a second request while the first is open.
    return !m_name->text().trimmed().isEmpty() && !m_email->text().trimmed().isEmpty() &&
           m_password->text().size() >= kMinimumPasswordLength &&
           m_repeat->text() == m_password->text() && !m_busy;
}

void RegisterScreen::refresh()
{
    const qsizetype length = m_password->text().size();
    // An untouched field shows no error although it cannot be submitted: length 0 stays quiet, 1
    // to 5 shows the label, 6 clears it.
    const bool tooShort = length > 0 && length < kMinimumPasswordLength;
    m_passwordError->setVisible(tooShort);
    AppTheme::setProperty(m_password, "error", tooShort);
    // Judged again when either password changes, so correcting the first one can raise or clear
    // the error under the second.
    const bool mismatch = !m_repeat->text().isEmpty() && m_repeat->text() != m_password->text();
    m_repeatError->setVisible(mismatch);
    AppTheme::setProperty(m_repeat, "error", mismatch);

    m_submit->setLabel(m_busy ? u"Memproses…"_s : u"Daftar"_s);
    // An empty action stands for "cannot submit"; it is set anew on each refresh so that it
    // follows the fields and the busy flag.
    m_submit->setAction(canSubmit() ? PrimaryButton::Action([this] { onDaftar(); })
                                    : PrimaryButton::Action());
}

void RegisterScreen::setBusy(bool busy)
{
    // The flag goes first, because refresh() reads it for the label and the action.
    m_busy = busy;
    refresh();
}

void RegisterScreen::onDaftar()
{
    // Return in the repeat field arrives here without passing the button, so the conditions are
    // checked again.
    if (!canSubmit())
        return;
    // Set before the request goes out, so that a second Return finds canSubmit() false.
    setBusy(true);
    // The screen may be closed while the service answers; then nothing more
    // happens.
    const auto done = guarded::then(
        m_context.authRepository().signUp(m_email->text().trimmed(), m_name->text().trimmed(),
                                          m_password->text(), m_phone->text().trimmed()),
        this, [this] {
            setBusy(false);
            showCheckEmail();
        });
    guarded::onFailed(done, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal daftar: "_s + error);
        setBusy(false);
    });
}

void RegisterScreen::showCheckEmail()
{
    auto *card = new DialogCard(u"Cek email Anda"_s);
    card->setObjectName(u"checkEmailDialog"_s);
    // The icon goes above what the card already holds. With any other kind of layout the dialog
    // simply appears without it.
    if (auto *cardLayout = qobject_cast<QVBoxLayout *>(card->layout())) {
        cardLayout->insertWidget(
            0, MaterialIcon::label(u"mark_email_unread"_s, 56, AppTheme::color(AppTheme::kPrimary)),
            0, Qt::AlignHCenter);
    }
    card->addText(u"Kami sudah mengirim tautan konfirmasi ke email Anda.\n\n"
                  "Konfirmasi dulu sebelum masuk."_s);
    QPushButton *ok = card->addButton(u"OK"_s, DialogCard::Role::Action);
    ok->setObjectName(u"checkEmailOk"_s);
    // Finishing the card completes the future awaited below.
    connect(ok, &QPushButton::clicked, card, [card] { Navigator::of(card)->finish(card, true); });

    // The dialog cannot be dismissed, so the user has to press OK to move on. The answer itself is
    // ignored: however the dialog ends, this screen closes.
    guarded::then(m_navigator.showDialog<bool>(card, {.dismissible = false}), this,
                  [this](const std::optional<bool> &) {
                      // Back to the login screen below.
                      m_navigator.pop(this);
                  });
}

} // namespace warmika
