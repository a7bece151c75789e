#pragma once

#include "data/db/tables/categories_table.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace warmika {

class ArrowKeyFocus;

// The rows of the category dialog in list order: a drag handle, the name and a
// delete button. Dragging a row by its handle moves it; a tap elsewhere on the
// row asks for a new name. By keys each row is a stop: Up and Down move between
// them, Enter renames, Delete removes, Alt+Up and Alt+Down move the row.
class CategoryReorderList : public QScrollArea
{
    Q_OBJECT

public:
    explicit CategoryReorderList(QWidget *parent = nullptr);

    void setCategories(const QList<Category> &categories);
    QList<Category> categories() const { return m_categories; }
    // The row widgets, top to bottom.
    QList<QWidget *> rows() const { return m_rows; }
    QWidget *handleOf(int row) const;
    bool isDragging() const { return m_dragFrom >= 0; }

    // The list after the row at `from` is dropped at `to`, where `to` counts
    // positions before the row is taken out (0 = above the first row,
    // size = below the last): it goes in at to - 1 when it moves down.
    static QList<Category> moved(QList<Category> list, int from, int to);

    // A drop of row `from` at position `to`: shows the new order and announces
    // it. A drop that leaves the row where it was changes nothing and gives false.
    bool dropRow(int from, int to);
    // Alt+Up or Alt+Down on a row: the row one place up or down.
    bool moveByKeys(QWidget *row, bool up);

Q_SIGNALS:
    void reordered(const QList<warmika::Category> &categories);
    void renameRequested(const warmika::Category &category);
    void deleteRequested(const warmika::Category &category);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    int dropPositionAt(int containerY) const;
    void showIndicator(int position);

    QList<Category> m_categories;
    QWidget *m_container = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<QWidget *> m_rows;
    QList<QString> m_rowIds;
    QList<QWidget *> m_handles;
    QFrame *m_indicator = nullptr;
    ArrowKeyFocus *m_arrows = nullptr;
    int m_dragFrom = -1;
    int m_dropAt = -1;
};

} // namespace warmika
