#pragma once

#include <QListView>

namespace warmika {

class ListPage;
class StockRowDelegate;

// A list of stock rows drawn by StockRowDelegate, only the rows in view at a
// time. A click or Enter on a row reports it; the arrow keys move through the
// rows, and a field above the list can move them too (moveSelection).
class StockListView : public QListView
{
    Q_OBJECT

public:
    explicit StockListView(QWidget *parent = nullptr);

    StockRowDelegate *rowDelegate() const { return m_delegate; }

    // The selected row, or -1.
    int selectedRow() const;
    // Selects `row` (kept within the list) and scrolls it into view.
    void selectRow(int row);
    // Moves the selection `step` rows; selects the first row when none is.
    void moveSelection(int step);
    // The height that shows `rows` rows whole.
    int heightForRows(int rows) const;

Q_SIGNALS:
    void chosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    StockRowDelegate *m_delegate = nullptr;
};

// The page of a picker sheet over `list`: a small spinner, then the list or,
// in its place, a short text.
ListPage *pickerListPage(const QString &name, StockListView *list, QWidget *parent);

} // namespace warmika
