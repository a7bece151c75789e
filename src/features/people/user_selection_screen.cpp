/*
 * Offers a tile for the owner and one for each active cashier, and opens the cashier screen after
 * a correct PIN. Tiles are rebuilt on each change of the live query, with the keyboard focus
 * carried over to the same person. A cashier's tile leads to a PIN check; the owner's leads to a
 * check, to creating a first PIN, or through "Lupa PIN?" to a reset with sign-out. Each path is a
 * chain of futures that asks stillShown() before it enters a session or changes screens, and
 * reports failures as a message.
 */
#include "features/people/user_selection_screen.h"

#include "core/guarded_future.h"
#include "core/product_name.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/people/cashier_tile_grid.h"
#include "features/people/pin_dialogs.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// A tile is a flat card button with an icon, a name of at most two lines and a role.
class PersonTile : public QPushButton
{
public:
    PersonTile(const QString &iconName, const QString &label, const QString &subLabel,
               QWidget *parent = nullptr)
        : QPushButton(parent)
    {
        setProperty("variant", u"outlined"_s);
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        // The 12 pixels on the left and right are the 24 that elideName() subtracts from the
        // tile's width; the two must change together.
        column->setContentsMargins(12, 16, 12, 16);
        column->setSpacing(6);
        column->addStretch();
        auto *icon = MaterialIcon::label(iconName, 40, QColor(AppTheme::kNavy), this);
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        m_name = new QLabel(this);
        m_name->setObjectName(u"tileName"_s);
        m_name->setAlignment(Qt::AlignCenter);
        m_name->setWordWrap(true);
        m_name->setProperty("role", u"title"_s);
        // Kept apart from the label, whose text is replaced by a shortened form. Each resize
        // starts again from the full name, so a tile that grows gets its lost letters back.
        m_fullName = label;
        m_name->setText(label);
        column->addWidget(m_name);
        auto *role = new QLabel(subLabel, this);
        role->setAlignment(Qt::AlignCenter);
        role->setProperty("role", u"muted"_s);
        column->addWidget(role);
        column->addStretch();
        // Lets clicks on the icon and the texts through to the button beneath them.
        for (QLabel *l : {icon, m_name, role})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The full name, so that assistive tools are not given the shortened one.
        setAccessibleName(label);
    }

protected:
    // The room for the name is known only once the tile has a size, so the text is fitted here and
    // again at each new width.
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        elideName();
    }

private:
    // At most two lines, the rest cut with an ellipsis.
    void elideName()
    {
        const QFontMetrics metrics(m_name->font());
        // A tile 200 pixels wide leaves 176 for the text. The lower bound of 10 keeps the width
        // positive for a tile that has hardly any size yet.
        const int width = std::max(10, this->width() - 24);
        QString shown;
        QString rest = m_fullName;
        for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
            // The second line takes everything that is left. The ellipsis appears only if that is
            // too wide, and the loop ends here in either case.
            if (line == 1) {
                shown += u'\n' + metrics.elidedText(rest, Qt::ElideRight, width);
                break;
            }
            int fit = rest.size();
            // Shortens the first line one character at a time until it fits, but keeps at least
            // one, so even a very narrow tile shows something.
            while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > width)
                --fit;
            if (fit < rest.size()) {
                // Moves the break back to a space. If "Budi Sa" is all that fits of "Budi
                // Santoso", the last space is at 4 and the lines become "Budi" and "Santoso".
                // Looking one character further allows a break right after a word that just fits.
                // A first word too long for the line has no such space and is cut where the room
                // ends.
                const int space = rest.left(fit + 1).lastIndexOf(u' ');
                if (space > 0)
                    fit = space;
            }
            shown = rest.left(fit).trimmed();
            rest = rest.mid(fit).trimmed();
        }
        // The line break has been chosen above, so the label must not wrap the text a second time
        // into more lines.
        m_name->setWordWrap(false);
        m_name->setText(shown);
    }

    QLabel *m_name;
    QString m_fullName;
};

} // namespace

UserSelectionScreen::UserSelectionScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"userSelectionScreen"_s);
    setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: the tiles are, and scroll into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll, 1);

    // The content stays a readable column in the middle of a wide window.
    auto *viewport = new QWidget;
    scroll->setWidget(viewport);
    auto *centre = new QHBoxLayout(viewport);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(viewport);
    page->setMaximumWidth(880);
    centre->addWidget(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 48, 24, 24);
    column->setSpacing(24);

    column->addLayout(header(page));
    column->addWidget(tilesPage(page));
    column->addStretch();

    // The owner's sign-out at the foot of the screen.
    if (const auto &logoutButton = m_navigator.appRoutes().logoutButton) {
        m_logout = logoutButton(this);
        if (m_logout)
            outer->addWidget(m_logout, 0, Qt::AlignHCenter);
        outer->addSpacing(16);
    }

    // Started last, since rebuildTiles() needs the grid and the page from tilesPage(). The direct
    // call shows the present state without waiting for a signal.
    m_cashiers = m_context.cashierRepository().watchActiveCashiers();
    connect(m_cashiers.get(), &LiveQueryBase::changed, this, &UserSelectionScreen::rebuildTiles);
    rebuildTiles();
}

UserSelectionScreen::~UserSelectionScreen() = default;

QLayout *UserSelectionScreen::header(QWidget *page)
{
    // Emblem, product name and the question of the day.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *emblem = MaterialIcon::label(u"point_of_sale"_s, 28, Qt::white, page);
    emblem->setFixedSize(48, 48);
    emblem->setAlignment(Qt::AlignCenter);
    emblem->setProperty("look", u"emblem"_s);
    header->addWidget(emblem);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *product = new QLabel(kProductName, page);
    product->setProperty("role", u"headline"_s);
    titles->addWidget(product);
    auto *question = new QLabel(u"Siapa yang bertugas hari ini?"_s, page);
    question->setProperty("role", u"muted"_s);
    titles->addWidget(question);
    header->addLayout(titles);
    header->addStretch();
    return header;
}

ListPage *UserSelectionScreen::tilesPage(QWidget *page)
{
    // The grid, or in its place a running bar or the failure.
    m_grid = new CashierTileGrid;
    m_grid->setObjectName(u"userTiles"_s);
    m_page = new ListPage(u"users"_s, m_grid, page);
    m_page->setBusy(ListPage::Busy::Bar);
    // The bar is limited to 200 pixels and centred, so that it does not run across the whole
    // column.
    m_page->busyIndicator()->setMaximumWidth(200);
    m_page->layout()->setAlignment(m_page->busyIndicator(), Qt::AlignHCenter);
    m_page->setFailedWhat(u"pengguna"_s);
    m_page->message()->setProperty("role", u"error"_s);
    m_page->message()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return m_page;
}

void UserSelectionScreen::rebuildTiles()
{
    // The owner's tile is always there: the grid is never empty.
    m_page->follow(*m_cashiers, 1);
    // While the page shows its bar or the failure, the tiles are left as they are; the query's
    // value is read only in the List state.
    if (m_page->state() != ListPage::State::List)
        return;
    // The keyboard stays where it was: on the same person's tile when the list
    // changes, or on the first tile while the screen itself holds the focus.
    QWidget *focus = QApplication::focusWidget();
    // Taken before setTiles() replaces the tiles. The old tile itself cannot be focused again, so
    // the person's id is what links it to its successor.
    const bool onTile = focus && m_grid->tiles().contains(focus);
    const QString focusedPerson = onTile ? focus->property("person").toString() : QString();
    // Focus elsewhere, for instance on the sign-out button, is not pulled away by a change in the
    // list. Without a focused tile the screen claims the keyboard only if it is the topmost one,
    // so a dialog above it keeps its input.
    const bool takeFocus = onTile || ((!focus || focus == this || focus->isAncestorOf(this)) &&
                                      m_navigator.isOnTop(this));

    QList<QWidget *> tiles;
    tiles << makeTile(u"ownerTile"_s, u"admin_panel_settings"_s, u"Pemilik"_s, u"Akses penuh"_s,
                      [this] { enterAsPemilik(); });
    // A fixed key for the owner, as the cashiers' ids are for them, so that the focus can find
    // this tile again after a rebuild.
    tiles.constLast()->setProperty("person", u"owner"_s);
    for (const Cashier &cashier : m_cashiers->value()) {
        tiles << makeTile(u"cashierTile"_s, u"person"_s, cashier.name, u"Kasir"_s,
                          [this, cashier] { enterAsKasir(cashier); });
        tiles.constLast()->setProperty("person", cashier.id);
    }
    m_grid->setTiles(tiles);
    // Tab goes through the tiles in reading order, then to the sign-out.
    for (qsizetype i = 1; i < tiles.size(); ++i)
        setTabOrder(tiles.at(i - 1), tiles.at(i));
    if (m_logout)
        setTabOrder(tiles.constLast(), m_logout);
    if (!takeFocus)
        return;
    // The first tile, the owner's, is the fallback when nobody was focused or when the focused
    // person is no longer in the list.
    QWidget *target = tiles.constFirst();
    for (QWidget *tile : std::as_const(tiles)) {
        if (!focusedPerson.isEmpty() && tile->property("person").toString() == focusedPerson)
            target = tile;
    }
    target->setFocus(Qt::OtherFocusReason);
}

QWidget *UserSelectionScreen::makeTile(const QString &objectName, const QString &iconName,
                                       const QString &label, const QString &subLabel,
                                       std::function<void()> onClicked)
{
    auto *tile = new PersonTile(iconName, label, subLabel);
    tile->setObjectName(objectName);
    connect(tile, &QPushButton::clicked, this, std::move(onClicked));
    return tile;
}

// Asked after each wait on a repository that could lead to a new session or screen, because the
// user may have left in the meantime and a late answer must not move them.
bool UserSelectionScreen::stillShown() const
{
    return m_navigator.isShown(this);
}

void UserSelectionScreen::enterAsKasir(const Cashier &cashier)
{
    const auto pin = PinDialogs::askPin(m_navigator, u"PIN — "_s + cashier.name, u"Masukkan PIN"_s);
    // The cashier is copied into the handler: the reference belongs to the clicked tile, which a
    // change in the list can replace while the dialog is open.
    guarded::then(pin, this, [this, cashier](const std::optional<QString> &pin) {
        // This dialog accepts an empty field, so an empty text has to be caught here along with a
        // cancelled dialog.
        if (!pin || pin->isEmpty())
            return;
        const auto checked =
            guarded::then(m_context.cashierRepository().verifyPin(cashier.id, *pin), this,
                          [this, cashier](bool ok) {
                              if (!stillShown())
                                  return;
                              if (!ok) {
                                  m_navigator.showMessage(u"PIN salah. Coba lagi."_s);
                                  return;
                              }
                              // The session comes first, because the next step builds the cashier
                              // screen, which should find the person already on duty.
                              m_context.cashierSession().enterAsCashier(cashier);
                              // Without this route the session is entered but the screen stays
                              // where it is.
                              if (const auto &counter = m_navigator.appRoutes().cashierScreen)
                                  m_navigator.replace(counter());
                          });
        showFailure(checked);
    });
}

void UserSelectionScreen::enterAsPemilik()
{
    // Asks the repository at the time of the click and not the ownerPinSet flag, so the choice
    // between checking and creating a PIN does not depend on a value computed earlier.
    const auto asked =
        guarded::then(m_context.settingsRepository().hasOwnerPin(), this, [this](bool hasPin) {
            if (!stillShown())
                return;
            if (hasPin)
                verifyOwnerPin();
            else
                setupOwnerPin();
        });
    showFailure(asked);
}

void UserSelectionScreen::verifyOwnerPin()
{
    guarded::then(PinDialogs::askOwnerPin(m_navigator), this,
                  [this](const std::optional<OwnerPinResult> &result) {
                      if (!result)
                          return;
                      // Tested before the PIN is used, since a forgot result carries an empty one.
                      // In the remaining case the dialog guarantees that the PIN is not empty.
                      if (result->forgot) {
                          logoutAndReset();
                          return;
                      }
                      const auto checked =
                          guarded::then(m_context.settingsRepository().verifyOwnerPin(result->pin),
                                        this, [this](bool ok) {
                                            if (!stillShown())
                                                return;
                                            if (ok)
                                                goToCashierAsPemilik();
                                            else
                                                m_navigator.showMessage(u"PIN salah. Coba lagi."_s);
                                        });
                      showFailure(checked);
                  });
}

void UserSelectionScreen::setupOwnerPin()
{
    guarded::then(
        PinDialogs::askNewOwnerPin(m_navigator), this, [this](const std::optional<QString> &pin) {
            // Length and repetition were checked by the dialog, which returns a PIN only if both
            // hold, so any value that arrives is stored as it is.
            if (!pin)
                return;
            const auto stored =
                guarded::then(m_context.settingsRepository().setOwnerPin(*pin), this, [this] {
                    // Done before the stillShown() test, because the PIN is stored by now whether
                    // or not this screen is still there, and other users of the flag need to learn
                    // of it.
                    m_context.ownerPinSet().markStale();
                    if (!stillShown())
                        return;
                    m_navigator.showMessage(u"PIN Pemilik berhasil dibuat. Silakan masuk."_s);
                    // The owner has just typed the new PIN twice and is let in without being asked
                    // for it again.
                    goToCashierAsPemilik();
                });
            showFailure(stored);
        });
}

// Shared end of both owner paths. It does no checking itself, so it may be called only after the
// PIN was verified or newly stored.
void UserSelectionScreen::goToCashierAsPemilik()
{
    m_context.cashierSession().enterAsOwner();
    if (const auto &counter = m_navigator.appRoutes().cashierScreen)
        m_navigator.replace(counter());
}

// The way out for an owner who has forgotten the PIN. After a confirmation the PIN and the device
// setup are cleared, then the account is signed out, and at last the navigator goes back to the
// start. Signing in to the account again takes the place of the old PIN, so these steps belong
// together.
void UserSelectionScreen::logoutAndReset()
{
    const auto answer = m_navigator.confirm(
        {u"Reset PIN Pemilik?"_s,
         u"Anda akan keluar dari akun ini. Setelah login ulang, Anda bisa membuat PIN "
         u"Pemilik baru."_s,
         u"Ya, Keluar"_s, true});
    guarded::then(answer, this, [this](bool yes) {
        if (!yes)
            return;
        const auto signedOut = guarded::then(
            m_context.settingsRepository().clearOwnerPinAndDeviceSetup(), this, [this] {
                // Looked up only after the clearing is done. With no sign-out route a finished
                // future stands in, so the following step runs in both cases.
                const auto &signOut = m_navigator.appRoutes().signOut;
                return signOut ? signOut() : QtFuture::makeReadyFuture();
            });
        const auto done = guarded::then(signedOut, this, [this] {
            // Both flags describe data that was just cleared, so they are marked before the start
            // screen is built and even if this screen has gone; only the navigation depends on it
            // still being shown.
            m_context.deviceSetup().markStale();
            m_context.ownerPinSet().markStale();
            if (stillShown())
                m_navigator.resetToHome();
        });
        guarded::onFailed(done, this, [this](const QString &error) {
            if (stillShown())
                m_navigator.showMessage(u"Gagal: "_s + error);
        });
    });
}

// Common ending for the steps of the PIN paths. It takes a QFuture<void>, so a step handed to it
// must deal with its own result and leave only success or failure to report.
void UserSelectionScreen::showFailure(const QFuture<void> &step)
{
    guarded::onFailed(step, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal: "_s + error);
    });
}

} // namespace warmika
