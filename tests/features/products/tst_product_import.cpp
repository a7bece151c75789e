// The catalog in and out of the product list: the file picker, the import
// preview and the import itself, and the export through the sharer.
#include "catalog_fixture.h"

#include "data/db/tables/stock_movements_table.h"
#include "support/refused_writes.h"

#include "data/repositories/catalog_csv.h"
#include "features/products/product_import_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/product_list_view.h"
#include "support/worker_hold.h"
#include "ui/kasir_app_bar.h"
#include "ui/primary_button.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// WARMIKA_CATALOG_FILES has to be a string literal supplied by the build, as QStringLiteral takes
// nothing else. Against an empty catalog this file gives 7 new products and 2 rejected rows, and
// tests below rely on those counts.
const QString kRealFile =
    QStringLiteral(WARMIKA_CATALOG_FILES) + QStringLiteral("/toko_titik_koma.csv");

// Searches inside the app bar only, by object name. The result is null when the bar has no such
// button; openImport() checks for that, the tests that call this directly do not.
QToolButton *appBarButton(ProductListScreen *screen, const QString &name)
{
    return part<KasirAppBar>(screen, u"kasirAppBar"_s)->findChild<QToolButton *>(name);
}

} // namespace

// Each test builds its own CatalogFixture, pushes a product list on its navigator and works the
// screens through clicks and keys, so no products or messages carry over from one test to the
// next.
class TestProductImport : public QObject
{
    Q_OBJECT

private:
    // Stores the bytes exactly as given, so a test can hand over text that is not valid UTF-8. The
    // QFile goes out of scope on return, which flushes and closes it before the import opens the
    // path.
    QString writeFile(CatalogFixture &f, const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(f.platform.directories->documentsDir()).filePath(name);
        QFile file(path);
        // A short write counts as a failure too. qFatal ends the whole run, since this helper
        // returns a path and has no way to fail a single test.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

    // Goes from the list to a preview that has finished loading. Returns null when the button is
    // missing or the preview is not ready within 5 seconds, so callers verify the pointer before
    // using it.
    ProductImportScreen *openImport(CatalogFixture &f, ProductListScreen *list, const QString &path)
    {
        // The answer must be in place before the click, because the click is what asks the picker
        // for a file.
        f.platform.filePicker->answers = {path};
        QToolButton *import = appBarButton(list, u"importProducts"_s);
        if (!import)
            return nullptr;
        import->click();
        ProductImportScreen *screen = nullptr;
        // Until the import screen is on top the cast gives null, and after that isLoading() may
        // still be true. Both keep the wait going, with the event loop running meanwhile.
        const bool read = QTest::qWaitFor(
            [&] {
                screen = qobject_cast<ProductImportScreen *>(f.navigator->currentScreen());
                return screen && !screen->isLoading();
            },
            5000);
        return read ? screen : nullptr;
    }

private Q_SLOTS:
    void importFromTheProductList()
    {
        CatalogFixture f;
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        QCOMPARE(appBarButton(list, u"importProducts"_s)->toolTip(), u"Impor Produk"_s);
        QCOMPARE(appBarButton(list, u"exportProducts"_s)->toolTip(), u"Ekspor Produk"_s);

        ProductImportScreen *screen = openImport(f, list, kRealFile);
        QVERIFY(screen);
        QCOMPARE(f.platform.filePicker->titles, QStringList{ProductImportScreen::kPickerTitle});
        QCOMPARE(f.platform.filePicker->nameFilters, QStringList{ProductImportScreen::kNameFilter});
        QCOMPARE(part<KasirAppBar>(screen, u"kasirAppBar"_s)->title(), u"Impor Produk"_s);
        // 7 readable rows and the 2 listed as problems below. The bad rows do not block the good
        // ones.
        QCOMPARE(screen->summaryText(),
                 u"7 baru, 0 diperbarui, 0 tidak berubah, 2 tidak terbaca"_s);
        QCOMPARE(screen->problemTexts(),
                 (QStringList{u"Baris 7: Harga jual \"6.500,50\": Harus angka bulat ≥ 0"_s,
                              u"Baris 8: SKU \"KP-165\" sudah dipakai di baris 2"_s}));
        QVERIFY(part<QListView>(screen, u"importProblems"_s)->isVisible());
        QCOMPARE(f.settle(), true);
        QCOMPARE(await(f.products().getProducts()).size(), 0); // nothing before "Impor"

        // Enter on the focused button imports, as a keyboard user would.
        QTRY_COMPARE(QApplication::focusWidget(), part<PrimaryButton>(screen, u"importButton"_s));
        // keyClick delivers the key to the given widget whether it has focus or not, so it is the
        // focus check above that proves a keyboard user gets here.
        QTest::keyClick(part<PrimaryButton>(screen, u"importButton"_s), Qt::Key_Return);
        QTRY_COMPARE(f.navigator->currentScreen(), list);
        QCOMPARE(f.message(), u"Impor selesai: 7 produk ditambahkan, 0 diperbarui."_s);
        QTRY_COMPARE(productList(list)->products().size(), 7);
    }

    // No answer is queued for the picker, which stands for the user closing it. The title count
    // shows that the picker was really asked, so the test cannot pass because the click did
    // nothing.
    void cancelledPickerOpensNothing()
    {
        CatalogFixture f;
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        appBarButton(list, u"importProducts"_s)->click();
        QVERIFY(f.settle());
        QCOMPARE(f.navigator->currentScreen(), list);
        QCOMPARE(f.platform.filePicker->titles.size(), 1);
    }

    void unreadableFileSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("state");
        // In UTF-8 the byte E9 opens a three-byte sequence, and the semicolon after it cannot
        // continue one, so decoding must fail.
        QTest::newRow("latin-1") << QByteArray("Nama;Harga Jual\nCaf\xe9;1000\n")
                                 << u"Gagal membaca file: File bukan teks UTF-8. Simpan ulang dari "
                                    u"program spreadsheet sebagai \"CSV UTF-8\"."_s;
        QTest::newRow("no header")
            << QByteArray("Kopi;15000\n")
            << u"Gagal membaca file: Baris pertama harus berisi judul kolom: Nama, SKU, "
               u"Kategori, Satuan, Harga Modal, Harga Jual, Harga Diskon, Stok "
               u"(sekurang-kurangnya Nama dan Harga Jual)."_s;
    }

    void unreadableFileSaysWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, state);
        CatalogFixture f;
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        ProductImportScreen *screen = openImport(f, list, writeFile(f, u"x.csv"_s, bytes));
        QVERIFY(screen);
        QTRY_COMPARE(screen->stateText(), state);
        QVERIFY(!part<PrimaryButton>(screen, u"importButton"_s)->isEnabled());
        // With no import running Escape leaves the screen, unlike in
        // runningImportHoldsTheScreen().
        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), list);
    }

    // A file of the shop's own export changes nothing, so there is nothing
    // to press.
    void unchangedFileHasNothingToImport()
    {
        CatalogFixture f;
        // Stored before the export is taken, so the file holds one row that equals the catalog and
        // counts as "tidak berubah".
        await(f.products().createProduct(
            {.name = u"Kopi"_s, .sku = u"K1"_s, .unit = u"pcs"_s, .sellPrice = 5000}));
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        const QByteArray exported = await(f.products().exportCatalog());
        ProductImportScreen *screen = openImport(f, list, writeFile(f, u"ekspor.csv"_s, exported));
        QVERIFY(screen);
        QCOMPARE(screen->summaryText(),
                 u"0 baru, 0 diperbarui, 1 tidak berubah, 0 tidak terbaca"_s);
        QVERIFY(!part<PrimaryButton>(screen, u"importButton"_s)->isEnabled());
        QVERIFY(!part<QListView>(screen, u"importProblems"_s)->isVisible());
    }

    // While the import runs the window answers, the screen cannot be left and
    // the button says so; then it closes with the counts.
    void runningImportHoldsTheScreen()
    {
        CatalogFixture f;
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        ProductImportScreen *screen = openImport(f, list, kRealFile);
        QVERIFY(screen);

        // The worker is busy with something else first, so the import waits.
        WorkerHold busy(f.context->database());
        // The import queues behind the hold, so the checks below see the running state without
        // racing against its end.
        part<PrimaryButton>(screen, u"importButton"_s)->click();
        QVERIFY(screen->isImporting());
        QCOMPARE(part<PrimaryButton>(screen, u"importButton"_s)->label(), u"Mengimpor…"_s);
        QVERIFY(!part<PrimaryButton>(screen, u"importButton"_s)->isEnabled());
        QVERIFY(part<QProgressBar>(screen, u"importProgress"_s)->isVisible());
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(!part<QToolButton>(screen, u"backButton"_s)->isEnabled());
        QTest::mouseClick(part<QToolButton>(screen, u"backButton"_s), Qt::LeftButton);
        // Lets a navigation that was only queued take effect, so a screen about to close would be
        // noticed by the next check.
        QCoreApplication::processEvents();
        QCOMPARE(f.navigator->currentScreen(), screen);

        busy.release();
        QTRY_COMPARE(f.navigator->currentScreen(), list);
        QCOMPARE(f.message(), u"Impor selesai: 7 produk ditambahkan, 0 diperbarui."_s);
        QVERIFY(busy.job.isFinished());
    }

    // A failing write leaves the shop as it was and the preview ready to try
    // again.
    void failedImportKeepsThePreview()
    {
        CatalogFixture f;
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        ProductImportScreen *screen = openImport(f, list, kRealFile);
        QVERIFY(screen);
        // Set after the preview has loaded. Only stock movements are refused, so product rows
        // alone could still be written; the zero count at the end shows that none of them stay.
        refuseWrites(f.context->database(), {.table = StockMovementsTable::kName});
        part<PrimaryButton>(screen, u"importButton"_s)->click();
        QTRY_COMPARE(f.message(), u"Gagal mengimpor produk: disk penuh"_s);
        QCOMPARE(f.navigator->currentScreen(), screen);
        QVERIFY(!screen->isImporting());
        QVERIFY(part<PrimaryButton>(screen, u"importButton"_s)->isEnabled());
        QCOMPARE(part<PrimaryButton>(screen, u"importButton"_s)->label(), u"Impor"_s);
        QVERIFY(!part<QProgressBar>(screen, u"importProgress"_s)->isVisible());
        QCOMPARE(await(f.products().getProducts()).size(), 0);
    }

    void exportSharesTheCatalog()
    {
        CatalogFixture f;
        // The semicolon in the name is also the column separator, which forces the quotes expected
        // below. 15000 lands under Harga Jual and 12000 under Harga Diskon.
        f.addProduct(u"Kopi; Susu"_s, 15000, 12000);
        auto *list = f.push(new ProductListScreen(*f.context, *f.navigator));
        appBarButton(list, u"exportProducts"_s)->click();
        QTRY_COMPARE(f.platform.sharer->files.size(), 1);
        // A reference into the sharer's own list, used for the last time before the second export
        // starts.
        const auto &file = f.platform.sharer->files.constFirst();
        QCOMPARE(file.fileName, u"katalog_produk.csv"_s);
        QCOMPARE(file.mimeType, u"text/csv"_s);
        // The file opens with the UTF-8 byte order mark and its lines end in CR LF. The missing
        // SKU and category stay as empty fields, so the columns after them keep their places.
        QCOMPARE(file.bytes, QByteArray("\xEF\xBB\xBFNama;SKU;Kategori;Satuan;Harga Modal;Harga "
                                        "Jual;Harga Diskon;Stok\r\n\"Kopi; Susu\";;;pcs;1000;"
                                        "15000;12000;0\r\n"));

        // The share is recorded before the export's own end reaches the screen; a
        // click while it is still busy is ignored.
        QTRY_VERIFY(!list->isExporting());
        // Set only after the first export has succeeded, so the same screen is seen to recover
        // from a failure: it reports the error and is no longer exporting.
        f.platform.sharer->failure = u"disk penuh"_s;
        appBarButton(list, u"exportProducts"_s)->click();
        QTRY_COMPARE(f.message(), u"Gagal mengekspor produk: disk penuh"_s);
        QVERIFY(!list->isExporting());
    }
};

// Widgets need the QApplication that this macro creates. The moc output is included below it
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestProductImport)
#include "tst_product_import.moc"
