/*
 * Builds the owner's side menu and starts the flow behind each entry. The constructor lays out the
 * header, a notice about a failed backup if one is still unseen, and a scrolling list that
 * addEntries() fills from the navigator's routes. A click runs the member function given to
 * addEntry(), which closes the drawer through closeAndTakeHost() and then calls its route, either
 * showing the screen that comes back or, for the logout, handing over the host screen. m_entries
 * holds the rows in the order shown and serves the arrow keys, the Tab cycle and the first focus
 * alike, so the list has to be complete before those are set up.
 */
#include "features/shell/owner_drawer.h"

#include "core/product_name.h"
#include "data/providers/app_context.h"
#include "data/providers/backup_service.h"
#include "ui/app_theme.h"
#include "ui/arrow_key_focus.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/notice_strip.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// A backup that failed by itself, told to the owner here instead of at the
// counter.
QWidget *backupFailureNotice(const QString &failure, QWidget *parent)
{
    return noticeStrip(
        u"drawerBackupNotice"_s, u"error_outline"_s,
        failure + u"\nBuka Pengaturan Toko › Cadangan Data untuk mencadangkan sekarang."_s,
        {AppTheme::color(AppTheme::kErrorContainer), AppTheme::color(AppTheme::kError),
         AppTheme::color(AppTheme::kInk), false, 13},
        parent, u"Cadangan data gagal"_s, u"drawerBackupFailure"_s);
}

} // namespace

OwnerDrawer::OwnerDrawer(AppContext &context, Navigator &navigator, std::function<void()> close,
                         QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_close(std::move(close))
{
    setObjectName(u"ownerDrawer"_s);
    // A plain QWidget subclass does not paint a style sheet background by itself; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("look", u"drawer"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(header());

    // Shown once: the next time the drawer opens it is gone.
    BackupService &backups = m_context.backupService();
    backups.ensureLoaded();
    if (const std::optional<QString> failure = backups.unseenFailure()) {
        column->addWidget(backupFailureNotice(*failure, this));
        // Marked once the notice has been built. `failure` holds its own QString, so marking
        // cannot change the text on show, and without this call the same notice would return at
        // the next opening.
        backups.markFailureSeen();
    }

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the entries are the stops
    auto *listHost = new QWidget;
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(0, 8, 0, 8);
    m_list->setSpacing(0);
    scroll->setWidget(listHost);
    column->addWidget(scroll, 1);

    // Needs m_list, made just above. The stretch follows the entries so that spare height gathers
    // below them instead of spreading the rows apart.
    addEntries();
    m_list->addStretch(1);

    // Up and Down move through the entries, Enter or Space opens one, Esc
    // (the cashier screen's) closes the drawer.
    auto *arrows = new ArrowKeyFocus(this);
    // The list is copied here, so an entry added after this point would be missing from the arrow
    // keys.
    arrows->setItems({m_entries.begin(), m_entries.end()});
    setFocusPolicy(Qt::StrongFocus);
    // With no entry to pass the focus to, the drawer keeps it itself, which the StrongFocus policy
    // allows.
    if (!m_entries.isEmpty())
        setFocusProxy(m_entries.constFirst());
}

QWidget *OwnerDrawer::header()
{
    auto *header = new QWidget(this);
    header->setObjectName(u"drawerHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setProperty("look", u"drawerHeader"_s);
    header->setMinimumHeight(152);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 16, 16, 14);
    headerColumn->setSpacing(4);
    headerColumn->addStretch(1);
    headerColumn->addWidget(MaterialIcon::label(u"point_of_sale"_s, 36, Qt::white, header));
    headerColumn->addSpacing(6);
    auto *title = new QLabel(kProductName, header);
    title->setObjectName(u"drawerTitle"_s);
    title->setProperty("role", u"ink"_s);
    title->setProperty("textSize", u"headline"_s);
    title->setProperty("textWeight", u"bold"_s);
    headerColumn->addWidget(title);
    auto *subtitle = new QLabel(u"Menu Pemilik"_s, header);
    subtitle->setObjectName(u"drawerSubtitle"_s);
    subtitle->setProperty("role", u"ink"_s);
    subtitle->setProperty("textSize", u"small"_s);
    headerColumn->addWidget(subtitle);
    return header;
}

void OwnerDrawer::addEntries()
{
    // Every entry joins in its place once its route is filled in.
    const AppRoutes &routes = m_navigator.appRoutes();
    // The open methods call their route without testing it, and calling an empty std::function
    // throws. The test made here is what keeps a click from reaching an unset route, so a new
    // entry needs one as well.
    if (routes.productList) {
        addEntry(u"drawerProducts"_s, u"inventory_2"_s, u"Kelola Produk"_s,
                 &OwnerDrawer::openProducts);
    }
    if (routes.cashierManagement) {
        addEntry(u"drawerCashiers"_s, u"badge"_s, u"Kelola Kasir"_s,
                 &OwnerDrawer::openCashierManagement);
    }
    if (routes.customerList)
        addEntry(u"drawerCustomers"_s, u"people"_s, u"Pelanggan"_s, &OwnerDrawer::openCustomers);
    if (routes.salesHistory) {
        addEntry(u"drawerSalesHistory"_s, u"receipt_long"_s, u"Riwayat Penjualan"_s,
                 &OwnerDrawer::openSalesHistory);
    }
    if (routes.reports)
        addEntry(u"drawerReports"_s, u"bar_chart"_s, u"Laporan"_s, &OwnerDrawer::openReports);
    // The divider separates the management screens from the group below; with none of them listed
    // it would stand at the very top, so it is left out.
    if (!m_entries.isEmpty())
        addDivider();
    if (routes.updateInfo) {
        addEntry(u"drawerUpdateInfo"_s, u"system_update"_s, u"Info Update Sistem"_s,
                 &OwnerDrawer::openUpdateInfo);
    }
    if (routes.storeSettings) {
        addEntry(u"drawerStoreSettings"_s, u"store"_s, u"Pengaturan Toko"_s,
                 &OwnerDrawer::openStoreSettings);
    }
    if (routes.userSelection) {
        addEntry(u"drawerUserSelection"_s, u"switch_account"_s, u"Pilih Pengguna"_s,
                 &OwnerDrawer::openUserSelection);
    }
    // The divider is added together with the logout entry, so the list does not end in a stray
    // line when either condition fails.
    if (m_context.isSupabaseConfigured() && routes.ownerLogout) {
        addDivider();
        addEntry(u"drawerLogout"_s, u"logout"_s, u"Keluar"_s, &OwnerDrawer::logOut, true);
    }
}

// Moves the focus one entry on or back and wraps at both ends. When the focus is not on an entry,
// the cast or the search gives no match and `at` is -1: Tab then goes to the first entry,
// Shift+Tab to the last.
bool OwnerDrawer::focusNextPrevChild(bool next)
{
    // Tab goes round the entries: the screen under the scrim is out of reach.
    if (m_entries.isEmpty())
        return false;
    QWidget *focus = QApplication::focusWidget();
    const auto at = m_entries.indexOf(qobject_cast<QPushButton *>(focus));
    const qsizetype count = m_entries.size();
    // Going back adds count - 1 instead of subtracting 1, because % keeps a negative sign in C++.
    // With 5 entries, back from 0 gives (0 + 4) % 5 = 4, and forward from 4 gives (4 + 1) % 5 = 0.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    m_entries.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Builds a row as a button without text of its own, with an icon and a label laid out inside it.
// `danger` changes the colours and nothing else.
QPushButton *OwnerDrawer::addEntry(const QString &objectName, const QString &iconName,
                                   const QString &label, void (OwnerDrawer::*action)(), bool danger)
{
    const QColor colour = AppTheme::color(danger ? AppTheme::kError : AppTheme::kInk);
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setProperty("look", u"drawerEntry"_s);
    button->setProperty("focusRadius", 0); // a square row from edge to edge
    // The button's own text is empty, so a screen reader gets the name of the entry from here.
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(20);
    auto *icon = MaterialIcon::label(iconName, 24, colour, button);
    row->addWidget(icon);
    auto *text = new QLabel(label, button);
    text->setObjectName(u"entryLabel"_s);
    text->setProperty("role", danger ? u"error"_s : u"ink"_s);
    text->setProperty("textSize", u"body"_s);
    text->setProperty("textWeight", u"medium"_s);
    row->addWidget(text, 1);
    // Mouse events over the icon and the text pass through to the button, which makes the row one
    // target for hover and click.
    for (QLabel *part : {icon, text})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(button, &QPushButton::clicked, this, action);
    m_list->addWidget(button);
    // The order of the calls to addEntry() becomes the order of the Tab cycle and the arrow keys.
    m_entries.append(button);
    return button;
}

// m_list has no spacing of its own, so the wrapping layout brings the 8 above and below the line.
void OwnerDrawer::addDivider()
{
    auto *divider = new QFrame(this);
    divider->setProperty("divider", true);
    auto *wrap = new QVBoxLayout;
    wrap->setContentsMargins(0, 8, 0, 8);
    wrap->addWidget(divider);
    m_list->addLayout(wrap);
}

QWidget *OwnerDrawer::closeAndTakeHost()
{
    // Read before m_close() runs, so the result does not depend on what the callback does to the
    // drawer's parent.
    QWidget *host = parentWidget();
    // Closing deletes this drawer later; nothing below touches its members
    // after the flow has been handed to the host screen.
    if (m_close)
        m_close();
    return host;
}

// The pattern for the entries that open a screen: close the drawer, let the route build the
// screen, then push it. m_navigator is read after the closing, which works because the drawer is
// deleted later and not at once; a close callback that deleted it immediately would break these
// methods.
void OwnerDrawer::openProducts()
{
    closeAndTakeHost();
    m_navigator.push(m_navigator.appRoutes().productList());
}

void OwnerDrawer::openCashierManagement()
{
    closeAndTakeHost();
    m_navigator.push(m_navigator.appRoutes().cashierManagement());
}

void OwnerDrawer::openCustomers()
{
    closeAndTakeHost();
    m_navigator.push(m_navigator.appRoutes().customerList());
}

void OwnerDrawer::openSalesHistory()
{
    closeAndTakeHost();
    m_navigator.push(m_navigator.appRoutes().salesHistory());
}

void OwnerDrawer::openReports()
{
    closeAndTakeHost();
    m_navigator.push(m_navigator.appRoutes().reports());
}

void OwnerDrawer::openUpdateInfo()
{
    closeAndTakeHost();
    m_navigator.push(m_navigator.appRoutes().updateInfo());
}

void OwnerDrawer::openStoreSettings()
{
    closeAndTakeHost();
    m_navigator.push(m_navigator.appRoutes().storeSettings());
}

void OwnerDrawer::openUserSelection()
{
    closeAndTakeHost();
    // In place of the cashier screen: there is no way back to it.
    m_navigator.replace(m_navigator.appRoutes().userSelection());
}

// The route gets the host instead of the drawer, as a flow tied to the drawer would lose its
// widget as soon as the closing takes effect.
void OwnerDrawer::logOut()
{
    // The screen the drawer was opened on carries the flow: when it is gone by
    // the time the answer or a step comes back, nothing more is done.
    QWidget *host = closeAndTakeHost();
    m_navigator.appRoutes().ownerLogout(host);
}

} // namespace warmika
