/*
 * Builds the form for adding a product or editing a stored one, and saves what was entered. The
 * constructor makes the fields from top to bottom, starts the live category query and then brings
 * the dependent parts into line with the fields. When editing, loadProduct() reads the product and
 * fill() puts it into the fields; saving stays blocked until then. save() checks all inputs
 * together, then creates or updates through m_busy and closes the screen on success. The chosen
 * category and picture live in m_categoryId and m_imagePath, not in their widgets, and save()
 * reads them from there.
 */
#include "features/products/product_form_screen.h"

#include "ui/unsaved_typing.h"

#include "core/guarded_future.h"
#include "core/responsive.h"
#include "data/db/text_limits.h"
#include "data/providers/app_context.h"
#include "data/repositories/product_form_rules.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/products/category_name_dialog.h"
#include "features/products/image_picker_field.h"
#include "features/products/variant_management_screen.h"
#include "ui/app_theme.h"
#include "ui/busy_save.h"
#include "ui/drop_down_box.h"
#include "ui/form_field.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/toggle_switch.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <chrono>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kMaxFormWidth = 760;
const QString kStockPerVariant =
    QStringLiteral("Produk bervarian: stok diisi per varian lewat Stok Masuk setelah disimpan.");

QString trimmed(const QLineEdit *field)
{
    return field->text().trimmed();
}

// Turns an emptied optional field into "no value" instead of a stored empty text. It does not
// trim, so typed text has to go through trimmed() first, or a lone space would count as a value.
std::optional<QString> textOrNothing(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// The order matters: the update methods called near the end use the fields, m_save and m_busy
// without checking them, so those must exist by then.
ProductFormScreen::ProductFormScreen(AppContext &context, Navigator &navigator,
                                     std::optional<QString> productId, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_productId(std::move(productId))
{
    setObjectName(u"productFormScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    setAutoFillBackground(true);
    const bool isNewProduct = isNew();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *appBar = new KasirAppBar(isNewProduct ? u"Tambah Produk"_s : u"Edit Produk"_s, this);
    appBar->addBackButton();
    outer->addWidget(appBar);

    QVBoxLayout *form = makeForm(outer);
    addPicture(form);
    addNameAndCode(form);
    addCategoryAndUnit(form);
    addCustomUnit(form);
    addPrices(form);
    addDiscountAndStock(form);
    addSwitches(form);

    // Save.
    form->addSpacing(6);
    m_save = new PrimaryButton(u"Simpan"_s, {}, form->parentWidget());
    m_save->setObjectName(u"saveButton"_s);
    form->addWidget(m_save);
    form->addStretch(1);
    // updateSave() asks m_busy whether a save is running, so this has to be made before the first
    // call. Its signal takes the button's action away when a save starts and gives it back when
    // the save ends.
    m_busy = new BusySave(m_save, this);
    connect(m_busy, &BusySave::savingChanged, this, &ProductFormScreen::updateSave);

    m_categories = context.productRepository().watchCategories();
    connect(m_categories.get(), &LiveQueryBase::changed, this,
            &ProductFormScreen::rebuildCategories);
    // Called once by hand after connecting, so that the stack shows the right page at once: the
    // list if it is already there, otherwise the loading bar.
    rebuildCategories();
    // The unit box got its default before its signal was connected, and the other fields have not
    // changed yet, so the first state of the custom unit field, the helper text and the variants
    // row is set here.
    onUnitChanged();
    updateDiscountHelper();
    updateVariantsRow();
    updateSave();
    updatePairs();
    // Esc asks before throwing away what was typed (the back arrow does not).
    new UnsavedTyping(this);

    if (isNewProduct) {
        // Whoever gives the screen the focus gives it to the name field. An existing product is
        // opened without this, as its fields are still waiting to be filled.
        setFocusProxy(m_name);
        m_name->setFocus();
    } else {
        loadProduct();
    }
}

ProductFormScreen::~ProductFormScreen() = default;

// Makes the scrolling page and returns the layout that the add methods fill. That layout sits on
// formHost, so form->parentWidget() gives those methods the parent for their widgets.
QVBoxLayout *ProductFormScreen::makeForm(QVBoxLayout *outer)
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"formScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *formHost = new QWidget(page);
    formHost->setMaximumWidth(kMaxFormWidth);
    // The alignment is vertical only, so a form at its maximum width stands in the middle: a page
    // 1000 wide leaves 968 between the margins, and the 760 form gets 104 on each side.
    centre->addWidget(formHost, 1, Qt::AlignTop);
    auto *form = new QVBoxLayout(formHost);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);
    // The scroll area takes ownership of the page, which was made without a parent.
    scroll->setWidget(page);
    return form;
}

// 1. The picture.
void ProductFormScreen::addPicture(QVBoxLayout *form)
{
    QWidget *formHost = form->parentWidget();
    m_image = new ImagePickerField(m_context, formHost);
    // Keeps the new copy's path for save(). setImagePath() does not send this signal, which is why
    // fill() sets m_imagePath itself.
    connect(m_image, &ImagePickerField::imageChanged, this,
            [this](const QString &path) { m_imagePath = path; });
    connect(m_image, &ImagePickerField::copyFailed, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal menyimpan gambar: "_s + error);
    });
    form->addWidget(m_image, 0, Qt::AlignHCenter);
}

// 2. Name and code.
void ProductFormScreen::addNameAndCode(QVBoxLayout *form)
{
    m_name = addLineEdit(u"nameInput"_s, QString(), false);
    m_name->setMaxLength(TextLimits::kProductName);
    m_nameField = new FormField(u"Nama produk"_s, m_name);
    m_nameField->setObjectName(u"nameField"_s);
    // textEdited comes from the user's typing and not from setText(), so an error goes away once
    // its field is being corrected. The other fields that can show an error do the same.
    connect(m_name, &QLineEdit::textEdited, m_nameField, [this] { m_nameField->setErrorText({}); });
    m_sku = addLineEdit(u"skuInput"_s, QString(), false);
    m_sku->setMaxLength(TextLimits::kCode);
    m_scan = m_sku->addAction(
        MaterialIcon::icon(u"qr_code_scanner"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
        QLineEdit::TrailingPosition);
    m_scan->setObjectName(u"scanBarcode"_s);
    m_scan->setToolTip(u"Pindai barcode"_s);
    m_scan->setText(u"Pindai barcode"_s);
    connect(m_scan, &QAction::triggered, this, &ProductFormScreen::focusSkuForScanner);
    m_skuField = new FormField(u"SKU / Barcode (opsional)"_s, m_sku);
    m_skuField->setObjectName(u"skuField"_s);
    form->addWidget(makePair(m_nameField, m_skuField));
}

// 3. Category and unit.
void ProductFormScreen::addCategoryAndUnit(QVBoxLayout *form)
{
    makeCategoryStack();
    m_categoryField = new FormField(u"Kategori"_s, m_categoryStack);
    m_categoryField->setObjectName(u"categoryField"_s);

    m_unit = new DropDownBox;
    m_unit->setObjectName(u"unitBox"_s);
    m_unit->addItems(ProductFormRules::units());
    // As many visible rows as there are units, so the open list needs no scrolling.
    m_unit->setMaxVisibleItems(int(ProductFormRules::units().size()));
    m_unit->setCurrentText(ProductFormRules::kDefaultUnit);
    // Connected after the default is chosen: onUnitChanged() uses m_customUnitField, which
    // addCustomUnit() makes later.
    connect(m_unit, &QComboBox::currentIndexChanged, this, &ProductFormScreen::onUnitChanged);
    auto *unitField = new FormField(u"Satuan"_s, m_unit);
    unitField->setObjectName(u"unitField"_s);
    form->addWidget(makePair(m_categoryField, unitField));
}

// Puts three pages in one place: the loading bar, the box and the error text. rebuildCategories()
// decides which one shows.
void ProductFormScreen::makeCategoryStack()
{
    m_categoryStack = new QStackedWidget;
    m_categoryStack->setObjectName(u"categoryStack"_s);
    m_category = new DropDownBox;
    m_category->setObjectName(u"categoryBox"_s);
    // activated reports a choice by the user, not an index set by code, so refilling the box or
    // selecting in it cannot change m_categoryId.
    connect(m_category, &QComboBox::activated, this, &ProductFormScreen::onCategoryActivated);
    m_categoryLoading = new QProgressBar;
    m_categoryLoading->setObjectName(u"categoryLoading"_s);
    // An empty range turns the bar into a busy indicator without a percentage.
    m_categoryLoading->setRange(0, 0);
    m_categoryLoading->setTextVisible(false);
    m_categoryError = new QLabel(u"Gagal memuat kategori"_s);
    m_categoryError->setObjectName(u"categoryError"_s);
    m_categoryError->setProperty("role", u"error"_s);
    auto *loadingPage = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(m_categoryLoading);
    loadingLayout->addStretch(1);
    // Must be added first, because rebuildCategories() shows the loading page by index 0.
    m_categoryStack->addWidget(loadingPage);
    m_categoryStack->addWidget(m_category);
    m_categoryStack->addWidget(m_categoryError);
    // One height for all three pages keeps the form from jumping when the categories arrive.
    m_categoryStack->setFixedHeight(48);
}

// 4. A unit of the owner's own.
void ProductFormScreen::addCustomUnit(QVBoxLayout *form)
{
    QWidget *formHost = form->parentWidget();
    m_customUnit = addLineEdit(u"customUnitInput"_s, u"Contoh: kaleng, galon, set"_s, false);
    m_customUnit->setMaxLength(TextLimits::kUnit);
    m_customUnitField = new FormField(u"Satuan kustom"_s, m_customUnit, formHost);
    m_customUnitField->setObjectName(u"customUnitField"_s);
    connect(m_customUnit, &QLineEdit::textEdited, m_customUnitField,
            [this] { m_customUnitField->setErrorText({}); });
    form->addWidget(m_customUnitField);
}

// 5. Prices.
void ProductFormScreen::addPrices(QVBoxLayout *form)
{
    m_cost = addLineEdit(u"costInput"_s, u"0 atau kosongkan"_s, true);
    m_costField = new FormField(u"Harga modal (Rp)"_s, m_cost);
    m_costField->setObjectName(u"costField"_s);
    m_costField->setHelperText(u"Opsional — bisa diatur lewat Stok Masuk"_s);
    connect(m_cost, &QLineEdit::textEdited, m_costField, [this] { m_costField->setErrorText({}); });
    m_sell = addLineEdit(u"sellInput"_s, QString(), true);
    m_sellField = new FormField(u"Harga jual (Rp)"_s, m_sell);
    m_sellField->setObjectName(u"sellField"_s);
    connect(m_sell, &QLineEdit::textEdited, m_sellField, [this] { m_sellField->setErrorText({}); });
    form->addWidget(makePair(m_costField, m_sellField));
}

// 6. Discount, and for a new product its opening stock.
void ProductFormScreen::addDiscountAndStock(QVBoxLayout *form)
{
    QWidget *formHost = form->parentWidget();
    m_discount = addLineEdit(u"discountInput"_s, u"Kosongkan jika tidak ada diskon"_s, true);
    m_discount->addAction(
        MaterialIcon::icon(u"sell"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
        QLineEdit::LeadingPosition);
    m_discountField = new FormField(u"Harga diskon (Rp) — opsional"_s, m_discount);
    m_discountField->setObjectName(u"discountField"_s);
    // textChanged and not textEdited, so that the helper text also follows the price that fill()
    // sets.
    connect(m_discount, &QLineEdit::textChanged, this, &ProductFormScreen::updateDiscountHelper);
    connect(m_discount, &QLineEdit::textEdited, m_discountField,
            [this] { m_discountField->setErrorText({}); });
    // Opening stock is asked for new products only. When editing, no stock field is made here, so
    // shared code such as updateVariantsRow() has to check m_stock before using it.
    if (isNew()) {
        m_stock = addLineEdit(u"initialStockInput"_s, QString(), true);
        m_stockField = new FormField(u"Stok awal (opsional)"_s, m_stock);
        m_stockField->setObjectName(u"initialStockField"_s);
        form->addWidget(makePair(m_discountField, m_stockField));
    } else {
        m_discountField->setParent(formHost);
        form->addWidget(m_discountField);
    }
}

// 7.-9. Switches and variants.
void ProductFormScreen::addSwitches(QVBoxLayout *form)
{
    QWidget *formHost = form->parentWidget();
    // A new product has no such switch and is saved as a product without one; code that runs in
    // both cases tests m_active first.
    if (!isNew()) {
        m_active = new ToggleSwitch(u"Aktif"_s, formHost);
        m_active->setObjectName(u"activeSwitch"_s);
        m_active->setChecked(true);
        form->addWidget(m_active);
    }
    m_hasVariants = new ToggleSwitch(u"Punya varian"_s, formHost);
    m_hasVariants->setObjectName(u"variantsSwitch"_s);
    connect(m_hasVariants, &ToggleSwitch::toggled, this, &ProductFormScreen::updateVariantsRow);
    form->addWidget(m_hasVariants);
    // Variants need the id of a stored product, so a new one gets a hint and an existing one the
    // button. Only one of m_saveFirst and m_manageVariants is made, and updateVariantsRow() tests
    // both.
    if (isNew()) {
        m_saveFirst = new QLabel(u"Simpan produk dulu untuk menambah varian."_s, formHost);
        m_saveFirst->setObjectName(u"saveFirstHint"_s);
        m_saveFirst->setProperty("role", u"muted"_s);
        m_saveFirst->setWordWrap(true);
        form->addWidget(m_saveFirst);
    } else {
        m_manageVariants = new QPushButton(u"Kelola Varian"_s, formHost);
        m_manageVariants->setObjectName(u"manageVariants"_s);
        m_manageVariants->setProperty("variant", u"outlined"_s);
        m_manageVariants->setIcon(
            MaterialIcon::icon(u"style"_s, AppTheme::color(AppTheme::kPrimary), 20));
        connect(m_manageVariants, &QPushButton::clicked, this, [this] {
            m_navigator.push(new VariantManagementScreen(m_context, m_navigator, *m_productId));
        });
        form->addWidget(m_manageVariants);
    }
}

// `numeric` only gives a hint to input methods such as on-screen keyboards. It does not stop
// letters from being typed; the text is checked when saving.
QLineEdit *ProductFormScreen::addLineEdit(const QString &objectName, const QString &placeholder,
                                          bool numeric)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    if (numeric)
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

// Sets two fields next to each other and remembers their layout in m_pairs, so that updatePairs()
// can turn it when the width changes.
QWidget *ProductFormScreen::makePair(QWidget *first, QWidget *second)
{
    auto *pair = new QWidget;
    pair->setObjectName(u"fieldPair"_s);
    auto *layout = new QBoxLayout(QBoxLayout::LeftToRight, pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(first, 1, Qt::AlignTop);
    layout->addWidget(second, 1, Qt::AlignTop);
    m_pairs.append(layout);
    return pair;
}

void ProductFormScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updatePairs();
}

// Puts the fields of each pair side by side on a wide screen and below each other on a narrow one.
// Runs at the end of construction, when all pairs exist, and again on each resize.
void ProductFormScreen::updatePairs()
{
    m_wide = Responsive::isTablet(width());
    for (QBoxLayout *pair : std::as_const(m_pairs)) {
        // Side by side, both fields hold to the top edge, so an error text that makes one taller
        // does not push the other out of line. Stacked, the alignment is cleared and each field
        // fills its cell.
        pair->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        for (int i = 0; i < pair->count(); ++i)
            pair->setAlignment(pair->itemAt(i)->widget(), m_wide ? Qt::AlignTop : Qt::Alignment());
    }
}

// ---- category ----

void ProductFormScreen::rebuildCategories()
{
    // An error is looked at before the value, so it replaces the box even if an earlier list is
    // still held.
    if (m_categories->hasError()) {
        m_categoryStack->setCurrentWidget(m_categoryError);
        return;
    }
    if (!m_categories->hasValue()) {
        m_categoryStack->setCurrentIndex(0);
        return;
    }
    // Clearing and refilling moves the current index several times, and none of those steps is a
    // choice to report. The blocker inside selectChosenCategory() nests in this one and leaves the
    // signals blocked when it ends.
    const QSignalBlocker block(m_category);
    m_category->clear();
    // An empty id stands for "no category"; onCategoryActivated() turns it back into no value.
    m_category->addItem(u"Tanpa kategori"_s, QString());
    for (const Category &category : m_categories->value())
        m_category->addItem(category.name, category.id);
    // The last row is a command, not a category: its data is a marker that onCategoryActivated()
    // recognises before it takes the data as an id.
    m_category->addItem(MaterialIcon::icon(u"add"_s, AppTheme::color(AppTheme::kPrimary), 18),
                        u"Tambah kategori baru"_s, kAddCategoryMarker);
    m_category->setItemData(m_category->count() - 1, AppTheme::color(AppTheme::kPrimary),
                            Qt::ForegroundRole);
    m_categoryStack->setCurrentWidget(m_category);
    selectChosenCategory();
}

// Shows m_categoryId in the box by its id, not by its position, which may shift with each refill.
// With "no category", A, B and the add row at 0 to 3, B's id gives 2 and no value gives 0.
void ProductFormScreen::selectChosenCategory()
{
    const QSignalBlocker block(m_category);
    // A category hidden since it was chosen is in no item: nothing is shown,
    // and it stays the product's category until another is chosen.
    m_category->setCurrentIndex(m_category->findData(m_categoryId.value_or(QString())));
}

void ProductFormScreen::onCategoryActivated(int index)
{
    const QString value = m_category->itemData(index).toString();
    if (value == kAddCategoryMarker) {
        // The click has already moved the box to the add row. It goes back to the chosen category
        // first, so a cancelled dialog leaves the form as it was.
        selectChosenCategory();
        quickAddCategory();
        return;
    }
    m_categoryId = textOrNothing(value);
}

// Asks for a name, creates the category and chooses it for the product. A cancelled dialog or an
// empty name ends it without a change, and a failed creation shows a message and keeps the earlier
// choice.
void ProductFormScreen::quickAddCategory()
{
    const auto answer =
        CategoryNameDialog::ask(m_navigator, u"Tambah kategori baru"_s, u"Nama kategori"_s);
    guarded::then(answer, this, [this](std::optional<QString> name) {
        if (!name || name->isEmpty())
            return;
        // No sort order: the new category comes first, level with others at 0.
        const auto created = guarded::then(m_context.productRepository().createCategory(*name),
                                           this, [this](const Category &category) {
                                               // The new category may reach the live list before or
                                               // after this point. If it is there already, the next
                                               // line selects it; if not, rebuildCategories() does
                                               // so when the list arrives, because it ends by
                                               // selecting m_categoryId.
                                               m_categoryId = category.id;
                                               selectChosenCategory();
                                           });
        guarded::onFailed(created, this, [this](const QString &error) {
            m_navigator.showMessage(u"Gagal: "_s + error);
        });
    });
}

// ---- unit, discount, variants ----

void ProductFormScreen::onUnitChanged()
{
    const bool custom = m_unit->currentText() == ProductFormRules::kOtherUnit;
    m_customUnitField->setVisible(custom);
    if (!custom)
        m_customUnitField->setErrorText({});
}

void ProductFormScreen::updateDiscountHelper()
{
    m_discountField->setHelperText(
        trimmed(m_discount).isEmpty()
            ? QString()
            : u"Harga jual asli akan dicoret; harga ini dipakai di kasir"_s);
}

void ProductFormScreen::updateVariantsRow()
{
    const bool on = m_hasVariants->isChecked();
    if (m_saveFirst)
        m_saveFirst->setVisible(on);
    if (m_manageVariants)
        m_manageVariants->setVisible(on);
    // A product with variants keeps its stock per variant: an opening stock of
    // its own would count on its tile but in no report.
    if (m_stock) {
        // Disabling keeps the typed number, so it comes back when the switch is turned off. save()
        // passes 0 as opening stock while the switch is on, whatever the field holds.
        m_stock->setEnabled(!on);
        m_stockField->setHelperText(on ? kStockPerVariant : QString());
    }
}

// A scanner that types like a keyboard sends the code to whichever field has the focus, so moving
// the focus to the SKU field is all that is needed here.
void ProductFormScreen::focusSkuForScanner()
{
    m_sku->setFocus(Qt::OtherFocusReason);
    m_navigator.showMessage(
        u"Field SKU sudah aktif — tembak barcode dengan alat scanner, atau ketik kode secara manual."_s,
        std::chrono::seconds(4));
}

// ---- loading ----

void ProductFormScreen::loadProduct()
{
    // Takes the save action away until the product has been read, so that the still empty form
    // cannot overwrite it. If reading fails, m_loaded stays false and saving stays blocked.
    m_loaded = false;
    updateSave();
    const auto loaded = guarded::then(m_context.productRepository().getProductById(*m_productId),
                                      this, [this](const std::optional<Product> &product) {
                                          if (product)
                                              fill(*product);
                                          m_loaded = true;
                                          updateSave();
                                      });
    guarded::onFailed(loaded, this, [this](const QString &error) {
        m_navigator.showMessage(u"Gagal memuat produk: "_s + error);
    });
}

// Puts the stored values into the fields. setText() does not count as typing, so no error is
// cleared by it, but the discount helper follows through textChanged.
void ProductFormScreen::fill(const Product &product)
{
    m_name->setText(product.name);
    m_sku->setText(product.sku.value_or(QString()));
    const QStringList &units = ProductFormRules::units();
    // A stored unit that is not in the fixed list has no item to select. It is shown as "other"
    // with its text in the custom field, and save() reads it back from there.
    if (units.contains(product.unit)) {
        m_unit->setCurrentText(product.unit);
    } else {
        m_unit->setCurrentText(ProductFormRules::kOtherUnit);
        m_customUnit->setText(product.unit);
    }
    m_cost->setText(QString::number(product.costPrice));
    m_sell->setText(QString::number(product.sellPrice));
    m_discount->setText(product.discountPrice ? QString::number(*product.discountPrice)
                                              : QString());
    m_categoryId = product.categoryId;
    // Works in either order with the category list: if that has not arrived yet,
    // rebuildCategories() selects the category later.
    selectChosenCategory();
    m_imagePath = product.imagePath.value_or(QString());
    m_image->setImagePath(m_imagePath);
    if (m_active)
        m_active->setChecked(product.isActive);
    m_hasVariants->setChecked(product.hasVariants);
}

// ---- saving ----

bool ProductFormScreen::isSaving() const
{
    return m_busy->isSaving();
}

// Gives the button its action only while a save is possible. Has to be called after each change of
// m_loaded; changes of the saving state arrive through savingChanged.
void ProductFormScreen::updateSave()
{
    // Nothing to save onto until the product has been read.
    if (m_busy->isSaving() || !m_loaded)
        m_save->setAction({});
    else
        m_save->setAction([this] { save(); });
}

// Checks the fields, gathers their values and stores the product. The screen closes only after the
// store has succeeded.
void ProductFormScreen::save()
{
    if (m_busy->isSaving() || !m_loaded)
        return;
    const bool customUnit = m_unit->currentText() == ProductFormRules::kOtherUnit;
    const ProductFormRules::Errors errors =
        ProductFormRules::validate({.name = m_name->text(),
                                    .sku = m_sku->text(),
                                    .customUnitShown = customUnit,
                                    .customUnit = m_customUnit->text(),
                                    .costPrice = m_cost->text(),
                                    .sellPrice = m_sell->text(),
                                    .discountPrice = m_discount->text()});
    // All fields get their result in one go, including the empty ones, so messages from an earlier
    // try disappear where the input is now right.
    m_nameField->setErrorText(errors.name);
    m_skuField->setErrorText(errors.sku);
    m_customUnitField->setErrorText(errors.customUnit);
    m_costField->setErrorText(errors.costPrice);
    m_sellField->setErrorText(errors.sellPrice);
    m_discountField->setErrorText(errors.discountPrice);
    if (!errors.isEmpty())
        return;

    const QString name = trimmed(m_name);
    const std::optional<QString> sku = textOrNothing(trimmed(m_sku));
    const QString unit = customUnit ? trimmed(m_customUnit) : m_unit->currentText();
    // A cost or selling price without a value is stored as 0. The discount stays optional instead,
    // because no discount is not the same as a price of 0.
    const qint64 cost = ProductFormRules::parsePrice(trimmed(m_cost)).value_or(0);
    const qint64 sell = ProductFormRules::parsePrice(trimmed(m_sell)).value_or(0);
    const std::optional<qint64> discount = ProductFormRules::parsePrice(trimmed(m_discount));
    const std::optional<QString> image = textOrNothing(m_imagePath);
    ProductRepository &products = m_context.productRepository();

    ProductRepository::ProductUpdate update{
        .name = name,
        .unit = unit,
        .costPrice = cost,
        .sellPrice = sell,
        .hasVariants = m_hasVariants->isChecked(),
        .isActive = m_active ? m_active->isChecked() : true,
        .sku = sku,
        .categoryId = m_categoryId,
        .discountPrice = discount, // always given: an emptied field removes the discount
    };
    // The form cannot take a picture away, so no picture keeps what is stored.
    if (image)
        update.imagePath = image;

    // Shared by updating and creating, so both report a failure alike and leave the screen open.
    const auto failed = [this](const QString &error) {
        // The form stays as typed with its button back, for another try.
        m_navigator.showMessage(u"Gagal menyimpan produk: "_s + error);
    };
    // Updating leaves stock alone: ProductUpdate is given none here, and the form has no stock
    // field when editing.
    if (!isNew()) {
        m_busy->run(
            products.updateProduct(*m_productId, update), [this] { m_navigator.pop(this); },
            failed);
        return;
    }

    // One call: the product and its opening stock are stored together or not
    // at all, so a failed save can simply be tried again.
    m_busy->run(
        products.createProduct(
            {.name = name,
             .sku = sku,
             .categoryId = m_categoryId,
             .unit = unit,
             .costPrice = cost,
             .sellPrice = sell,
             .discountPrice = discount,
             .hasVariants = m_hasVariants->isChecked(),
             .imagePath = image,
             .openingStock =
                 m_hasVariants->isChecked() ? 0 : ProductFormRules::initialStock(m_stock->text())}),
        [this](const Product &) { m_navigator.pop(this); }, failed);
}

} // namespace warmika
