/*
 * Shows one product's stock as text and reads it again whenever the shared StockInView reports a
 * change.
 */
#include "features/products/stock_on_hand_badge.h"

#include "data/providers/stock_in_view.h"
#include "ui/app_theme.h"

using namespace Qt::StringLiterals;

namespace warmika {

StockOnHandBadge::StockOnHandBadge(StockInView &stock, const QString &productId, QWidget *parent)
    : QLabel(parent)
    , m_stock(stock)
    , m_productId(productId)
{
    setObjectName(u"stockBadge"_s);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setProperty("look", u"stockBadge"_s);
    setProperty("low", false);
    connect(&m_stock, &StockInView::changed, this, &StockOnHandBadge::showStock);
    showStock();
}

StockOnHandBadge::~StockOnHandBadge() = default;

void StockOnHandBadge::showStock()
{
    // Stays false while the figure is missing or failed, so an unknown stock is not drawn as low.
    bool low = false;
    const std::optional<qint64> stock = m_stock.ownStock(m_productId);
    if (m_stock.failed(m_productId)) {
        setText(u"stok ?"_s);
    } else if (!stock) {
        setText(u"stok …"_s);
    } else {
        // The limit itself is low: 5 is, 6 is not, and zero or less is too.
        low = *stock <= kLowStock;
        setText(u"stok "_s + QString::number(*stock));
    }
    // Restyles only when the figure crosses the limit, not on each change.
    if (low != m_low) {
        m_low = low;
        AppTheme::setProperty(this, "low", low);
    }
}

} // namespace warmika
