#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/cashiers_table.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ArrowKeyFocus;
class FloatingAddButton;
class ListPage;
class Navigator;

// "Kelola Kasir": every cashier not removed, by name, each with a menu to
// rename, give a new PIN, deactivate or activate, and remove. New cashiers
// can be added only once the owner has a PIN; until then a warning strip says
// where to make one. Esc closes the screen.
class CashierManagementScreen : public QWidget
{
    Q_OBJECT

public:
    CashierManagementScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~CashierManagementScreen() override;

    // The menu of a row, filled as its button would show it.
    QMenu *menuFor(const Cashier &cashier);

    // The row actions, as their menu entries run them.
    void addCashier();
    void editName(const Cashier &cashier);
    void resetPin(const Cashier &cashier);
    void toggleActive(const Cashier &cashier);
    void confirmDelete(const Cashier &cashier);

private:
    ListPage *listPage();
    void rebuild();
    void updateOwnerPin();
    QWidget *makeRow(const Cashier &cashier, bool divider);
    // A failed write of a row action says so (the list stays as stored).
    void tellFailure(const QFuture<void> &write, const QString &prefix);

    AppContext &m_context;
    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<QList<Cashier>>> m_cashiers;
    QWidget *m_pinWarning = nullptr;
    ListPage *m_page = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QWidget *> m_rows;
    QList<QToolButton *> m_menuButtons;
    ArrowKeyFocus *m_arrows = nullptr;
    FloatingAddButton *m_add = nullptr;
    KeyHub::Registration m_keys;
};

} // namespace warmika
