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
class QVBoxLayout;

namespace warmika {

class AppContext;
class BusySave;
class FormField;
class ImagePickerField;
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
    bool isSaving() const;
    // The existing product has been read into the fields (always true for a new one).
    bool isLoaded() const { return m_loaded; }
    std::optional<QString> chosenCategoryId() const { return m_categoryId; }
    QString imagePath() const { return m_imagePath; }

    // What "Simpan" does.
    void save();
    // What the scan button does.
    void focusSkuForScanner();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *makeForm(QVBoxLayout *outer);
    void addPicture(QVBoxLayout *form);
    void addNameAndCode(QVBoxLayout *form);
    void addCategoryAndUnit(QVBoxLayout *form);
    void makeCategoryStack();
    void addCustomUnit(QVBoxLayout *form);
    void addPrices(QVBoxLayout *form);
    void addDiscountAndStock(QVBoxLayout *form);
    void addSwitches(QVBoxLayout *form);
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
    void updateSave();

    AppContext &m_context;
    Navigator &m_navigator;
    std::optional<QString> m_productId;
    std::optional<QString> m_categoryId;
    QString m_imagePath;
    bool m_loaded = true;
    bool m_wide = true;
    std::unique_ptr<LiveQuery<ProductRepository::CategoryList>> m_categories;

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
    BusySave *m_busy = nullptr;
    QList<QBoxLayout *> m_pairs;
    KeyHub::Registration m_escape;
};

} // namespace warmika
