#pragma once

#include <QStyledItemDelegate>

namespace warmika {

// Draws one row of the stock lists (picker, variants, stock card, low stock):
// an optional icon, a title with an optional muted subtitle, and at the end
// either two right-aligned lines or a chevron; a thin divider under every row
// but the last. Models fill the roles below; the title is the display role.
class StockRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1,
        TrailingRole,         // first line at the end
        TrailingColorRole,    // its colour (QColor); muted text when unset
        TrailingSubRole,      // second line at the end, muted
        LeadingIconRole,      // a Material icon name
        LeadingIconColorRole, // its colour (QColor)
        ChevronRole,          // bool: a chevron at the end
    };

    static constexpr int kHeight = 64;

    explicit StockRowDelegate(QObject *parent = nullptr);

    // Left and right padding of the row's content.
    void setHorizontalPadding(int padding) { m_padding = padding; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_padding = 16;
};

} // namespace warmika
