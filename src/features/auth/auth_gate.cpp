#include "features/auth/auth_gate.h"

#include "core/build_config.h"
#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/providers/sync_status.h"
#include "features/auth/join_shop_screen.h"
#include "ui/app_theme.h"
#include "ui/fade_transition.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Off unless asked for (QT_LOGGING_RULES="warmika.gate.info=true"): names each
// screen the gate shows, so a check of an installed copy can tell from outside
// that the program reached its first screen.
Q_LOGGING_CATEGORY(lcGate, "warmika.gate", QtWarningMsg)

// The notice of a build made without the backend's address and key. It has no
// controls: there is nothing the user can do about it from inside.
QWidget *notConfiguredScreen()
{
    auto *page = new QWidget;
    page->setObjectName(u"notConfiguredScreen"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    layout->addStretch(1);
    QLabel *icon =
        MaterialIcon::label(u"cloud_off"_s, 64, AppTheme::color(AppTheme::kOnSurfaceVariant), page);
    icon->setObjectName(u"notConfiguredIcon"_s);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto *title = new QLabel(u"Supabase belum dikonfigurasi."_s, page);
    title->setObjectName(u"notConfiguredTitle"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setProperty("role", u"title"_s);
    layout->addWidget(title);
    auto *hint = new QLabel(
        u"Jalankan app dengan "_s + QString::fromUtf8(buildconfig::kEnvFileOption), page);
    hint->setObjectName(u"notConfiguredHint"_s);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hint->setProperty("role", u"muted"_s);
    layout->addWidget(hint);
    layout->addStretch(1);
    return page;
}

QWidget *splashScreen()
{
    QWidget *page = ProgressSpinner::centredPage(u"splashSpinner"_s, 48);
    page->setObjectName(u"splashScreen"_s);
    return page;
}

// Stands in for a screen whose feature has not been wired in.
QWidget *standIn(const QString &title, const QString &objectName)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KasirAppBar(title, page));
    auto *text = new QLabel(title, page);
    text->setAlignment(Qt::AlignCenter);
    text->setProperty("role", u"muted"_s);
    layout->addWidget(text, 1);
    return page;
}

} // namespace

AuthGate::AuthGate(AppContext &context, Screens screens, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_screens(std::move(screens))
{
    setObjectName(u"authGate"_s);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // A build without a backend never touches the database: the flag is not
    // even created then.
    if (m_context.isSupabaseConfigured()) {
        ComputedFlag &flag = m_context.deviceSetup();
        connect(&flag, &ComputedFlag::changed, this, &AuthGate::rebuild);
        flag.ensureComputed();
        connect(&m_context.syncStatus(), &SyncStatus::changed, this, &AuthGate::rebuild);
    }
    rebuild();
}

AuthGate::Outcome AuthGate::decide()
{
    if (!m_context.isSupabaseConfigured())
        return Outcome::NotConfigured;
    ComputedFlag &flag = m_context.deviceSetup();
    if (!flag.hasSettled())
        return Outcome::Splash;
    // A store that cannot be read is not an error here: the owner logs in.
    if (flag.failed())
        return Outcome::Login;
    if (!*flag.value())
        return Outcome::Login;
    // The sharing reads the file's state first: a moment.
    const SyncState &sync = m_context.syncStatus().value();
    if (sync.phase == SyncState::Phase::Starting)
        return m_built && m_outcome != Outcome::Splash ? m_outcome : Outcome::Splash;
    if (sync.isJoining() && !m_joinSkipped)
        return Outcome::JoiningShop;
    return Outcome::UserSelection;
}

void AuthGate::rebuild()
{
    const Outcome next = decide();
    if (m_built && next == m_outcome)
        return; // recomputing, or the same answer again: keep the screen as it is
    if (m_built)
        FadeTransition::start(this);
    QWidget *screen = build(next);
    // Taken before the stack adopts it: reparenting forgets the focused field.
    QWidget *chosen = screen->focusWidget();
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    if (m_current) {
        m_stack->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = screen;
    m_outcome = next;
    m_built = true;
    qCInfo(lcGate, "screen %s", qUtf8Printable(screen->objectName()));
    // The new screen takes the keyboard (the login its "Email" field, through
    // its focus proxy) unless something lies above the gate.
    const Navigator *navigator = Navigator::of(this);
    if (chosen)
        chosen->setFocus();
    else if (!navigator || navigator->isOnTop(this))
        screen->setFocus(Qt::OtherFocusReason);
    Q_EMIT outcomeChanged(next);
}

QWidget *AuthGate::build(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NotConfigured:
        return notConfiguredScreen();
    case Outcome::Splash:
        return splashScreen();
    case Outcome::Login:
        return m_screens.login ? m_screens.login() : standIn(u"Masuk"_s, u"loginStandIn"_s);
    case Outcome::JoiningShop:
        if (const Navigator *navigator = Navigator::of(this)) {
            return new JoinShopScreen(m_context.syncStatus(), navigator->keyHub(), [this] {
                m_joinSkipped = true;
                rebuild();
            });
        }
        return splashScreen();
    case Outcome::UserSelection:
        return m_screens.userSelection ? m_screens.userSelection()
                                       : standIn(u"Pilih Pengguna"_s, u"userSelectionStandIn"_s);
    }
    return nullptr;
}

} // namespace warmika
