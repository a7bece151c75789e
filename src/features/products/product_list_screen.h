#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ChoiceChips;
class FloatingAddButton;
class KasirAppBar;
class Navigator;
class ProductFilterNotifier;
class ProductListView;

// "Produk": the owner's searchable product list. Search text and category are
// the program-wide product management filter, so they are still in force when
// the screen opens again; the search box then shows that text. A category
// filter whose category was hidden meanwhile falls back to "Semua", since no
// chip could show it or undo it.
class ProductListScreen : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kExportFileName = QStringLiteral("katalog_produk.csv");

    ProductListScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~ProductListScreen() override;

    void openCategories();
    void openForm(const QString &productId = {});
    void askToHide(const Product &product);
    // The catalog as a CSV file: in (a file, its preview, then the import)
    // and out (through the platform's sharing).
    void importProducts();
    void exportProducts();
    bool isExporting() const { return m_exporting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KasirAppBar *makeAppBar();
    void addFilters(QVBoxLayout *column, ProductFilterNotifier &filter);
    void showCategories();
    void dropHiddenCategoryFilter();

    AppContext &m_context;
    Navigator &m_navigator;
    QLineEdit *m_search = nullptr;
    ChoiceChips *m_chips = nullptr;
    ProductListView *m_list = nullptr;
    FloatingAddButton *m_add = nullptr;
    std::unique_ptr<LiveQuery<ProductRepository::CategoryList>> m_categories;
    bool m_exporting = false;
    KeyHub::Registration m_escape;
};

} // namespace warmika
