#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/drawer_openings_table.h"
#include "features/printer/drawer_openings_model.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QTableView;

namespace warmika {

class AppContext;
class KasirAppBar;
class Navigator;

// "Riwayat Laci Kas": every time the cash drawer was opened from the counter
// without a sale, newest first, with who was on duty; above it how often
// today and in all. The list is live: an opening at the counter shows at
// once. Esc closes it.
class DrawerOpeningsScreen : public QWidget
{
    Q_OBJECT

public:
    DrawerOpeningsScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~DrawerOpeningsScreen() override;

    KasirAppBar *appBar() const { return m_appBar; }
    QTableView *table() const { return m_table; }
    const DrawerOpeningsModel &model() const { return m_model; }
    QLabel *summary() const { return m_summary; }
    bool isLoading() const;
    // The text shown in place of the table, or empty while the table shows.
    QString stateText() const;

private:
    void onChanged();

    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<QList<DrawerOpening>>> m_openings;
    DrawerOpeningsModel m_model;
    KasirAppBar *m_appBar = nullptr;
    QLabel *m_summary = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_state = nullptr;
    QTableView *m_table = nullptr;
    KeyHub::Registration m_keys;
};

} // namespace warmika
