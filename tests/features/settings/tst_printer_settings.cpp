// "Printer Struk" in the store settings over a real file: what it reads and
// saves with the form, what it refuses, "Tes Cetak" with what the form holds
// (a loopback listener and a pseudo-terminal stand in for the printers), and
// the owner's record of drawer openings it leads to; pictures of both.
#include "settings_fixture.h"
#include "support/screen_parts.h"

#include "data/db/tables/setting_keys.h"
#include "data/providers/cashier_session.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/cashier_repository.h"
#include "features/printer/drawer_openings_screen.h"
#include "features/settings/printer_section.h"
#include "support/escpos_decoder.h"
#include "support/printer_stand_ins.h"
#include "ui/app_theme.h"
#include "ui/primary_button.h"
#include "ui/secondary_button.h"
#include "ui/toggle_switch.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Searches the screen's whole widget tree by type, so it does not depend on where the section
// sits. Without a match the result is null; chooseAndSave checks for that, the other tests use the
// pointer at once.
PrinterSection *printerSection(StoreSettingsScreen *screen)
{
    return screen->findChild<PrinterSection *>();
}

// Picks the entry by the enum value kept as its item data, not by its position or label, so
// reordering or rewording the list leaves the tests valid. An unknown value gives index -1, which
// clears the selection.
void choose(QComboBox *box, PrinterSetup::Connection connection)
{
    box->setCurrentIndex(box->findData(int(connection)));
}

// Types as a person would, through key events, so that whatever the field does to single
// keystrokes applies, which setText would skip. The Backspace is needed for an empty text:
// keyClicks then sends nothing, and without it the old contents would stay selected but unchanged.
void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Gives null while some other screen is on top, so callers can poll it with QTRY_VERIFY until the
// record has opened.
DrawerOpeningsScreen *openingsScreen(SettingsFixture &f)
{
    return qobject_cast<DrawerOpeningsScreen *>(f.navigator->currentScreen());
}

} // namespace

// Each test function, and each data row of refusedSetups, works on a SettingsFixture of its own.
// The checks for "<absent>" rest on that: a setting stored by another test would break them.
class TestPrinterSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // A new installation has no printer: only the choice and the record
    // show. Choosing the network shows its fields; saving stores them.
    void chooseAndSave()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        PrinterSection *section = printerSection(screen);
        QVERIFY(section);
        QCOMPARE(section->heading(), u"Printer Struk"_s);
        // With nothing stored, the section has to report exactly a default-built PrinterSetup.
        QCOMPARE(section->setup(), PrinterSetup());
        // isVisibleTo asks whether the widget would show if the screen did, so the check sees only
        // what the section itself hides, not the state of the window.
        QVERIFY(!part<SecondaryButton>(section, u"printTest"_s)->isVisibleTo(screen));
        QVERIFY(!part<QLineEdit>(section, u"printer_host"_s)->isVisibleTo(screen));
        QVERIFY(part<SecondaryButton>(section, u"drawerHistory"_s)->isVisibleTo(screen));

        choose(part<QComboBox>(section, u"printer_connection"_s),
               PrinterSetup::Connection::Network);
        QVERIFY(part<QLineEdit>(section, u"printer_host"_s)->isVisibleTo(screen));
        QVERIFY(!part<QLineEdit>(section, u"printer_usb_device"_s)->isVisibleTo(screen));
        QVERIFY(part<SecondaryButton>(section, u"printTest"_s)->isVisibleTo(screen));
        // The port is already filled in although nothing has been stored yet.
        QCOMPARE(part<QLineEdit>(section, u"printer_port"_s)->text(), u"9100"_s);
        // The spaces around the address are deliberate: the stored value is expected without them.
        retype(part<QLineEdit>(section, u"printer_host"_s), u" 192.168.1.50 "_s);
        QTest::keyClicks(part<QLineEdit>(section, u"printer_port"_s), u"x"_s); // digits only
        QCOMPARE(part<QLineEdit>(section, u"printer_port"_s)->text(), u"9100"_s);
        // Index 1 must be the 80 entry: it is checked as the text "80" in the settings and as the
        // number 80 once read back.
        part<QComboBox>(section, u"printer_paper_width"_s)->setCurrentIndex(1);
        part<ToggleSwitch>(section, u"printer_auto_print"_s)->setChecked(true);
        part<ToggleSwitch>(section, u"printer_open_drawer"_s)->setChecked(true);

        // The one save button of the whole screen stores this section too.
        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        // The save finishes later, so the message is waited for first; the settings are read only
        // after it.
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        // Settings are kept as text: the connection as a word, the switches as "true" or "false".
        QCOMPARE(f.setting(SettingKeys::kPrinterConnection), u"network"_s);
        QCOMPARE(f.setting(SettingKeys::kPrinterHost), u"192.168.1.50"_s);
        QCOMPARE(f.setting(SettingKeys::kPrinterPort), u"9100"_s);
        QCOMPARE(f.setting(SettingKeys::kPrinterPaperWidth), u"80"_s);
        QCOMPARE(f.setting(SettingKeys::kPrinterAutoPrint), u"true"_s);
        QCOMPARE(f.setting(SettingKeys::kPrinterOpenDrawer), u"true"_s);
        // The logo switch was never touched, yet it is written as "false" instead of being left
        // out.
        QCOMPARE(f.setting(SettingKeys::kPrinterPrintLogo), u"false"_s);

        // What is stored fills the section the next time.
        f.navigator->pop(screen);
        // The screen was popped, so this one has to fill its section from the store. The earlier
        // screen and section pointers are not used again.
        StoreSettingsScreen *again = f.openSettings();
        const PrinterSetup stored = printerSection(again)->setup();
        QCOMPARE(stored.connection, PrinterSetup::Connection::Network);
        QCOMPARE(stored.host, u"192.168.1.50"_s);
        QCOMPARE(stored.paperWidth, 80);
        QVERIFY(stored.autoPrint && stored.openDrawer && !stored.printLogo);
        // The fields shown follow a connection that was loaded, not only one picked by hand.
        QVERIFY(part<QLineEdit>(printerSection(again), u"printer_host"_s)->isVisibleTo(again));
    }

    // A printer that cannot be used stops the save with the reason; nothing
    // of the form is stored.
    // The wheel over the page scrolls it, even with the pointer on a
    // drop-down: "Sambungan printer" stays as it was until it has the focus.
    void wheelScrollsPastTheConnection()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        auto *connection = screen->findChild<QComboBox *>(SettingKeys::kPrinterConnection);
        QVERIFY(connection);
        auto *scroll = screen->findChild<QScrollArea *>(u"settingsScroll"_s);
        // Brings the drop-down into view with a vertical margin of 300 pixels before the starting
        // position is read, so that the later comparison measures only the wheel.
        scroll->ensureWidgetVisible(connection, 0, 300);
        const QString before = connection->currentText();
        const int place = scroll->verticalScrollBar()->value();
        // Nothing here gives the drop-down the focus, which is the case under test. Three notches
        // make it likelier that a wrongly handled one shows as a changed choice.
        for (int notch = 0; notch < 3; ++notch) {
            const QPointF at = QRectF(connection->rect()).center();
            // An angle delta of -120 is one notch towards the user, which scrolls down. The pixel
            // delta stays null, as with an ordinary mouse wheel.
            QWheelEvent wheel(at, connection->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the drop-down, as if the pointer were over it. If the drop-down
            // ignores the event, Qt passes it on to the parent widgets, and that is how the page
            // gets to scroll.
            QApplication::sendEvent(connection, &wheel);
        }
        QCOMPARE(connection->currentText(), before);
        // Strictly greater, so the page needs some room left below the starting position.
        QVERIFY(scroll->verticalScrollBar()->value() > place);
        // Lets pending work finish first, so that a setting written late would still be caught by
        // the next check.
        QVERIFY(f.settle());
        QCOMPARE(f.setting(SettingKeys::kPrinterConnection), u"<absent>"_s);
    }

    // The connection travels as an int and is cast back in the test. The "field" word selects the
    // line edit to fill, and an empty "typed" means that the field is cleared.
    void refusedSetups_data()
    {
        QTest::addColumn<int>("connection");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("network without host")
            << int(PrinterSetup::Connection::Network) << u"host"_s << QString()
            << u"Isi alamat IP printer jaringan (mis. 192.168.1.50)."_s;
        // 70000 is all digits, so typing it is not what stops it; the range up to 65535 is checked
        // when saving or testing.
        QTest::newRow("network port 70000")
            << int(PrinterSetup::Connection::Network) << u"port"_s << u"70000"_s
            << u"Port printer harus antara 1 dan 65535."_s;
        QTest::newRow("usb emptied") << int(PrinterSetup::Connection::Usb) << u"usb"_s << QString()
                                     << u"Isi perangkat printer USB (mis. /dev/usb/lp0)."_s;
        // "ttyUSB0" has no leading slash and so is not a full path, even though it names a device.
        QTest::newRow("serial relative")
            << int(PrinterSetup::Connection::Serial) << u"serial"_s << u"ttyUSB0"_s
            << u"Port serial harus berupa alamat lengkap, mis. /dev/ttyUSB0."_s;
    }

    void refusedSetups()
    {
        QFETCH(int, connection);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        PrinterSection *section = printerSection(screen);
        choose(part<QComboBox>(section, u"printer_connection"_s),
               PrinterSetup::Connection(connection));
        // Each word stands for one line edit; whatever is not host, port or usb falls through to
        // the serial field.
        QLineEdit *edit = field == u"host"_s   ? part<QLineEdit>(section, u"printer_host"_s)
                          : field == u"port"_s ? part<QLineEdit>(section, u"printer_port"_s)
                          : field == u"usb"_s  ? part<QLineEdit>(section, u"printer_usb_device"_s)
                                               : part<QLineEdit>(section, u"printer_serial_port"_s);
        // The port row needs a usable host first. An empty host is refused with a message of its
        // own, as the first row shows, and the setup would then have two faults.
        if (field == u"port"_s)
            retype(part<QLineEdit>(section, u"printer_host"_s), u"192.168.1.50"_s);
        retype(edit, typed);
        // A valid change elsewhere in the form. It has to stay unsaved as well, which shows that a
        // refused printer stops the whole save and not just its own section.
        QTest::keyClicks(part<QLineEdit>(screen, u"store_name"_s), u"Toko Baru"_s);
        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        QTRY_COMPARE(f.message(), message);
        // The message alone does not show that nothing is written afterwards, so pending work is
        // finished before the settings are read.
        QVERIFY(f.settle());
        QCOMPARE(f.setting(SettingKeys::kPrinterConnection), u"<absent>"_s);
        QCOMPARE(f.setting(SettingKeys::kStoreName), u"<absent>"_s);
        // "Tes Cetak" refuses it the same way, without trying.
        section->printTest();
        QTRY_COMPARE(f.message(), message);
        QVERIFY(!section->isTesting());
    }

    // "Tes Cetak" prints with what the form holds, saved or not, and says
    // how it went; while it runs the button reads "Mencetak…".
    void testPrint()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        PrinterSection *section = printerSection(screen);
        LoopbackPrinter printer;
        choose(part<QComboBox>(section, u"printer_connection"_s),
               PrinterSetup::Connection::Network);
        retype(part<QLineEdit>(section, u"printer_host"_s), u"127.0.0.1"_s);
        // The port comes from the listener itself, so the test needs no fixed port to be free.
        retype(part<QLineEdit>(section, u"printer_port"_s), QString::number(printer.port()));
        part<SecondaryButton>(section, u"printTest"_s)->setFocus();
        QTest::keyClick(part<SecondaryButton>(section, u"printTest"_s), Qt::Key_Return);
        // Checked without waiting: the key press must already have put the section into its
        // running state by the time it returns.
        QVERIFY(section->isTesting());
        QCOMPARE(part<SecondaryButton>(section, u"printTest"_s)->label(), u"Mencetak…"_s);
        QTRY_COMPARE(f.message(), u"Tes cetak terkirim ke printer."_s);
        QVERIFY(!section->isTesting());
        QCOMPARE(part<SecondaryButton>(section, u"printTest"_s)->label(), u"Tes Cetak"_s);
        // The bytes the listener received are decoded back into rows and cuts, so the checks are
        // about the paper and not about control codes.
        const Printout out = decodeEscPos(printer.received);
        QCOMPARE(out.rows.first().text, QByteArray("TES CETAK"));
        // Joining the rows with a space lets the text match even where it wraps at a space. With a
        // five-digit port it has 35 characters, more than the 32 of a narrow line.
        QVERIFY(out.readable().join(u' ').contains(u"Sambungan: Jaringan 127.0.0.1:"_s +
                                                   QString::number(printer.port())));
        // Exactly one cut: a slip cut twice fails as well as one not cut.
        QCOMPARE(out.partialCuts, 1);
        QCOMPARE(f.setting(SettingKeys::kPrinterConnection), u"<absent>"_s); // not saved

        // A serial printer behind a pseudo-terminal, 32 characters a line.
        PtyPrinter serial;
        choose(part<QComboBox>(section, u"printer_connection"_s), PrinterSetup::Connection::Serial);
        retype(part<QLineEdit>(section, u"printer_serial_port"_s), serial.devicePath());
        // Called directly this time; the button and its label were covered by the network
        // printout.
        section->printTest();
        QVERIFY(section->isTesting());
        // Waits for the run to end, not for the message: the success text is the same as for the
        // network printer, so waiting for it could pass on the earlier one.
        QTRY_VERIFY(!section->isTesting());
        QCOMPARE(f.message(), u"Tes cetak terkirim ke printer."_s);
        // The ruler of 32 digits has to arrive in one piece; a narrower line would have split it.
        QVERIFY(
            decodeEscPos(serial.received).texts().contains(u"12345678901234567890123456789012"_s));

        // Nothing there: said in the owner's words.
        choose(part<QComboBox>(section, u"printer_connection"_s),
               PrinterSetup::Connection::Network);
        // Only the port changes. The host typed earlier is still in its field, so the setup is
        // valid and the failure comes from the connection, not from the form check.
        retype(part<QLineEdit>(section, u"printer_port"_s), QString::number(refusedPort()));
        section->printTest();
        QTRY_COMPARE(f.message(), u"Tes cetak gagal: Printer tidak ditemukan"_s);
        // A failed test must leave the button ready for another try.
        QVERIFY(part<SecondaryButton>(section, u"printTest"_s)->isEnabled());
    }

    // "Riwayat Laci Kas": each opening without a sale, newest first, with who
    // was on duty; it follows new openings; Esc goes back.
    void drawerHistory()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        part<SecondaryButton>(printerSection(screen), u"drawerHistory"_s)->click();
        QTRY_VERIFY(openingsScreen(f));
        DrawerOpeningsScreen *history = openingsScreen(f);
        // Taken once and used to the end, so the table has to keep this same model when openings
        // are added; the tester is attached to it too.
        QAbstractItemModel *model = part<QTableView>(history, u"drawerOpeningsTable"_s)->model();
        // The live table's model stays sound through every new list.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The text for an empty list means something only after loading has ended.
        QTRY_VERIFY(!listLoading(history, u"drawerOpenings"_s));
        QCOMPARE(listText(history, u"drawerOpenings"_s),
                 u"Belum ada pembukaan laci tanpa transaksi."_s);
        QCOMPARE(part<QLabel>(history, u"drawerOpeningsSummary"_s)->text(),
                 u"Hari ini: 0 kali · Seluruhnya: 0 kali"_s);

        // Written straight to the settings, past the form. The USB "device" is a plain file in the
        // fixture's folder.
        await(f.settings().setMany(
            {{SettingKeys::kPrinterConnection, u"usb"_s},
             {SettingKeys::kPrinterUsbDevice, f.downloads.filePath(u"lp0"_s)}}));
        // Creates the file before the drawer is opened, so the device path exists. The temporary
        // QFile closes it again at the end of the statement.
        QFile(f.downloads.filePath(u"lp0"_s)).open(QIODevice::WriteOnly);
        // No cashier has entered yet, so this opening is expected under "Pemilik".
        await(f.context->receiptPrinter().openDrawer());
        Cashier budi;
        // The cashier is created in the repository first, so the session gets an id that exists
        // there.
        budi.id = await(f.context->cashierRepository().createCashier(u"Budi"_s, u"1234"_s));
        budi.name = u"Budi"_s;
        f.context->cashierSession().enterAsCashier(budi);
        await(f.context->receiptPrinter().openDrawer());
        // Nothing asks the screen to reload; the two rows have to appear by themselves while it is
        // open.
        QTRY_COMPARE(model->rowCount(), 2);
        QCOMPARE(listText(history, u"drawerOpenings"_s), QString());
        // Column 1 holds who was on duty. Budi's opening came second and stands in row 0, the
        // earlier one in row 1.
        QCOMPARE(model->index(0, 1).data().toString(), u"Budi"_s);
        QCOMPARE(model->index(1, 1).data().toString(), u"Pemilik"_s);
        // The time depends on the clock, so it is only required to be there.
        QVERIFY(!model->index(0, 0).data().toString().isEmpty());
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"Waktu"_s);
        QCOMPARE(part<QLabel>(history, u"drawerOpeningsSummary"_s)->text(),
                 u"Hari ini: 2 kali · Seluruhnya: 2 kali"_s);

        // A QPointer turns null when its object is destroyed, so the wait below proves that the
        // screen is gone and not merely hidden. The raw history and model pointers must not be
        // used after that.
        QPointer<DrawerOpeningsScreen> alive = history;
        // Goes to whichever widget has the focus, as a real key press would, so Esc has to work
        // from where the screen leaves the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!alive);
        // The very same settings screen comes back, not a new one.
        QCOMPARE(f.navigator->currentScreen(), screen);
    }

    // Pictures for a look by eye: the section set up for a network printer
    // and the record with a few openings, wide and narrow.
    void screenshots()
    {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            SettingsFixture f(size);
            // Stored before the screen opens, because the section fills itself from the settings.
            await(f.settings().setMany({{SettingKeys::kPrinterConnection, u"network"_s},
                                        {SettingKeys::kPrinterHost, u"192.168.1.50"_s},
                                        {SettingKeys::kPrinterAutoPrint, u"true"_s},
                                        {SettingKeys::kPrinterOpenDrawer, u"true"_s}}));
            StoreSettingsScreen *screen = f.openSettings();
            PrinterSection *section = printerSection(screen);
            auto *scroll = screen->findChild<QScrollArea *>(u"settingsScroll"_s);
            // Scrolls down to the history button so that the section is in the picture.
            scroll->ensureWidgetVisible(part<SecondaryButton>(section, u"drawerHistory"_s));
            QVERIFY(settleScreen(f.navigator.get()));
            const QString w = QString::number(size.width());
            QVERIFY(f.navigator->grab().save(shotPath(u"printer_settings_"_s + w)));
            QVERIFY(section->grab().save(shotPath(u"printer_section_"_s + w)));

            await(f.context->receiptPrinter().setup());
            const QString device = f.downloads.filePath(u"lp0"_s);
            QFile(device).open(QIODevice::WriteOnly);
            // Switches from the network address to a plain file once the section's pictures are
            // taken, so the openings below do not need a printer at that address.
            await(f.settings().setMany({{SettingKeys::kPrinterConnection, u"usb"_s},
                                        {SettingKeys::kPrinterUsbDevice, device}}));
            // The empty name stands for the owner. With the newest first, the record then shows
            // Budi Santoso, the owner and Ani.
            for (const QString &name : {u"Ani"_s, QString(), u"Budi Santoso"_s}) {
                if (name.isEmpty()) {
                    f.context->cashierSession().enterAsOwner();
                } else {
                    Cashier c;
                    // The name serves as the id here; no cashier is created, since only the
                    // session needs one for the picture.
                    c.id = name;
                    c.name = name;
                    f.context->cashierSession().enterAsCashier(c);
                }
                await(f.context->receiptPrinter().openDrawer());
            }
            part<SecondaryButton>(section, u"drawerHistory"_s)->click();
            QTRY_VERIFY(openingsScreen(f));
            // Waits for all three openings, otherwise the picture could show a half-filled list.
            QTRY_COMPARE(
                part<QTableView>(openingsScreen(f), u"drawerOpeningsTable"_s)->model()->rowCount(),
                3);
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(shotPath(u"drawer_openings_"_s + w)));
        }
    }
};

// Supplies main() with a QApplication, which the widgets and the theme call need. The moc include
// after it is required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPrinterSettings)
#include "tst_printer_settings.moc"
