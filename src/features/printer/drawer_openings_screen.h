#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/drawer_openings_table.h"
#include "features/printer/drawer_openings_model.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTableView;

namespace warmika {

class AppContext;
class ListPage;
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

private:
    ListPage *listPage();
    void onChanged();

    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<QList<DrawerOpening>>> m_openings;
    DrawerOpeningsModel m_model;
    QLabel *m_summary = nullptr;
    ListPage *m_page = nullptr;
    QTableView *m_table = nullptr;
    KeyHub::Registration m_keys;
};

} // namespace warmika
