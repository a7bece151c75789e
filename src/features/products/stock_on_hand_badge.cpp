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
    connect(&m_stock, &StockInView::changed, this, &StockOnHandBadge::showStock);
    showStock();
}

StockOnHandBadge::~StockOnHandBadge() = default;

void StockOnHandBadge::showStock()
{
    m_low = false;
    const std::optional<qint64> stock = m_stock.ownStock(m_productId);
    if (m_stock.failed(m_productId)) {
        setText(u"stok ?"_s);
    } else if (!stock) {
        setText(u"stok …"_s);
    } else {
        m_low = *stock <= kLowStock;
        setText(u"stok "_s + QString::number(*stock));
    }
    setStyleSheet(m_low ? u"color: %1; font-weight: 600; font-size: 13px;"_s.arg(
                              AppTheme::color(kAmber).name())
                        : u"color: %1; font-size: 13px;"_s.arg(
                              AppTheme::color(AppTheme::kOnSurfaceVariant).name()));
}

} // namespace warmika
