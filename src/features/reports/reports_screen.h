#pragma once

#include "features/reports/dashboard_data.h"
#include "features/reports/report_page.h"
#include "ui/key_hub.h"

#include <QList>

class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace warmika {

class AppContext;
class Navigator;

// "Laporan": today's figures in four cards ("Omzet", "Transaksi", "Laba Kotor",
// "Stok Menipis"), read when the screen opens, and the three detail reports
// below them. Esc goes back.
class ReportsScreen : public ReportPage
{
    Q_OBJECT

public:
    ReportsScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~ReportsScreen() override;

    bool isLoading() const;
    // The failure shown in place of the cards, or empty.
    QString errorText() const;
    // The value shown on the card with this label ("Omzet", ...).
    QString cardValue(const QString &label) const;
    QList<QPushButton *> entries() const { return m_entries; }

    void openSalesSummary();
    void openTopProducts();
    void openStockReport();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFigures(const DashboardData &data);
    void fitCards();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    QStackedWidget *m_figures = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_cardsHost = nullptr;
    QGridLayout *m_cards = nullptr;
    QList<QWidget *> m_cardWidgets;
    QList<QLabel *> m_values;
    QList<QPushButton *> m_entries;
};

} // namespace warmika
