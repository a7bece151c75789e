#pragma once

#include "features/customers/list_row.h"

#include <QList>
#include <QListView>

namespace warmika {

// A long list of uniform rows (icon, title, subtitle, figure at the right)
// that draws only the rows in view, so five thousand customers scroll and
// refresh as lightly as five. Up and Down move through the rows, Enter or a
// click opens one; Up on the first row hands the focus back (`leftAtTop`).
class RowListView : public QListView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 64;

    explicit RowListView(QWidget *parent = nullptr);
    ~RowListView() override;

    // Replaces the rows; the current row stays on the same key when it is
    // still listed.
    void setRows(QList<ListRow> rows);
    const QList<ListRow> &rows() const;
    int rowCount() const;
    // The row the keyboard is on, or -1.
    int currentRow() const;
    void setCurrentRow(int row);
    // Room under the rows (for a floating button over the list).
    void setBottomRoom(int pixels);

Q_SIGNALS:
    void rowActivated(int row);
    void leftAtTop();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class Model;
    class Delegate;
    Model *m_model = nullptr;
};

} // namespace warmika
