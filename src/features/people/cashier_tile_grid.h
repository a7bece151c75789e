#pragma once

#include <QWidget>

namespace warmika {

class ArrowKeyFocus;

// Lays its child tiles out in rows: tiles at most 160 wide, 16 apart both ways,
// width to height 0.85, so the number of columns follows the width. The arrow
// keys move the focus between the tiles as they stand in the rows.
class CashierTileGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxTileWidth = 160;
    static constexpr int kSpacing = 16;
    static constexpr double kAspect = 0.85;

    explicit CashierTileGrid(QWidget *parent = nullptr);

    void setTiles(const QList<QWidget *> &tiles);
    QList<QWidget *> tiles() const { return m_tiles; }
    int columnCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static int columnsFor(int width);
    void relayout();

    QList<QWidget *> m_tiles;
    ArrowKeyFocus *m_arrows = nullptr;
};

} // namespace warmika
