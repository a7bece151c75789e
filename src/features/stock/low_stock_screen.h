#pragma once

#include "data/db/live_query.h"
#include "data/repositories/low_stock_list.h"
#include "features/stock/stock_row_model.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace warmika {

class AppContext;
class KasirAppBar;
class ListPage;
class Navigator;
class StockListView;
class ThresholdEditor;

// "Stok Menipis": the products (per variant where they have variants) whose
// stock is at most the threshold, lowest first, under the threshold editor.
// The list is live: a sale at the counter, a stock in or a new threshold
// redraws it while the screen is open.
class LowStockScreen : public QWidget
{
    Q_OBJECT

public:
    LowStockScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~LowStockScreen() override;

private:
    void onChanged();

    std::unique_ptr<LiveQuery<LowStockList>> m_lowStock;
    StockRowModel<LowStockEntry> m_model;
    KasirAppBar *m_appBar = nullptr;
    QStackedWidget *m_editorStack = nullptr;
    ThresholdEditor *m_editor = nullptr;
    StockListView *m_list = nullptr;
    ListPage *m_page = nullptr;
    KeyHub::Registration m_escape;
};

} // namespace warmika
