#pragma once

#include "features/reports/report_page.h"
#include "ui/key_hub.h"

#include <QStringList>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStringListModel;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ExportMenu;
class Navigator;

// "Laporan Stok": the value of the stock on hand ("Nilai Persediaan"), the
// first five products running low with "Lihat Semua" for the whole list, and
// every product not sold in the last 30 days. Each part reads and fails on its
// own. The export carries one row per product or variant with its value.
class StockReportScreen : public ReportPage
{
    Q_OBJECT

public:
    static constexpr qsizetype kLowStockShown = 5;

    StockReportScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~StockReportScreen() override;

    ExportMenu *exportMenu() const { return m_export; }
    QPushButton *seeAllButton() const { return m_seeAll; }
    QString valueText() const;
    // What each list shows: its rows, or the text in their place.
    QStringList lowStockRows() const;
    QString lowStockState() const;
    QStringList slowMoverRows() const;
    QString slowMoverState() const;
    bool isLoading() const;

    void openLowStock();

private:
    void load();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    ExportMenu *m_export = nullptr;
    QLabel *m_value = nullptr;
    bool m_valueLoaded = false;
    QPushButton *m_seeAll = nullptr;
    QProgressBar *m_lowLoading = nullptr;
    QLabel *m_lowState = nullptr;
    QWidget *m_lowList = nullptr;
    QVBoxLayout *m_lowLayout = nullptr;
    QProgressBar *m_slowLoading = nullptr;
    QLabel *m_slowState = nullptr;
    QListView *m_slowList = nullptr;
    QStringListModel *m_slowModel = nullptr;
};

} // namespace warmika
