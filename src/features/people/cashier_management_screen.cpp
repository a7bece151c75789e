/*
 * Shows the cashiers as a live list and runs the actions of their rows. Two sources drive it: the
 * cashier live query calls rebuild, which drops the rows and makes them anew, and the owner PIN
 * flag calls updateOwnerPin, which shows the warning strip and switches the add button. The
 * actions open a dialog or a confirmation and then write to the cashier repository; they leave the
 * rows alone, since a stored change comes back through the live query. The constructor builds the
 * list page and the add button before the first run of either update, which use them.
 */
#include "features/people/cashier_management_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/cashier_repository.h"
#include "features/people/cashier_dialogs.h"
#include "ui/app_theme.h"
#include "ui/arrow_key_focus.h"
#include "ui/floating_add_button.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/notice_strip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionMenuItem>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kAvatar = 40;

// A row's menu. The entry that removes is drawn in the error colour: the
// style sheet colours every entry alike, so that one is drawn again over it.
class RowMenu : public QMenu
{
public:
    using QMenu::QMenu;

    // The action stays owned by the menu that made it; the pointer only marks which entry to draw
    // again.
    void setDanger(QAction *action) { m_danger = action; }

protected:
    // The base class draws the whole menu first, then the marked entry is painted over at its own
    // geometry. Nothing is added when no entry is marked or the marked one is hidden.
    void paintEvent(QPaintEvent *event) override
    {
        QMenu::paintEvent(event);
        if (!m_danger || !m_danger->isVisible())
            return;
        QStyleOptionMenuItem option;
        initStyleOption(&option, m_danger);
        const QRect item = actionGeometry(m_danger);
        QPainter painter(this);
        const bool selected = activeAction() == m_danger;
        // The fill covers the text already drawn there, which would otherwise show through at the
        // edges of the new one. It follows the highlight, so the entry still reacts to the mouse
        // and the arrow keys.
        painter.fillRect(item,
                         AppTheme::color(selected ? AppTheme::kMenuSelected : AppTheme::kSurface));
        painter.setPen(AppTheme::color(AppTheme::kError));
        painter.setFont(font());
        // The same padding as the other entries (see the theme's QMenu::item).
        painter.drawText(item.adjusted(20, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         option.text);
    }

private:
    QAction *m_danger = nullptr;
};

// The picture is 80 by 80 pixels with a pixel ratio of 2, so the painter still works in units of 0
// to 40 and the result stays sharp on dense screens. The icon of 22 starts at (40 - 22) / 2 = 9
// from the left and the top, which centres it in the circle.
QLabel *avatar(bool active, QWidget *parent)
{
    const QColor fill = active ? AppTheme::color(AppTheme::kPrimaryContainer)
                               : AppTheme::color(AppTheme::kSurfaceDim);
    const QColor ink = active ? AppTheme::color(AppTheme::kOnPrimaryContainer)
                              : AppTheme::color(AppTheme::kOutline);
    QPixmap picture(kAvatar * 2, kAvatar * 2);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0, 0, kAvatar, kAvatar));
    const int side = 22;
    painter.drawPixmap(QPointF((kAvatar - side) / 2.0, (kAvatar - side) / 2.0),
                       MaterialIcon::pixmap(u"badge"_s, side, ink, 2));
    // Painting has to be finished before the label takes the pixmap.
    painter.end();
    auto *label = new QLabel(parent);
    label->setObjectName(u"cashierAvatar"_s);
    label->setFixedSize(kAvatar, kAvatar);
    label->setPixmap(picture);
    return label;
}

// "Belum ada profil kasir." with its hint, in place of an empty list.
QWidget *emptyPage()
{
    auto *empty = new QWidget;
    empty->setObjectName(u"cashiersEmpty"_s);
    auto *emptyColumn = new QVBoxLayout(empty);
    // The stretches above and below are equal, so the larger bottom margin lifts the text by (96 -
    // 24) / 2 = 36 above the true middle, away from the add button.
    emptyColumn->setContentsMargins(24, 24, 24, 96);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        MaterialIcon::label(u"badge"_s, 56, AppTheme::color(AppTheme::kOutline), empty), 0,
        Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(u"Belum ada profil kasir."_s, empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setProperty("textSize", u"large"_s);
    emptyTitle->setProperty("textWeight", u"medium"_s);
    emptyColumn->addWidget(emptyTitle);
    auto *emptyHint = new QLabel(u"Tap tombol + untuk menambahkan kasir baru."_s, empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    emptyHint->setProperty("role", u"caption"_s);
    emptyHint->setProperty("textSize", u"small"_s);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);
    return empty;
}

} // namespace

CashierManagementScreen::CashierManagementScreen(AppContext &context, Navigator &navigator,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"cashierManagementScreen"_s);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *appBar = new KasirAppBar(u"Kelola Kasir"_s, this);
    appBar->addBackButton();
    column->addWidget(appBar);

    // The warning strip while the owner has no PIN.
    QFrame *warning =
        noticeStrip(u"pinWarning"_s, u"warning_amber"_s,
                    u"PIN Pemilik belum diset! Kasir baru tidak bisa ditambahkan hingga Pemilik "
                    u"memiliki PIN. Pergi ke Pengaturan Toko › Keamanan."_s,
                    {AppTheme::color(AppTheme::kErrorContainer), AppTheme::color(AppTheme::kError),
                     AppTheme::color(AppTheme::kOnErrorContainer)},
                    this);
    // Hidden until the flag is known to be false, so the strip does not flash up while the flag is
    // still being read.
    warning->hide();
    m_pinWarning = warning;
    column->addWidget(warning);

    column->addWidget(listPage(), 1);

    // The button is a child of the list page, so listPage() must have set m_page by now.
    m_add = new FloatingAddButton(u"Tambah Kasir"_s, m_page);
    connect(m_add, &QPushButton::clicked, this, &CashierManagementScreen::addCashier);
    m_arrows = new ArrowKeyFocus(this);

    ComputedFlag &pinSet = m_context.ownerPinSet();
    // Connected before the computation is asked for, so its result is not missed. The direct call
    // below covers a flag that already has its value and sends no change.
    connect(&pinSet, &ComputedFlag::changed, this, &CashierManagementScreen::updateOwnerPin);
    pinSet.ensureComputed();
    updateOwnerPin();

    m_cashiers = m_context.cashierRepository().watchAllCashiers();
    connect(m_cashiers.get(), &LiveQueryBase::changed, this, &CashierManagementScreen::rebuild);
    // The first run does not wait for the query: without a value the page is told of 0 cashiers
    // and takes its state from the query.
    rebuild();

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
}

CashierManagementScreen::~CashierManagementScreen() = default;

// Called once, from the constructor: it sets m_page, m_listPage and m_listLayout, which the later
// updates use without checking.
ListPage *CashierManagementScreen::listPage()
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the rows' menu buttons are the stops
    m_listPage = new QWidget;
    m_listLayout = new QVBoxLayout(m_listPage);
    m_listLayout->setContentsMargins(0, 4, 0, 88); // room for the add button
    m_listLayout->setSpacing(0);
    // This stretch stays the last item of the layout and pushes the rows to the top; rebuild
    // inserts in front of it.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_listPage);
    m_page = new ListPage(u"cashiers"_s, scroll, this);
    m_page->setFailedWhat(u"daftar kasir"_s);
    m_page->message()->setProperty("role", u"error"_s);
    m_page->message()->setContentsMargins(24, 24, 24, 24);
    m_page->setEmptyPage(emptyPage());
    return m_page;
}

void CashierManagementScreen::updateOwnerPin()
{
    // While the flag is read, or when it cannot be, adding stays possible.
    const ComputedFlag &pinSet = m_context.ownerPinSet();
    // Compared with an optional that holds false, so an empty value does not count as a missing
    // PIN. A plain negation would test for emptiness instead.
    const bool missing = pinSet.value() == std::optional<bool>(false);
    m_pinWarning->setVisible(missing);
    m_add->setEnabled(!missing);
    m_add->setToolTip(missing ? u"Set PIN Pemilik terlebih dahulu"_s : u"Tambah Kasir"_s);
    // Focus given to the screen goes on to the add button, but not while that is disabled and
    // could not take it.
    setFocusProxy(missing ? nullptr : m_add);
    // Takes the focus only when no widget has it and nothing lies above the screen, so a flag that
    // changes late does not pull the keyboard out of a row or a dialog.
    if (!missing && m_navigator.isOnTop(this) && !QApplication::focusWidget())
        m_add->setFocus(Qt::OtherFocusReason);
}

void CashierManagementScreen::rebuild()
{
    // The keyboard stays on the same person's row when the list changes.
    QWidget *focus = QApplication::focusWidget();
    // Must be read before the rows are hidden, because hiding a focused button moves the focus
    // elsewhere. When the focus is on no menu button the cast gives null, which is not in the
    // list, and the index is -1.
    const int focusedRow = int(m_menuButtons.indexOf(qobject_cast<QToolButton *>(focus)));
    const QString focusedId = focusedRow >= 0
                                  ? m_menuButtons.at(focusedRow)->property("cashierId").toString()
                                  : QString();
    // Hidden at once so old and new rows do not show together, but deleted later, since a signal
    // from one of their buttons may still be running.
    for (QWidget *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // makeRow appends to this list, so it has to be empty before the new rows are made.
    m_menuButtons.clear();

    m_page->follow(*m_cashiers, m_cashiers->hasValue() ? m_cashiers->value().size() : 0);
    if (m_page->state() == ListPage::State::List) {
        const QList<Cashier> &cashiers = m_cashiers->value();
        for (qsizetype i = 0; i < cashiers.size(); ++i) {
            // A divider goes under each row but the last: with three cashiers, rows 0 and 1 get
            // one.
            QWidget *row = makeRow(cashiers.at(i), i + 1 < cashiers.size());
            // The place just before the stretch. Old rows waiting for their deletion still count:
            // with two of them and the stretch the count is 3, so the first new row goes in at 2,
            // after the hidden ones, which take no room.
            m_listLayout->insertWidget(m_listLayout->count() - 1, row);
            m_rows.append(row);
        }
    }

    // Tab and the arrows: the rows in order, then the add button.
    QList<QWidget *> stops{m_menuButtons.begin(), m_menuButtons.end()};
    for (qsizetype i = 1; i < stops.size(); ++i)
        setTabOrder(stops.at(i - 1), stops.at(i));
    if (!stops.isEmpty())
        setTabOrder(stops.constLast(), m_add);
    stops.append(m_add);
    m_arrows->setItems(stops);
    // The focus was not on a row, so it is left where it is.
    if (focusedRow < 0)
        return;
    QToolButton *target = nullptr;
    for (QToolButton *button : std::as_const(m_menuButtons)) {
        if (button->property("cashierId").toString() == focusedId)
            target = button;
    }
    // The person is gone from the list, so the row now at the same place gets the focus, or the
    // last one. If row 2 of three was removed, two rows remain and min(2, 1) picks row 1.
    if (!target && !m_menuButtons.isEmpty())
        target = m_menuButtons.at(std::min<qsizetype>(focusedRow, m_menuButtons.size() - 1));
    // With no rows left the add button is the remaining stop, unless the missing owner PIN has
    // disabled it.
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else if (m_add->isEnabled())
        m_add->setFocus(Qt::OtherFocusReason);
}

// Besides returning the row, this appends its menu button to m_menuButtons. Rows must therefore be
// made in the order they are shown, because the tab order and the focus handling in rebuild follow
// that list.
QWidget *CashierManagementScreen::makeRow(const Cashier &cashier, bool divider)
{
    auto *row = new QWidget(m_listPage);
    row->setObjectName(u"cashierRow"_s);
    row->setAccessibleName(cashier.name);
    row->setMinimumHeight(68);
    auto *outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(16);
    layout->addWidget(avatar(cashier.active, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(cashier.name, row);
    name->setObjectName(u"cashierName"_s);
    // A name is typed text: as plain text, one like "<b>Ana</b>" shows as typed instead of being
    // read as markup.
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textSize", u"body"_s);
    name->setProperty("textWeight", u"medium"_s);
    texts->addWidget(name);
    auto *status = new QLabel(cashier.active ? u"Aktif"_s : u"Nonaktif"_s, row);
    status->setObjectName(u"cashierStatus"_s);
    status->setProperty("role", u"muted"_s);
    status->setProperty("textSize", u"small"_s);
    texts->addWidget(status);
    layout->addLayout(texts, 1);

    auto *menu = new QToolButton(row);
    menu->setObjectName(u"cashierMenu"_s);
    // rebuild finds the same person again by this id, as the row number may change when the list
    // does.
    menu->setProperty("cashierId", cashier.id);
    menu->setIcon(MaterialIcon::icon(u"more_vert"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)));
    menu->setIconSize({22, 22});
    menu->setToolTip(u"Menu"_s);
    menu->setAccessibleName(u"Menu "_s + cashier.name);
    menu->setCursor(Qt::PointingHandCursor);
    // A tool button takes the focus by Tab alone unless told otherwise; this lets a click give it
    // too.
    menu->setFocusPolicy(Qt::StrongFocus);
    // The cashier is captured by value, because the list it came from may be replaced while the
    // row is still there.
    connect(menu, &QToolButton::clicked, this, [this, menu, cashier] {
        QMenu *popup = menuFor(cashier);
        // Opens under the button with the right edges in line. For a button 38 wide and a menu 150
        // wide, x is 38 - 150 = -112 from the button's left edge. The size hint is used because
        // the menu has no final size before it is shown.
        popup->popup(
            menu->mapToGlobal(QPoint(menu->width() - popup->sizeHint().width(), menu->height())));
    });
    layout->addWidget(menu);
    m_menuButtons.append(menu);
    outer->addLayout(layout);
    if (divider) {
        // Indented like the product list's dividers.
        auto *line = new QFrame(row);
        line->setProperty("divider", true);
        auto *indent = new QHBoxLayout;
        indent->setContentsMargins(16, 0, 0, 0);
        indent->addWidget(line);
        outer->addLayout(indent);
    }
    return row;
}

// The menu belongs to the screen and not to the row, so a rebuild while it is open does not take
// it away. It deletes itself on closing, so each opening needs a new one. The entries hold their
// own copy of the cashier, as it was when the row was made.
QMenu *CashierManagementScreen::menuFor(const Cashier &cashier)
{
    auto *menu = new RowMenu(this);
    menu->setObjectName(u"cashierRowMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(u"Edit Nama"_s, this, [this, cashier] { editName(cashier); })
        ->setObjectName(u"editName"_s);
    menu->addAction(u"Reset PIN"_s, this, [this, cashier] { resetPin(cashier); })
        ->setObjectName(u"resetPin"_s);
    menu->addAction(cashier.active ? u"Nonaktifkan"_s : u"Aktifkan"_s, this,
                    [this, cashier] { toggleActive(cashier); })
        ->setObjectName(u"toggleActive"_s);
    menu->addSeparator();
    QAction *remove =
        menu->addAction(u"Hapus"_s, this, [this, cashier] { confirmDelete(cashier); });
    remove->setObjectName(u"delete"_s);
    menu->setDanger(remove);
    return menu;
}

// Success needs no message here, since the change then shows in the live list.
void CashierManagementScreen::tellFailure(const QFuture<void> &write, const QString &prefix)
{
    guarded::onFailed(write, this, [this, prefix](const QString &error) {
        m_navigator.showMessage(prefix + error);
    });
}

void CashierManagementScreen::addCashier()
{
    // The method is public and can be called without the button, so the rule that the owner needs
    // a PIN is checked here as well.
    if (!m_add->isEnabled())
        return;
    CashierRepository &cashiers = m_context.cashierRepository();
    // The new row shows up through the live list.
    CashierDialogs::addCashier(m_navigator, [&cashiers](const QString &name, const QString &pin) {
        // The dialog needs to know only when the write ends and whether it failed, so the future
        // is turned into one without a value.
        return QFuture<void>(cashiers.createCashier(name, pin));
    });
}

void CashierManagementScreen::editName(const Cashier &cashier)
{
    CashierRepository &cashiers = m_context.cashierRepository();
    // The id is copied because the reference may point into a menu entry, which is gone once the
    // menu has closed, while the dialog is still open. The repository is held by reference and has
    // to outlive the dialog.
    const QString id = cashier.id;
    CashierDialogs::editName(m_navigator, cashier.name, [&cashiers, id](const QString &name) {
        return cashiers.updateName(id, name);
    });
}

void CashierManagementScreen::resetPin(const Cashier &cashier)
{
    CashierRepository &cashiers = m_context.cashierRepository();
    const QString id = cashier.id;
    const QString name = cashier.name;
    const auto reset =
        CashierDialogs::resetPin(m_navigator, name, [&cashiers, id](const QString &pin) {
            return cashiers.resetPin(id, pin);
        });
    // The row shows only the name and the status, so a new PIN changes nothing in it and a message
    // has to confirm it. An empty answer means nothing was reset and stays silent.
    guarded::then(reset, this, [this, name](const std::optional<bool> &done) {
        if (done)
            m_navigator.showMessage(u"PIN "_s + name + u" berhasil direset."_s);
    });
}

// The new state is worked out once, before the question, and the write gets that state rather than
// an order to flip. What is stored thus matches what was asked, even if the cashier was changed
// meanwhile. For an active cashier the title reads "Nonaktifkan Kasir?" and setActive gets false.
void CashierManagementScreen::toggleActive(const Cashier &cashier)
{
    const bool activate = !cashier.active;
    const QString verb = activate ? u"Aktifkan"_s : u"Nonaktifkan"_s;
    const QString message = u"Yakin ingin "_s + verb.toLower() + u" \""_s + cashier.name +
                            u"\"? "_s +
                            (activate ? u"Kasir bisa login kembali."_s
                                      : u"Kasir tidak bisa login hingga diaktifkan lagi."_s);
    const QString id = cashier.id;
    const auto answer = m_navigator.confirm({verb + u" Kasir?"_s, message, verb, false});
    guarded::then(answer, this, [this, id, activate](bool yes) {
        if (yes)
            tellFailure(m_context.cashierRepository().setActive(id, activate),
                        u"Gagal mengubah status kasir: "_s);
    });
}

// Nothing is written before the answer is yes. The row goes when the live list changes, so after a
// failed write it is still there under the message.
void CashierManagementScreen::confirmDelete(const Cashier &cashier)
{
    const QString id = cashier.id;
    const auto answer =
        m_navigator.confirm({u"Hapus profil kasir?"_s,
                             u"Profil \""_s + cashier.name +
                                 u"\" akan dihapus permanen & tidak bisa dipakai login lagi."_s,
                             u"Hapus"_s, true});
    guarded::then(answer, this, [this, id](bool yes) {
        if (yes)
            tellFailure(m_context.cashierRepository().softDeleteCashier(id),
                        u"Gagal menghapus kasir: "_s);
    });
}

} // namespace warmika
