/*
 * Shows categories as rows that can be dragged by a handle, moved with Alt+Up and Alt+Down, tapped
 * to rename or deleted. Mouse and key moves both end in dropRow, which changes the local list,
 * rebuilds the rows and then emits reordered; storing the order is left to the listener.
 * setCategories brings in a list from outside and rebuilds too, except during a drag. Rows, row
 * ids and handles are parallel lists, so one index means the same category in each of them.
 */
#include "features/products/category_reorder_list.h"

#include "ui/app_theme.h"
#include "ui/arrow_key_focus.h"
#include "ui/material_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kRowHeight = 52;

// One category: tapping it (away from the handle and the delete button) asks
// for a new name; while dragged it is shaded.
class CategoryRow : public QWidget
{
public:
    CategoryRow(std::function<void()> onTap, std::function<void()> onDelete, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
        , m_onDelete(std::move(onDelete))
    {
        setObjectName(u"categoryRow"_s);
        setFixedHeight(kRowHeight);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // A stop of its own, ringed: Enter or Space renames, Delete removes,
        // Up and Down move between rows, Alt+Up and Alt+Down move the row.
        setFocusPolicy(Qt::StrongFocus);
        setProperty("focusRing", true);
        setProperty("focusRadius", 10);
        setToolTip(u"Enter: ganti nama · Delete: hapus · Alt+↑/↓: pindahkan"_s);
    }

    void setDragged(bool dragged)
    {
        m_dragged = dragged;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_dragged) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::color(AppTheme::kSecondaryContainer));
            // Inset by 2 pixels above and below, so the shade stays clear of the neighbouring
            // rows.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10, 10);
        } else if (underMouse()) {
            painter.fillRect(rect(), AppTheme::hoverWash());
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release decides, not the press: Qt sends it to the pressed row even when the pointer
        // has left, and then it is no tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // The keypad's Enter carries KeypadModifier, which is masked out so that it works like
        // Return. With Shift, Ctrl or Alt held the key goes on to the base class.
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                event->accept();
                m_onTap();
                return;
            case Qt::Key_Delete:
                event->accept();
                m_onDelete();
                return;
            default:
                break;
            }
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onDelete;
    bool m_dragged = false;
};

} // namespace

CategoryReorderList::CategoryReorderList(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(u"categoryReorderList"_s);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    m_container = new QWidget;
    m_layout = new QVBoxLayout(m_container);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays the last item and takes the spare height, which keeps a few rows together
    // at the top.
    m_layout->addStretch(1);
    setWidget(m_container);

    // Not in the layout: showIndicator places it by hand, in the container's coordinates.
    m_indicator = new QFrame(m_container);
    m_indicator->setObjectName(u"dropIndicator"_s);
    m_indicator->setProperty("look", u"dropIndicator"_s);
    m_indicator->hide();
    m_arrows = new ArrowKeyFocus(this);
}

// The target is a gap between rows, counted before the row is taken out, from 0 to the list size.
// Below its old place the gap shifts up by one: in A B C D, from 0 to 3 inserts A at 2 and gives B
// C A D, while from 3 to 1 gives A D B C. Indexes out of range return the list unchanged.
QList<Category> CategoryReorderList::moved(QList<Category> list, int from, int to)
{
    if (from < 0 || from >= list.size() || to < 0 || to > list.size())
        return list;
    const Category row = list.takeAt(from);
    list.insert(from < to ? to - 1 : to, row);
    return list;
}

void CategoryReorderList::setCategories(const QList<Category> &categories)
{
    m_categories = categories;
    // A rebuild would replace the handle that is receiving the mouse, so during a drag the list is
    // only stored; the release rebuilds the rows.
    if (!isDragging())
        rebuild();
}

bool CategoryReorderList::dropRow(int from, int to)
{
    const QList<Category> next = moved(m_categories, from, to);
    QStringList before;
    QStringList after;
    for (const Category &c : std::as_const(m_categories))
        before << c.id;
    for (const Category &c : next)
        after << c.id;
    // Both gaps next to a row leave it in place: row 1 dropped at 1 or 2 gives the same ids, so
    // nothing is emitted.
    if (before == after)
        return false;
    m_categories = next;
    rebuild();
    // Emitted after the rebuild, so a listener that calls setCategories at once finds list and
    // rows in agreement.
    Q_EMIT reordered(next);
    return true;
}

QWidget *CategoryReorderList::handleOf(int row) const
{
    // Gives null for a row that does not exist.
    return m_handles.value(row);
}

void CategoryReorderList::rebuild()
{
    // A new list keeps the keys on the row they were on.
    QString focusedId;
    qsizetype focusedAt = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->hasFocus() && i < m_rowIds.size()) {
            focusedId = m_rowIds.at(i);
            focusedAt = i;
        }
    }
    m_rowIds.clear();
    // The old rows go once the new ones stand, so the focus has somewhere to be.
    const QList<QWidget *> old = std::exchange(m_rows, {});
    m_handles.clear();

    for (const Category &category : std::as_const(m_categories)) {
        // Each callback holds its own copy of the category, so the signal does not depend on where
        // the row stands.
        auto *row =
            new CategoryRow([this, category] { Q_EMIT renameRequested(category); },
                            [this, category] { Q_EMIT deleteRequested(category); }, m_container);
        // The row is watched for Alt with the arrows, the handle further down for the drag.
        row->installEventFilter(this);
        row->setAccessibleName(category.name);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 0, 0, 0);
        line->setSpacing(8);
        auto *handle = MaterialIcon::label(u"drag_indicator"_s, 22,
                                           AppTheme::color(AppTheme::kOnSurfaceVariant), row);
        handle->setObjectName(u"dragHandle"_s);
        handle->setFixedSize(32, kRowHeight);
        handle->setAlignment(Qt::AlignCenter);
        handle->setCursor(Qt::SizeVerCursor);
        handle->setToolTip(u"Geser untuk mengurutkan"_s);
        handle->installEventFilter(this);
        line->addWidget(handle);
        auto *name = new QLabel(category.name, row);
        name->setObjectName(u"categoryName"_s);
        // A name with markup characters, such as <b>, is shown as typed.
        name->setTextFormat(Qt::PlainText);
        name->setProperty("textSize", u"body"_s);
        // Clicks on the name fall through to the row, where they count as a tap.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(name, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(u"deleteCategory"_s);
        remove->setIcon(
            MaterialIcon::icon(u"delete_outline"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)));
        remove->setIconSize({22, 22});
        remove->setToolTip(u"Hapus kategori"_s);
        remove->setAccessibleName(u"Hapus kategori"_s);
        remove->setFocusPolicy(Qt::NoFocus); // Delete on the row does the same
        connect(remove, &QToolButton::clicked, this,
                [this, category] { Q_EMIT deleteRequested(category); });
        line->addWidget(remove);

        // Inserts just before the stretch. The old rows are still in the layout: with three of
        // them the count is 4, and the first new row goes in at 3.
        m_layout->insertWidget(m_layout->count() - 1, row);
        m_rows.append(row);
        m_rowIds.append(category.id);
        m_handles.append(handle);
    }
    m_arrows->setItems(m_rows);
    if (focusedAt >= 0 && !m_rows.isEmpty()) {
        // Its own row, or the one now in its place when it went.
        const auto at = m_rowIds.indexOf(focusedId);
        // When the focused row 2 of three is gone, two rows remain and min(2, 1) picks the new
        // last one.
        QWidget *row = m_rows.at(at >= 0 ? at : std::min(focusedAt, m_rows.size() - 1));
        // A child added to a visible parent starts out hidden; it is shown first so that it can
        // take the focus before the old row is hidden.
        row->show();
        row->setFocus(Qt::OtherFocusReason);
    }
    for (QWidget *row : old) {
        row->hide();
        // Deleted later, because a rebuild can start inside an event of one of these rows, as with
        // Alt+Up, and Qt is still delivering that event.
        row->deleteLater();
    }
}

bool CategoryReorderList::moveByKeys(QWidget *row, bool up)
{
    const int from = int(m_rows.indexOf(row));
    // Stops at an unknown row, at the first row going up and at the last going down.
    if (from < 0 || (up ? from == 0 : from == m_rows.size() - 1))
        return false;
    const int at = up ? from - 1 : from + 1;
    // Going down, the gap lies behind the neighbour: row 1 is to land at 2, so the gap is 3, and
    // moved takes the one off again.
    if (!dropRow(from, up ? at : at + 1))
        return false;
    // The row goes on having the keys in its new place.
    m_rows.at(at)->setFocus(Qt::TabFocusReason);
    ensureWidgetVisible(m_rows.at(at));
    return true;
}

// Counts the rows whose middle lies above the point, which gives a gap from 0 to the number of
// rows. With rows of 52 pixels the middles are at 25, 77 and 129, so 80 gives 2, the gap before
// the third row.
int CategoryReorderList::dropPositionAt(int containerY) const
{
    int position = 0;
    for (const QWidget *row : m_rows) {
        if (containerY > row->geometry().center().y())
            ++position;
    }
    return position;
}

void CategoryReorderList::showIndicator(int position)
{
    if (position < 0 || m_rows.isEmpty()) {
        m_indicator->hide();
        return;
    }
    // The gap behind the last row has no row below it to measure, so it uses that row's lower
    // edge; QRect's bottom is the last pixel inside, hence the 1.
    const int y = position < m_rows.size() ? m_rows.at(position)->geometry().top()
                                           : m_rows.constLast()->geometry().bottom() + 1;
    m_indicator->setGeometry(0, std::max(0, y - 1), m_container->width(), 3);
    m_indicator->show();
    // Rows made after the indicator are stacked above it and would cover the line.
    m_indicator->raise();
}

bool CategoryReorderList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_rows.contains(static_cast<QWidget *>(watched))) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::AltModifier) &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            moveByKeys(static_cast<QWidget *>(watched), key->key() == Qt::Key_Up);
            // Consumed even when the row could not move, so the key does nothing else at either
            // end of the list.
            return true;
        }
    }
    const int handle = m_handles.indexOf(static_cast<QWidget *>(watched));
    if (handle < 0)
        return QScrollArea::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragFrom = handle;
        m_dropAt = handle;
        // The handle's index is also its row's, and rebuild puts nothing but CategoryRow objects
        // in m_rows, which the cast relies on.
        static_cast<CategoryRow *>(m_rows.at(handle))->setDragged(true);
        return true;
    }
    case QEvent::MouseMove: {
        if (!isDragging())
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The event's own position is relative to the handle; the gaps are measured in the
        // container, which also scrolls under the pointer.
        const QPoint at = m_container->mapFromGlobal(mouse->globalPosition().toPoint());
        // Scrolls along when the pointer comes within 26 pixels, half a row, of the upper or lower
        // edge.
        ensureVisible(0, at.y(), 0, kRowHeight / 2);
        m_dropAt = dropPositionAt(at.y());
        showIndicator(m_dropAt);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!isDragging())
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = m_container->mapFromGlobal(mouse->globalPosition().toPoint());
        const int from = m_dragFrom;
        const int to = dropPositionAt(at.y());
        // The drag ends before dropRow runs: its signal can lead back to setCategories, which
        // would skip the rebuild while a drag is on.
        m_dragFrom = -1;
        m_dropAt = -1;
        m_indicator->hide();
        if (from < m_rows.size())
            static_cast<CategoryRow *>(m_rows.at(from))->setDragged(false);
        // The list may have changed while dragging: show it as it is now.
        if (!dropRow(from, to))
            rebuild();
        return true;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace warmika
