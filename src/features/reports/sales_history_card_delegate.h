#pragma once

#include <QStyledItemDelegate>

namespace warmika {

class SalesHistoryModel;

// One card per sale: the method's icon on a faint square of its colour, the
// invoice number (fixed width) over the time, the total over the method's pill,
// a chevron. The card the keyboard is on has a navy border.
class SalesHistoryCardDelegate : public QStyledItemDelegate
{
public:
    static constexpr int kCardHeight = 76;
    static constexpr int kCardGap = 8;

    SalesHistoryCardDelegate(const SalesHistoryModel *model, QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const SalesHistoryModel *m_model;
};

} // namespace warmika
