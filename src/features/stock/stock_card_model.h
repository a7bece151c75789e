#pragma once

#include "data/repositories/stock_card_row.h"
#include "features/stock/stock_row_model.h"

namespace warmika {

// The rows of a stock card, newest first as the screen shows them: the
// movement's label and time, its quantity ("+12" green, "-3" red) and the
// balance after it. Texts are made only for the rows a view asks for, so a
// card of ten thousand movements is handed over without formatting them all.
class StockCardModel : public StockRowModel<StockCardRow>
{
public:
    explicit StockCardModel(QObject *parent = nullptr);

    // `rows` oldest first, as the ledger gives them.
    void setCard(QList<StockCardRow> rows) { setRecords(std::move(rows), true); }

    static QVariant describe(const StockCardRow &row, int role);
};

} // namespace warmika
