// The report screens and the sales history through the real widgets, over a
// real database file: what they show, the shared date range, the calendar,
// the export through the menu, paging back through the history and reopening
// a past receipt, much of it from the keyboard alone.
#include "core/date_range.h"
#include "core/formatters.h"
#include "data/providers/cashier_session.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/providers/report_device_filter.h"
#include "data/providers/report_person_notifier.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/receipt_service.h"
#include "features/receipt/receipt_screen.h"
#include "features/reports/computer_chooser.h"
#include "features/reports/date_range_selector.h"
#include "features/reports/export_menu.h"
#include "features/reports/person_chooser.h"
#include "features/reports/reports_screen.h"
#include "features/reports/sales_history_screen.h"
#include "features/reports/sales_summary_screen.h"
#include "features/reports/stock_report_screen.h"
#include "features/reports/top_products_screen.h"
#include "features/stock/low_stock_screen.h"
#include "report_fixture.h"
#include "support/screen_parts.h"
#include "ui/app_theme.h"
#include "ui/date_range_dialog.h"
#include "ui/summary_row.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Milliseconds. The QTRY macros go on as soon as their condition holds, so a generous limit costs
// time only when a test fails.
constexpr int kWait = 10000;

// Asks the application rather than a screen, so that it also finds the focus inside a dialog.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// The value of a row of the sales summary ("Omzet", "Jumlah Transaksi", ...),
// while the figures show.
QString summaryValue(const QWidget *screen, const QString &label)
{
    // While the page is loading or shows a message the answer is a null string, so figures that
    // are not on display cannot satisfy a comparison.
    if (listPage(screen, u"summary"_s)->state() != ListPage::State::List)
        return {};
    // The count has a label of its own and is not a SummaryRow, so the loop below would not find
    // it.
    if (label == u"Jumlah Transaksi"_s)
        return part<QLabel>(screen, u"summaryCount"_s)->text();
    for (const SummaryRow *row : screen->findChildren<SummaryRow *>()) {
        if (row->labelText() == label)
            return row->amountText();
    }
    // An unknown label also gives a null string, which fails a comparison with any expected
    // amount.
    return {};
}

// The best sellers on screen, as "1. name · n terjual · revenue".
QStringList shownRows(const QWidget *screen)
{
    QStringList rows;
    // Gives an empty list until the page shows its rows, so a count taken too early fails.
    if (listPage(screen, u"topProducts"_s)->state() != ListPage::State::List)
        return rows;
    // Reading the accessible names checks the text that a screen reader is given.
    for (const QWidget *row : screen->findChildren<QWidget *>(u"topProductRow"_s))
        rows << row->accessibleName();
    return rows;
}

// The whole figure on the dashboard card `label`, while the cards show.
QString cardValue(const QWidget *screen, const QString &label)
{
    if (listPage(screen, u"dashboard"_s)->state() != ListPage::State::List)
        return {};
    // Finds the card by its title and reads the tooltip of its value instead of the label's own
    // text. A missing card gives a null string.
    auto *card = titled<QFrame>(screen, label);
    return card ? part<QLabel>(card, u"cardValue"_s)->toolTip() : QString();
}

// Tab until `target` has the focus; false when it is never reached.
bool tabTo(QWidget *target)
{
    // The limit of 30 presses ends the loop when Tab only goes round the other widgets. If the
    // target already has the focus, no key is pressed.
    for (int i = 0; i < 30 && focused() != target; ++i)
        press(Qt::Key_Tab);
    return focused() == target;
}

// Splits at the line feed only, so each line keeps its \r: "a\r\nb\r\n" gives "a\r" and "b\r". The
// expected lines in the tests therefore end in \r.
QList<QByteArray> csvLines(const QByteArray &csv)
{
    QList<QByteArray> lines = csv.split('\n');
    // The line feed at the end of the file leaves an empty last part, which is not a line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Each test starts from a ReportFixture of its own, with its own context, navigator and recorded
// files. Most waits are QTRY checks, since the screens load their data after they are pushed.
class TestReportScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so that every screen is built with the app's theme.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void dashboardOnADayWithoutSales()
    {
        ReportFixture f;
        // Three products at or under the threshold of 5, one above it.
        for (const QString &name : {u"Gula"_s, u"Kopi"_s, u"Teh"_s})
            f.addProduct(name, 3);
        const Product rice = f.addProduct(u"Beras"_s, 40);
        // Yesterday's sale must not count: the cards below still show zero for today. It leaves
        // rice far above the low stock threshold.
        f.sellAt(QDateTime::currentDateTime().addDays(-1), {{rice.id, rice.name, 2, 12000, 9000}});

        auto *screen = f.push(new ReportsScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(screen, u"dashboard"_s), kWait);
        // No message stands in place of the cards: a day without sales shows zeros, not an empty
        // state.
        QCOMPARE(listText(screen, u"dashboard"_s), QString());
        QCOMPARE(cardValue(screen, u"Omzet"_s), formatRupiah(0));
        QCOMPARE(cardValue(screen, u"Transaksi"_s), u"0"_s);
        QCOMPARE(cardValue(screen, u"Laba Kotor"_s), formatRupiah(0));
        QCOMPARE(cardValue(screen, u"Stok Menipis"_s), u"3 produk"_s);

        // Opened again after two sales today, it shows them.
        f.sell({{rice.id, rice.name, 1, 12000, 9000}});
        f.sell({{rice.id, rice.name, 2, 12000, 9000}});
        // The first dashboard is taken off before a new one is pushed, so the figures below come
        // from a fresh load.
        QVERIFY(f.navigator->pop());
        auto *again = f.push(new ReportsScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(again, u"dashboard"_s), kWait);
        QCOMPARE(cardValue(again, u"Omzet"_s), formatRupiah(36000));
        QCOMPARE(cardValue(again, u"Transaksi"_s), u"2"_s);
        QCOMPARE(cardValue(again, u"Laba Kotor"_s), formatRupiah(9000));

        // The detail reports open from the keyboard; Esc comes back.
        QVERIFY(tabTo(part<QPushButton>(again, u"openStockReport"_s)));
        press(Qt::Key_Return);
        QVERIFY(f.waitForScreen<StockReportScreen>());
        press(Qt::Key_Escape);
        // Esc has to return to the very same dashboard object, not to a new one.
        QTRY_COMPARE(f.navigator->currentScreen(), again);
        press(Qt::Key_Escape);
        // The one screen left is the one that was there before the dashboard was pushed.
        QTRY_COMPARE(f.navigator->screenCount(), 1);
    }

    // "7 Hari" chosen on the summary from the keyboard holds for the best
    // sellers too, and stays chosen.
    void sevenDaysCarryToBestSellers()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        const Product teh = f.addProduct(u"Teh"_s);
        const QDateTime now = QDateTime::currentDateTime();
        // Inside the seven days: 3 x 5000 = 15000 in sales and 3 x 2000 = 6000 in profit.
        f.sellAt(now.addDays(-5), {{kopi.id, kopi.name, 3, 5000, 3000}});
        // Outside the seven days. If it counted, Teh would have 10 sold and stand ahead of Kopi in
        // the list below.
        f.sellAt(now.addDays(-12), {{teh.id, teh.name, 9, 4000, 2000}});
        f.sell({{teh.id, teh.name, 1, 4000, 2000}});

        auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(summary, u"summary"_s), kWait);
        QCOMPARE(summaryValue(summary, u"Jumlah Transaksi"_s), u"1"_s); // today
        QVERIFY(tabTo(part<DateRangeSelector>(summary, u"dateRangeSelector"_s)->chip(u"7 Hari"_s)));
        press(Qt::Key_Space);
        // The wait relies on figures() having no value while the new range loads; otherwise the
        // figures for today would satisfy it at once.
        QTRY_VERIFY_WITH_TIMEOUT(summary->figures().has_value(), kWait);
        // The choice is kept in the context and not in the screen, which is how the best sellers
        // opened later come to use it.
        QCOMPARE(f.context->reportDateRange().value(), lastNDaysRangeUtc(7));
        // Kopi's 15000 and today's 4000 for Teh make 19000; over two sales that averages 9500.
        QCOMPARE(summaryValue(summary, u"Omzet"_s), formatRupiah(19000));
        QCOMPARE(summaryValue(summary, u"Jumlah Transaksi"_s), u"2"_s);
        QCOMPARE(summaryValue(summary, u"Rata-rata per Transaksi"_s), formatRupiah(9500));
        QCOMPARE(summaryValue(summary, u"Laba Kotor"_s), formatRupiah(6000 + 2000));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->screenCount(), 1);

        // This screen is created after the summary has closed and is given no range, so the seven
        // days can reach it only through the context.
        auto *top = f.push(new TopProductsScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(top->entries().has_value(), kWait);
        QCOMPARE(*top->entries(),
                 (QList<TopProductEntry>{{u"Kopi"_s, 3, 15000}, {u"Teh"_s, 1, 4000}}));
        QCOMPARE(shownRows(top).size(), 2);
        // Only the beginning is compared; the revenue follows it in the same text.
        QVERIFY(shownRows(top).constFirst().startsWith(u"1. Kopi · 3 terjual"_s));
    }

    // 1 to 3 March picked in the calendar: the sale at 23:59 on the 3rd
    // counts, the one at midnight on the 4th does not. "Batal" changes nothing.
    void pickedDaysIncludeTheWholeLastDay()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        // Last year's March is always past and always inside the dates the dialog allows, whatever
        // day the test runs.
        const int year = QDate::currentDate().year() - 1;
        // The four prices are 1, 10, 100 and 1000, so the total alone tells which sales were
        // counted. The expected 110 is the sales of 1 March and 3 March and no other.
        f.sellAt(QDateTime(QDate(year, 2, 28), QTime(23, 59, 59)), {{kopi.id, kopi.name, 1, 1, 0}});
        f.sellAt(QDateTime(QDate(year, 3, 1), QTime(0, 0)), {{kopi.id, kopi.name, 1, 10, 0}});
        f.sellAt(QDateTime(QDate(year, 3, 3), QTime(23, 59)), {{kopi.id, kopi.name, 1, 100, 0}});
        f.sellAt(QDateTime(QDate(year, 3, 4), QTime(0, 0)), {{kopi.id, kopi.name, 1, 1000, 0}});

        auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(summary, u"summary"_s), kWait);
        // Kept to show that leaving the dialog with Esc does not touch the shared range.
        const DateRange before = f.context->reportDateRange().value();

        QVERIFY(tabTo(
            part<DateRangeSelector>(summary, u"dateRangeSelector"_s)->chip(u"Pilih Tanggal"_s)));
        press(Qt::Key_Return);
        auto *dialog = f.waitForDialog<DateRangeDialog>();
        QVERIFY(dialog);
        QTRY_COMPARE(focused(), part<QDateEdit>(dialog, u"rangeFirst"_s));
        // Only the last two years up to today can be chosen.
        QCOMPARE(part<QDateEdit>(dialog, u"rangeFirst"_s)->minimumDate(),
                 QDate(QDate::currentDate().year() - 2, 1, 1));
        QCOMPARE(part<QDateEdit>(dialog, u"rangeLast"_s)->maximumDate(), QDate::currentDate());
        press(Qt::Key_Escape);
        QTRY_VERIFY(f.navigator->topmostKind() == Navigator::RouteKind::Screen);
        // Pending work is let finish first, so that a change of the range arriving late would
        // still be noticed.
        QVERIFY(f.settle());
        QCOMPARE(f.context->reportDateRange().value(), before);

        press(Qt::Key_Return); // the chip still has the focus
        // Opening the chip again needs a new lookup, because the earlier pointer belongs to the
        // dialog that was closed.
        dialog = f.waitForDialog<DateRangeDialog>();
        QVERIFY(dialog);
        // Alt+Down opens the calendar; Esc closes it and leaves the dialog.
        press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(part<QDateEdit>(dialog, u"rangeFirst"_s)->calendarWidget()->isVisible());
        // The calendar is a popup of its own, so the key is sent to it directly. The same Esc in
        // the dialog would close the dialog.
        QTest::keyClick(part<QDateEdit>(dialog, u"rangeFirst"_s)->calendarWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!part<QDateEdit>(dialog, u"rangeFirst"_s)->calendarWidget()->isVisible());
        // The dialog must still be on top: closing the calendar may not close what lies beneath
        // it.
        QCOMPARE(f.navigator->topmostContent(), dialog);
        part<QDateEdit>(dialog, u"rangeFirst"_s)->setDate(QDate(year, 3, 1));
        QVERIFY(tabTo(part<QDateEdit>(dialog, u"rangeLast"_s)));
        part<QDateEdit>(dialog, u"rangeLast"_s)->setDate(QDate(year, 3, 3));
        // Enter in the second date field accepts the dialog, without a Tab to the button.
        press(Qt::Key_Return); // "Pilih"
        QTRY_VERIFY(f.navigator->topmostKind() == Navigator::RouteKind::Screen);
        // Two local days go in and a UTC range comes out. It has to reach to the end of 3 March
        // for the sale at 23:59 to count.
        QTRY_COMPARE(f.context->reportDateRange().value(),
                     localDaysRangeUtc(QDate(year, 3, 1), QDate(year, 3, 3)));
        QTRY_VERIFY_WITH_TIMEOUT(summary->figures().has_value(), kWait);
        QCOMPARE(summary->figures()->summary.totalSales, 110);
        QCOMPARE(summary->figures()->summary.transactionCount, 2);
    }

    // Twelve products sold: the screen lists ten, the export all twelve.
    void bestSellersShowTenExportAll()
    {
        ReportFixture f;
        QList<ReportFixture::Line> lines;
        for (int i = 1; i <= 12; ++i) {
            const Product p = f.addProduct(u"Produk %1"_s.arg(i, 2, 10, QChar(u'0')));
            // Product 1 sells 12, product 2 sells 11, and product 12 sells 1, so the rank equals
            // the number. At 1000 each the revenue gives the same order.
            lines.append({p.id, p.name, 13 - i, 1000, 500});
        }
        // Index 3 is product 4, with 9 sold. Only the name on the sale changes, not the product,
        // so the export has to use the name as sold.
        lines[3].name = u"Kopi \"Kapal\", 200 g"_s; // quoted in the file
        f.sell(lines);

        auto *top = f.push(new TopProductsScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(top->entries().has_value(), kWait);
        QCOMPARE(shownRows(top).size(), 10);
        QVERIFY(part<ExportMenu>(top, u"exportMenu"_s)->isVisible());

        // Ekspor from the keyboard: the menu opens under the button.
        QVERIFY(tabTo(part<ExportMenu>(top, u"exportMenu"_s)));
        press(Qt::Key_Space);
        QTRY_VERIFY(part<QMenu>(top, u"exportFormats"_s)->isVisible());
        const QList<QAction *> actions = part<QMenu>(top, u"exportFormats"_s)->actions();
        // The order of the entries matters to the keys below: the first Down selects CSV.
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), u"Ekspor CSV"_s);
        QCOMPARE(actions.at(1)->text(), u"Ekspor Excel"_s);
        QCOMPARE(actions.at(2)->text(), u"Ekspor PDF"_s);
        // The open menu is a popup, so the keys go to it and not to the widget with the focus.
        QTest::keyClick(part<QMenu>(top, u"exportFormats"_s), Qt::Key_Down);
        QTest::keyClick(part<QMenu>(top, u"exportFormats"_s), Qt::Key_Return);
        // The fixture's sharer keeps the files it is handed, which lets the tests read the
        // exported bytes.
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.sharer->files.size(), 1, kWait);
        const auto &file = f.platform.sharer->files.constFirst();
        QCOMPARE(file.fileName, u"produk_terlaris.csv"_s);
        QCOMPARE(file.mimeType, u"text/csv"_s);
        const QList<QByteArray> rows = csvLines(file.bytes);
        // One header line and twelve products, two more than the screen shows.
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows.at(0), QByteArray("Produk,Qty Terjual,Nilai\r"));
        QCOMPARE(rows.at(1), QByteArray("Produk 01,12,12000\r"));
        // The comma and the quotes in the name force quoting, with the inner quotes doubled. The
        // revenue is 9 x 1000.
        QCOMPARE(rows.at(4), QByteArray("\"Kopi \"\"Kapal\"\", 200 g\",9,9000\r"));
        QCOMPARE(rows.at(12), QByteArray("Produk 12,1,1000\r"));

        // Twice: the same name again, replacing the first.
        QTRY_VERIFY(!part<ExportMenu>(top, u"exportMenu"_s)->isBusy());
        // Calls the export directly, since the way through the menu was covered above.
        part<ExportMenu>(top, u"exportMenu"_s)->exportAs(ExportFormat::Pdf);
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.sharer->files.size(), 2, kWait);
        QCOMPARE(f.platform.sharer->files.at(1).fileName, u"produk_terlaris.pdf"_s);
        QVERIFY(f.platform.sharer->files.at(1).bytes.startsWith("%PDF"));
    }

    void failedExportIsNamed()
    {
        ReportFixture f;
        // The sharer will answer with this text, which the screen's message must carry on to the
        // user.
        f.platform.sharer->failure = u"disk penuh"_s;
        auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(summary->figures().has_value(), kWait);
        part<ExportMenu>(summary, u"exportMenu"_s)->exportAs(ExportFormat::Excel);
        QTRY_COMPARE_WITH_TIMEOUT(f.message(), u"Gagal mengekspor: disk penuh"_s, kWait);
        // A failure has to clear the busy state too, or the menu could not be used again.
        QVERIFY(!part<ExportMenu>(summary, u"exportMenu"_s)->isBusy());
        // The file was made: an xlsx named for the report.
        QCOMPARE(f.platform.sharer->files.constFirst().fileName, u"ringkasan_penjualan.xlsx"_s);
        QVERIFY(f.platform.sharer->files.constFirst().bytes.startsWith("PK"));
    }

    // The stock report: its value, five of eight low products with the whole
    // list a key press away, the slow movers; a long export shows progress.
    void stockReport()
    {
        ReportFixture f;
        for (int i = 1; i <= 8; ++i)
            f.addProduct(u"Menipis %1"_s.arg(i), i % 5, 5000, 1000);
        const Product sold = f.addProduct(u"Laris"_s, 100, 5000, 2000);
        // Leaves 100 - 10 = 90 in stock and makes this the only product with a sale, so the only
        // one missing from the slow movers.
        f.sell({{sold.id, sold.name, 10, 5000, 2000}});
        // Enough products for the export to show its progress.
        for (int i = 0; i < int(ExportMenu::kProgressFromRows); ++i)
            f.addProduct(u"Barang %1"_s.arg(i, 3, 10, QChar(u'0')), 10, 2000, 100);

        auto *report = f.push(new StockReportScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(!stockReportLoading(report), kWait);
        // Stock counts at cost price, not at selling price: the units sold are gone, so "Laris"
        // adds 90 x 2000 = 180000.
        const qint64 value = (1 + 2 + 3 + 4 + 0 + 1 + 2 + 3) * 1000 + 90 * 2000 +
                             qint64(ExportMenu::kProgressFromRows) * 10 * 100;
        QCOMPARE(part<QLabel>(report, u"inventoryValue"_s)->text(), formatRupiah(value));
        QCOMPARE(lowStockRows(report).size(), 5);
        // The lowest stock comes first, and "Menipis 5" is the only one at 0 because 5 % 5 is 0.
        QCOMPARE(lowStockRows(report).constFirst(), u"Menipis 5 · stok 0"_s);
        // All the products without a sale: the eight low ones and the filler.
        QCOMPARE(rowTexts(part<QListView>(report, u"slowMovers"_s)).size(),
                 8 + int(ExportMenu::kProgressFromRows));
        QVERIFY(!rowTexts(part<QListView>(report, u"slowMovers"_s)).contains(u"Laris"_s));

        part<ExportMenu>(report, u"exportMenu"_s)->exportAs(ExportFormat::Pdf);
        // The progress dialog may show only briefly, so it is looked for right after the export
        // starts.
        QTRY_VERIFY_WITH_TIMEOUT(
            f.topDialog() && f.topDialog()->objectName() == u"exportProgress"_s, kWait);
        QVERIFY(hasPart<QProgressBar>(f.topDialog(), u"exportProgressBar"_s));
        // Three times the usual limit, because this PDF holds far more rows than the other exports
        // here.
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.sharer->files.size(), 1, 30000);
        // Checked without a further wait: the dialog must already be gone when the file reaches
        // the sharer.
        QVERIFY(!f.topDialog());
        QCOMPARE(f.platform.sharer->files.constFirst().fileName, u"nilai_persediaan.pdf"_s);
        QCOMPARE(f.navigator->topmostKind(), Navigator::RouteKind::Screen);

        QTRY_VERIFY(!part<ExportMenu>(report, u"exportMenu"_s)->isBusy());
        part<ExportMenu>(report, u"exportMenu"_s)->exportAs(ExportFormat::Csv);
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.sharer->files.size(), 2, kWait);
        const QList<QByteArray> rows = csvLines(f.platform.sharer->files.at(1).bytes);
        // One header, the eight low products with "Laris", and the filler.
        QCOMPARE(rows.size(), 1 + 9 + int(ExportMenu::kProgressFromRows));
        QCOMPARE(rows.at(0), QByteArray("Produk,Stok,Harga Modal,Nilai\r"));
        // "Laris" was added ninth, after the eight low products, and stands ninth below the
        // header.
        QCOMPARE(rows.at(9), QByteArray("Laris,90,2000,180000\r"));

        QVERIFY(tabTo(part<QPushButton>(report, u"seeAllLowStock"_s)));
        press(Qt::Key_Return);
        auto *low = f.waitForScreen<LowStockScreen>();
        QVERIFY(low);
        // The report shows five of these; the screen it leads to lists all eight.
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(part<QListView>(low, u"lowStockList"_s)).size(), 8,
                                  kWait);
    }

    // A card sale for BCA: "EDC · BCA" on the card and on the reopened
    // receipt, never the stored "EDC: ". The receipt keeps the name and price
    // as sold after the product was renamed and repriced.
    void reopenedReceiptIsAsSold()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi Tubruk"_s, 20, 5000, 3000);
        // The payment note goes in here in its stored form, "EDC: BCA", which must not appear as
        // such anywhere on screen.
        f.sell({{kopi.id, kopi.name, 3, 5000, 3000}}, PaymentMethod::edc, u"EDC: BCA"_s,
               u"INV-20250131-142305-3f9c2a1b"_s);
        // Changes the name, the cost and the selling price after the sale. A receipt built from
        // the product instead of the sale would show the new ones.
        await(
            f.context->productRepository().updateProduct(kopi.id, {.name = u"Kopi Tubruk Spesial"_s,
                                                                   .unit = u"pcs"_s,
                                                                   .costPrice = 3500,
                                                                   .sellPrice = 7000}));

        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        // Watches the model as rows arrive and fails the test when its signals and its contents
        // disagree.
        QAbstractItemModelTester tester(part<QListView>(history, u"historyList"_s)->model());
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 1, kWait);
        // Reads the text of the card through the model, which avoids looking at pixels drawn by a
        // delegate.
        const QString card = part<QListView>(history, u"historyList"_s)
                                 ->model()
                                 ->index(0, 0)
                                 .data(Qt::AccessibleTextRole)
                                 .toString();
        QVERIFY2(card.contains(u"EDC · BCA"_s), qPrintable(card));
        QVERIFY(!card.contains(u"EDC: "_s));

        // From the search field: Down into the list, Enter opens the receipt.
        QTRY_COMPARE(focused(), part<QLineEdit>(history, u"historySearch"_s));
        press(Qt::Key_Down);
        QCOMPARE(focused(), part<QListView>(history, u"historyList"_s));
        press(Qt::Key_Return);
        auto *receipt = f.waitForScreen<ReceiptScreen>();
        QVERIFY(receipt);
        const Receipt &r = receipt->receipt();
        QCOMPARE(r.invoiceNo, u"INV-20250131-142305-3f9c2a1b"_s);
        // The name and price are those of the moment of sale: 3 x 5000 = 15000, not 3 x 7000.
        QCOMPARE(r.lines, (QList<ReceiptLine>{{u"Kopi Tubruk"_s, 3, 5000, 15000}}));
        QCOMPARE(r.total, 15000);
        // No cashier is recorded for this sale, and the text below then names "Pemilik".
        QCOMPARE(r.cashierName, std::nullopt);
        QCOMPARE(r.storeName, u"Toko"_s);
        const QString text = ReceiptService::renderAsText(r);
        QVERIFY(text.contains(u"Metode: EDC · BCA\n"_s));
        QVERIFY(text.contains(u"Kasir: Pemilik\n"_s));
        QVERIFY(!text.contains(u"Spesial"_s));

        // Sharing works there as after a sale.
        press(Qt::Key_F7);
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.sharer->files.size(), 1, kWait);
        QCOMPARE(f.platform.sharer->files.constFirst().fileName,
                 u"INV-20250131-142305-3f9c2a1b.pdf"_s);
        // Waits until sharing is over before leaving, so that Esc meets an idle screen.
        QTRY_VERIFY(!receipt->isBusy());
        press(Qt::Key_Escape);
        // Back on the same history object, so the list was not rebuilt from the start.
        QTRY_COMPARE(f.navigator->currentScreen(), history);
    }

    void reopeningAVanishedSaleIsNamed()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        const QString id = f.sell({{kopi.id, kopi.name, 1, 5000, 3000}});
        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 1, kWait);
        // The row is deleted in the database, past the screen, so the list still offers a sale
        // that no longer exists. Waiting for the deletion makes sure it is gone before the
        // reopening starts.
        await(f.context->database().run([id](SQLite::Database &db) {
            SQLite::Statement st(db, "DELETE FROM transactions WHERE id = ?");
            st.bind(1, id.toStdString());
            st.exec();
        }));
        history->reopen(0);
        QTRY_COMPARE_WITH_TIMEOUT(f.message(), u"Gagal membuka struk: transaksi tidak ditemukan"_s,
                                  kWait);
        // No receipt screen may open when the sale cannot be found.
        QCOMPARE(f.navigator->currentScreen(), history);
        // The flag has to be cleared after a failure as well, so that another sale can be opened.
        QVERIFY(!history->isReopening());
    }

    void historyWithoutSales()
    {
        ReportFixture f;
        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        // The text for a shop without sales differs from the one for a search without matches,
        // which searchByInvoiceNumber checks.
        QTRY_COMPARE_WITH_TIMEOUT(listText(history, u"history"_s), u"Belum ada transaksi"_s, kWait);
    }

    // 350 sales: the newest 100 first, and the keyboard's End pages back
    // until the sale 300 back is there; it opens like the newest.
    void pagingReachesOldSales()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        // The sales lie 400 days back, far outside the shared date range, which starts as today.
        // The history lists them all the same.
        const QDateTime start = QDateTime::currentDateTime().addDays(-400);
        for (int i = 0; i < 350; ++i) {
            // Two sales in each second: the page ends fall between equal times.
            f.sellAt(start.addSecs(i / 2), {{kopi.id, kopi.name, 1, 1000 + i, 600}},
                     u"INV-P%1"_s.arg(i, 3, 10, QChar(u'0')));
        }
        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        QAbstractItemModelTester tester(part<QListView>(history, u"historyList"_s)->model());
        // Both flags must be down, so that the count below is taken neither during the first load
        // nor during a further page.
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(history, u"history"_s) && !history->isLoadingMore(),
                                 kWait);
        QCOMPARE(history->sales().size(), 100);
        QCOMPARE(history->sales().constFirst().invoiceNo, u"INV-P349"_s);
        QVERIFY(history->hasMore());

        press(Qt::Key_Down);
        // Going from 100 to 350 takes three more pages. The limit of ten keeps a list that no
        // longer grows from looping for ever.
        for (int i = 0; i < 10 && history->sales().size() < 350; ++i) {
            press(Qt::Key_End);
            QTRY_VERIFY_WITH_TIMEOUT(!history->isLoadingMore(), kWait);
        }
        QCOMPARE(history->sales().size(), 350);
        QVERIFY(!history->hasMore());
        QStringList invoices;
        for (const Transaction &sale : history->sales())
            invoices << sale.invoiceNo;
        // removeDuplicates returns how many entries it removed, so 0 means that no sale was loaded
        // twice where two pages meet.
        QCOMPARE(invoices.removeDuplicates(), 0);
        // Index 0 is number 349, so index 300 is 349 - 300 = 49.
        QCOMPARE(invoices.at(300), u"INV-P049"_s); // 300 back
        QCOMPARE(invoices.constLast(), u"INV-P000"_s);

        // Selecting the row directly replaces 300 presses of Down; Enter then opens whatever is
        // current.
        part<QListView>(history, u"historyList"_s)
            ->setCurrentIndex(part<QListView>(history, u"historyList"_s)->model()->index(300, 0));
        press(Qt::Key_Return);
        auto *receipt = f.waitForScreen<ReceiptScreen>();
        QVERIFY(receipt);
        QCOMPARE(receipt->receipt().invoiceNo, u"INV-P049"_s);
        // Sale 49 was priced at 1000 + 49, so the total confirms that the receipt belongs to the
        // right sale.
        QCOMPARE(receipt->receipt().total, 1049);
    }

    void searchByInvoiceNumber()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        // The numbers run from INV-000_X to INV-149_X. At 150 they exceed one page of 100, so the
        // list has more to load.
        for (int i = 0; i < 150; ++i)
            f.sell({{kopi.id, kopi.name, 1, 1000, 600}}, PaymentMethod::cash, std::nullopt,
                   u"INV-%1_X"_s.arg(i, 3, 10, QChar(u'0')));
        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 100, kWait);

        // With its dash the text matches only numbers that begin with 01; "01" alone would match
        // INV-101_X too.
        QTest::keyClicks(part<QLineEdit>(history, u"historySearch"_s), u"-01"_s);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(history, u"history"_s), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 10, kWait); // INV-010 to INV-019
        for (const Transaction &sale : history->sales())
            QVERIFY(sale.invoiceNo.startsWith(u"INV-01"_s));
        // LIKE's wildcards are plain characters here.
        part<QLineEdit>(history, u"historySearch"_s)->setText(u"%"_s);
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(listText(history, u"history"_s),
                                  u"Tidak ada transaksi dengan no. invoice \"%\"."_s, kWait);
        // A 3 followed by the underscore and x fits each number ending in 3: from 003 to 143 in
        // steps of ten, that is 15. The small x has to find the capital one.
        part<QLineEdit>(history, u"historySearch"_s)->setText(u"3_x"_s); // any case
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 15, kWait); // x03_X, x13_X, ...
        // An empty search brings back the whole history, again one page at first.
        part<QLineEdit>(history, u"historySearch"_s)->clear();
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 100, kWait);
        QVERIFY(history->hasMore());
    }

    // A shop of two computers: each sale names the computer it was made on,
    // and the history and the sales summary show one computer or all, the
    // choice made from the keyboard and shared by both.
    void oneComputerOrAll()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        // The computers are written straight into the table, which gives the chooser two names to
        // offer.
        await(f.context->database().run([](SQLite::Database &db) {
            db.exec("INSERT INTO sync_devices (id, name, updated_at) VALUES "
                    "('till-depan', 'Kasir Depan', 1), ('till-belakang', 'Kasir Belakang', 1)");
        }));
        // Builds the sale by hand because it has to name a computer, with a single item paid in
        // full.
        const auto sellOn = [&](const QString &device, qint64 price, const QString &invoice) {
            SaleRepository::NewSale sale;
            sale.deviceId = device;
            sale.invoiceNo = invoice;
            sale.items = {{.productId = kopi.id, .name = kopi.name, .price = price, .qty = 1}};
            sale.paid = price;
            (void)await(f.context->saleRepository().createSale(sale));
        };
        sellOn(u"till-depan"_s, 10000, u"INV-D1"_s);
        sellOn(u"till-belakang"_s, 4000, u"INV-B1"_s);
        // The last sale made is at the top of the history, so its first row names "Kasir
        // Belakang".
        sellOn(u"till-belakang"_s, 6000, u"INV-B2"_s);

        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 3, kWait);
        auto *choice = part<ComputerChooser>(history, u"computerChooser"_s);
        // Waits, as the chooser may appear only after the computers have been read.
        QTRY_VERIFY(choice->isVisible());
        // The two computers and the entry for all of them.
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->itemText(0), u"Semua komputer"_s);
        const QAbstractItemModel *model = part<QListView>(history, u"historyList"_s)->model();
        QTRY_VERIFY(model->index(0, 0)
                        .data(Qt::AccessibleTextRole)
                        .toString()
                        .contains(u" · Kasir Belakang"_s));

        // Reached by Tab from the person's drop-down beside it.
        part<PersonChooser>(history, u"personChooser"_s)->setFocus();
        press(Qt::Key_Tab);
        QVERIFY(choice->hasFocus());
        const int belakang = choice->findText(u"Kasir Belakang"_s);
        // Steps to the entry by its text, so the test does not depend on the order of the two
        // computers.
        while (choice->currentIndex() != belakang)
            press(Qt::Key_Down);
        // Moving through the drop-down filters at once, without Enter.
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 2, kWait);
        for (const Transaction &sale : history->sales())
            QCOMPARE(sale.deviceId, u"till-belakang"_s);

        // The summary opens on the same computer, and its title says so.
        const auto omzet = [](const QWidget *screen) {
            for (const SummaryRow *row : screen->findChildren<SummaryRow *>()) {
                if (row->labelText() == u"Omzet"_s)
                    return row->amount();
            }
            return qint64(-1);
        };
        auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(summary, u"summary"_s), kWait);
        // The two sales of this computer: 4000 + 6000.
        QCOMPARE(omzet(summary), 10000);
        QCOMPARE(
            part<ComputerChooser>(summary, u"computerChooser"_s)->titled(u"Ringkasan Penjualan"_s),
            u"Ringkasan Penjualan — Kasir Belakang"_s);
        // Clearing the choice in the context, not in a chooser, must reach both screens. The
        // summary then adds the other computer's sale: 10000 + 10000 = 20000.
        f.context->reportDevice().setDeviceId(std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(omzet(summary), 20000, kWait);
        // The history lies under the summary and still has to follow the change.
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 3, kWait);
    }

    // The history names who served each sale and shows one person's by the
    // drop-down beside the search, reached by Tab; the summary does the same
    // for its figures, and its export says whose they are.
    void onePersonsSales()
    {
        ReportFixture f;
        const Product kopi = f.addProduct(u"Kopi"_s);
        Cashier ani;
        ani.id = await(f.context->cashierRepository().createCashier(u"Ani"_s, u"1234"_s));
        ani.name = u"Ani"_s;
        // Made before Ani signs in, so this sale belongs to the owner.
        f.sell({{kopi.id, kopi.name, 1, 5000, 3000}});
        f.context->cashierSession().enterAsCashier(ani);
        for (int i = 0; i < 2; ++i) {
            SaleRepository::NewSale sale;
            sale.invoiceNo = u"INV-ANI-%1"_s.arg(i);
            sale.items = {{.productId = kopi.id, .name = kopi.name, .price = 7000, .qty = 1}};
            sale.paid = 7000;
            // The seller is set on the sale itself, since createSale is called here without the
            // fixture's sell.
            sale.servedBy = ani;
            await(f.context->saleRepository().createSale(sale));
        }

        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 3, kWait);
        const auto *list = part<QListView>(history, u"historyList"_s);
        QVERIFY(list->model()
                    ->index(0, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .contains(u", Ani, "_s));
        // The newest sale comes first, so the owner's, made before the other two, is at index 2.
        QVERIFY(list->model()
                    ->index(2, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .contains(u", Pemilik, "_s));
        auto *person = part<PersonChooser>(history, u"personChooser"_s);
        QTRY_COMPARE_WITH_TIMEOUT(person->count(), 3, kWait); // everyone, the owner, Ani
        part<QLineEdit>(history, u"historySearch"_s)->setFocus();
        press(Qt::Key_Tab);
        QVERIFY(person->hasFocus());
        // Each press already changes the choice. The first stops at the owner and the second
        // reaches Ani.
        press(Qt::Key_Down);
        press(Qt::Key_Down); // "Semua orang", "Pemilik", then Ani
        QCOMPARE(person->person(), SalesPerson::cashier(ani.id));
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 2, kWait);
        // One step up is the owner again, with the single sale made before Ani signed in.
        press(Qt::Key_Up);
        QTRY_COMPARE_WITH_TIMEOUT(history->sales().size(), 1, kWait);
        f.navigator->pop(history);

        // The person is set before the summary exists, so the screen has to take up the choice
        // while it opens.
        f.context->reportPerson().setPerson(SalesPerson::cashier(ani.id));
        auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
        QTRY_VERIFY_WITH_TIMEOUT(!listLoading(summary, u"summary"_s), kWait);
        // Stays -1 if no row carries the label, so a missing row fails the comparison below.
        qint64 omzet = -1;
        for (const SummaryRow *row : summary->findChildren<SummaryRow *>()) {
            if (row->labelText() == u"Omzet"_s)
                omzet = row->amount();
        }
        // Ani's two sales of 7000; the owner's 5000 is left out.
        QCOMPARE(omzet, 14000);
        // Waits for the name, which may arrive after the figures.
        QTRY_COMPARE_WITH_TIMEOUT(part<PersonChooser>(summary, u"personChooser"_s)->currentText(),
                                  u"Ani"_s, kWait);
        QCOMPARE(part<PersonChooser>(summary, u"personChooser"_s)->titled(u"Ringkasan Penjualan"_s),
                 u"Ringkasan Penjualan — Ani"_s);
    }
};

// With Qt Widgets in use this macro creates a QApplication, which focused() and initTestCase need.
QTEST_MAIN(TestReportScreens)
#include "tst_report_screens.moc"
