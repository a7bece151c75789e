/*
 * Lists the variants of a product in a sheet and closes it with the one chosen. The live query
 * drives onListChanged(), which refills the model and then sets the page state, the list height
 * and the selection. A row chosen in the list arrives in choose(), which hands the finished
 * selection to the navigator.
 */
#include "features/stock/stock_variant_sheet.h"

#include "data/providers/app_context.h"
#include "features/stock/stock_list_view.h"
#include "features/stock/stock_row_delegate.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Only the name and the SKU are supplied; the icon, chevron and trailing roles get an empty
// QVariant, so the delegate leaves them out.
QVariant describeVariant(const ProductVariant &variant, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return variant.name;
    case StockRowDelegate::SubtitleRole:
        return variant.sku.value_or(QString());
    default:
        return {};
    }
}

// Upper limit for the list's height: 3 variants get the height of 3 rows, 20 get that of 6 and
// scroll.
constexpr int kVisibleRows = 6;

} // namespace

StockVariantSheet::StockVariantSheet(AppContext &context, Navigator &navigator,
                                     const Product &product, QWidget *parent)
    : QWidget(parent)
    , m_navigator(navigator)
    , m_product(product)
    , m_model(&describeVariant)
{
    setObjectName(u"stockVariantSheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *title = new QLabel(product.name, this);
    title->setObjectName(u"variantSheetTitle"_s);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("role", u"title"_s);
    column->addWidget(title);
    auto *hint = new QLabel(u"Pilih varian"_s, this);
    hint->setProperty("role", u"muted"_s);
    column->addWidget(hint);

    m_list = new StockListView;
    m_list->setObjectName(u"variantList"_s);
    m_list->rowDelegate()->setHorizontalPadding(8);
    m_list->setModel(&m_model);
    connect(m_list, &StockListView::chosen, this, &StockVariantSheet::choose);
    m_page = pickerListPage(u"variant"_s, m_list, this);
    m_page->setFailedWhat(u"varian"_s);
    m_page->setEmptyText(u"Produk ini belum punya varian."_s);
    column->addWidget(m_page);

    m_variants = context.productRepository().watchVariants(product.id);
    connect(m_variants.get(), &LiveQueryBase::changed, this, &StockVariantSheet::onListChanged);
    // Shows what the query already holds, without waiting for its next change. It needs the model,
    // list and page set up above.
    onListChanged();

    // The sheet holds the focus until its rows arrive, then hands it to them.
    setFocusPolicy(Qt::StrongFocus);
    // The sheet is not on screen yet, so isVisible() would be false here; isVisibleTo() asks
    // whether the list would show once the sheet does.
    if (m_list->isVisibleTo(this))
        m_list->setFocus();
    else
        setFocus();
}

StockVariantSheet::~StockVariantSheet()
{
    m_list->setModel(nullptr); // the model is a member and goes first
}

QFuture<std::optional<StockPickerSelection>>
StockVariantSheet::pick(AppContext &context, Navigator &navigator, const Product &product)
{
    return navigator.showSheet<StockPickerSelection>(
        new StockVariantSheet(context, navigator, product));
}

void StockVariantSheet::onListChanged()
{
    // An error wins over a value the query may still hold, so no old rows stay open to choice.
    // With neither, the model keeps its rows.
    if (m_variants->hasError())
        m_model.clear();
    else if (m_variants->hasValue())
        m_model.setRecords(m_variants->value());
    // The page state and the height both depend on the row count, so they follow the refill.
    m_page->follow(*m_variants, m_model.rowCount());
    m_list->setFixedHeight(m_list->heightForRows(std::min(kVisibleRows, m_model.rowCount())));
    if (m_model.rowCount() > 0) {
        m_list->selectRow(0);
        // Focus moves on only if the sheet itself has it, so a later update does not pull it away
        // from another widget.
        if (hasFocus())
            m_list->setFocus();
    }
}

void StockVariantSheet::choose(int row)
{
    // The row comes from outside the model and may not exist, for instance in an empty list.
    if (row < 0 || row >= m_model.rowCount())
        return;
    const ProductVariant &variant = m_model.at(row);
    m_navigator.finish(this, StockPickerSelection{m_product.id, variant.id,
                                                  m_product.name + u" - "_s + variant.name});
}

} // namespace warmika
