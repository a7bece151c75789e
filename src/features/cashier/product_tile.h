#pragma once

#include "data/db/tables/products_table.h"

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace warmika {

class ElidedLabel;
class ImageBox;
class StockInView;

// One product on the counter's grid: picture, name, price and stock on hand;
// the whole card is tappable.
class ProductTile : public QFrame
{
    Q_OBJECT

public:
    // At or below this many units the stock shows in amber with a warning.
    static constexpr qint64 kLowStock = 5;
    // Narrower tiles use the small type.
    static constexpr int kCompactWidth = 110;

    // The stock comes from `stock`, the figures of the tiles in view; until
    // it holds this product, the last figure seen for it shows, if any.
    ProductTile(StockInView &stock, const Product &product, QWidget *parent = nullptr);
    ~ProductTile() override;

    const Product &product() const { return m_product; }
    // A newer copy of the same product (same id).
    void setProduct(const Product &product);

    // What the counter charges for the product: its discount price when it
    // has one, whatever its value, else its sell price.
    static qint64 counterPrice(const Product &product);
    // The look of the tiles, for the widget that holds them.

    // For tests: the texts as shown.
    QString priceText() const;
    QString stockText() const;
    bool showsStockWarning() const;
    bool showsStruckPrice() const;
    bool showsImage() const;
    // The picture is still being decoded.
    bool isImageLoading() const;

Q_SIGNALS:
    void tapped(const warmika::Product &product);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *makeContent();
    QHBoxLayout *makeStockRow();
    void showProduct();
    void showStock();

    StockInView &m_stock;
    Product m_product;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_content = nullptr;
    ImageBox *m_image = nullptr;
    ElidedLabel *m_name = nullptr;
    QVBoxLayout *m_texts = nullptr;
    ElidedLabel *m_struck = nullptr;
    ElidedLabel *m_price = nullptr;
    QLabel *m_stockIcon = nullptr;
    ElidedLabel *m_stockText = nullptr;
    bool m_compact = false;
    bool m_pressed = false;
};

} // namespace warmika
