#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QString>

namespace warmika {

// A scrolling grid of tiles (a list, with one column) of which only the tiles
// in view exist: they are made as they scroll in and dropped as they leave, so
// tens of thousands of items scroll as lightly as a few. Tiles are keyed by
// their item's key, so a new list keeps the tiles of items still in view.
// Tiles share the width of the columns; their height is fixed or follows
// their width.
//
//     QWidget *ProductGrid::createTile(int index)
//     {
//         return new Tile(m_items.at(index), viewport());
//     }
//     void ProductGrid::updateTile(QWidget *tile, int index) { ... }
//
//     m_items = list;
//     setKeys(idsOf(list));
class VirtualTileView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    struct Geometry
    {
        int columns = 1;
        // Between tiles, across and down.
        int spacing = 0;
        // Around the tiles; the bottom is room under the last row.
        QMargins padding{};
        // Width ÷ height; 0 keeps every tile `tileHeight` high.
        double aspect = 0;
        int tileHeight = 0;
    };

    explicit VirtualTileView(const Geometry &geometry, QWidget *parent = nullptr);
    ~VirtualTileView() override;

    // The keys of the items, in order; lays the tiles out again.
    void setKeys(QList<QString> keys);
    // The same from the items themselves and the member that keys them.
    template <typename Item>
    void setKeys(const QList<Item> &items, QString Item::*key)
    {
        QList<QString> keys;
        keys.reserve(items.size());
        for (const Item &item : items)
            keys.append(item.*key);
        setKeys(std::move(keys));
    }
    int count() const { return int(m_keys.size()); }

    QSize tileSize() const;
    // Scrolls so the tile of `index` is in view, the top padding clear of it.
    void scrollToIndex(int index);

    // The keyboard's place in the grid: the arrows, Home, End and the page
    // keys move it, Enter or Space activate its tile. The view keeps the
    // focus itself (its tiles come and go as they scroll) and the focus ring
    // marks the current tile; Delete asks to remove it. -1 while there is none.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QWidget *currentTile() const;

    // The tiles that exist now, in order, and their keys.
    const QList<QWidget *> &tilesInView() const { return m_inView; }
    const QList<QString> &keysInView() const { return m_keysInView; }
    QWidget *tileFor(const QString &key) const { return m_tiles.value(key); }
    // The same, as the tile type a view makes.
    template <typename Tile>
    QList<Tile *> tilesInViewAs() const
    {
        QList<Tile *> tiles;
        tiles.reserve(m_inView.size());
        for (QWidget *tile : m_inView)
            tiles.append(static_cast<Tile *>(tile));
        return tiles;
    }

Q_SIGNALS:
    // Tiles came into view or left it.
    void keysInViewChanged();
    // Enter or Space on the current tile.
    void activated(int index);
    // Delete on the current tile.
    void deletePressed(int index);
    // Up from the first row.
    void leftAbove();
    // A printable key: the person is typing, not moving.
    void typed(const QString &text);

protected:
    // The tile of item `index`, a child of the viewport, made as it comes into view.
    virtual QWidget *createTile(int index) = 0;
    // Brings the tile up to date with item `index`; after every layout, also
    // right after createTile.
    virtual void updateTile(QWidget *tile, int index) = 0;

    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect tileRect(int index) const;
    int rowHeight() const;
    void updateScrollRange();
    void layoutTiles();
    void markCurrent();
    int rowsPerPage() const;

    Geometry m_geometry;
    QList<QString> m_keys;
    QHash<QString, QWidget *> m_tiles;
    QList<QWidget *> m_inView;
    QList<QString> m_keysInView;
    int m_current = -1;
    QString m_currentKey;
};

} // namespace warmika
