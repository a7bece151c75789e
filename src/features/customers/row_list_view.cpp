/*
 * Shows a flat list of rows by pairing a small model with a delegate that paints each row by hand.
 * The model holds the rows and offers only the title through data(); the delegate reads the whole
 * ListRow straight from the model by row number. setRows() swaps the full list and then puts the
 * current row and the scroll position back, matching rows by key. Keyboard and mouse both end in
 * rowActivated, which carries a position in the rows held at that moment. The highlight of the
 * current row depends on focus, so focus changes repaint the viewport.
 */
#include "features/customers/row_list_view.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QAbstractListModel>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace warmika {

class RowListView::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list has rows only under the invalid root index; a valid parent is a row, and
        // rows have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const ListRow &row = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        // The title also goes out as accessible text, since a screen reader cannot read what the
        // delegate paints.
        case Qt::AccessibleTextRole:
            return row.title;
        default:
            return {};
        }
    }

    void setRows(QList<ListRow> rows)
    {
        // The reset tells the view that every index is void, which also drops its current index;
        // RowListView::setRows() restores that afterwards.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    // The caller must pass a position within the list, as QList::at() does not accept others.
    const ListRow &row(int at) const { return m_rows.at(at); }
    const QList<ListRow> &rows() const { return m_rows; }

private:
    QList<ListRow> m_rows;
};

class RowListView::Delegate : public QStyledItemDelegate
{
public:
    // Keeps a reference to the model, so the model must exist first and stay in place while the
    // delegate paints.
    Delegate(const Model &model, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The same height for every row, as setUniformItemSizes(true) in the view's constructor
        // requires.
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const ListRow &row = m_model.row(index.row());
        const QRect r = option.rect;
        painter->save();
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // The current row is highlighted only while the list has focus. It takes precedence over
        // the hover wash, so a row that is both gets the focus colour.
        const bool current = view && view->hasFocus() && view->currentIndex() == index;
        if (current)
            painter->fillRect(r, AppTheme::color(AppTheme::kRowFocus));
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(r, AppTheme::hoverWash());
        // The last row gets no divider. The line starts 16 pixels in and sits on the row's bottom
        // pixel, so it adds nothing to the height.
        if (index.row() + 1 < m_model.rowCount())
            painter->fillRect(QRect(r.left() + 16, r.bottom(), r.width() - 16, 1),
                              AppTheme::color(AppTheme::kDivider));

        const int iconSide = 24;
        painter->drawPixmap(r.left() + 16, r.top() + (r.height() - iconSide) / 2,
                            icon(row.iconName, option.widget));

        // In a row 360 wide starting at 0, the text begins at 56 and may run to 343. A figure 80
        // wide takes the right end, and after a gap of 16 the text limit becomes 247, leaving 191
        // for the title.
        const int textLeft = r.left() + 16 + iconSide + 16;
        int textRight = r.right() - 16;
        if (!row.trailing.isEmpty()) {
            QFont font = option.font;
            font.setPixelSize(15);
            font.setWeight(row.trailingAlert ? QFont::DemiBold : QFont::Normal);
            painter->setFont(font);
            painter->setPen(row.trailingAlert ? AppTheme::color(AppTheme::kError)
                                              : AppTheme::color(AppTheme::kOnSurfaceVariant));
            const int width = QFontMetrics(font).horizontalAdvance(row.trailing);
            painter->drawText(QRect(textRight - width, r.top(), width, r.height()),
                              Qt::AlignRight | Qt::AlignVCenter, row.trailing);
            textRight -= width + 16;
        }
        // A long figure in a narrow list could push the limit left of the start, so the width
        // stops at 0.
        const int textWidth = std::max(0, textRight - textLeft);

        QFont titleFont = option.font;
        titleFont.setPixelSize(15);
        titleFont.setWeight(QFont::Medium);
        QFont subFont = option.font;
        subFont.setPixelSize(13);
        const QFontMetrics titleMetrics(titleFont);
        const QFontMetrics subMetrics(subFont);
        const bool twoLines = !row.subtitle.isEmpty();
        // The title and subtitle are centred as one block. With heights of 18 and 16 the block is
        // 36, so it starts 14 pixels below the top of a 64 pixel row; without a subtitle the title
        // is centred alone.
        const int blockHeight = titleMetrics.height() + (twoLines ? 2 + subMetrics.height() : 0);
        int y = r.top() + (r.height() - blockHeight) / 2;
        painter->setFont(titleFont);
        painter->setPen(AppTheme::color(AppTheme::kOnSurface));
        painter->drawText(QRect(textLeft, y, textWidth, titleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(row.title, Qt::ElideRight, textWidth));
        if (twoLines) {
            y += titleMetrics.height() + 2;
            painter->setFont(subFont);
            painter->setPen(AppTheme::color(AppTheme::kOnSurfaceVariant));
            painter->drawText(QRect(textLeft, y, textWidth, subMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              subMetrics.elidedText(row.subtitle, Qt::ElideRight, textWidth));
        }
        painter->restore();
    }

private:
    // The few icons the rows use, drawn once.
    const QPixmap &icon(const QString &name, const QWidget *widget) const
    {
        auto found = m_icons.find(name);
        if (found == m_icons.end()) {
            const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
            found = m_icons.insert(
                name, MaterialIcon::pixmap(name, 24, AppTheme::color(AppTheme::kNavy), ratio));
        }
        // The reference points into the hash and may not survive the next insert, so paint() draws
        // with it at once.
        return *found;
    }

    const Model &m_model;
    // Mutable because paint() is const yet fills the cache on the first use of an icon.
    mutable QHash<QString, QPixmap> m_icons;
};

RowListView::RowListView(QWidget *parent)
    : QListView(parent)
{
    // The model comes before the delegate, which takes a reference to it. Both are children of the
    // view.
    m_model = new Model(this);
    setModel(m_model);
    setItemDelegate(new Delegate(*m_model, this));
    // Lets the view measure one row and reuse the size, so layout does not ask for thousands of
    // size hints.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One wheel or arrow step of the bar is 64 / 3 = 21 pixels.
    verticalScrollBar()->setSingleStep(kRowHeight / 3);
    // Without hover tracking the viewport would not repaint as the mouse moves, and the delegate's
    // hover wash would lag.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The current row is drawn as the keyboard's place; no ring round the list.
    setProperty("focusRing", false);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowActivated(index.row()); });
}

RowListView::~RowListView() = default;

void RowListView::setRows(QList<ListRow> rows)
{
    // Key and scroll value are read before the swap, because the reset clears the current index
    // and selecting a row again can move the scroll bar.
    const int current = currentRow();
    const QString key = current >= 0 ? m_model->row(current).key : QString();
    const int scroll = verticalScrollBar()->value();
    m_model->setRows(std::move(rows));
    // The key is empty when no row was current. If the key is no longer listed, the list is left
    // without a current row.
    if (!key.isEmpty()) {
        const QList<ListRow> &now = m_model->rows();
        for (int i = 0; i < now.size(); ++i) {
            if (now.at(i).key == key) {
                setCurrentIndex(m_model->index(i));
                break;
            }
        }
    }
    // A live refresh keeps the place in the list.
    verticalScrollBar()->setValue(scroll);
}

const QList<ListRow> &RowListView::rows() const
{
    return m_model->rows();
}

int RowListView::rowCount() const
{
    return m_model->rowCount();
}

int RowListView::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void RowListView::setCurrentRow(int row)
{
    // An out-of-range row is ignored and the current row stays, so an empty list needs no check by
    // the caller.
    if (row < 0 || row >= rowCount())
        return;
    setCurrentIndex(m_model->index(row));
    scrollTo(currentIndex());
}

void RowListView::setBottomRoom(int pixels)
{
    // The margin shortens the viewport from below, so the last row can be scrolled clear of
    // whatever floats there.
    setViewportMargins(0, 0, 0, pixels);
}

void RowListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentRow() >= 0) {
            Q_EMIT rowActivated(currentRow());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
        // Covers the first row and also -1, when no row is current. From any later row the base
        // class moves up by one.
        if (currentRow() <= 0) {
            Q_EMIT leftAtTop();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void RowListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Coming in with the keyboard lands on a row, never on nothing.
    if (currentRow() < 0 && rowCount() > 0)
        setCurrentIndex(m_model->index(0));
    // The delegate paints the current row differently with focus, so the rows must be redrawn here
    // and in focusOutEvent().
    viewport()->update();
}

void RowListView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

} // namespace warmika
