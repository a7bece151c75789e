/*
 * Lists one product's variants from a live query and lets the user add, edit or delete them. Each
 * change of the query runs rebuild(), which discards the rows and makes new ones in the query's
 * order. A tap on a row or on the add button goes through openDialog(), which passes the answer to
 * the repository. No row is altered after a write; the list follows once the query reports the
 * change.
 */
#include "features/products/variant_management_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "features/products/variant_dialog.h"
#include "ui/app_theme.h"
#include "ui/floating_add_button.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// A tappable list row with a hover shade and an optional divider under it.
class VariantRow : public QWidget
{
public:
    // `onTap` must hold a function: it is called without a check, and calling an empty
    // std::function throws.
    VariantRow(bool divider, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_divider(divider)
        , m_onTap(std::move(onTap))
    {
        setObjectName(u"variantRow"_s);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves, which keeps the underMouse()
        // test in paintEvent() current without a flag.
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(68);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect(), AppTheme::hoverWash());
        if (m_divider)
            painter.fillRect(QRect(16, height() - 1, width() - 16, 1),
                             AppTheme::color(AppTheme::kDivider));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the row does nothing, so a tap can be called off by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
        QWidget::mouseReleaseEvent(event);
    }

private:
    bool m_divider;
    std::function<void()> m_onTap;
};

} // namespace

VariantManagementScreen::VariantManagementScreen(AppContext &context, Navigator &navigator,
                                                 const QString &productId, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_productId(productId)
{
    setObjectName(u"variantManagementScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new KasirAppBar(u"Varian Produk"_s, this);
    m_appBar->addBackButton();
    column->addWidget(m_appBar);

    auto *scroll = new QScrollArea;
    // Makes the page take the width of the viewport, so the rows fill it and only the height
    // scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listPage = new QWidget;
    m_listLayout = new QVBoxLayout(m_listPage);
    m_listLayout->setContentsMargins(0, 4, 0, 88); // room for the add button
    m_listLayout->setSpacing(0);
    // Takes up spare height so that a few rows stay at the top. rebuild() counts on it being the
    // last item in the layout.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_listPage);
    m_page = new ListPage(u"variants"_s, scroll, this);
    m_page->setFailedWhat(u"varian"_s);
    m_page->setEmptyText(u"Belum ada varian."_s);
    m_page->message()->setProperty("look", u"listMessage"_s);
    column->addWidget(m_page, 1);

    m_add = new FloatingAddButton(u"Tambah Varian"_s, m_page);
    // Called without a variant, which is what makes openDialog() create one instead of updating.
    connect(m_add, &QPushButton::clicked, this, [this] { openDialog(); });

    m_variants = context.productRepository().watchVariants(productId);
    connect(m_variants.get(), &LiveQueryBase::changed, this, &VariantManagementScreen::rebuild);
    // Shows the query's present state without waiting for a change signal; the page and the row
    // layout must exist by now.
    rebuild();
}

VariantManagementScreen::~VariantManagementScreen() = default;

void VariantManagementScreen::rebuild()
{
    // Deletion is put off until control is back in the event loop, so a change that arrives during
    // a row's own click handler does not destroy that row under it. Hiding comes first because the
    // old rows would otherwise show beside the new ones until then.
    for (QWidget *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // The value is read only once there is one; before that the page is given a count of 0.
    m_page->follow(*m_variants, m_variants->hasValue() ? m_variants->value().size() : 0);
    // In any other state the old rows are already gone and no new ones are made.
    if (m_page->state() != ListPage::State::List)
        return;
    const ProductRepository::VariantList &variants = m_variants->value();
    for (qsizetype i = 0; i < variants.size(); ++i) {
        QWidget *row = makeRow(variants.at(i), i + 1 < variants.size());
        // The last index is the stretch, so each row lands just before it and after the earlier
        // ones: with two rows and the stretch the count is 3, and the next row goes in at 2. Old
        // rows still awaiting deletion may be counted too, which leaves the order of the new ones
        // intact.
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_rows.append(row);
    }
}

// Builds a row as a child of m_listPage. The caller places it in the layout and records it in
// m_rows, without which the next rebuild() would not remove it.
QWidget *VariantManagementScreen::makeRow(const ProductVariant &variant, bool divider)
{
    // The lambda keeps its own copy of the variant, because the reference points into the query's
    // value, which may be replaced while the row lives.
    auto *row = new VariantRow(
        divider, [this, variant] { openDialog(variant); }, m_listPage);
    row->setAccessibleName(variant.name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 8, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(variant.name, row);
    title->setObjectName(u"variantTitle"_s);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textSize", u"body"_s);
    title->setProperty("textWeight", u"medium"_s);
    // A variant with SKU "A1" reads "A1 · Modal … · Jual …"; without a SKU the line starts at
    // "Modal", with no stray separator.
    QStringList parts;
    if (variant.sku && !variant.sku->isEmpty())
        parts << *variant.sku;
    parts << u"Modal "_s + formatRupiah(variant.costPrice)
          << u"Jual "_s + formatRupiah(variant.sellPrice);
    auto *subtitle = new QLabel(parts.join(u" · "_s), row);
    subtitle->setObjectName(u"variantSubtitle"_s);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("role", u"muted"_s);
    subtitle->setProperty("textSize", u"small"_s);
    for (QLabel *label : {title, subtitle}) {
        // Lets a press on the text reach the row, which would otherwise respond only around the
        // labels. The delete button keeps its own clicks, so deleting does not open the dialog.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    layout->addLayout(texts, 1);

    auto *remove = new QToolButton(row);
    remove->setObjectName(u"deleteVariant"_s);
    remove->setIcon(
        MaterialIcon::icon(u"delete_outline"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)));
    remove->setIconSize({22, 22});
    remove->setToolTip(u"Hapus varian"_s);
    remove->setAccessibleName(u"Hapus varian"_s);
    const QString id = variant.id;
    // At once, without asking; its stock movements stay in the ledger.
    connect(remove, &QToolButton::clicked, this,
            [this, id] { m_context.productRepository().softDeleteVariant(id); });
    layout->addWidget(remove);
    return row;
}

// Edits the given variant, or creates one for this product when there is none. It returns while
// the dialog is still open; the writing happens in the callback, once the answer is in.
void VariantManagementScreen::openDialog(const std::optional<ProductVariant> &variant)
{
    // Copied now, because `variant` is a reference that may no longer be valid when the dialog
    // answers. Whether an id is present also decides between update and create.
    const std::optional<QString> id = variant ? std::optional<QString>(variant->id) : std::nullopt;
    guarded::then(VariantDialog::ask(m_navigator, variant), this,
                  [this, id](std::optional<VariantDialog::Input> input) {
                      // Cancelled, dismissed or saved with an empty name: nothing is written.
                      if (!input)
                          return;
                      ProductRepository &products = m_context.productRepository();
                      if (id) {
                          // Always given: an emptied SKU field clears the stored one.
                          products.updateVariant(*id, {.name = input->name,
                                                       .costPrice = input->costPrice,
                                                       .sellPrice = input->sellPrice,
                                                       .sku = input->sku});
                      } else {
                          // A new variant needs the product's id to belong to it, while an update
                          // finds its variant by the variant's own id.
                          products.createVariant({.productId = m_productId,
                                                  .name = input->name,
                                                  .sku = input->sku,
                                                  .costPrice = input->costPrice,
                                                  .sellPrice = input->sellPrice});
                      }
                  });
}

} // namespace warmika
