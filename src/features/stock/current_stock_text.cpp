/*
 * Keeps a label in step with one live stock query. Choosing a product or variant replaces the
 * query, and each change it signals rewrites the text from the query's state.
 */
#include "features/stock/current_stock_text.h"

#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"

using namespace Qt::StringLiterals;

namespace warmika {

CurrentStockText::CurrentStockText(AppContext &context, QWidget *parent)
    : QLabel(parent)
    , m_context(context)
{
    setObjectName(u"currentStock"_s);
    setProperty("role", u"muted"_s);
    setContentsMargins(14, 0, 14, 0);
    hide();
}

CurrentStockText::~CurrentStockText() = default;

void CurrentStockText::setSelection(const std::optional<StockPickerSelection> &selection)
{
    // Destroying the old query also ends its connection, so the previous product can no longer
    // rewrite the label.
    m_stock.reset();
    if (!selection) {
        hide();
        return;
    }
    m_stock =
        m_context.stockRepository().watchStockOnHand(selection->productId, selection->variantId);
    connect(m_stock.get(), &LiveQueryBase::changed, this, &CurrentStockText::showStock);
    // Writes the text at once, so the previous product's figure is not shown until the new query
    // signals.
    showStock();
    show();
}

void CurrentStockText::showStock()
{
    if (!m_stock)
        return;
    if (m_stock->hasError())
        setText(u"Stok saat ini: ?"_s);
    else if (!m_stock->hasValue())
        setText(u"Stok saat ini: …"_s);
    else
        setText(u"Stok saat ini: "_s + QString::number(m_stock->value()));
}

} // namespace warmika
