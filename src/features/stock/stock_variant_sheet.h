#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "features/stock/stock_picker_selection.h"
#include "features/stock/stock_row_model.h"

#include <QFuture>
#include <QWidget>

#include <memory>
#include <optional>

namespace warmika {

class AppContext;
class ListPage;
class Navigator;
class StockListView;

// The variants of one product, for the stock screens: choosing one closes the
// sheet with "product - variant" as the selection. Up, Down and Enter work
// from the moment it opens.
class StockVariantSheet : public QWidget
{
    Q_OBJECT

public:
    StockVariantSheet(AppContext &context, Navigator &navigator, const Product &product,
                      QWidget *parent = nullptr);
    ~StockVariantSheet() override;

    static QFuture<std::optional<StockPickerSelection>>
    pick(AppContext &context, Navigator &navigator, const Product &product);

    void choose(int row);

private:
    void onListChanged();

    Navigator &m_navigator;
    Product m_product;
    std::unique_ptr<LiveQuery<ProductRepository::VariantList>> m_variants;
    StockRowModel<ProductVariant> m_model;
    StockListView *m_list = nullptr;
    ListPage *m_page = nullptr;
};

} // namespace warmika
