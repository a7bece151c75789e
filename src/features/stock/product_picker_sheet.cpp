/*
 * Offers a searchable list of products over a live query and answers with one product or variant.
 * Typing and scrolling near the end both give the query a new reader. Its results arrive in
 * onListChanged(), which refills the model, restores the highlight and may ask for more rows. A
 * chosen product without variants finishes the sheet directly; one with variants goes through a
 * second sheet first.
 */
#include "features/stock/product_picker_sheet.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "features/stock/stock_list_view.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/stock_variant_sheet.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/search_field.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QVariant describeProduct(const Product &product, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return product.name;
    case StockRowDelegate::SubtitleRole:
        return product.sku.value_or(QString());
    case StockRowDelegate::ChevronRole:
        // Marks the rows for which choose() opens the variant sheet instead of finishing.
        return product.hasVariants;
    default:
        return {};
    }
}

} // namespace

ProductPickerSheet::ProductPickerSheet(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_model(&describeProduct)
{
    setObjectName(u"productPickerSheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *title = new QLabel(u"Pilih Produk"_s, this);
    title->setProperty("role", u"title"_s);
    column->addWidget(title);

    m_search = searchField(u"pickerSearch"_s, u"Cari produk…"_s, this);
    // The focus stays in the search field, so the list's movement keys and Enter are picked up
    // there by eventFilter().
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &ProductPickerSheet::onSearchChanged);
    column->addWidget(m_search);

    m_list = new StockListView;
    m_list->setObjectName(u"pickerList"_s);
    m_list->rowDelegate()->setHorizontalPadding(8);
    m_list->setModel(&m_model);
    connect(m_list, &StockListView::chosen, this, &ProductPickerSheet::choose);
    m_page = pickerListPage(u"picker"_s, m_list, this);
    m_page->setFailedWhat(u"produk"_s);
    m_page->setEmptyText(u"Produk tidak ditemukan."_s);
    column->addWidget(m_page);

    // Every opening starts from the whole list: the search is this sheet's own.
    // The first rows come at once, however large the catalog; more are read
    // as the list nears its end.
    m_products =
        m_context.productRepository().watchProducts(std::nullopt, std::nullopt, kRowsPerRead);
    connect(m_products.get(), &LiveQueryBase::changed, this, &ProductPickerSheet::onListChanged);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ProductPickerSheet::readOnNearEnd);
    // Brings the page, highlight and height in line with the query's present state, without
    // waiting for its first signal.
    onListChanged();

    setFocusProxy(m_search);
    m_search->setFocus();
}

ProductPickerSheet::~ProductPickerSheet()
{
    m_list->setModel(nullptr); // the model is a member and goes first
}

QFuture<std::optional<StockPickerSelection>> ProductPickerSheet::pick(AppContext &context,
                                                                      Navigator &navigator)
{
    return navigator.showSheet<StockPickerSelection>(new ProductPickerSheet(context, navigator));
}

bool ProductPickerSheet::isUpToDate() const
{
    // A value alone is not enough: the query can still hold the list of an older search while the
    // new one is being read.
    return m_products->hasValue() && !m_products->isRunning() && !m_products->hasError();
}

void ProductPickerSheet::onSearchChanged()
{
    // Rows gained by scrolling belong to the old search. The limit must be reset before
    // readRows(), which passes it on.
    m_rowsWanted = kRowsPerRead;
    readRows();
}

void ProductPickerSheet::readRows()
{
    // As typed: not trimmed, "%" and "_" keep their meaning, as at the counter.
    const QString text = m_search->text();
    m_products->setReader(ProductRepository::productListReader(
        std::nullopt, text.isEmpty() ? std::nullopt : std::optional<QString>(text), m_rowsWanted));
}

void ProductPickerSheet::readOnNearEnd()
{
    // Only a full read can have more behind it.
    const QScrollBar *bar = m_list->verticalScrollBar();
    // With a maximum of 1000 and a page step of 300, reading starts from position 700. The
    // isUpToDate() test keeps further scroll signals from raising the limit again while a read is
    // running.
    if (bar->value() < bar->maximum() - bar->pageStep() || m_model.rowCount() < m_rowsWanted ||
        !isUpToDate())
        return;
    // The limit is a total, not an offset: the reader is given no starting row, so each step asks
    // for the list from its beginning again.
    m_rowsWanted += kRowsPerRead;
    readRows();
}

void ProductPickerSheet::onListChanged()
{
    // Keep the highlighted product when it is still listed; a new list starts
    // at its first row.
    const int before = m_list->selectedRow();
    // The id is taken before the model is refilled, because afterwards the same row number may
    // stand for another product.
    const QString highlighted =
        before >= 0 && before < m_model.rowCount() ? m_model.at(before).id : QString();

    // An error empties the list. With neither an error nor a value, the model keeps the rows it
    // has.
    if (m_products->hasError())
        m_model.clear();
    else if (m_products->hasValue())
        m_model.setRecords(m_products->value());
    m_page->follow(*m_products, m_model.rowCount());

    int row = 0;
    const QList<Product> &listed = m_model.records();
    for (int i = 0; i < listed.size() && !highlighted.isEmpty(); ++i) {
        if (listed.at(i).id == highlighted) {
            row = i;
            break;
        }
    }
    m_list->selectRow(row);
    fitList();
    // The refilled list may already stand near its end without any scroll signal following, so the
    // check is repeated here.
    readOnNearEnd();

    // Carries out an Enter pressed while the list was behind. The flag is dropped first, so that
    // one press chooses at most once.
    if (m_chooseWhenReady && isUpToDate()) {
        m_chooseWhenReady = false;
        chooseHighlighted();
    }
}

void ProductPickerSheet::fitList()
{
    // At most half the window tall; shorter when there are few rows.
    const int half = std::max(StockRowDelegate::kHeight * 2, window()->height() / 2);
    const int rows = m_list->heightForRows(m_model.rowCount());
    // In a window 800 high the list stops at 400, unless two rows need more than that. Below the
    // limit it is as tall as its rows.
    m_list->setFixedHeight(std::min(rows, half));
}

void ProductPickerSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit depends on the window's height, which during construction may not be the final
    // one, as the sheet made by pick() has no parent yet.
    fitList();
}

void ProductPickerSheet::chooseHighlighted()
{
    const int row = m_list->selectedRow();
    if (row >= 0)
        choose(row);
}

void ProductPickerSheet::choose(int row)
{
    // Besides stale row numbers, this turns away a second click or Enter while the variant sheet
    // has not answered.
    if (row < 0 || row >= m_model.rowCount() || m_choosingVariant)
        return;
    // A copy, since the live query can refill the model while the variant sheet is open.
    const Product product = m_model.at(row);
    if (!product.hasVariants) {
        m_navigator.finish(this, StockPickerSelection{product.id, std::nullopt, product.name});
        return;
    }
    m_choosingVariant = true;
    guarded::then(StockVariantSheet::pick(m_context, m_navigator, product), this,
                  [this](const std::optional<StockPickerSelection> &chosen) {
                      // Cleared on either answer, so the list can be used again after a dismissal.
                      // This sheet may itself have been closed meanwhile, hence the isShown() test
                      // before finishing it.
                      m_choosingVariant = false;
                      // Dismissed: this sheet stays open for another choice.
                      if (chosen && m_navigator.isShown(this))
                          m_navigator.finish(this, *chosen);
                  });
}

bool ProductPickerSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            m_list->moveSelection(1);
            return true;
        case Qt::Key_Up:
            m_list->moveSelection(-1);
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            // A list tall enough for six and a half rows moves by six. The lower bound of 1 keeps
            // the keys working when it is lower than one row.
            const int page = std::max(1, m_list->height() / StockRowDelegate::kHeight);
            m_list->moveSelection(key->key() == Qt::Key_PageDown ? page : -page);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A scanner types faster than the list follows: wait for the list
            // of the whole code instead of taking a row of an older one.
            if (isUpToDate())
                chooseHighlighted();
            else
                m_chooseWhenReady = true;
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
