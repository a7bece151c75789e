#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "features/stock/stock_picker_selection.h"
#include "features/stock/stock_row_model.h"

#include <QFuture>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;

namespace warmika {

class AppContext;
class ListPage;
class Navigator;
class StockListView;

// "Pilih Produk": the active products matching what is typed (name or SKU,
// as at the counter), each opened at once when it has no variants, through
// the variant sheet when it has. The search starts empty at every opening.
//
// Keyboard: the search field keeps the focus; Up and Down move the
// highlighted row, Enter takes it. A scanner's code followed by Enter takes
// the first match once the list for the whole code has arrived.
class ProductPickerSheet : public QWidget
{
    Q_OBJECT

public:
    ProductPickerSheet(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~ProductPickerSheet() override;

    // The chosen product or variant; nothing when the sheet was dismissed.
    static QFuture<std::optional<StockPickerSelection>> pick(AppContext &context,
                                                             Navigator &navigator);

    // Whether the list shows the result of what is typed now.
    bool isUpToDate() const;

    // What a tap on a row does.
    void choose(int row);

    // Rows read at a time: the first ones at once, more as the list scrolls.
    static constexpr int kRowsPerRead = 200;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSearchChanged();
    void readRows();
    void readOnNearEnd();
    void onListChanged();
    void fitList();
    void chooseHighlighted();

    AppContext &m_context;
    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<ProductRepository::ProductList>> m_products;
    StockRowModel<Product> m_model;
    QLineEdit *m_search = nullptr;
    StockListView *m_list = nullptr;
    ListPage *m_page = nullptr;
    int m_rowsWanted = kRowsPerRead;
    // Enter came while the list for the typed text was still on its way.
    bool m_chooseWhenReady = false;
    // A variant sheet is open over this one.
    bool m_choosingVariant = false;
};

} // namespace warmika
