#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLayout;
class QToolButton;

namespace warmika {

class AddCategoryRow;
class AppContext;
class CategoryReorderList;
class ListPage;

// "Kelola Kategori": the live category list, ordered by dragging, renamed by a
// tap, hidden with its delete button, and the row that adds one. Shown with
// Navigator::showDialog; its panel is 360 × 420. Failed writes show nothing:
// the list keeps showing what is stored.
class CategoryManagementDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 420;

    explicit CategoryManagementDialog(AppContext &context, QWidget *parent = nullptr);
    ~CategoryManagementDialog() override;

    // A new order is still being written.
    bool isReordering() const { return m_reordering; }

    void rename(const Category &category);

private:
    QLayout *header();
    void showCategories();
    void writeOrder(QList<Category> order);
    void writeOrderNow(const QList<Category> &order);
    // A write that failed, told in the window under its own prefix.
    void tellFailure(const QString &prefix, const QString &error);

    AppContext &m_context;
    std::unique_ptr<LiveQuery<ProductRepository::CategoryList>> m_categories;
    QToolButton *m_close = nullptr;
    ListPage *m_page = nullptr;
    CategoryReorderList *m_list = nullptr;
    AddCategoryRow *m_addRow = nullptr;
    bool m_reordering = false;
    // A drop made while an earlier order was still being written.
    std::optional<QList<Category>> m_pendingOrder;
};

} // namespace warmika
