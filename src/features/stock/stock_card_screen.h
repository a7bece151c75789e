#pragma once

#include "features/stock/stock_picker_selection.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace warmika {

class AppContext;
class KasirAppBar;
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

    KasirAppBar *appBar() const { return m_appBar; }
    ProductPickerField *pickerField() const { return m_picker; }
    StockListView *list() const { return m_list; }
    StockCardModel *model() const { return m_model; }
    bool isLoading() const;
    // The text shown in place of the rows, or empty while rows are shown.
    QString stateText() const;

    void showCard(const StockPickerSelection &selection);

private:
    void showState(const QString &text);

    AppContext &m_context;
    quint64 m_generation = 0;
    KasirAppBar *m_appBar = nullptr;
    ProductPickerField *m_picker = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_state = nullptr;
    StockListView *m_list = nullptr;
    StockCardModel *m_model = nullptr;
    KeyHub::Registration m_escape;
};

} // namespace warmika
