/*
 * Lets the owner search, filter, open, hide, import and export products from one page. The search
 * field and the category chips write to the shared ProductFilterNotifier, which is also handed to
 * the list view, so the screen passes no rows along itself. The chips are filled from a live
 * category query, and each of its changes also checks that the selected category is still listed.
 * Forms, dialogs and messages go through the navigator, and answers that come later run in
 * callbacks tied to this screen.
 */
#include "features/products/product_list_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/product_filter_notifier.h"
#include "data/repositories/product_repository.h"
#include "features/products/category_management_dialog.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_import_screen.h"
#include "features/products/product_list_view.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"
#include "ui/floating_add_button.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/search_field.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

ProductListScreen::ProductListScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"productListScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    setAutoFillBackground(true);
    ProductFilterNotifier &filter = context.productFilter();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(makeAppBar());
    // Creates m_search, which the list's key connections below use as their receiver, so it has to
    // come before them.
    addFilters(column, filter);

    m_list = new ProductListView(context, filter, this);
    connect(m_list, &ProductListView::productTapped, this,
            [this](const Product &product) { openForm(product.id); });
    connect(m_list, &ProductListView::deleteRequested, this, &ProductListScreen::askToHide);
    // By keys: Enter opens the row, Delete asks to hide it; Up from the first
    // row or typing goes back to the search field.
    connect(m_list, &VirtualTileView::activated, this, [this](int index) {
        // Keys deliver a row number and not a product, so a number beyond the products held at
        // that moment is ignored.
        if (index < m_list->products().size())
            openForm(m_list->products().at(index).id);
    });
    connect(m_list, &VirtualTileView::deletePressed, this, [this](int index) {
        if (index < m_list->products().size())
            askToHide(m_list->products().at(index));
    });
    connect(m_list, &VirtualTileView::leftAbove, m_search,
            [this] { m_search->setFocus(Qt::OtherFocusReason); });
    connect(m_list, &VirtualTileView::typed, m_search, [this](const QString &text) {
        m_search->setFocus(Qt::OtherFocusReason);
        // Moves the cursor behind the existing text and drops any selection, so a typed "i" turns
        // "kop" into "kopi" instead of replacing it.
        m_search->end(false);
        m_search->insert(text);
    });
    column->addWidget(m_list, 1);

    // The button is a child of the list, so it floats above the rows and takes no place in the
    // column.
    m_add = new FloatingAddButton(u"Tambah Produk"_s, m_list);
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(); });

    m_categories = context.productRepository().watchCategories();
    connect(m_categories.get(), &LiveQueryBase::changed, this, &ProductListScreen::showCategories);
    // Brings the chips into a defined state at once, whether or not the query already has a value;
    // later changes come through the signal.
    showCategories();
}

ProductListScreen::~ProductListScreen() = default;

KasirAppBar *ProductListScreen::makeAppBar()
{
    auto *bar = new KasirAppBar(u"Produk"_s, this);
    bar->addBackButton();
    bar->addAction(u"category"_s, u"Kelola Kategori"_s, [this] { openCategories(); })
        ->setObjectName(u"manageCategories"_s);
    // The stock screen is an optional route: where none is set, the bar has no button for it. The
    // lambda keeps its own copy of the route.
    if (const auto &stockMenu = m_navigator.appRoutes().stockMenu) {
        bar->addAction(u"inventory"_s, u"Kelola Stok"_s,
                       [this, stockMenu] { m_navigator.push(stockMenu()); })
            ->setObjectName(u"manageStock"_s);
    }
    bar->addAction(u"file_upload"_s, u"Impor Produk"_s, [this] { importProducts(); })
        ->setObjectName(u"importProducts"_s);
    bar->addAction(u"file_download"_s, u"Ekspor Produk"_s, [this] { exportProducts(); })
        ->setObjectName(u"exportProducts"_s);
    return bar;
}

void ProductListScreen::addFilters(QVBoxLayout *column, ProductFilterNotifier &filter)
{
    auto *top = new QVBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    m_search = searchField(u"productSearch"_s, u"Cari nama atau SKU…"_s, this);
    // The list is still filtered by what was typed last time: show that text.
    m_search->setText(filter.searchQuery());
    // Connected after setText(), so restoring the old text is not reported to the filter as a new
    // search.
    connect(m_search, &QLineEdit::textChanged, &filter, &ProductFilterNotifier::setSearchQuery);
    m_search->installEventFilter(this); // Down goes on to the list
    top->addWidget(m_search);
    column->addLayout(top);

    m_chips = new ChoiceChips(u"Semua"_s, this);
    m_chips->setObjectName(u"categoryChips"_s);
    m_chips->setSelected(filter.categoryId());
    connect(m_chips, &ChoiceChips::chosen, &filter, &ProductFilterNotifier::setCategoryId);
    // The way back from filter to chips: when dropHiddenCategoryFilter() clears the category, the
    // selection on the strip follows.
    connect(&filter, &ProductFilterNotifier::changed, m_chips,
            [this, &filter] { m_chips->setSelected(filter.categoryId()); });
    column->addWidget(m_chips);
}

void ProductListScreen::showCategories()
{
    if (!m_categories->hasValue() || m_categories->hasError()) {
        m_chips->clearChoices(); // an empty strip of the same height stands in
        return;
    }
    QList<ChoiceChips::Choice> choices;
    for (const Category &category : m_categories->value())
        choices.append({category.id, category.name});
    m_chips->setChoices(choices);
    // Runs on each new category list, since the selected category may just have been removed in
    // the category dialog.
    dropHiddenCategoryFilter();
}

void ProductListScreen::dropHiddenCategoryFilter()
{
    ProductFilterNotifier &filter = m_context.productFilter();
    const std::optional<QString> selected = filter.categoryId();
    // Without a valid list there is no telling whether the selected category still exists, so the
    // filter is kept while loading and after an error.
    if (!selected || !m_categories->hasValue() || m_categories->hasError())
        return;
    const auto &categories = m_categories->value();
    const bool listed = std::any_of(categories.cbegin(), categories.cend(),
                                    [&](const Category &c) { return c.id == *selected; });
    // Otherwise the list would stay narrowed to a category that no chip shows.
    if (!listed)
        filter.setCategoryId(std::nullopt);
}

void ProductListScreen::openCategories()
{
    m_navigator.showDialog<bool>(new CategoryManagementDialog(m_context));
}

// An empty id, as from the add button, opens the form for a new product; any other id opens that
// product for editing.
void ProductListScreen::openForm(const QString &productId)
{
    m_navigator.push(new ProductFormScreen(
        m_context, m_navigator,
        productId.isEmpty() ? std::nullopt : std::optional<QString>(productId)));
}

void ProductListScreen::importProducts()
{
    ProductImportScreen::pickAndPreview(m_context, m_navigator);
}

void ProductListScreen::exportProducts()
{
    const auto &sharer = m_context.platform().sharer;
    // One export at a time: a second press while one is running does nothing, and neither does a
    // press where no sharer is available.
    if (m_exporting || !sharer)
        return;
    m_exporting = true;
    // The steps are chained: the CSV bytes go to the sharer, and its outcome, whatever it is, ends
    // the export. The sharer is captured by value so that it is still held when the bytes arrive.
    const auto shared = guarded::then(
        m_context.productRepository().exportCatalog(), this, [this, sharer](const QByteArray &csv) {
            return sharer->shareFile(csv, kExportFileName, u"text/csv"_s);
        });
    const auto done = guarded::then(shared, this, [this](Sharer::Outcome) { m_exporting = false; });
    // The flag is reset on failure as well, or exporting would stay blocked until the screen is
    // opened anew.
    guarded::onFailed(done, this, [this](const QString &error) {
        m_exporting = false;
        m_navigator.showMessage(u"Gagal mengekspor produk: "_s + error);
    });
}

void ProductListScreen::askToHide(const Product &product)
{
    // Only the id is kept for the answer: the product is passed by reference and may come straight
    // from the live list, which can change while the question is open.
    const QString id = product.id;
    const auto answer = m_navigator.confirm(
        {u"Hapus produk?"_s,
         u"Produk akan disembunyikan dari daftar, riwayat transaksi tidak terpengaruh."_s,
         u"Hapus"_s, true});
    guarded::then(answer, this, [this, id](bool yes) {
        // The row leaves by itself: the list is live.
        if (yes)
            m_context.productRepository().softDeleteProduct(id);
    });
}

bool ProductListScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_list->count() > 0) {
        // Moves on only when the list has rows; on an empty list Down stays with the search field.
        // Returning true keeps the field from handling the key as well.
        m_list->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
