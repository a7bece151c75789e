#pragma once

#include <QLabel>

namespace warmika {

class StockInView;

// "stok 12": the live stock of a product's own key (no variant), also for a
// product with variants, from the figures of the rows in view. Five or fewer
// is drawn semi-bold in amber; that five belongs to the badge and does not
// follow the low-stock setting.
class StockOnHandBadge : public QLabel
{
    Q_OBJECT

public:
    static constexpr qint64 kLowStock = 5;

    StockOnHandBadge(StockInView &stock, const QString &productId, QWidget *parent = nullptr);
    ~StockOnHandBadge() override;

    QString productId() const { return m_productId; }
    bool isLow() const { return m_low; }

private:
    void showStock();

    StockInView &m_stock;
    QString m_productId;
    bool m_low = false;
};

} // namespace warmika
