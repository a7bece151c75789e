#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace warmika {

// Moves the keyboard focus through a list or grid of controls with the arrow
// keys: Up and Down go a row up or down, Left and Right (in a grid of more
// than one column) to the previous or next control, Home and End to the first
// and last. The control reached is scrolled into view. Enter or Space then
// chooses it (see KeyHub).
//
//     m_arrows = new ArrowKeyFocus(this);
//     m_arrows->setColumns([this] { return columnCount(); });
//     m_arrows->setItems(tiles); // again whenever the tiles are rebuilt
class ArrowKeyFocus : public QObject
{
    Q_OBJECT

public:
    explicit ArrowKeyFocus(QObject *parent = nullptr);

    void setItems(const QList<QWidget *> &items);
    // How many controls sit in one row; one (a plain list) unless set.
    void setColumns(std::function<int()> columns);

    // Focuses the control `step` places from `from` (clamped to the list);
    // returns whether the focus moved.
    bool move(QWidget *from, int step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int columns() const;
    QList<QWidget *> liveItems() const;
    bool moveRow(QWidget *from, bool down);
    void focusItem(QWidget *item);

    QList<QPointer<QWidget>> m_items;
    std::function<int()> m_columns;
};

} // namespace warmika
