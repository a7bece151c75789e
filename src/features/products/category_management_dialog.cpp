#include "features/products/category_management_dialog.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "features/products/add_category_row.h"
#include "features/products/category_name_dialog.h"
#include "features/products/category_reorder_list.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The overlay panel's padding around the content (left/right 24, top 24, bottom 20).
constexpr int kPanelPaddingX = 48;
constexpr int kPanelPaddingY = 44;

} // namespace

CategoryManagementDialog::CategoryManagementDialog(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(u"categoryManagementDialog"_s);
    setFixedSize(kWidth - kPanelPaddingX, kHeight - kPanelPaddingY);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addLayout(header());

    m_list = new CategoryReorderList;
    m_page = new ListPage(u"categories"_s, m_list, this);
    m_page->message()->setProperty("role", u"error"_s);
    column->addWidget(m_page, 1);

    auto *divider = new QFrame(this);
    divider->setProperty("divider", true);
    column->addWidget(divider);

    m_addRow = new AddCategoryRow(
        [this](const QString &name, qint64 sortOrder, std::function<void(bool)> done) {
            const auto stored =
                guarded::then(m_context.productRepository().createCategory(name, sortOrder), this,
                              [done](const Category &) { done(true); });
            guarded::onFailed(stored, this, [this, done](const QString &error) {
                // The name stays in the field for another try.
                tellFailure(u"Gagal menambah kategori: "_s, error);
                done(false);
            });
        },
        this);
    column->addWidget(m_addRow);

    connect(m_list, &CategoryReorderList::reordered, this, &CategoryManagementDialog::writeOrder);
    connect(m_list, &CategoryReorderList::renameRequested, this, &CategoryManagementDialog::rename);
    connect(m_list, &CategoryReorderList::deleteRequested, this, [this](const Category &category) {
        // At once, without asking; its products keep pointing at it.
        guarded::onFailed(
            m_context.productRepository().softDeleteCategory(category.id), this,
            [this](const QString &error) { tellFailure(u"Gagal menghapus kategori: "_s, error); });
    });

    m_categories = context.productRepository().watchCategories();
    connect(m_categories.get(), &LiveQueryBase::changed, this,
            &CategoryManagementDialog::showCategories);
    showCategories();
    setFocusProxy(m_addRow->field());
}

CategoryManagementDialog::~CategoryManagementDialog() = default;

QLayout *CategoryManagementDialog::header()
{
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(u"Kelola Kategori"_s, this);
    title->setProperty("role", u"title"_s);
    header->addWidget(title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setIcon(MaterialIcon::icon(u"close"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)));
    m_close->setIconSize({22, 22});
    m_close->setToolTip(u"Tutup"_s);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(this);
    });
    header->addWidget(m_close);
    return header;
}

void CategoryManagementDialog::showCategories()
{
    if (m_categories->hasError() || !m_categories->hasValue()) {
        m_page->follow(*m_categories, 0);
        return;
    }
    // No empty state of its own: the add row below says what to do.
    m_page->showList();
    // While a new order is written the list already shows it; the steps in
    // between would only make the rows jump.
    if (!m_reordering)
        m_list->setCategories(m_categories->value());
}

void CategoryManagementDialog::writeOrder(QList<Category> order)
{
    if (m_reordering) {
        // One order at a time, or the writes of two would interleave.
        m_pendingOrder = std::move(order);
        return;
    }
    m_reordering = true;
    writeOrderNow(order);
}

void CategoryManagementDialog::writeOrderNow(const QList<Category> &order)
{
    QStringList ids;
    for (const Category &category : order)
        ids.append(category.id);
    const auto finished = [this] {
        m_reordering = false;
        if (m_pendingOrder) {
            QList<Category> next = std::move(*m_pendingOrder);
            m_pendingOrder.reset();
            writeOrder(std::move(next));
            return;
        }
        showCategories();
    };
    // Every category gets its position, also those that did not move, in one
    // write: a failure leaves the order as it was, and the list shows it again.
    const auto written =
        guarded::then(m_context.productRepository().reorderCategories(ids), this, finished);
    guarded::onFailed(written, this, [this, finished](const QString &error) {
        tellFailure(u"Gagal mengubah urutan kategori: "_s, error);
        m_pendingOrder.reset();
        finished(); // shows the stored order again
    });
}

void CategoryManagementDialog::tellFailure(const QString &prefix, const QString &error)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->showMessage(prefix + error);
}

void CategoryManagementDialog::rename(const Category &category)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    const QString id = category.id;
    guarded::then(CategoryNameDialog::ask(*navigator, u"Ubah nama kategori"_s, u"Nama kategori"_s,
                                          category.name),
                  this, [this, id](std::optional<QString> name) {
                      // An empty name or "Batal" keeps the old one.
                      if (!name || name->isEmpty())
                          return;
                      guarded::onFailed(m_context.productRepository().updateCategory(id, *name),
                                        this, [this](const QString &error) {
                                            tellFailure(u"Gagal mengubah nama kategori: "_s, error);
                                        });
                  });
}

} // namespace warmika
