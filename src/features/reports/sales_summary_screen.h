#pragma once

#include "data/repositories/sales_figures.h"
#include "features/reports/report_page.h"
#include "ui/key_hub.h"

#include <optional>

namespace warmika {

class AppContext;
class DateRangeSelector;
class ComputerChooser;
class PersonChooser;
class ExportMenu;
class ListPage;
class Navigator;
class SalesSummaryCard;

// "Ringkasan Penjualan": the range chips, then the shared range's "Omzet",
// "Jumlah Transaksi", "Rata-rata per Transaksi" and "Laba Kotor". A new range
// reads the figures again; "Ekspor" appears once they are shown.
class SalesSummaryScreen : public ReportPage
{
    Q_OBJECT

public:
    SalesSummaryScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~SalesSummaryScreen() override;

    // The figures on screen, once read.
    std::optional<SalesFigures> figures() const { return m_shown; }

    // What the export carries: one row per figure, plain whole numbers.
    static QList<QStringList> exportRows(const SalesFigures &figures);

private:
    void reload();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    DateRangeSelector *m_selector = nullptr;
    PersonChooser *m_person = nullptr;
    ComputerChooser *m_computer = nullptr;
    ExportMenu *m_export = nullptr;
    ListPage *m_page = nullptr;
    SalesSummaryCard *m_card = nullptr;
    std::optional<SalesFigures> m_shown;
    // The range shown, read once for this screen and the other sales report.
    int m_request = 0;
};

} // namespace warmika
