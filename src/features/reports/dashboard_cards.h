#pragma once

#include "features/reports/dashboard_data.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace warmika {

// Today's four figures, two cards a row: "Omzet", "Transaksi", "Laba Kotor",
// "Stok Menipis". A card is as high as it is wide, within 90 to 120, and its
// figure is cut with an ellipsis (the whole figure in its tooltip) rather than
// widening it.
class DashboardCards : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 12;

    explicit DashboardCards(QWidget *parent = nullptr);

    void showFigures(const DashboardData &data);
    // Sizes the cards for a column `width` wide; gives the height of the two
    // rows.
    int fit(int width);

private:
    QList<QWidget *> m_cards;
    QList<QLabel *> m_values;
};

} // namespace warmika
