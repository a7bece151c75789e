/*
 * Places tiles in equal columns worked out from the current width. setTiles and each resize run
 * relayout, while heightForWidth does the same sums for the parent layout, so the two must stay in
 * step.
 */
#include "features/people/cashier_tile_grid.h"

#include "ui/arrow_key_focus.h"

#include <QResizeEvent>

#include <cmath>

namespace warmika {

CashierTileGrid::CashierTileGrid(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_arrows = new ArrowKeyFocus(this);
    m_arrows->setColumns([this] { return columnCount(); });
}

// The grid owns its tiles and deletes the old ones first, so the new list must not contain a tile
// already in the grid.
void CashierTileGrid::setTiles(const QList<QWidget *> &tiles)
{
    qDeleteAll(m_tiles);
    m_tiles = tiles;
    for (QWidget *tile : m_tiles) {
        tile->setParent(this);
        tile->show();
    }
    m_arrows->setItems(m_tiles);
    relayout();
    updateGeometry();
}

// At 500 wide, 516 / 176 = 2.93 gives 3 columns of (500 - 32) / 3 = 156.
int CashierTileGrid::columnsFor(int width)
{
    // The fewest columns that keep every tile at most 160 wide.
    return std::max(1, int(std::ceil(double(width + kSpacing) / (kMaxTileWidth + kSpacing))));
}

int CashierTileGrid::columnCount() const
{
    return columnsFor(width());
}

int CashierTileGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const double tileWidth = double(width - (columns - 1) * kSpacing) / columns;
    // Rounds up: 7 tiles in 3 columns make (7 + 2) / 3 = 3 rows.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    const int tileHeight = int(std::round(tileWidth / kAspect));
    return rows * tileHeight + (rows - 1) * kSpacing;
}

QSize CashierTileGrid::sizeHint() const
{
    const int w = 4 * kMaxTileWidth + 3 * kSpacing;
    return {w, heightForWidth(w)};
}

void CashierTileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CashierTileGrid::relayout()
{
    const int columns = columnsFor(width());
    const double tileWidth = double(width() - (columns - 1) * kSpacing) / columns;
    const int tileHeight = int(std::round(tileWidth / kAspect));
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Computed from the unrounded width, so rounding errors do not add up across a row.
        const int x = int(std::round(column * (tileWidth + kSpacing)));
        m_tiles[i]->setGeometry(x, row * (tileHeight + kSpacing), int(tileWidth), tileHeight);
    }
}

} // namespace warmika
