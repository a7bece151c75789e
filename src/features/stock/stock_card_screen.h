#pragma once

#include "features/stock/stock_picker_selection.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <optional>

namespace warmika {

class AppContext;
class KasirAppBar;
class ListPage;
class Navigator;
class ProductPickerField;
class StockCardModel;
class StockListView;

// "Kartu Stok": every movement of the chosen product or variant, newest
// first, with the balance after each. Read once when a product is chosen (on
// the database worker, with the balances); it does not follow later
// movements until it is chosen again. Only the rows in view are drawn, so a
// card of thousands of movements opens as quickly as a short one.
class StockCardScreen : public QWidget
{
    Q_OBJECT

public:
    StockCardScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~StockCardScreen() override;

    void showCard(const StockPickerSelection &selection);

private:
    AppContext &m_context;
    quint64 m_generation = 0;
    KasirAppBar *m_appBar = nullptr;
    ProductPickerField *m_picker = nullptr;
    StockListView *m_list = nullptr;
    ListPage *m_page = nullptr;
    StockCardModel *m_model = nullptr;
    KeyHub::Registration m_escape;
};

} // namespace warmika
