#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace warmika {

class AppContext;
class ProductFilterNotifier;
class ProductTile;

// The counter's product grid: 6 columns at every width, tiles 3 wide to 4
// high, 6 apart and 12 from the edges. It follows the counter's search text and
// category live. Only the tiles in view exist, so a catalog of tens of
// thousands of products scrolls as lightly as a small one.
class CashierProductGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr int kSpacing = 6;
    static constexpr int kPadding = 12;
    static constexpr double kAspect = 0.75; // width ÷ height

    CashierProductGrid(AppContext &context, ProductFilterNotifier &filter,
                       QWidget *parent = nullptr);
    ~CashierProductGrid() override;

    // The products shown, in order (empty while loading or failed).
    QList<Product> products() const;
    // The tiles that exist now, in grid order.
    QList<ProductTile *> visibleTiles() const;
    ProductTile *tileFor(const QString &productId) const;
    QString messageText() const;
    bool isLoading() const;
    QSize tileSize() const;
    // Scrolls so the tile of `index` is in view.
    void scrollToIndex(int index);

    // With the actions on, an empty catalog (no product to sell and no search
    // or category chosen) shows the two ways to fill it instead of a bare
    // "not found": for the owner, not for a cashier.
    void setCatalogActions(bool on);
    bool isShowingEmptyCatalog() const;
    QPushButton *addProductButton() const { return m_addProduct; }
    QPushButton *importButton() const { return m_importProducts; }

Q_SIGNALS:
    void productTapped(const warmika::Product &product);
    void addProductRequested();
    void importRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onListChanged();
    void updateScrollRange();
    void layoutTiles();
    QRect tileRect(int index) const;

    AppContext &m_context;
    ProductFilterNotifier &m_filter;
    std::unique_ptr<LiveQuery<ProductRepository::ProductList>> m_list;
    QList<Product> m_products;
    QHash<QString, ProductTile *> m_tiles;
    // The last stock figure each product showed, so a tile scrolled back into
    // view shows it at once while its own live figure loads.
    QHash<QString, qint64> m_knownStock;
    QWidget *m_canvas = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_message = nullptr;
    bool m_catalogActions = false;
    QWidget *m_emptyCatalog = nullptr;
    QPushButton *m_addProduct = nullptr;
    QPushButton *m_importProducts = nullptr;
};

} // namespace warmika
