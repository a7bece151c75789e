/*
 * Shows stock rows in a single-selection list and reports a row by number when it is clicked or
 * Enter is pressed on it. Selection moves from outside go through moveSelection to selectRow,
 * which keeps the row within the list and scrolls to it.
 */
#include "features/stock/stock_list_view.h"

#include "features/stock/stock_row_delegate.h"
#include "ui/list_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

StockListView::StockListView(QWidget *parent)
    : QListView(parent)
{
    m_delegate = new StockRowDelegate(this);
    setItemDelegate(m_delegate);
    // Lets the view measure one row and reuse the size for the rest, which keeps long lists quick.
    // It holds only while the delegate gives every row the same height.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One step scrolls about a third of a row.
    verticalScrollBar()->setSingleStep(StockRowDelegate::kHeight / 3);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    viewport()->setAttribute(Qt::WA_Hover);
    setProperty("look", u"transparent"_s);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT chosen(index.row());
    });
}

int StockListView::selectedRow() const
{
    // The selection model can be missing while no model is set.
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void StockListView::selectRow(int row)
{
    // Must precede the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound 0.
    if (!model() || model()->rowCount() == 0)
        return;
    const QModelIndex index = model()->index(std::clamp(row, 0, model()->rowCount() - 1), 0);
    setCurrentIndex(index);
    scrollTo(index);
}

void StockListView::moveSelection(int step)
{
    const int at = selectedRow();
    // The ends do not wrap: with 5 rows, a step of 1 from row 4 asks for row 5 and is clamped to
    // 4. With nothing selected, a step in either direction lands on row 0.
    selectRow(at < 0 ? 0 : at + step);
}

int StockListView::heightForRows(int rows) const
{
    return rows * StockRowDelegate::kHeight + 2 * frameWidth();
}

void StockListView::keyPressEvent(QKeyEvent *event)
{
    // Enter is taken here and does not reach QListView; other keys, the arrows among them, go on
    // to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        Q_EMIT chosen(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void StockListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Arriving by Tab, the first row is the one the arrows start from.
    if (selectedRow() < 0)
        selectRow(0);
}

ListPage *pickerListPage(const QString &name, StockListView *list, QWidget *parent)
{
    auto *page = new ListPage(name, list, parent);
    page->setBusy(ListPage::Busy::Spinner, 36);
    page->busyIndicator()->setFixedHeight(96);
    page->message()->setMinimumHeight(72);
    page->message()->setProperty("role", u"muted"_s);
    return page;
}

} // namespace warmika
