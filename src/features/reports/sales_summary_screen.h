#pragma once

#include "data/repositories/sales_figures.h"
#include "features/reports/report_page.h"
#include "ui/key_hub.h"

#include <optional>

class QLabel;
class QStackedWidget;

namespace warmika {

class AppContext;
class ComputerChooser;
class DateRangeSelector;
class ExportMenu;
class Navigator;
class SummaryRow;

// "Ringkasan Penjualan": the range chips, then the shared range's "Omzet",
// "Jumlah Transaksi", "Rata-rata per Transaksi" and "Laba Kotor". A new range
// reads the figures again; "Ekspor" appears once they are shown.
class SalesSummaryScreen : public ReportPage
{
    Q_OBJECT

public:
    SalesSummaryScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~SalesSummaryScreen() override;

    DateRangeSelector *rangeSelector() const { return m_selector; }
    ExportMenu *exportMenu() const { return m_export; }
    bool isLoading() const;
    QString errorText() const;
    // The figures on screen, once read.
    std::optional<SalesFigures> figures() const { return m_shown; }
    // The value text of a row ("Omzet", "Jumlah Transaksi", ...).
    QString rowValue(const QString &label) const;

    // What the export carries: one row per figure, plain whole numbers.
    static QList<QStringList> exportRows(const SalesFigures &figures);

private:
    void reload();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    DateRangeSelector *m_selector = nullptr;
    ComputerChooser *m_computer = nullptr;
    ExportMenu *m_export = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_rows = nullptr;
    SummaryRow *m_sales = nullptr;
    QLabel *m_count = nullptr;
    SummaryRow *m_average = nullptr;
    SummaryRow *m_profit = nullptr;
    std::optional<SalesFigures> m_shown;
    // The range shown, read once for this screen and the other sales report.
    int m_request = 0;
};

} // namespace warmika
