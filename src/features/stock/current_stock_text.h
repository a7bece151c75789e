#pragma once

#include "data/db/live_query.h"
#include "features/stock/stock_picker_selection.h"

#include <QLabel>

#include <memory>
#include <optional>

namespace warmika {

class AppContext;

// "Stok saat ini: 12": the live stock of the chosen key, following every
// movement as it commits (a sale at the counter included). "…" while it is
// read, "?" when it cannot be. Hidden while nothing is chosen.
class CurrentStockText : public QLabel
{
    Q_OBJECT

public:
    explicit CurrentStockText(AppContext &context, QWidget *parent = nullptr);
    ~CurrentStockText() override;

    void setSelection(const std::optional<StockPickerSelection> &selection);

private:
    void showStock();

    AppContext &m_context;
    std::unique_ptr<LiveQuery<qint64>> m_stock;
};

} // namespace warmika
