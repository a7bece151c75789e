#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace warmika {

class AppContext;
class FloatingAddButton;
class KasirAppBar;
class ListPage;
class Navigator;

// "Varian Produk": the live list of one product's variants, with add, edit and
// hide. Changes show through the live list; failed writes say nothing.
class VariantManagementScreen : public QWidget
{
    Q_OBJECT

public:
    VariantManagementScreen(AppContext &context, Navigator &navigator, const QString &productId,
                            QWidget *parent = nullptr);
    ~VariantManagementScreen() override;

    QString productId() const { return m_productId; }

    // Opens the variant dialog, empty or on a variant.
    void openDialog(const std::optional<ProductVariant> &variant = std::nullopt);

private:
    void rebuild();
    QWidget *makeRow(const ProductVariant &variant, bool divider);

    AppContext &m_context;
    Navigator &m_navigator;
    QString m_productId;
    std::unique_ptr<LiveQuery<ProductRepository::VariantList>> m_variants;
    KasirAppBar *m_appBar = nullptr;
    ListPage *m_page = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QWidget *> m_rows;
    FloatingAddButton *m_add = nullptr;
    KeyHub::Registration m_escape;
};

} // namespace warmika
