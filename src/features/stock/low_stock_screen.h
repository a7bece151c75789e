#pragma once

#include "data/db/live_query.h"
#include "data/repositories/low_stock_list.h"
#include "features/stock/stock_row_model.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;

namespace warmika {

class AppContext;
class KasirAppBar;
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

    KasirAppBar *appBar() const { return m_appBar; }
    ThresholdEditor *thresholdEditor() const { return m_editor; }
    StockListView *list() const { return m_list; }
    const QList<LowStockEntry> &entries() const { return m_model.records(); }
    bool isLoading() const;
    // The text shown in place of the rows, or empty while rows are shown.
    QString stateText() const;

private:
    void onChanged();

    std::unique_ptr<LiveQuery<LowStockList>> m_lowStock;
    StockRowModel<LowStockEntry> m_model;
    KasirAppBar *m_appBar = nullptr;
    QStackedWidget *m_editorStack = nullptr;
    ThresholdEditor *m_editor = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_state = nullptr;
    StockListView *m_list = nullptr;
    KeyHub::Registration m_escape;
};

} // namespace warmika
