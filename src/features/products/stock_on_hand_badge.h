#pragma once

#include "data/db/live_query.h"

#include <QLabel>

#include <memory>

namespace warmika {

class AppContext;

// "stok 12": the live stock of a product's own key (no variant), also for a
// product with variants. Five or fewer is drawn semi-bold in amber; that five
// belongs to the badge and does not follow the low-stock setting.
class StockOnHandBadge : public QLabel
{
    Q_OBJECT

public:
    static constexpr qint64 kLowStock = 5;
    static constexpr QRgb kAmber = 0xFFD97706;

    StockOnHandBadge(AppContext &context, const QString &productId, QWidget *parent = nullptr);
    ~StockOnHandBadge() override;

    QString productId() const { return m_productId; }
    bool isLow() const { return m_low; }

private:
    void showStock();

    QString m_productId;
    std::unique_ptr<LiveQuery<qint64>> m_stock;
    bool m_low = false;
};

} // namespace warmika
