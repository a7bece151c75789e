// Renders the report screens and the sales history over a small shop, as the
// program draws them, to PNG files in the build tree (screenshots/reports/) for
// a look by eye at the two widths the program is checked at, and the pages of
// an exported stock report.
#include "core/date_range.h"
#include "data/providers/report_date_range_notifier.h"
#include "features/reports/date_range_selector.h"
#include "features/reports/report_exporter.h"
#include "features/reports/reports_screen.h"
#include "features/reports/sales_history_screen.h"
#include "features/reports/sales_summary_screen.h"
#include "features/reports/stock_report_screen.h"
#include "features/reports/top_products_screen.h"
#include "report_fixture.h"
#include "support/screen_parts.h"
#include "support/screen_settle.h"
#include "support/screenshot.h"
#include "ui/app_theme.h"
#include "ui/date_range_dialog.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Six products and six sales, paid in six different ways. screens() waits for exactly six sales in
// the history, so a sale added or taken away here must change that number too.
void fillShop(ReportFixture &f)
{
    const Product kopi = f.addProduct(u"Kopi Susu Gula Aren"_s, 24, 18000, 9000);
    const Product teh = f.addProduct(u"Teh Manis Dingin"_s, 4, 6000, 2500);
    const Product keripik =
        f.addProduct(u"Keripik Singkong Balado Pedas Level 5 Kemasan 250 gr"_s, 36, 15000, 9000);
    const Product beras = f.addProduct(u"Beras Pandan Wangi 5 kg"_s, 3, 78000, 65000);
    f.addProduct(u"Sabun Cuci Piring Jeruk Nipis 780 ml"_s, 0, 14500, 10000);
    f.addProduct(u"Gula Pasir 1 kg"_s, 2, 16000, 13500);
    f.sell({{kopi.id, kopi.name, 3, 18000, 9000}, {teh.id, teh.name, 2, 6000, 2500}});
    f.sell({{keripik.id, keripik.name, 1, 15000, 9000}}, PaymentMethod::qris);
    f.sell({{beras.id, beras.name, 1, 78000, 65000}}, PaymentMethod::edc, u"EDC: BCA"_s,
           u"INV-20250131-142305-3f9c2a1b"_s);
    f.sell({{kopi.id, kopi.name, 1, 18000, 9000}}, PaymentMethod::transfer);
    // The customer comes first because the credit sale below needs her id.
    const Customer sari = await(f.context->customerRepository().createCustomer(u"Bu Sari"_s));
    f.sell({{teh.id, teh.name, 5, 6000, 2500}}, PaymentMethod::credit, std::nullopt, {}, sari.id);
    f.sell({{teh.id, teh.name, 1, 6000, 2500}}, PaymentMethod::other);
}

} // namespace

class TestReportScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The theme goes on the application object before the first screen is built, so every picture
    // here is drawn with it.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void screens()
    {
        for (const ShotWidth &width : kShotWidths) {
            const QString tag = QString::fromLatin1(width.tag);
            // A new fixture for each width. The shop is filled afresh, so the count of six sales
            // holds in each round.
            ReportFixture f(width.size);
            fillShop(f);

            auto *dashboard = f.push(new ReportsScreen(*f.context, *f.navigator));
            // The lists load in the background. Without this wait the picture could show the
            // loading state in place of the rows.
            QTRY_VERIFY(!listLoading(dashboard, u"dashboard"_s));
            shoot(f, u"reports_"_s + tag);

            // The shared range is set before the summary is pushed, so the screen opens on seven
            // days and its "7 Hari" chip.
            f.context->reportDateRange().setRange(lastNDaysRangeUtc(7));
            auto *summary = f.push(new SalesSummaryScreen(*f.context, *f.navigator));
            QTRY_VERIFY(summary->figures().has_value());
            // The keyboard on the "7 Hari" chip: the focus ring shows.
            part<DateRangeSelector>(summary, u"dateRangeSelector"_s)
                ->chip(u"7 Hari"_s)
                ->setFocus(Qt::TabFocusReason);
            // Shift does not activate a button, so the chip receives a key event without being
            // pressed.
            QTest::keyClick(
                part<DateRangeSelector>(summary, u"dateRangeSelector"_s)->chip(u"7 Hari"_s),
                Qt::Key_Shift);
            shoot(f, u"sales_summary_"_s + tag);

            part<DateRangeSelector>(summary, u"dateRangeSelector"_s)->pickDates();
            QVERIFY(f.waitForDialog<DateRangeDialog>());
            shoot(f, u"date_range_dialog_"_s + tag);
            // The first pop takes away the dialog and the second the summary, which leaves the
            // dashboard on top for the next push.
            QVERIFY(f.navigator->pop());
            QVERIFY(f.navigator->pop());

            auto *top = f.push(new TopProductsScreen(*f.context, *f.navigator));
            QTRY_VERIFY(top->entries().has_value());
            shoot(f, u"top_products_"_s + tag);
            QVERIFY(f.navigator->pop());

            auto *stock = f.push(new StockReportScreen(*f.context, *f.navigator));
            QTRY_VERIFY(!stockReportLoading(stock));
            shoot(f, u"stock_report_"_s + tag);
            QVERIFY(f.navigator->pop());
            // This second pop removes the dashboard itself, as the history is not opened from it.
            QVERIFY(f.navigator->pop());

            auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
            QTRY_COMPARE(history->sales().size(), 6);
            part<QListView>(history, u"historyList"_s)->setFocus(Qt::TabFocusReason);
            // Row 2 exists only once the sales are loaded, so this has to stay after the wait for
            // all six.
            part<QListView>(history, u"historyList"_s)
                ->setCurrentIndex(part<QListView>(history, u"historyList"_s)->model()->index(2, 0));
            shoot(f, u"sales_history_"_s + tag);
        }
    }

    // No fillShop() here: the screens are drawn over a shop without sales.
    void emptyScreens()
    {
        ReportFixture f({480, 800});
        auto *top = f.push(new TopProductsScreen(*f.context, *f.navigator));
        // The optional tells "loaded, but nothing sold" from "not loaded yet", so an empty result
        // ends the wait.
        QTRY_VERIFY(top->entries().has_value());
        shoot(f, u"top_products_empty_narrow"_s);
        QVERIFY(f.navigator->pop());
        auto *history = f.push(new SalesHistoryScreen(*f.context, *f.navigator));
        QTRY_VERIFY(!listText(history, u"history"_s).isEmpty());
        shoot(f, u"sales_history_empty_narrow"_s);
    }

    // The first two pages and the last of an exported stock report.
    void pdfPages()
    {
        // Every 17th of the 130 rows, seven in all, gets a long name to try the name column.
        QList<QStringList> rows;
        for (int i = 1; i <= 130; ++i) {
            const QString name = i % 17 == 0 ? u"Minyak Goreng Kemasan Ekonomis Isi Ulang Dua "
                                               u"Liter Pouch Besar Nomor %1"_s.arg(i)
                                             : u"Produk Nomor %1 - Varian Biasa"_s.arg(i);
            // Runs from -2 to 6, so negative and zero stock are drawn too. Row 9 has 9 % 9 - 2 =
            // -2 and a value of -2 * 1500 * 9 = -27000.
            const qint64 stock = i % 9 - 2;
            rows.append({name, QString::number(stock), QString::number(1500 * i),
                         QString::number(stock * 1500 * i)});
        }
        const QByteArray pdf = ReportExporter::toPdfBytes(
            u"Nilai Persediaan"_s, {u"Produk"_s, u"Stok"_s, u"Harga Modal"_s, u"Nilai"_s}, rows);
        // The document reads from this buffer while it renders, so the buffer is declared first
        // and outlives it.
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        QTRY_COMPARE(doc.status(), QPdfDocument::Status::Ready);
        // With three pages or more the indexes 0, 1 and last differ, and no picture overwrites
        // another.
        QVERIFY(doc.pageCount() >= 3);
        for (int page : {0, 1, doc.pageCount() - 1}) {
            // A point is 1/72 inch, so 1.5 pixels a point draws the page at 108 pixels an inch.
            const QSize size = (doc.pagePointSize(page) * 1.5).toSize();
            QImage image(size, QImage::Format_ARGB32);
            // A rendered page can have a transparent background, so it is painted over white.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.drawImage(0, 0, doc.render(page, size));
            // The painter has to let go of the image before it is saved.
            painter.end();
            QVERIFY(image.save(shotPath(u"pdf_page_%1"_s.arg(page + 1))));
        }
    }
};

QTEST_MAIN(TestReportScreenshots)
#include "tst_report_screenshots.moc"
