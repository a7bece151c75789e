/*
 * Lists the live variants of a product as button rows and puts the chosen one in the cart. The
 * watch starts in the constructor, and each change runs rebuild(), which throws the rows away and
 * makes new ones from the current value. Focus is carried across these rebuilds, so the keyboard
 * stays usable when the list arrives late or changes. A click leads to choose(), which adds the
 * cart line and then finishes the sheet with true.
 */
#include "features/cashier/variant_picker_sheet.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

VariantPickerSheet::VariantPickerSheet(AppContext &context, const Product &product, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_product(product)
{
    setObjectName(u"variantPickerSheet"_s);
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = new QLabel(product.name, this);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("role", u"title"_s);
    column->addWidget(title);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(4);
    scroll->setWidget(list);
    scroll->setMinimumHeight(120);
    m_page = new ListPage(u"variant"_s, scroll, this);
    m_page->setBusy(ListPage::Busy::Bar);
    m_page->setFailedWhat(u"varian"_s);
    m_page->setEmptyText(u"Produk ini belum punya varian."_s);
    // The text keeps to the top of the sheet, as tall as two lines.
    m_page->message()->setMinimumHeight(64);
    m_page->message()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(m_page, 1);
    setMinimumHeight(260);

    m_variants = m_context.productRepository().watchVariants(product.id);
    connect(m_variants.get(), &LiveQueryBase::changed, this, &VariantPickerSheet::rebuild);
    rebuild();
    // Goes to the first row if rebuild() has already made it the proxy. Otherwise the sheet holds
    // the focus until the rows come, and rebuild() hands it on.
    setFocus();
}

VariantPickerSheet::~VariantPickerSheet() = default;

QFuture<void> VariantPickerSheet::show(AppContext &context, Navigator &navigator,
                                       const Product &product)
{
    // Drops the sheet's result, so a caller cannot tell a choice from a dismissal by the future
    // alone.
    return guarded::then(navigator.showSheet<bool>(new VariantPickerSheet(context, product)),
                         &navigator, [](const std::optional<bool> &) {});
}

void VariantPickerSheet::rebuild()
{
    // The window's focus widget, also while the window is not active.
    const auto ownsFocus = [this] {
        const QWidget *focus = window()->focusWidget();
        return focus == this || isAncestorOf(focus);
    };
    // Asked before the teardown, because hiding the focused row moves the focus away. The proxy is
    // cleared too, as it points at a row about to be deleted.
    const bool hadFocus = ownsFocus();
    setFocusProxy(nullptr);
    for (QPushButton *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // Deletes only the layout items, including the stretch of the last round, which would
    // otherwise pile up; the row widgets are left to deleteLater().
    while (QLayoutItem *item = m_list->takeAt(0))
        delete item;

    // Comes before the early return, so the page also follows loading and failure. The count is 0
    // without a value, as value() is read only once hasValue() is true.
    m_page->follow(*m_variants, m_variants->hasValue() ? m_variants->value().size() : 0);
    if (!m_variants->hasValue() || m_variants->hasError())
        return;

    QWidget *list = m_list->parentWidget();
    for (const ProductVariant &variant : m_variants->value()) {
        auto *row = new QPushButton(list);
        row->setObjectName(u"variantRow"_s);
        row->setAccessibleName(variant.name);
        row->setProperty("variant", u"text"_s);
        row->setCursor(Qt::PointingHandCursor);
        row->setProperty("look", u"pickerRow"_s);
        row->setMinimumHeight(56);
        auto *texts = new QVBoxLayout(row);
        texts->setContentsMargins(14, 6, 14, 6);
        texts->setSpacing(0);
        auto *name = new QLabel(variant.name, row);
        name->setTextFormat(Qt::PlainText);
        name->setProperty("textSize", u"body"_s);
        auto *price = new QLabel(formatRupiah(variant.sellPrice), row);
        price->setObjectName(u"variantPrice"_s);
        price->setProperty("role", u"muted"_s);
        price->setProperty("textSize", u"small"_s);
        texts->addWidget(name);
        texts->addWidget(price);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        price->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->installEventFilter(this);
        // The variant is captured by copy, as the row can outlive the list value it was made from.
        connect(row, &QPushButton::clicked, this, [this, variant] { choose(variant); });
        m_list->addWidget(row);
        row->show(); // at once, so the arrow keys can reach it
        m_rows.append(row);
    }
    m_list->addStretch(1);
    // The first variant takes the keyboard, so Enter picks it at once; as the
    // sheet's proxy it also gets the focus the sheet is given when shown.
    if (!m_rows.isEmpty()) {
        setFocusProxy(m_rows.constFirst());
        // Focus moves only if the sheet had it, so a rebuild does not pull it from another widget
        // in the window.
        if (hadFocus || ownsFocus())
            m_rows.constFirst()->setFocus(Qt::OtherFocusReason);
    }
}

void VariantPickerSheet::choose(const ProductVariant &variant)
{
    // A product's discount price never applies to its variants.
    m_context.cart().addProduct({.productId = m_product.id,
                                 .variantId = variant.id,
                                 .name = m_product.name + u" - "_s + variant.name,
                                 .sku = variant.sku,
                                 .price = variant.sellPrice,
                                 .costPrice = variant.costPrice});
    if (Navigator *navigator = Navigator::of(this))
        navigator->finish(this, true);
}

bool VariantPickerSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Gives -1 for anything that is not a current row, which then takes the default path.
        const auto at = m_rows.indexOf(qobject_cast<QPushButton *>(watched));
        if (at >= 0 && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // Stops at the ends: with 3 rows, Down on row 2 gives 3, held to 2, and Up on row 0
            // gives -1, held to 0. The key is consumed there too, so the button's own arrow
            // handling does not move the focus.
            const qsizetype next = std::clamp<qsizetype>(at + (key->key() == Qt::Key_Down ? 1 : -1),
                                                         0, m_rows.size() - 1);
            m_rows.at(next)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
