#pragma once

#include "data/db/tables/products_table.h"

#include <QWidget>

class QLabel;
class QLayout;
class QToolButton;

namespace warmika {

class ElidedLabel;
class ImageBox;
class StockInView;
class StockOnHandBadge;

// One row of the product list: thumbnail, name, SKU and price (the sell price
// struck through beside the discount price when there is one), the stock
// badge and a delete button. A tap anywhere else on the row opens the product.
class ProductListTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 72;
    static constexpr int kThumbSide = 48;

    // The badge takes its figure from `stock`, the figures of the rows in view.
    ProductListTile(StockInView &stock, const Product &product, QWidget *parent = nullptr);

    const Product &product() const { return m_product; }
    // A newer copy of the same product.
    void setProduct(const Product &product);
    void setDividerShown(bool shown);

    QString titleText() const;
    // The subtitle as read aloud: its parts joined by " · ".
    QString subtitleText() const;
    bool showsStruckPrice() const;
    bool showsImage() const;
    // The thumbnail is still being decoded.
    bool isImageLoading() const;

Q_SIGNALS:
    void tapped(const warmika::Product &product);
    void deleteRequested(const warmika::Product &product);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLayout *subtitle();
    void showProduct();

    Product m_product;
    ImageBox *m_thumb = nullptr;
    ElidedLabel *m_title = nullptr;
    QLabel *m_sku = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_discount = nullptr;
    StockOnHandBadge *m_badge = nullptr;
    QToolButton *m_delete = nullptr;
    bool m_divider = true;
    bool m_hover = false;
    bool m_pressed = false;
};

} // namespace warmika
