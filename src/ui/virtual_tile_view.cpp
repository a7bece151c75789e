/*
 * Shows a list of keys as a scrolling grid, with widgets only for the rows in or near view. m_keys
 * gives the order, and m_tiles holds the live widgets by key, so a tile survives a reordering.
 * Each change of keys, size or scroll position runs layoutTiles() and then markCurrent().
 * m_current and m_currentKey name the same item and have to change together.
 */
#include "ui/virtual_tile_view.h"

#include "ui/focus_ring.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace warmika {

namespace {

// The width a column gives a tile, before rounding.
double columnWidth(const VirtualTileView::Geometry &g, int viewportWidth)
{
    // A viewport of 400 with padding 16 on both sides, three columns and spacing 8 gives (400 - 32
    // - 16) / 3 = 117.33.
    return double(viewportWidth - g.padding.left() - g.padding.right() -
                  (g.columns - 1) * g.spacing) /
           g.columns;
}

} // namespace

VirtualTileView::VirtualTileView(const Geometry &geometry, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_geometry(geometry)
{
    // The column count is a divisor throughout, so it may not be 0.
    m_geometry.columns = std::max(1, m_geometry.columns);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
}

VirtualTileView::~VirtualTileView() = default;

void VirtualTileView::setKeys(QList<QString> keys)
{
    // Keys have to be unique, since tiles are held by key.
    m_keys = std::move(keys);
    // The keyboard stays on its item when the list changes around it.
    if (m_current >= 0) {
        const auto at = m_keys.indexOf(m_currentKey);
        // When the current key is gone, the same position is kept, or the last one if the list
        // became shorter. An empty list gives -1.
        m_current = at >= 0 ? int(at) : std::min(m_current, count() - 1);
        m_currentKey = m_current >= 0 ? m_keys.at(m_current) : QString();
    }
    // The range comes first: it may clamp the scroll value, which the layout then reads.
    updateScrollRange();
    layoutTiles();
    markCurrent();
}

// Any index is clamped into the list; -1 results only when the list is empty. Scrolling comes
// before marking because it creates the tile that is to be marked.
void VirtualTileView::setCurrentIndex(int index)
{
    m_current = count() == 0 ? -1 : std::clamp(index, 0, count() - 1);
    m_currentKey = m_current >= 0 ? m_keys.at(m_current) : QString();
    if (m_current >= 0)
        scrollToIndex(m_current);
    markCurrent();
}

// Also nullptr when the current item is scrolled out of view and has no widget.
QWidget *VirtualTileView::currentTile() const
{
    return m_current >= 0 ? m_tiles.value(m_currentKey) : nullptr;
}

void VirtualTileView::markCurrent()
{
    // The ring goes round the current tile while the view has the focus.
    QWidget *tile = hasFocus() ? currentTile() : nullptr;
    // Has to be renewed after each layout, which may have dropped the widget the property pointed
    // to.
    setProperty("focusRingTarget", QVariant::fromValue<QObject *>(tile));
    FocusRing::retarget();
}

int VirtualTileView::rowsPerPage() const
{
    // Whole rows that fit: 300 / 86 gives 3. A viewport lower than one row still counts as 1, so
    // paging moves.
    return std::max(1, viewport()->height() / std::max(1, rowHeight()));
}

void VirtualTileView::keyPressEvent(QKeyEvent *event)
{
    // Keys on the number pad carry their own modifier, which must not make them look like
    // shortcuts.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int columns = m_geometry.columns;
    const int at = std::max(m_current, 0);
    int to = -2;
    switch (event->key()) {
    case Qt::Key_Left:
        to = at - 1;
        break;
    case Qt::Key_Right:
        to = at + 1;
        break;
    case Qt::Key_Up:
        // True in the first row and also when nothing is current (-1): the focus may leave
        // upwards.
        if (m_current < columns) {
            event->accept();
            Q_EMIT leftAbove();
            return;
        }
        to = at - columns;
        break;
    // With 8 tiles in 3 columns, Down from 5 finds no tile 8, but row 1 is above the last row 2,
    // so it goes to 7. From 7 it stays.
    case Qt::Key_Down:
        // Down into a shorter last row lands on its last tile.
        to = at + columns < count() ? at + columns
                                    : (at / columns < (count() - 1) / columns ? count() - 1 : at);
        break;
    case Qt::Key_PageUp:
        to = at - rowsPerPage() * columns;
        break;
    case Qt::Key_PageDown:
        to = at + rowsPerPage() * columns;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count() - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        if (m_current >= 0 && m_current < count())
            Q_EMIT activated(m_current);
        return;
    case Qt::Key_Delete:
        event->accept();
        if (m_current >= 0 && m_current < count())
            Q_EMIT deletePressed(m_current);
        return;
    default:
        break;
    }
    if (to != -2) {
        event->accept();
        // The upper bound would be -1 in an empty list, so there the key is accepted without
        // moving.
        if (count() > 0)
            setCurrentIndex(std::clamp(to, 0, count() - 1));
        return;
    }
    const QString text = event->text();
    // Printable text is passed on for the owner to use. Space does not get here, as it activates
    // above.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        event->accept();
        Q_EMIT typed(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void VirtualTileView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The first focus picks the first tile; a later one scrolls the current tile back into view.
    if (m_current < 0 && count() > 0)
        setCurrentIndex(0);
    else if (m_current >= 0)
        setCurrentIndex(m_current);
    else
        markCurrent();
}

void VirtualTileView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    markCurrent();
}

QSize VirtualTileView::tileSize() const
{
    const double width = std::max(1.0, columnWidth(m_geometry, viewport()->width()));
    // A positive aspect decides the height, tileHeight is used otherwise. Width 117.33 at aspect
    // 1.5 gives 117 x 78.
    const int height =
        m_geometry.aspect > 0 ? int(std::floor(width / m_geometry.aspect)) : m_geometry.tileHeight;
    return {int(std::floor(width)), height};
}

int VirtualTileView::rowHeight() const
{
    return tileSize().height() + m_geometry.spacing;
}

// The position is in content coordinates, before scrolling. Column starts are rounded from the
// exact width, so errors do not add up: with the 400 px example they are 16, 141 and 267, and the
// last tile ends at 384, right at the padding.
QRect VirtualTileView::tileRect(int index) const
{
    const QSize size = tileSize();
    const int row = index / m_geometry.columns;
    const int column = index % m_geometry.columns;
    const double width = columnWidth(m_geometry, viewport()->width());
    const int x =
        m_geometry.padding.left() + int(std::round(column * (width + m_geometry.spacing)));
    const int y = m_geometry.padding.top() + row * rowHeight();
    return {x, y, size.width(), size.height()};
}

void VirtualTileView::updateScrollRange()
{
    // Rounds up: 8 tiles in 3 columns make (8 + 2) / 3 = 3 rows. At row height 86 the content is
    // 16 + 258 - 8 + 16 = 282, as no spacing follows the last row.
    const int rows = (count() + m_geometry.columns - 1) / m_geometry.columns;
    const int content = rows == 0 ? 0
                                  : m_geometry.padding.top() + rows * rowHeight() -
                                        m_geometry.spacing + m_geometry.padding.bottom();
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(std::max(1, rowHeight() / 3));
}

void VirtualTileView::layoutTiles()
{
    QHash<QString, QWidget *> keep;
    QList<QWidget *> inView;
    QList<QString> keysInView;
    const int offset = verticalScrollBar()->value();
    const int top = m_geometry.padding.top();
    const int step = rowHeight();
    if (count() > 0 && tileSize().height() > 0) {
        // With offset 132, top 16, step 86 and a viewport 150 high, the rows are 116 / 86 = 1 to
        // 266 / 86 = 3, which after the limit to 8 tiles means indexes 3 to 7.
        const int firstRow = std::max(0, (offset - top) / step);
        const int lastRow = std::max(0, (offset + viewport()->height() - top) / step);
        const int first = firstRow * m_geometry.columns;
        const int last = std::min(count() - 1, (lastRow + 1) * m_geometry.columns - 1);
        for (int i = first; i <= last; ++i) {
            const QString &key = m_keys.at(i);
            // Taking a reused tile out leaves in m_tiles just those that have gone out of view.
            QWidget *tile = m_tiles.take(key);
            if (!tile)
                tile = createTile(i);
            // Reused tiles are updated too, since their index or data may have changed. This runs
            // on each scroll step.
            updateTile(tile, i);
            tile->setGeometry(tileRect(i).translated(0, -offset));
            tile->show();
            keep.insert(key, tile);
            inView.append(tile);
            keysInView.append(key);
        }
    }
    // Tiles out of view go, with whatever they watch.
    for (QWidget *gone : std::as_const(m_tiles)) {
        // Hidden at once but destroyed later, so a tile whose own event led here is not deleted
        // under it.
        gone->hide();
        gone->deleteLater();
    }
    m_tiles = std::move(keep);
    m_inView = std::move(inView);
    // Scrolling within the same rows stays silent. The signal comes last, when the tiles and lists
    // already match.
    if (keysInView != m_keysInView) {
        m_keysInView = std::move(keysInView);
        Q_EMIT keysInViewChanged();
    }
}

// Moves no further than needed. Tile 7 of the example has its bottom at 265; in a viewport of 150
// at offset 0 the new value is 265 + 16 - 150 = 131.
void VirtualTileView::scrollToIndex(int index)
{
    const QRect rect = tileRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < bar->value())
        bar->setValue(rect.top() - m_geometry.padding.top());
    else if (rect.bottom() > bar->value() + viewport()->height() - m_geometry.padding.bottom())
        // Clear of the room under the rows too (a floating button sits there).
        bar->setValue(rect.bottom() + m_geometry.padding.bottom() - viewport()->height());
}

void VirtualTileView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutTiles();
    markCurrent();
}

void VirtualTileView::scrollContentsBy(int, int)
{
    // Tiles are placed by the scroll value, so scrolling is a fresh layout and the distances are
    // not needed.
    layoutTiles();
    markCurrent();
}

} // namespace warmika
