#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "ui/key_hub.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QToolButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class CartBottomBar;
class CartSidePanel;
class CashierProductGrid;
class CashierSearchBar;
class ChoiceChips;
class KasirAppBar;
class Navigator;
class ShiftNotice;

// "Kasir": the counter. Search box, category chips and product grid, with the
// cart beside them on a wide window or in a bar under them on a narrow one.
// Its keys work program-wide while it is open: F1 help, F2 pay, F3 search,
// F4 held carts, F9 hold, F10 the owner's drawer, F11 the shift menu (open,
// cash in and out, reports, close), F12 open the cash drawer without a sale
// (recorded), Esc clear the search (or close the drawer).
class CashierScreen : public QWidget
{
    Q_OBJECT

public:
    // The owner's drawer is the navigator's ownerDrawer route; without one,
    // owner mode simply has no drawer.
    CashierScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~CashierScreen() override;

    bool isWide() const { return m_wide; }
    bool isHelpOpen() const;
    bool isHeldCartsOpen() const;
    bool isShiftMenuOpen() const;
    bool isDrawerOpen() const { return m_drawer != nullptr; }

    void focusSearch();
    // Enter in the search box: the product whose code is exactly the text.
    void lookUpCode(const QString &text);
    void addProduct(const Product &product);
    void toggleHelp();
    void toggleHeldCarts();
    // F11: the shift menu over the counter, or closed again.
    void toggleShiftMenu();
    void holdCart();
    void openDrawer();
    void closeDrawer();
    // F12: the cash drawer, opened without a sale; the opening is recorded
    // with whoever is on duty.
    void openCashDrawer();
    bool isOpeningCashDrawer() const { return m_openingCashDrawer; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KasirAppBar *makeAppBar();
    void addProducts(QVBoxLayout *body);
    void followParts();
    bool handleKey(const QKeyEvent &key);
    bool isPaying() const;
    void pay();
    void codeFound(const QString &submitted, const QList<Product> &found);
    void clearAfterLookup(const QString &submitted);
    void showCategories();
    void updateForUser();
    void updateLayout();
    void placeDrawer();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    KasirAppBar *m_appBar = nullptr;
    QToolButton *m_menuButton = nullptr;
    CashierSearchBar *m_search = nullptr;
    ChoiceChips *m_chips = nullptr;
    std::unique_ptr<LiveQuery<ProductRepository::CategoryList>> m_categories;
    CashierProductGrid *m_grid = nullptr;
    CartSidePanel *m_sidePanel = nullptr;
    CartBottomBar *m_bottomBar = nullptr;
    QPointer<QWidget> m_help;
    QPointer<QWidget> m_heldCarts;
    QPointer<QWidget> m_shiftMenu;
    ShiftNotice *m_shiftNotice = nullptr;
    QPointer<QWidget> m_drawerScrim;
    QPointer<QWidget> m_drawer;
    // Codes sent for lookup whose answer has not come yet, in order.
    QString m_pendingCodes;
    bool m_wide = true;
    bool m_focusedOnce = false;
    bool m_openingCashDrawer = false;
};

} // namespace warmika
