#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/cashiers_table.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace warmika {

class AppContext;
class ArrowKeyFocus;
class ListPage;
class Navigator;

// "Ganti Pengguna": hands the counter to another person without leaving the
// cashier screen; the cart stays as it is.
class SwitchUserSheet : public QWidget
{
    Q_OBJECT

public:
    SwitchUserSheet(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~SwitchUserSheet() override;

    // Opens the sheet over the current screen.
    static void show(AppContext &context, Navigator &navigator);

private:
    void rebuild();
    QWidget *makeRow(const QString &objectName, const QString &label, const QString &subLabel,
                     bool current, std::function<void()> onClicked);
    void selectKasir(const Cashier &cashier);
    void selectPemilik();

    AppContext &m_context;
    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<QList<Cashier>>> m_cashiers;
    QVBoxLayout *m_ownerRow = nullptr;
    ListPage *m_page = nullptr;
    QVBoxLayout *m_rows = nullptr;
    ArrowKeyFocus *m_arrows = nullptr;
};

} // namespace warmika
