// The shifts at the counter, by keys alone: F11 opens the shift menu; a shift
// is opened with its float, cash goes in and out, the mid-shift report shows,
// and the closing counts the drawer, says the difference and shows the Z
// report, which prints and exports; a handover closes and opens with one
// count. Screenshots of each screen, wide and narrow.
#include "data/db/tables/setting_keys.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/shift_repository.h"
#include "features/cashier/counter_fixture.h"
#include "features/cashier/keyboard_help_dialog.h"
#include "features/cashier/shift_notice.h"
#include "features/reports/export_menu.h"
#include "features/reports/shift_report_screen.h"
#include "features/reports/z_reports_screen.h"
#include "features/shifts/cash_count_form.h"
#include "features/shifts/cash_movement_dialog.h"
#include "features/shifts/close_shift_screen.h"
#include "features/shifts/closing_count_card.h"
#include "features/shifts/open_shift_dialog.h"
#include "features/shifts/shift_menu_sheet.h"
#include "platform/testing/recording_pdf_printer.h"
#include "platform/testing/recording_sharer.h"
#include "support/keys.h"
#include "support/pdf_document.h"
#include "support/screenshot.h"
#include "ui/amount_field.h"
#include "ui/app_theme.h"
#include "ui/key_badge.h"
#include "ui/menu_entry.h"
#include "ui/primary_button.h"
#include "ui/report_line_row.h"
#include "ui/segment_choice.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// The entries of the open shift menu, by object name.
QStringList entriesOf(const ShiftMenuSheet *sheet)
{
    QStringList names;
    for (const MenuEntry *entry : sheet->entries())
        names << entry->objectName();
    return names;
}

QString valueOf(QWidget *in, const QString &rowName)
{
    auto *row = in->findChild<ReportLineRow *>(rowName);
    return row ? row->valueText() : u"<none>"_s;
}

// The text of every page of a PDF, read back by Qt's own reader.
QString pdfText(const QByteArray &bytes)
{
    QBuffer buffer;
    QPdfDocument doc;
    if (!loadPdf(doc, buffer, bytes))
        return {};
    QString text;
    for (int page = 0; page < doc.pageCount(); ++page)
        text += doc.getAllText(page).text() + u'\n';
    return text;
}

Cashier cashierNamed(AppContext &context, const QString &name)
{
    Cashier cashier;
    cashier.id = await(context.cashierRepository().createCashier(name, u"1234"_s));
    cashier.name = name;
    return cashier;
}

} // namespace

class TestShiftScreens : public QObject
{
    Q_OBJECT

private:
    // The confirmation on top answered yes by keys: Tab to its action, Enter
    // (Enter alone never says yes).
    bool confirmByKeys(CounterFixture &f)
    {
        QWidget *dialog = f.waitForDialog();
        if (!dialog)
            return false;
        auto *action = dialog->findChild<QPushButton *>(u"confirmAction"_s);
        for (int i = 0; i < 4 && action && !action->hasFocus(); ++i)
            press(Qt::Key_Tab);
        if (!action || !action->hasFocus())
            return false;
        press(Qt::Key_Return);
        return true;
    }

    // F11 on the counter, then the menu on top.
    ShiftMenuSheet *openMenu(CounterFixture &f)
    {
        f.screen->focusSearch();
        press(Qt::Key_F11);
        ShiftMenuSheet *sheet = f.waitForSheet<ShiftMenuSheet>();
        if (!sheet || !QTest::qWaitFor([sheet] { return !sheet->entries().isEmpty(); }, 5000))
            return nullptr;
        return sheet;
    }

    // The menu's entry `name` chosen by the arrows and Enter.
    bool choose(ShiftMenuSheet *sheet, const QString &name)
    {
        const int at = int(entriesOf(sheet).indexOf(name));
        if (at < 0)
            return false;
        for (int i = 0; i < at; ++i)
            press(Qt::Key_Down);
        if (!sheet->entries().at(at)->hasFocus())
            return false;
        press(Qt::Key_Return);
        return true;
    }

    // "Kas Keluar" from the menu (opened here unless it is open) by keys: the
    // amount, Tab, the reason, Enter; `typed` runs once the amount is in.
    bool cashOut(CounterFixture &f, const QString &amount, const QString &reason,
                 const std::function<void()> &typed = {}, ShiftMenuSheet *menu = nullptr)
    {
        if (!menu)
            menu = openMenu(f);
        if (!menu || !choose(menu, u"cashOutEntry"_s) || !f.waitForDialog<CashMovementDialog>())
            return false;
        type(amount);
        if (typed)
            typed();
        press(Qt::Key_Tab);
        type(reason);
        press(Qt::Key_Return);
        return QTest::qWaitFor([&f] { return !f.topDialog<CashMovementDialog>(); }, 5000);
    }

    // On the closing screen with the count typed: Tab to the button, Enter,
    // yes; the Z report's screen once it shows, or null.
    ShiftReportScreen *confirmClosing(CounterFixture &f, CloseShiftScreen *closing)
    {
        press(Qt::Key_Tab);
        if (!part<PrimaryButton>(closing, u"closeShiftButton"_s)->hasFocus())
            return nullptr;
        press(Qt::Key_Return);
        if (!confirmByKeys(f))
            return nullptr;
        return f.waitForScreen<ShiftReportScreen>();
    }

    // Opens a shift with `float` typed as a total, by keys.
    void openShift(CounterFixture &f, const QString &typed)
    {
        ShiftMenuSheet *menu = openMenu(f);
        QVERIFY(menu);
        QCOMPARE(entriesOf(menu).first(), u"openShiftEntry"_s);
        QVERIFY(choose(menu, u"openShiftEntry"_s));
        auto *dialog = f.waitForDialog<OpenShiftDialog>();
        QVERIFY(dialog);
        QVERIFY(part<AmountField>(dialog, u"openingCashTotal"_s)->hasFocus());
        type(typed);
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog<OpenShiftDialog>());
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // F11 opens and closes the menu; without a shift it offers the opening,
    // with one the rest. A float is typed in the shop's money format and
    // the menu then tells whose shift is open.
    void openingByKeys()
    {
        CounterFixture f;
        ShiftMenuSheet *menu = openMenu(f);
        QVERIFY(menu);
        QCOMPARE(part<QLabel>(menu, u"shiftStatus"_s)->text(),
                 u"Belum ada shift yang dibuka di komputer ini."_s);
        QCOMPARE(entriesOf(menu), (QStringList{u"openShiftEntry"_s, u"pastReportsEntry"_s}));
        press(Qt::Key_F11);
        QTRY_VERIFY(!f.screen->isShiftMenuOpen());

        openShift(f, u"200.000"_s);
        if (QTest::currentTestFailed())
            return;
        // Told once the dialog's answer comes back, after the dialog has gone.
        QTRY_COMPARE(f.message(), u"Shift dibuka dengan modal awal Rp 200.000."_s);
        QCOMPARE(f.count(u"SELECT opening_cash FROM shifts"_s), 200000);

        menu = openMenu(f);
        QVERIFY(part<QLabel>(menu, u"shiftStatus"_s)->text().startsWith(u"Shift Pemilik sejak "_s));
        QVERIFY(part<QLabel>(menu, u"shiftStatus"_s)->text().endsWith(u"modal awal Rp 200.000"_s));
        QCOMPARE(entriesOf(menu),
                 (QStringList{u"cashInEntry"_s, u"cashOutEntry"_s, u"currentReportEntry"_s,
                              u"closeShiftEntry"_s, u"pastReportsEntry"_s}));
    }

    // The float counted note by note: Right turns to the count, Up and Down
    // move between the rows, the sum follows, and the count is kept.
    void openingByCountingTheNotes()
    {
        CounterFixture f;
        ShiftMenuSheet *menu = openMenu(f);
        QVERIFY(choose(menu, u"openShiftEntry"_s));
        auto *dialog = f.waitForDialog<OpenShiftDialog>();
        QVERIFY(dialog);
        CashCountForm *form = part<CashCountForm>(dialog, u"openingCash"_s);
        press(Qt::Key_Backtab); // from the total back to the choice
        QVERIFY(part<QAbstractButton>(form, u"openingCashByTotal"_s)->hasFocus());
        press(Qt::Key_Right);
        QVERIFY(form->isCounting());
        press(Qt::Key_Tab);
        QVERIFY(form->piecesField(100000)->hasFocus());
        type(u"1"_s);
        press(Qt::Key_Down);
        type(u"2"_s); // Rp 50.000
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Down);
        QVERIFY(form->piecesField(2000)->hasFocus());
        type(u"5"_s);
        QCOMPARE(form->amount(), std::optional<qint64>(210000));
        QCOMPARE(form->findChild<QLabel *>(u"openingCashCountSum"_s)->text(),
                 u"Jumlah: Rp 210.000"_s);
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog<OpenShiftDialog>());
        const Shift shift = *await(f.context->shiftRepository().getOpenShift());
        QCOMPARE(shift.openingCash, 210000);
        QCOMPARE(CashCount::fromStored(*shift.openingCount)->piecesOf(50000), 2);
    }

    // What the dialogs refuse stays in them, in words, and nothing is stored.
    void refusalsStayInTheDialog()
    {
        CounterFixture f;
        ShiftMenuSheet *menu = openMenu(f);
        QVERIFY(choose(menu, u"openShiftEntry"_s));
        auto *opening = f.waitForDialog<OpenShiftDialog>();
        QVERIFY(opening);
        press(Qt::Key_Return);
        QTRY_VERIFY(opening->problem()->isVisible());
        QCOMPARE(opening->problem()->text(), u"Isi modal awal dulu (ketik 0 bila laci kosong)."_s);
        type(u"50000"_s);
        QVERIFY(!opening->problem()->isVisible());
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog<OpenShiftDialog>());

        menu = openMenu(f);
        QVERIFY(choose(menu, u"cashOutEntry"_s));
        auto *out = f.waitForDialog<CashMovementDialog>();
        QVERIFY(out);
        type(u"60000"_s);
        press(Qt::Key_Tab);
        QVERIFY(part<QLineEdit>(out, u"cashReason"_s)->hasFocus());
        press(Qt::Key_Return);
        QTRY_VERIFY(out->problem()->isVisible());
        QCOMPARE(out->problem()->text(), ShiftRepository::kNoReason);
        type(u"Bayar pemasok"_s);
        press(Qt::Key_Return);
        QTRY_COMPARE(out->problem()->text(), u"Kas keluar melebihi uang di laci (Rp 50.000)."_s);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM cash_movements"_s), 0);
        // Esc asks before the typing goes; yes throws it away.
        press(Qt::Key_Escape);
        QVERIFY(confirmByKeys(f));
        QTRY_VERIFY(!f.topDialog<CashMovementDialog>() && !f.topDialog());
    }

    // Cash in with a usual reason, cash out typed; the mid-shift report shows
    // every term and changes nothing.
    void cashInAndOutAndTheCurrentReport()
    {
        CounterFixture f;
        openShift(f, u"100000"_s);
        if (QTest::currentTestFailed())
            return;
        ShiftMenuSheet *menu = openMenu(f);
        QVERIFY(choose(menu, u"cashInEntry"_s));
        auto *in = f.waitForDialog<CashMovementDialog>();
        QVERIFY(in);
        type(u"Rp 75.000"_s);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QVERIFY(part<QWidget>(in, u"cashReasonChips"_s)
                    ->findChildren<QPushButton *>()
                    .first()
                    ->hasFocus());
        press(Qt::Key_Return); // "Uang kembalian dari bank" into the field
        QCOMPARE(part<QLineEdit>(in, u"cashReason"_s)->text(), u"Uang kembalian dari bank"_s);
        QVERIFY(part<QLineEdit>(in, u"cashReason"_s)->hasFocus());
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog<CashMovementDialog>());
        QTRY_COMPARE(f.message(), u"Kas masuk Rp 75.000 dicatat."_s);

        QVERIFY(cashOut(f, u"25000"_s, u"Beli es batu"_s));

        menu = openMenu(f);
        QVERIFY(choose(menu, u"currentReportEntry"_s));
        auto *x = f.waitForScreen<ShiftReportScreen>();
        QVERIFY(x);
        QCOMPARE(x->report().title(), u"Laporan X"_s);
        QCOMPARE(valueOf(x, u"line_cash_in"_s), u"Rp 75.000"_s);
        QCOMPARE(valueOf(x, u"line_cash_out"_s), u"-Rp 25.000"_s);
        QCOMPARE(valueOf(x, u"line_expected"_s), u"Rp 150.000"_s);
        QVERIFY(x->findChild<QWidget *>(u"currentReportNotice"_s));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM z_reports"_s), 0);
    }

    // The closing by keys: the count typed, the difference shown as typed,
    // "Tutup Shift" asks once more, then the Z report shows; F5 prints it as
    // an A4 page through the print dialog when no receipt printer is set up,
    // and its export holds every line.
    void closingByKeys()
    {
        CounterFixture f;
        openShift(f, u"100000"_s);
        if (QTest::currentTestFailed())
            return;
        await(f.context->saleRepository().createSale(
            {.invoiceNo = u"INV-1"_s,
             .items = {{u"p"_s, std::nullopt, u"Teh"_s, std::nullopt, 20000, 10000, 1}},
             .paid = 50000}));

        ShiftMenuSheet *menu = openMenu(f);
        QVERIFY(choose(menu, u"closeShiftEntry"_s));
        auto *closing = f.waitForScreen<CloseShiftScreen>();
        QVERIFY(closing);
        QTRY_VERIFY(closing->isLoaded());
        QCOMPARE(valueOf(closing, u"closingExpected"_s), u"Rp 120.000"_s);
        QCOMPARE(valueOf(closing, u"line_cash_sales"_s), u"Rp 20.000"_s);
        QVERIFY(part<AmountField>(closing, u"countedCashTotal"_s)->hasFocus());
        QCOMPARE(valueOf(closing, u"closingDifference"_s), u"-"_s);
        type(u"115000"_s);
        QCOMPARE(valueOf(closing, u"closingDifference"_s), u"Kurang Rp 5.000"_s);
        auto *z = confirmClosing(f, closing);
        QVERIFY(z);
        QCOMPARE(z->report().title(), u"Laporan Z #1"_s);
        QCOMPARE(valueOf(z, u"line_difference"_s), u"Kurang Rp 5.000"_s);
        QCOMPARE(f.count(u"SELECT difference FROM z_reports"_s), -5000);

        press(Qt::Key_F5);
        QTRY_COMPARE(f.platform.pdfPrinter->jobs.size(), 1);
        QTRY_VERIFY(!z->isPrinting());
        const QString page = pdfText(f.platform.pdfPrinter->jobs.first().pdf);
        for (const QString &words :
             {u"Laporan Z #1"_s, u"Modal awal"_s, u"Kas seharusnya"_s, u"120000"_s, u"-5000"_s})
            QVERIFY2(page.contains(words), qPrintable(words));

        z->findChild<ExportMenu *>()->exportAs(ExportFormat::Csv);
        QTRY_COMPARE(f.platform.sharer->files.size(), 1);
        const auto &file = f.platform.sharer->files.first();
        QCOMPARE(file.fileName, u"laporan_z_1.csv"_s);
        const QString csv = QString::fromUtf8(file.bytes);
        QVERIFY(csv.startsWith(u"Bagian,Keterangan,Jumlah\r\n"_s));
        QVERIFY(csv.contains(u"Kas di Laci,Kas seharusnya,120000\r\n"_s));
        QVERIFY(csv.contains(u"Hitungan Kas,Selisih (Kurang),-5000\r\n"_s));

        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);
        menu = openMenu(f);
        QCOMPARE(entriesOf(menu).first(), u"openShiftEntry"_s);
    }

    // Another person on duty finds the shift someone else opened: the strip
    // says so, and the menu's first entry is the handover, one count that
    // closes the old shift and opens theirs with the counted cash.
    void handoverByKeys()
    {
        CounterFixture f;
        const Cashier ani = cashierNamed(*f.context, u"Ani"_s);
        const Cashier budi = cashierNamed(*f.context, u"Budi"_s);
        f.context->cashierSession().enterAsCashier(ani);
        openShift(f, u"100000"_s);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(part<ShiftNotice>(f.screen, u"shiftNotice"_s)->isHidden());

        f.context->cashierSession().enterAsCashier(budi);
        QTRY_VERIFY(part<ShiftNotice>(f.screen, u"shiftNotice"_s)->isVisible());
        QVERIFY(part<ShiftNotice>(f.screen, u"shiftNotice"_s)
                    ->text()
                    .startsWith(u"Shift yang terbuka milik Ani"_s));
        ShiftMenuSheet *menu = openMenu(f);
        QCOMPARE(entriesOf(menu).first(), u"handoverEntry"_s);
        QCOMPARE(entriesOf(menu).contains(u"pastReportsEntry"_s), false); // a cashier
        press(Qt::Key_Return);
        auto *handover = f.waitForScreen<CloseShiftScreen>();
        QVERIFY(handover);
        QTRY_VERIFY(handover->isLoaded());
        type(u"100000"_s);
        QVERIFY(confirmClosing(f, handover));
        const Shift opened = *await(f.context->shiftRepository().getOpenShift());
        QCOMPARE(opened.person(), u"Budi"_s);
        QCOMPARE(opened.openingCash, 100000);
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), f.screen);
        QTRY_VERIFY(part<ShiftNotice>(f.screen, u"shiftNotice"_s)->isHidden());
    }

    // With "Wajib buka shift" on, the counter says a shift is needed; the
    // owner's past Z reports open from the menu and reopen by Enter.
    void requiredShiftAndPastReports()
    {
        CounterFixture f;
        await(f.context->settingsRepository().set(SettingKeys::kRequireOpenShift, u"true"_s));
        f.navigator->push(new QWidget); // the store settings, say, then back
        press(Qt::Key_Escape);
        f.navigator->pop();
        QTRY_VERIFY(part<ShiftNotice>(f.screen, u"shiftNotice"_s)->isVisible());
        QCOMPARE(part<ShiftNotice>(f.screen, u"shiftNotice"_s)->text(),
                 u"Shift belum dibuka. Tekan F11 untuk membuka shift sebelum berjualan."_s);
        // A sale tried all the same is refused, in words, and the cart stays.
        f.product(u"Teh"_s, u"T1"_s, 5000);
        f.scan(u"T1"_s);
        QTRY_COMPARE(f.cart().items().size(), 1);
        press(Qt::Key_F2);
        QTRY_VERIFY(f.paymentSheet() && f.paymentSheet()->isReady());
        press(Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"Gagal menyimpan transaksi: "_s + SaleRepository::kNoShift);
        QCOMPARE(f.cart().items().size(), 1);
        QCOMPARE(f.count(u"SELECT COUNT(*) FROM transactions"_s), 0);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!f.paymentSheet());
        openShift(f, u"0"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(part<ShiftNotice>(f.screen, u"shiftNotice"_s)->isHidden());
        await(f.context->shiftRepository().closeShift({0, std::nullopt, std::nullopt}));

        ShiftMenuSheet *menu = openMenu(f);
        QVERIFY(choose(menu, u"pastReportsEntry"_s));
        auto *list = f.waitForScreen<ZReportsScreen>();
        QVERIFY(list);
        auto *table = list->findChild<QTableView *>();
        QAbstractItemModelTester tester(table->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(table->model()->rowCount(), 1);
        QVERIFY(table->hasFocus());
        press(Qt::Key_Return);
        auto *z = f.waitForScreen<ShiftReportScreen>();
        QVERIFY(z);
        QCOMPARE(z->report().title(), u"Laporan Z #1"_s);
    }

    // The keyboard help names the shift menu's key.
    void helpNamesTheKey()
    {
        CounterFixture f;
        press(Qt::Key_F1);
        auto *help = f.waitForDialog<KeyboardHelpDialog>();
        QVERIFY(help);
        QStringList texts;
        for (const QLabel *label : help->findChildren<QLabel *>())
            texts << label->text();
        QStringList keys;
        for (const KeyBadge *badge : help->findChildren<KeyBadge *>())
            keys << badge->keyText();
        QVERIFY(keys.contains(u"F11"_s));
        QVERIFY(
            texts.contains(u"Menu shift: buka shift, kas masuk/keluar, Laporan X, tutup shift"_s));
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(480, 800);
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        const QString suffix = size.width() > 600 ? u"_wide"_s : u"_narrow"_s;
        CounterFixture f(size);
        const Cashier ani = cashierNamed(*f.context, u"Ani"_s);
        f.context->cashierSession().enterAsCashier(ani);

        ShiftMenuSheet *menu = openMenu(f);
        shoot(f, u"shift_menu_closed"_s + suffix);
        QVERIFY(choose(menu, u"openShiftEntry"_s));
        auto *dialog = f.waitForDialog<OpenShiftDialog>();
        QVERIFY(dialog);
        part<CashCountForm>(dialog, u"openingCash"_s)->setCounting(true);
        part<CashCountForm>(dialog, u"openingCash"_s)->piecesField(100000)->setText(u"2"_s);
        part<CashCountForm>(dialog, u"openingCash"_s)->piecesField(5000)->setText(u"4"_s);
        part<CashCountForm>(dialog, u"openingCash"_s)->piecesField(500)->setText(u"10"_s);
        shoot(f, u"open_shift_count"_s + suffix);
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog<OpenShiftDialog>());
        await(f.context->saleRepository().createSale(
            {.invoiceNo = u"INV-20250105-080001-1a2b3c4d"_s,
             .items = {{u"p"_s, std::nullopt, u"Teh"_s, std::nullopt, 22000, 10000, 1}},
             .paid = 50000,
             .servedBy = ani}));

        menu = openMenu(f);
        shoot(f, u"shift_menu_open"_s + suffix);
        QVERIFY(cashOut(
            f, u"15000"_s, u"Bayar pemasok es batu"_s, [&] { shoot(f, u"cash_out"_s + suffix); },
            menu));

        menu = openMenu(f);
        QVERIFY(choose(menu, u"closeShiftEntry"_s));
        auto *closing = f.waitForScreen<CloseShiftScreen>();
        QVERIFY(closing);
        QTRY_VERIFY(closing->isLoaded());
        type(u"250000"_s);
        shoot(f, u"close_shift"_s + suffix);
        QVERIFY(confirmClosing(f, closing));
        shoot(f, u"z_report"_s + suffix);

        f.context->cashierSession().enterAsOwner();
        f.push(new ZReportsScreen(*f.context, *f.navigator));
        QVERIFY(f.settle());
        shoot(f, u"z_reports"_s + suffix);
    }
};

QTEST_MAIN(TestShiftScreens)
#include "tst_shift_screens.moc"
