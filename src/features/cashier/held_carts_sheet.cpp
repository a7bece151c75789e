/*
 * Lists the held carts and puts a chosen one back as the current cart. The rows are a plain copy
 * of the notifier's list: each change signal throws them away and builds them anew, and the
 * selection survives as an index that is clamped to the new length. Mouse and keyboard meet in
 * resume(), which asks before a cart with lines is replaced; resumeNow() then swaps the lines,
 * finishes the sheet and calls the callback given at construction.
 */
#include "features/cashier/held_carts_sheet.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/held_carts_notifier.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

HeldCartsSheet::HeldCartsSheet(AppContext &context, Navigator &navigator,
                               std::function<void()> afterResume, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_afterResume(std::move(afterResume))
{
    setObjectName(u"heldCartsSheet"_s);
    // The sheet itself takes the keyboard; its buttons never do, so the arrow
    // keys always reach it.
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(
        MaterialIcon::label(u"pause_circle"_s, 24, AppTheme::color(AppTheme::kNavy), this));
    auto *title = new QLabel(u"Keranjang ditahan"_s, this);
    title->setProperty("role", u"title"_s);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    m_empty = new QLabel(u"Belum ada keranjang ditahan."_s, this);
    m_empty->setObjectName(u"heldCartsEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("role", u"muted"_s);
    m_empty->setMinimumHeight(96);
    column->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(4);
    m_scroll->setWidget(list);
    column->addWidget(m_scroll, 1);
    setMinimumHeight(240);

    connect(&m_context.heldCarts(), &HeldCartsNotifier::changed, this, &HeldCartsSheet::rebuild);
    // The signal reports later changes only, so the first fill is done by hand.
    rebuild();
    setFocus();
}

// Replaces all rows with one per held cart, in the notifier's order. Runs again on each change,
// also while a click on one of its own buttons is still being handled.
void HeldCartsSheet::rebuild()
{
    for (QWidget *old : std::as_const(m_rows)) {
        // Deletion waits for the event loop, so the old row is hidden now; otherwise it would stay
        // visible among the new ones until then.
        old->hide();
        old->deleteLater(); // it may hold the button being clicked
    }
    m_rows.clear();
    // Deleting a layout item leaves its widget alone; the rows are already on their way out above.
    // This also removes the stretch added at the end of the last rebuild, so stretches do not pile
    // up.
    while (QLayoutItem *item = m_list->takeAt(0))
        delete item;

    const QList<HeldCart> &held = m_context.heldCarts().heldCarts();
    QWidget *list = m_list->parentWidget();
    for (const HeldCart &cart : held) {
        auto *row = new QFrame(list);
        row->setObjectName(u"heldCartRow"_s);
        row->setProperty("look", u"selectableRow"_s);
        row->setAttribute(Qt::WA_StyledBackground);
        // Lets the Enter key find the cart from the row alone, without indexing into the
        // notifier's list.
        row->setProperty("heldCartId", cart.id);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 8, 8, 8);
        layout->setSpacing(8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *when = new QLabel(formatTanggalJam(cart.heldAt), row);
        when->setObjectName(u"heldCartTime"_s);
        when->setProperty("textSize", u"body"_s);
        when->setProperty("textWeight", u"semibold"_s);
        texts->addWidget(when);
        auto *summary = new QLabel(
            QString::number(cart.itemCount()) + u" item · "_s + formatRupiah(cart.subtotal()), row);
        summary->setObjectName(u"heldCartSummary"_s);
        summary->setProperty("role", u"muted"_s);
        texts->addWidget(summary);
        layout->addLayout(texts, 1);

        auto *discard = new QToolButton(row);
        discard->setObjectName(u"discardHeldCart"_s);
        discard->setIcon(
            MaterialIcon::icon(u"delete_outline"_s, AppTheme::color(AppTheme::kError)));
        discard->setIconSize(QSize(22, 22));
        discard->setToolTip(u"Buang"_s);
        discard->setAccessibleName(u"Buang"_s);
        discard->setFocusPolicy(Qt::NoFocus);
        discard->setCursor(Qt::PointingHandCursor);
        // The handlers need their own copy, since the loop's reference into the notifier's list
        // does not outlive this call.
        const QString id = cart.id;
        connect(discard, &QToolButton::clicked, this,
                [this, id] { m_context.heldCarts().discard(id); });
        layout->addWidget(discard);

        auto *resumeButton = new QPushButton(u"Lanjutkan"_s, row);
        resumeButton->setObjectName(u"resumeHeldCart"_s);
        resumeButton->setProperty("variant", u"text"_s);
        resumeButton->setFocusPolicy(Qt::NoFocus);
        resumeButton->setCursor(Qt::PointingHandCursor);
        connect(resumeButton, &QPushButton::clicked, this, [this, id] { resume(id); });
        layout->addWidget(resumeButton);

        m_list->addWidget(row);
        m_rows.append(row);
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    m_list->addStretch(1);
    m_empty->setVisible(held.isEmpty());
    m_scroll->setVisible(!held.isEmpty());
    // A shorter list keeps the selection on a row that is still there.
    select(std::clamp(m_selected, 0, std::max(0, int(m_rows.size()) - 1)));
}

// Expects an index already within the rows, or 0 when there are none. Only rows whose state
// differs are touched, normally the old and the new one; a fresh row has no property yet, which
// reads as false.
void HeldCartsSheet::select(int index)
{
    m_selected = index;
    for (int i = 0; i < m_rows.size(); ++i) {
        QWidget *r = m_rows.at(i);
        if (r->property("selected").toBool() != (i == index))
            AppTheme::setProperty(r, "selected", i == index);
    }
}

void HeldCartsSheet::keyPressEvent(QKeyEvent *event)
{
    // Without rows there is nothing to move to or resume, and m_rows.at() below would be out of
    // range.
    if (m_rows.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        // The selection stops at both ends and does not wrap: with three rows, Down on row 2 stays
        // on 2.
        select(std::min(m_selected + 1, int(m_rows.size()) - 1));
        event->accept();
        return;
    case Qt::Key_Up:
        select(std::max(m_selected - 1, 0));
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        resume(m_rows.at(m_selected)->property("heldCartId").toString());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Entry for both the button and Enter. An empty current cart has nothing to lose and is replaced
// at once; otherwise the swap waits for the answer, and a refusal leaves both carts as they are.
void HeldCartsSheet::resume(const QString &heldCartId)
{
    // While a question is open, further requests are dropped, so a second Enter or click cannot
    // stack another dialog.
    if (m_asking)
        return;
    if (m_context.cart().isEmpty()) {
        resumeNow(heldCartId);
        return;
    }
    m_asking = true;
    const auto answer = m_navigator.confirm(
        {u"Ganti keranjang aktif?"_s,
         u"Keranjang yang sedang berjalan akan diganti dengan keranjang yang ditahan ini."_s,
         u"Ganti"_s, false});
    // Bound to the sheet, and the id is captured by value because the argument is gone when the
    // answer comes.
    guarded::then(answer, this, [this, heldCartId](bool replace) {
        m_asking = false;
        if (replace)
            resumeNow(heldCartId);
    });
}

void HeldCartsSheet::resumeNow(const QString &heldCartId)
{
    // The held lines are taken over only if the id is still known; if not, the current cart keeps
    // its lines, and the sheet still closes.
    if (auto items = m_context.heldCarts().resume(heldCartId))
        m_context.cart().replaceItems(*items);
    // Copied to a local so that the call at the end does not read a member after the sheet has
    // been finished.
    const std::function<void()> afterResume = m_afterResume;
    if (m_navigator.isShown(this))
        m_navigator.finish(this, true);
    if (afterResume)
        afterResume();
}

} // namespace warmika
