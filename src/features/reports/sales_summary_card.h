#pragma once

#include "data/repositories/sales_figures.h"

#include <QFrame>

class QLabel;

namespace warmika {

class SummaryRow;

// The card of the sales summary: "Omzet", "Jumlah Transaksi", "Rata-rata per
// Transaksi", the refunds of the range ("Retur"), what is left of the sales
// after them ("Penjualan Bersih") and "Laba Kotor", one row each.
class SalesSummaryCard : public QFrame
{
    Q_OBJECT

public:
    explicit SalesSummaryCard(QWidget *parent = nullptr);

    void setFigures(const SalesFigures &figures);

private:
    SummaryRow *m_sales = nullptr;
    QLabel *m_count = nullptr;
    SummaryRow *m_average = nullptr;
    SummaryRow *m_refunds = nullptr;
    SummaryRow *m_net = nullptr;
    SummaryRow *m_profit = nullptr;
};

} // namespace warmika
