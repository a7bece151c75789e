#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class Navigator;

// The owner's side drawer on the cashier screen: a header and one entry per
// management screen, then "Pilih Pengguna" and "Keluar". Every entry first
// closes the drawer; the screens open on top of the cashier screen, so going
// back returns to it. "Pilih Pengguna" replaces the cashier screen, and
// "Keluar" (only in a build with a backend) logs the owner out and shows the
// first-screen gate in place of every screen. Every entry opens its screen
// through the navigator's routes, and an entry whose route is not set is left
// out, so a new area's screen joins the drawer once its route is filled in.
class OwnerDrawer : public QWidget
{
    Q_OBJECT

public:
    // `close` hides the drawer (the cashier screen's).
    OwnerDrawer(AppContext &context, Navigator &navigator, std::function<void()> close,
                QWidget *parent = nullptr);

    void openProducts();
    void openCashierManagement();
    void openCustomers();
    void openSalesHistory();
    void openReports();
    void openUpdateInfo();
    void openStoreSettings();
    void openUserSelection();
    void logOut();

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *header();
    void addEntries();
    QPushButton *addEntry(const QString &objectName, const QString &iconName, const QString &label,
                          void (OwnerDrawer::*action)(), bool danger = false);
    void addDivider();
    // Closes the drawer and gives the screen it was opened on (nullptr when it
    // is already gone), for the flow that follows.
    QWidget *closeAndTakeHost();

    AppContext &m_context;
    Navigator &m_navigator;
    std::function<void()> m_close;
    QVBoxLayout *m_list = nullptr;
    QList<QPushButton *> m_entries;
};

} // namespace warmika
