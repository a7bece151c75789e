#include "features/products/stock_on_hand_badge.h"

#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "ui/app_theme.h"

using namespace Qt::StringLiterals;

namespace warmika {

StockOnHandBadge::StockOnHandBadge(AppContext &context, const QString &productId, QWidget *parent)
    : QLabel(parent)
    , m_productId(productId)
{
    setObjectName(u"stockBadge"_s);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stock = context.stockRepository().watchStockOnHand(productId, std::nullopt);
    connect(m_stock.get(), &LiveQueryBase::changed, this, &StockOnHandBadge::showStock);
    showStock();
}

StockOnHandBadge::~StockOnHandBadge() = default;

void StockOnHandBadge::showStock()
{
    m_low = false;
    if (m_stock->hasError()) {
        setText(u"stok ?"_s);
    } else if (!m_stock->hasValue()) {
        setText(u"stok …"_s);
    } else {
        const qint64 stock = m_stock->value();
        m_low = stock <= kLowStock;
        setText(u"stok "_s + QString::number(stock));
    }
    setStyleSheet(m_low ? u"color: %1; font-weight: 600; font-size: 13px;"_s.arg(
                              AppTheme::color(kAmber).name())
                        : u"color: %1; font-size: 13px;"_s.arg(
                              AppTheme::color(AppTheme::kOnSurfaceVariant).name()));
}

} // namespace warmika
