#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <memory>

class QLabel;

namespace warmika {

class AppContext;
class ProductFilterNotifier;
class ProductListTile;

// The product management list: one row per product of the filtered list, with
// a spinner while it loads, "Gagal memuat produk: …" when it cannot be read and
// "Belum ada produk." when it is empty. Only the rows in view exist, so a large
// catalog scrolls as lightly as a small one, and only those rows watch stock.
class ProductListView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    ProductListView(AppContext &context, ProductFilterNotifier &filter, QWidget *parent = nullptr);
    ~ProductListView() override;

    QList<Product> products() const { return m_products; }
    // The rows that exist now, top to bottom.
    QList<ProductListTile *> visibleTiles() const;
    ProductListTile *tileFor(const QString &productId) const;
    bool isLoading() const;
    // The text shown in place of the rows, or empty.
    QString messageText() const;

Q_SIGNALS:
    void productTapped(const warmika::Product &product);
    void deleteRequested(const warmika::Product &product);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onListChanged();
    void layoutRows();

    AppContext &m_context;
    std::unique_ptr<LiveQuery<ProductRepository::ProductList>> m_list;
    QList<Product> m_products;
    QHash<QString, ProductListTile *> m_tiles;
    QWidget *m_spinner = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace warmika
