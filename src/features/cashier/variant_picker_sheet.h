#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/products_table.h"
#include "data/repositories/product_repository.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ListPage;
class Navigator;

// The variants of one product, each with its price; choosing one adds it to
// the cart and closes the sheet. Arrow keys move between the rows and Enter
// takes the highlighted one, so a scanned product needs no mouse either.
class VariantPickerSheet : public QWidget
{
    Q_OBJECT

public:
    VariantPickerSheet(AppContext &context, const Product &product, QWidget *parent = nullptr);
    ~VariantPickerSheet() override;

    // Opens the sheet; the future finishes when it has closed.
    static QFuture<void> show(AppContext &context, Navigator &navigator, const Product &product);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void choose(const ProductVariant &variant);

    AppContext &m_context;
    Product m_product;
    std::unique_ptr<LiveQuery<ProductRepository::VariantList>> m_variants;
    ListPage *m_page = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<QPushButton *> m_rows;
};

} // namespace warmika
