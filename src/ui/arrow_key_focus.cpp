/*
 * Works as an event filter on every control handed to setItems, so a key press reaches this object
 * before the control itself. The filter turns the key into a step or a row change, which is worked
 * out on a fresh list of the controls that are visible and enabled at that moment. Hidden controls
 * therefore leave no gaps in the grid. The column count is asked for again at each key press, so a
 * grid that reflows needs no new call.
 */
#include "ui/arrow_key_focus.h"

#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

namespace warmika {

ArrowKeyFocus::ArrowKeyFocus(QObject *parent)
    : QObject(parent)
{
}

void ArrowKeyFocus::setItems(const QList<QWidget *> &items)
{
    // The old controls may outlive this list and would go on sending their keys here. Those
    // already destroyed read as null.
    for (const QPointer<QWidget> &item : std::as_const(m_items)) {
        if (item)
            item->removeEventFilter(this);
    }
    m_items.clear();
    // Null entries are not allowed here: each item is used unchecked.
    for (QWidget *item : items) {
        item->installEventFilter(this);
        m_items.append(item);
    }
}

void ArrowKeyFocus::setColumns(std::function<int()> columns)
{
    m_columns = std::move(columns);
}

int ArrowKeyFocus::columns() const
{
    // At least 1, since moveRow divides by it.
    return m_columns ? std::max(1, m_columns()) : 1;
}

QList<QWidget *> ArrowKeyFocus::liveItems() const
{
    QList<QWidget *> live;
    for (const QPointer<QWidget> &item : std::as_const(m_items)) {
        if (item && item->isVisible() && item->isEnabled())
            live.append(item);
    }
    return live;
}

bool ArrowKeyFocus::move(QWidget *from, int step)
{
    const QList<QWidget *> live = liveItems();
    const auto at = live.indexOf(from);
    if (at < 0)
        return false;
    // Clamping lets Home and End pass the whole list size as the step: from index 2 of 5, -5 gives
    // 0 and +5 gives 4.
    const auto next = std::clamp<qsizetype>(at + step, 0, live.size() - 1);
    if (next == at)
        return false;
    focusItem(live.at(next));
    return true;
}

bool ArrowKeyFocus::moveRow(QWidget *from, bool down)
{
    const QList<QWidget *> live = liveItems();
    const auto at = live.indexOf(from);
    if (at < 0)
        return false;
    const int row = columns();
    // With 7 live controls in 3 columns, the last row is 6 / 3 = 2. Down from index 4 (row 1) aims
    // at 7 and is held to 6.
    const qsizetype lastRow = (live.size() - 1) / row;
    const qsizetype thisRow = at / row;
    if (down ? thisRow >= lastRow : thisRow == 0)
        return false;
    // Down into a shorter last row lands on its last control.
    const auto next = std::min<qsizetype>(at + (down ? row : -row), live.size() - 1);
    focusItem(live.at(next));
    return true;
}

void ArrowKeyFocus::focusItem(QWidget *item)
{
    item->setFocus(Qt::TabFocusReason);
    for (QWidget *parent = item->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(parent)) {
            // Only the nearest scroll area is moved, with 8 pixels kept around the control.
            scroll->ensureWidgetVisible(item, 8, 8);
            break;
        }
    }
}

bool ArrowKeyFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *from = qobject_cast<QWidget *>(watched);
    // Arrows from the numeric keypad carry KeypadModifier, so that one is let through; with Shift,
    // Ctrl or Alt the key stays with the control.
    if (!from || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    const int row = columns();
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveRow(from, key->key() == Qt::Key_Down);
        // Taken even at the first or last row, where nothing moves, so the key does not go on to
        // the control.
        return true;
    case Qt::Key_Left:
        if (row > 1) {
            move(from, -1);
            return true;
        }
        break;
    case Qt::Key_Right:
        if (row > 1) {
            move(from, 1);
            return true;
        }
        break;
    case Qt::Key_Home:
        move(from, -int(m_items.size()));
        return true;
    case Qt::Key_End:
        move(from, int(m_items.size()));
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace warmika
