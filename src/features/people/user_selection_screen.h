#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/cashiers_table.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLayout;

namespace warmika {

class AppContext;
class CashierTileGrid;
class ListPage;
class Navigator;

// "Siapa yang bertugas hari ini?": the owner tile, then one tile per active
// cashier; a PIN lets the person in and the cashier screen replaces this one.
class UserSelectionScreen : public QWidget
{
    Q_OBJECT

public:
    // The cashier screen, the sign-out and the logout button come from the
    // navigator's routes.
    UserSelectionScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~UserSelectionScreen() override;

private:
    QLayout *header(QWidget *page);
    ListPage *tilesPage(QWidget *page);
    void rebuildTiles();
    QWidget *makeTile(const QString &objectName, const QString &iconName, const QString &label,
                      const QString &subLabel, std::function<void()> onClicked);
    void enterAsKasir(const Cashier &cashier);
    void enterAsPemilik();
    void verifyOwnerPin();
    void setupOwnerPin();
    void goToCashierAsPemilik();
    void logoutAndReset();
    bool stillShown() const;
    // Shows the failure of a step, if it fails.
    void showFailure(const QFuture<void> &step);

    AppContext &m_context;
    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<QList<Cashier>>> m_cashiers;
    ListPage *m_page = nullptr;
    CashierTileGrid *m_grid = nullptr;
    QPointer<QWidget> m_logout;
};

} // namespace warmika
