#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"

#include <QScrollArea>

#include <memory>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace warmika {

class AppContext;
class ProductFilterNotifier;

// "Semua" and one chip per category in a row 40 high that scrolls sideways,
// also with a plain mouse wheel. While the categories load or cannot be read
// the row stays empty.
class CategoryFilterChips : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kHeight = 40;

    CategoryFilterChips(AppContext &context, ProductFilterNotifier &filter,
                        QWidget *parent = nullptr);
    ~CategoryFilterChips() override;

    // "Semua" first, then the categories, in order.
    QList<QPushButton *> chips() const;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void rebuild();
    void showSelection();

    AppContext &m_context;
    ProductFilterNotifier &m_filter;
    std::unique_ptr<LiveQuery<ProductRepository::CategoryList>> m_categories;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QList<QPushButton *> m_chips;
};

} // namespace warmika
