#include "features/stock/stock_variant_sheet.h"

#include "data/providers/app_context.h"
#include "features/stock/stock_list_view.h"
#include "features/stock/stock_row_delegate.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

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

    m_spinner = ProgressSpinner::centredPage(u"variantLoading"_s, 36, this);
    m_spinner->setFixedHeight(96);
    column->addWidget(m_spinner);
    m_state = new QLabel(this);
    m_state->setObjectName(u"variantState"_s);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    m_state->setTextFormat(Qt::PlainText);
    m_state->setMinimumHeight(72);
    m_state->setProperty("role", u"muted"_s);
    column->addWidget(m_state);

    m_list = new StockListView(this);
    m_list->setObjectName(u"variantList"_s);
    m_list->rowDelegate()->setHorizontalPadding(8);
    m_list->setModel(&m_model);
    connect(m_list, &StockListView::chosen, this, &StockVariantSheet::choose);
    column->addWidget(m_list);

    m_variants = context.productRepository().watchVariants(product.id);
    connect(m_variants.get(), &LiveQueryBase::changed, this, &StockVariantSheet::onListChanged);
    onListChanged();

    // The sheet holds the focus until its rows arrive, then hands it to them.
    setFocusPolicy(Qt::StrongFocus);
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

QString StockVariantSheet::stateText() const
{
    return m_state->isVisibleTo(this) ? m_state->text() : QString();
}

void StockVariantSheet::onListChanged()
{
    QString state;
    if (m_variants->hasError()) {
        m_model.clear();
        state = u"Gagal memuat varian: "_s + m_variants->errorText();
    } else if (m_variants->hasValue()) {
        m_model.setRecords(m_variants->value());
        if (m_model.rowCount() == 0)
            state = u"Produk ini belum punya varian."_s;
    }
    m_spinner->setVisible(m_variants->isLoading());
    m_state->setText(state);
    m_state->setVisible(!state.isEmpty());
    m_list->setVisible(m_model.rowCount() > 0);
    m_list->setFixedHeight(m_list->heightForRows(std::min(kVisibleRows, m_model.rowCount())));
    if (m_model.rowCount() > 0) {
        m_list->selectRow(0);
        if (hasFocus())
            m_list->setFocus();
    }
}

void StockVariantSheet::choose(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    const ProductVariant &variant = m_model.at(row);
    m_navigator.finish(this, StockPickerSelection{m_product.id, variant.id,
                                                  m_product.name + u" - "_s + variant.name});
}

} // namespace warmika
