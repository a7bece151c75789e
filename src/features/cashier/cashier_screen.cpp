#include "features/cashier/cashier_screen.h"

#include "core/guarded_future.h"
#include "core/money.h"
#include "core/responsive.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/held_carts_notifier.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/product_repository.h"
#include "features/cashier/cart_bottom_bar.h"
#include "features/cashier/cart_detail_sheet.h"
#include "features/cashier/cart_side_panel.h"
#include "features/cashier/cashier_product_grid.h"
#include "features/cashier/cashier_search_bar.h"
#include "features/cashier/held_carts_sheet.h"
#include "features/cashier/keyboard_help_dialog.h"
#include "features/cashier/payment_sheet.h"
#include "features/cashier/product_tile.h"
#include "features/cashier/shift_notice.h"
#include "features/cashier/variant_picker_sheet.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"
#include "ui/kasir_app_bar.h"
#include "ui/key_badge.h"
#include "ui/navigator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kDrawerWidth = 304;

} // namespace

CashierScreen::CashierScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"cashierScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("look", u"backdrop"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(makeAppBar());
    m_shiftNotice = new ShiftNotice(m_context, m_navigator, this, this);
    column->addWidget(m_shiftNotice);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    addProducts(body);
    middle->addLayout(body, 1);

    QPointer<CashierScreen> self(this);
    const auto backToSearch = [self] {
        if (self)
            self->focusSearch();
    };
    m_sidePanel = new CartSidePanel(m_context, m_navigator, backToSearch, this);
    middle->addWidget(m_sidePanel);
    column->addLayout(middle, 1);
    m_bottomBar = new CartBottomBar(m_context, m_navigator, backToSearch, this);
    column->addWidget(m_bottomBar);

    followParts();

    m_keys = m_navigator.keyHub().add([this](const QKeyEvent &key) { return handleKey(key); });

    updateForUser();
    updateLayout();
    // The navigator gives this field the focus when the screen is shown.
    m_search->field()->setFocus();
}

CashierScreen::~CashierScreen() = default;

KasirAppBar *CashierScreen::makeAppBar()
{
    m_appBar = new KasirAppBar(u"Kasir"_s, this);
    m_menuButton = KasirAppBar::makeIconButton(u"menu"_s, u"Menu (F10)"_s);
    m_menuButton->setObjectName(u"drawerButton"_s);
    connect(m_menuButton, &QToolButton::clicked, this, &CashierScreen::openDrawer);
    m_appBar->setLeading(m_menuButton);
    m_appBar
        ->addAction(u"pause_circle"_s, u"Keranjang ditahan (F4)"_s, [this] { toggleHeldCarts(); })
        ->setObjectName(u"heldCartsButton"_s);
    m_appBar->addAction(u"point_of_sale"_s, u"Shift & Kas (F11)"_s, [this] { toggleShiftMenu(); })
        ->setObjectName(u"shiftMenuButton"_s);
    m_appBar
        ->addAction(u"switch_account"_s, u"Ganti Pengguna"_s,
                    [this] {
                        if (const auto &switchUser = m_navigator.appRoutes().switchUser)
                            switchUser();
                    })
        ->setObjectName(u"switchUserButton"_s);
    auto *help = new QWidget;
    auto *helpRow = new QHBoxLayout(help);
    helpRow->setContentsMargins(0, 0, 4, 0);
    helpRow->setSpacing(0);
    QToolButton *helpButton =
        KasirAppBar::makeIconButton(u"keyboard"_s, u"Pintasan Keyboard (F1)"_s, help);
    helpButton->setObjectName(u"helpButton"_s);
    connect(helpButton, &QToolButton::clicked, this, &CashierScreen::toggleHelp);
    helpRow->addWidget(helpButton);
    helpRow->addWidget(new KeyBadge(u"F1"_s, 0, help));
    m_appBar->addActionWidget(help);
    return m_appBar;
}

void CashierScreen::addProducts(QVBoxLayout *body)
{
    ProductFilterNotifier &filter = m_context.cashierProductFilter();
    m_search = new CashierSearchBar(filter, this);
    body->addWidget(m_search);
    m_chips = new ChoiceChips(u"Semua"_s, this);
    m_chips->setObjectName(u"categoryChips"_s);
    m_chips->setSelected(filter.categoryId());
    connect(m_chips, &ChoiceChips::chosen, &filter, &ProductFilterNotifier::setCategoryId);
    connect(&filter, &ProductFilterNotifier::changed, m_chips,
            [this, &filter] { m_chips->setSelected(filter.categoryId()); });
    m_categories = m_context.productRepository().watchCategories();
    connect(m_categories.get(), &LiveQueryBase::changed, this, &CashierScreen::showCategories);
    showCategories();
    body->addWidget(m_chips);
    body->addSpacing(8);
    m_grid = new CashierProductGrid(m_context, filter, this);
    body->addWidget(m_grid, 1);
}

void CashierScreen::followParts()
{
    connect(m_search, &CashierSearchBar::submitted, this, &CashierScreen::lookUpCode);
    connect(m_search, &CashierSearchBar::scanRequested, this, [this] {
        m_navigator.showMessage(
            u"Kolom pencarian sudah aktif — tembak barcode dengan alat scanner."_s);
    });
    const auto tapped = [this](const Product &product) {
        if (product.hasVariants)
            VariantPickerSheet::show(m_context, m_navigator, product);
        else
            addProduct(product);
    };
    connect(m_grid, &CashierProductGrid::productTapped, this, tapped);
    // From the search box into the grid and back, without the mouse: Down
    // goes in, the arrows move, Enter or Space adds the tile (Enter in the box
    // stays the exact-code lookup); Up from the top row, Esc or typing go back.
    connect(m_search, &CashierSearchBar::downPressed, this, [this] {
        if (m_grid->count() > 0)
            m_grid->setFocus(Qt::TabFocusReason);
    });
    connect(m_grid, &VirtualTileView::activated, this, [this, tapped](int index) {
        if (index < m_grid->products().size())
            tapped(m_grid->products().at(index));
    });
    connect(m_grid, &VirtualTileView::leftAbove, this, &CashierScreen::focusSearch);
    connect(m_grid, &VirtualTileView::typed, this, [this](const QString &text) {
        focusSearch();
        QLineEdit *field = m_search->field();
        if (!field->hasFocus())
            return;
        // On from the text as it stands, not over it selected.
        field->deselect();
        field->end(false);
        field->insert(text);
    });
    // An empty catalog leads the owner on to the product form or the import.
    connect(m_grid, &CashierProductGrid::addProductRequested, this, [this] {
        if (const auto &form = m_navigator.appRoutes().newProduct)
            m_navigator.push(form());
    });
    connect(m_grid, &CashierProductGrid::importRequested, this, [this] {
        if (const auto &import = m_navigator.appRoutes().importProducts)
            import();
    });
    connect(&m_context.cashierSession(), &CashierSession::changed, this,
            &CashierScreen::updateForUser);
    connect(&m_context.cart(), &CartNotifier::limitReached, this, [this] {
        m_navigator.showMessage(money::tooLargeMessage() +
                                u": barang ini tidak dapat ditambahkan ke keranjang."_s);
    });
}

void CashierScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing asks for the focus here; later ones leave it where it is.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        // After the first frame, once the window can take the focus.
        QTimer::singleShot(0, this, [this] {
            // A sheet or another screen may have come on top before the timer fires, and it keeps
            // the focus.
            if (m_navigator.isOnTop(this))
                focusSearch();
        });
    }
}

void CashierScreen::focusSearch()
{
    // Never under another screen or sheet: a late call (the receipt closed,
    // then the owner went on to another screen) must not send the keys into a
    // field nobody sees.
    if (m_navigator.isOnTop(this))
        m_search->focusField();
}

bool CashierScreen::isHelpOpen() const
{
    // Both tests are needed: there is no dialog before the first opening, and one that still
    // exists may no longer be shown.
    return m_help && m_navigator.isShown(m_help);
}

bool CashierScreen::isHeldCartsOpen() const
{
    return m_heldCarts && m_navigator.isShown(m_heldCarts);
}

bool CashierScreen::isPaying() const
{
    // Asks for the navigator's open sheet instead of keeping a pointer here, so it does not matter
    // which control started the payment.
    return PaymentSheet::openSheet(m_navigator) != nullptr;
}

bool CashierScreen::handleKey(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_F1:
        toggleHelp();
        return true;
    case Qt::Key_F2:
        pay();
        return true;
    case Qt::Key_F3:
        // Not under a sheet or another screen: the focus stays where the
        // person can see it.
        if (m_navigator.isOnTop(this))
            focusSearch();
        return true;
    case Qt::Key_F4:
        // While paying, the cart must stay the one the sheet is charging.
        if (!isPaying())
            toggleHeldCarts();
        return true;
    case Qt::Key_F9:
        if (!isPaying())
            holdCart();
        return true;
    case Qt::Key_F10:
        // The owner's menu; nothing with a cashier on duty or under a sheet.
        if (m_drawer)
            closeDrawer();
        else if (m_navigator.isOnTop(this))
            openDrawer();
        return true;
    case Qt::Key_F11:
        // The shift menu, from the counter itself (the key again closes it).
        if (isShiftMenuOpen())
            m_navigator.pop(m_shiftMenu);
        else if (m_navigator.isOnTop(this))
            toggleShiftMenu();
        return true;
    case Qt::Key_R: {
        // Ctrl+R: returns and voids start from a sale in the history, for a
        // cashier too (the owner PIN is asked there). Above the counter the
        // key is the receipt's own ("Retur Barang").
        const auto &history = m_navigator.appRoutes().salesHistory;
        if (key.modifiers() != Qt::ControlModifier || !history || !m_navigator.isOnTop(this))
            return false;
        m_navigator.push(history());
        return true;
    }
    case Qt::Key_F12:
        // From the counter itself only: not in the middle of a payment or
        // under another screen.
        if (m_navigator.isOnTop(this))
            openCashDrawer();
        return true;
    case Qt::Key_Escape:
        m_search->clear();
        if (m_drawer) {
            closeDrawer();
            return true;
        }
        if (m_navigator.isOnTop(this)) {
            focusSearch();
            return true;
        }
        // A sheet or screen above closes on its own Esc.
        return false;
    default:
        return false;
    }
}

void CashierScreen::pay()
{
    // An empty cart opens nothing; with a sheet open the key closes it.
    QPointer<CashierScreen> self(this);
    showPaymentSheet(m_context, m_navigator, [self] {
        if (!self)
            return;
        // F2 over the narrow cart's sheet: the sale is done, so is the sheet.
        if (auto *detail = self->m_navigator.findChild<CartDetailSheet *>();
            detail && self->m_navigator.isShown(detail))
            self->m_navigator.pop(detail);
        self->focusSearch();
    });
}

void CashierScreen::toggleHelp()
{
    if (isHelpOpen()) {
        m_navigator.pop(m_help);
        return;
    }
    auto *dialog = new KeyboardHelpDialog(m_context.cashierSession().isOwner() &&
                                          bool(m_navigator.appRoutes().ownerDrawer));
    m_help = dialog;
    m_navigator.showDialog<bool>(dialog);
}

void CashierScreen::toggleHeldCarts()
{
    if (isHeldCartsOpen()) {
        m_navigator.pop(m_heldCarts);
        return;
    }
    QPointer<CashierScreen> self(this);
    auto *sheet = new HeldCartsSheet(m_context, m_navigator, [self] {
        if (self)
            self->focusSearch();
    });
    // Kept so that the next F4 or button press closes this sheet instead of opening a second one.
    m_heldCarts = sheet;
    m_navigator.showSheet<bool>(sheet);
}

bool CashierScreen::isShiftMenuOpen() const
{
    return m_shiftMenu && m_navigator.isShown(m_shiftMenu);
}

void CashierScreen::toggleShiftMenu()
{
    if (isShiftMenuOpen()) {
        m_navigator.pop(m_shiftMenu);
        return;
    }
    if (const auto &menu = m_navigator.appRoutes().shiftMenu)
        m_shiftMenu = menu();
}

void CashierScreen::openCashDrawer()
{
    // A printer that is slow to answer: one opening at a time.
    if (m_openingCashDrawer)
        return;
    m_openingCashDrawer = true;
    const auto opened = guarded::then(m_context.receiptPrinter().openDrawer(), this, [this] {
        m_openingCashDrawer = false;
        m_navigator.showMessage(u"Laci kas dibuka."_s);
    });
    guarded::onFailed(opened, this, [this](const QString &error) {
        m_openingCashDrawer = false;
        m_navigator.showMessage(u"Gagal membuka laci kas: "_s + error);
    });
}

void CashierScreen::holdCart()
{
    CartNotifier &cart = m_context.cart();
    if (cart.isEmpty())
        return;
    m_context.heldCarts().hold(cart.items());
    cart.clear();
    if (m_navigator.isOnTop(this))
        focusSearch();
}

void CashierScreen::addProduct(const Product &product)
{
    m_context.cart().addProduct({.productId = product.id,
                                 .variantId = std::nullopt,
                                 .name = product.name,
                                 .sku = product.sku,
                                 .price = ProductTile::counterPrice(product),
                                 .costPrice = product.costPrice});
}

void CashierScreen::showCategories()
{
    if (!m_categories->hasValue() || m_categories->hasError()) {
        m_chips->clearChoices(); // an empty strip of the same height stands in
        return;
    }
    QList<ChoiceChips::Choice> choices;
    for (const Category &category : m_categories->value())
        choices.append({category.id, category.name});
    m_chips->setChoices(choices);
}

void CashierScreen::lookUpCode(const QString &text)
{
    // A scanner types the next code while the last one is still being looked
    // up; the box then starts with the codes already sent, which are skipped.
    const QString submitted =
        text.startsWith(m_pendingCodes) ? text.mid(m_pendingCodes.size()) : text;
    const QString code = submitted.trimmed();
    if (code.isEmpty())
        return;
    m_pendingCodes += submitted;
    // A screen closed meanwhile simply drops the answer.
    const auto found = guarded::then(
        m_context.productRepository().findAllBySku(code), this,
        [this, submitted](const QList<Product> &products) { codeFound(submitted, products); });
    guarded::onFailed(found, this, [this, submitted](const QString &error) {
        if (m_pendingCodes.startsWith(submitted))
            m_pendingCodes.remove(0, submitted.size());
        m_navigator.showMessage(u"Gagal: "_s + error);
        focusSearch();
    });
}

void CashierScreen::codeFound(const QString &submitted, const QList<Product> &found)
{
    if (m_pendingCodes.startsWith(submitted))
        m_pendingCodes.remove(0, submitted.size());
    if (found.size() != 1) {
        // No match or an ambiguous code: the text stays, so the grid keeps
        // showing what it matches.
        focusSearch();
        return;
    }
    const Product product = found.constFirst();
    if (!product.hasVariants) {
        // The same price as a tap on the tile: a discounted product is sold at
        // its discount price.
        addProduct(product);
        clearAfterLookup(submitted);
        focusSearch();
        return;
    }
    guarded::then(VariantPickerSheet::show(m_context, m_navigator, product), this,
                  [this, submitted] {
                      clearAfterLookup(submitted);
                      focusSearch();
                  });
}

// Removes only the answered code from the box. With "111" submitted, "111" is cleared, "111222"
// becomes "222", and "milk" stays as typed.
void CashierScreen::clearAfterLookup(const QString &submitted)
{
    QLineEdit *field = m_search->field();
    const QString now = field->text();
    if (now == submitted)
        m_search->clear();
    else if (now.startsWith(submitted))
        field->setText(now.mid(submitted.size())); // keep the next code coming in
    // Otherwise the cashier has typed something else meanwhile: leave it.
}

void CashierScreen::updateForUser()
{
    const CashierSession &session = m_context.cashierSession();
    m_appBar->setTitle(session.isOwner() ? u"Kasir"_s : u"Kasir — "_s + session.current()->name);
    const bool drawer = session.isOwner() && bool(m_navigator.appRoutes().ownerDrawer);
    m_menuButton->setVisible(drawer);
    if (!drawer)
        closeDrawer();
    const AppRoutes &routes = m_navigator.appRoutes();
    m_grid->setCatalogActions(session.isOwner() && routes.newProduct && routes.importProducts);
}

void CashierScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cart view is chosen again on each resize, and an open drawer is fitted to the new size.
    updateLayout();
    placeDrawer();
}

void CashierScreen::updateLayout()
{
    m_wide = Responsive::isTablet(width());
    m_sidePanel->setVisible(m_wide);
    m_bottomBar->setVisible(!m_wide);
    // Where there is room, the counter says in words how sharing stands.
    m_appBar->setStatusTextShown(m_wide);
}

void CashierScreen::openDrawer()
{
    const auto &ownerDrawer = m_navigator.appRoutes().ownerDrawer;
    if (m_drawer || !ownerDrawer || !m_context.cashierSession().isOwner())
        return;
    auto *scrim = new QWidget(this);
    scrim->setObjectName(u"drawerScrim"_s);
    scrim->setAttribute(Qt::WA_StyledBackground);
    scrim->setProperty("look", u"scrim"_s);
    scrim->installEventFilter(this);
    m_drawerScrim = scrim;
    QPointer<CashierScreen> self(this);
    QWidget *drawer = ownerDrawer([self] {
        if (self)
            self->closeDrawer();
    });
    if (!drawer) {
        delete scrim;
        return;
    }
    drawer->setParent(this);
    m_drawer = drawer;
    placeDrawer();
    scrim->show();
    drawer->show();
    scrim->raise();
    drawer->raise();
    drawer->setFocus();
}

// Also called with no drawer open; then it only returns the focus, if the screen is on top.
void CashierScreen::closeDrawer()
{
    if (m_drawer) {
        m_drawer->hide();
        // Deletion is deferred because the drawer's own close callback can lead here, and its code
        // must finish first.
        m_drawer->deleteLater();
    }
    if (m_drawerScrim) {
        m_drawerScrim->hide();
        m_drawerScrim->deleteLater();
    }
    // Forgotten at once, so a new drawer can be opened before the old widgets are deleted.
    m_drawer = nullptr;
    m_drawerScrim = nullptr;
    if (m_navigator.isOnTop(this))
        focusSearch();
}

void CashierScreen::placeDrawer()
{
    if (m_drawerScrim)
        m_drawerScrim->setGeometry(rect());
    // At least 56 of the page stays uncovered for a press that closes the drawer: a screen 340
    // wide gives a drawer of 284, and from 360 on it has its full 304.
    if (m_drawer)
        m_drawer->setGeometry(0, 0, std::min(kDrawerWidth, std::max(0, width() - 56)), height());
}

bool CashierScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The press that closes the drawer is consumed here and does not go on to the scrim; other
    // events pass through.
    if (watched == m_drawerScrim && event->type() == QEvent::MouseButtonPress) {
        closeDrawer();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
