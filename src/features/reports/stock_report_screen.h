#pragma once

#include "features/reports/report_page.h"
#include "ui/key_hub.h"

class QLabel;

namespace warmika {

class AppContext;
class ExportMenu;
class LowStockPreview;
class Navigator;
class SlowMoversList;

// "Laporan Stok": the value of the stock on hand ("Nilai Persediaan"), the
// first five products running low with "Lihat Semua" for the whole list, and
// every product not sold in the last 30 days. Each part reads and fails on its
// own. The export carries one row per product or variant with its value.
class StockReportScreen : public ReportPage
{
    Q_OBJECT

public:
    StockReportScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~StockReportScreen() override;

    void openLowStock();

private:
    void load();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    ExportMenu *m_export = nullptr;
    QLabel *m_value = nullptr;
    LowStockPreview *m_low = nullptr;
    SlowMoversList *m_slow = nullptr;
};

} // namespace warmika
