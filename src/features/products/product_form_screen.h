#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace warmika {

class AppContext;
class FormField;
class ImagePickerField;
class KasirAppBar;
class Navigator;
class PrimaryButton;
class ToggleSwitch;

// "Tambah Produk" / "Edit Produk". Checks its fields when "Simpan" is pressed,
// writes the product (and for a new one its opening stock) and closes. Pairs of
// fields stand side by side from 600 wide, one under the other below.
//
// On an existing product an emptied SKU and "Tanpa kategori" clear what is
// stored: an owner must be able to take back a wrong barcode.
class ProductFormScreen : public QWidget
{
    Q_OBJECT

public:
    // The category drop-down's last item, which opens the quick add.
    static inline const QString kAddCategoryMarker = QStringLiteral("__add_category__");

    ProductFormScreen(AppContext &context, Navigator &navigator,
                      std::optional<QString> productId = std::nullopt, QWidget *parent = nullptr);
    ~ProductFormScreen() override;

    bool isNew() const { return !m_productId.has_value(); }
    bool isWide() const { return m_wide; }
    bool isSaving() const { return m_saving; }
    // The existing product has been read into the fields (always true for a new one).
    bool isLoaded() const { return m_loaded; }
    std::optional<QString> chosenCategoryId() const { return m_categoryId; }
    QString imagePath() const { return m_imagePath; }

    KasirAppBar *appBar() const { return m_appBar; }
    ImagePickerField *imageField() const { return m_image; }
    FormField *nameField() const { return m_nameField; }
    FormField *skuField() const { return m_skuField; }
    FormField *categoryField() const { return m_categoryField; }
    QComboBox *categoryBox() const { return m_category; }
    QComboBox *unitBox() const { return m_unit; }
    FormField *customUnitField() const { return m_customUnitField; }
    FormField *costField() const { return m_costField; }
    FormField *sellField() const { return m_sellField; }
    FormField *discountField() const { return m_discountField; }
    FormField *initialStockField() const { return m_stockField; }
    ToggleSwitch *activeSwitch() const { return m_active; }
    ToggleSwitch *variantsSwitch() const { return m_hasVariants; }
    QPushButton *manageVariantsButton() const { return m_manageVariants; }
    QLabel *saveFirstHint() const { return m_saveFirst; }
    PrimaryButton *saveButton() const { return m_save; }
    QAction *scanAction() const { return m_scan; }

    // What "Simpan" does.
    void save();
    // What the scan button does.
    void focusSkuForScanner();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *addLineEdit(const QString &objectName, const QString &placeholder, bool numeric);
    QWidget *makePair(QWidget *first, QWidget *second);
    void updatePairs();
    void rebuildCategories();
    void selectChosenCategory();
    void onCategoryActivated(int index);
    void quickAddCategory();
    void onUnitChanged();
    void updateDiscountHelper();
    void updateVariantsRow();
    void loadProduct();
    void fill(const Product &product);
    void setSaving(bool saving);
    void saved();
    void saveFailed(const QString &error);

    AppContext &m_context;
    Navigator &m_navigator;
    std::optional<QString> m_productId;
    std::optional<QString> m_categoryId;
    QString m_imagePath;
    bool m_saving = false;
    bool m_loaded = true;
    bool m_wide = true;
    std::unique_ptr<LiveQuery<ProductRepository::CategoryList>> m_categories;

    KasirAppBar *m_appBar = nullptr;
    ImagePickerField *m_image = nullptr;
    QLineEdit *m_name = nullptr;
    FormField *m_nameField = nullptr;
    QLineEdit *m_sku = nullptr;
    QAction *m_scan = nullptr;
    FormField *m_skuField = nullptr;
    QStackedWidget *m_categoryStack = nullptr;
    QComboBox *m_category = nullptr;
    QProgressBar *m_categoryLoading = nullptr;
    QLabel *m_categoryError = nullptr;
    FormField *m_categoryField = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_customUnit = nullptr;
    FormField *m_customUnitField = nullptr;
    QLineEdit *m_cost = nullptr;
    FormField *m_costField = nullptr;
    QLineEdit *m_sell = nullptr;
    FormField *m_sellField = nullptr;
    QLineEdit *m_discount = nullptr;
    FormField *m_discountField = nullptr;
    QLineEdit *m_stock = nullptr;
    FormField *m_stockField = nullptr;
    ToggleSwitch *m_active = nullptr;
    ToggleSwitch *m_hasVariants = nullptr;
    QPushButton *m_manageVariants = nullptr;
    QLabel *m_saveFirst = nullptr;
    PrimaryButton *m_save = nullptr;
    QList<QBoxLayout *> m_pairs;
    KeyHub::Registration m_escape;
};

} // namespace warmika
