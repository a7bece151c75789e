// The add-customer dialog and the customer picker over a real database.
#include "customer_fixture.h"
#include "data/db/tables/customers_table.h"
#include "support/refused_writes.h"
#include "support/screen_parts.h"

#include "data/providers/search_text_notifier.h"
#include "features/customers/add_customer_dialog.h"
#include "features/customers/customer_picker_sheet.h"
#include "ui/app_theme.h"
#include "ui/primary_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Fixes the shared fixture's constructor argument at {900, 700} and adds the one step the picker
// tests share, opening the sheet. Each test builds its own Fixture, so customers, search text and
// open dialogs are not passed on between tests.
struct Fixture : CustomerFixture
{
    Fixture()
        : CustomerFixture({900, 700})
    {
    }

    // The future comes back through the reference because the picker is needed while its answer is
    // still pending. The navigator is asked for its top content straight after show(), with no
    // wait; if that is not the picker, the cast returns null.
    CustomerPickerSheet *openPicker(QFuture<std::optional<Customer>> &result)
    {
        result = CustomerPickerSheet::show(*context, *navigator);
        return qobject_cast<CustomerPickerSheet *>(navigator->topmostContent());
    }
};

// Reads the names from the rows on screen rather than from the database, in the order shownParts
// finds them, so a comparison checks the filter and the sorting together.
QStringList rowNames(const CustomerPickerSheet *picker)
{
    QStringList names;
    for (const QPushButton *row : shownParts<QPushButton>(picker, u"customerRow"_s))
        names << row->accessibleName();
    return names;
}

} // namespace

// The tests act through key presses and mouse clicks and read the answer from the future that
// ask() or show() gave them. Where an answer or a list arrives through the event loop, a QTRY_
// macro polls for it; a plain QCOMPARE marks what must already be true at that moment.
class TestCustomerPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all the tests. The theme is set on the application, so it holds for every
    // fixture built later.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void addDialogNeedsANameAndStoresItTrimmed()
    {
        Fixture f;
        auto result = AddCustomerDialog::ask(f.context->customerRepository(), *f.navigator);
        auto *dialog = qobject_cast<AddCustomerDialog *>(f.navigator->topmostContent());
        QVERIFY(dialog);
        // The cursor starts in "Nama".
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(dialog, u"customerName"_s));
        QVERIFY(!part<PrimaryButton>(dialog, u"saveButton"_s)->isEnabled());
        // Three spaces are text but not a name: the button must judge the trimmed value, not just
        // whether the field is empty.
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerName"_s), u"   "_s);
        QVERIFY(!part<PrimaryButton>(dialog, u"saveButton"_s)->isEnabled());
        // Typed after the three spaces, so the field now holds "   Bu Sari  ". The blanks on both
        // sides must be gone from the saved name.
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerName"_s), u"Bu Sari  "_s);
        QVERIFY(part<PrimaryButton>(dialog, u"saveButton"_s)->isEnabled());
        // A phone of blanks only must be stored as no phone at all, not as an empty string.
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerPhone"_s), u"  "_s);
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerNote"_s), u" langganan "_s);
        // Enter submits nothing.
        QTest::keyClick(part<QLineEdit>(dialog, u"customerNote"_s), Qt::Key_Return);
        // Gives a save started by Enter the time to finish. Without this wait the check below
        // could pass simply because it came too early.
        QVERIFY(settle(f.context->database()));
        QVERIFY(!result.isFinished());
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        const auto added = result.result();
        QVERIFY(added);
        QCOMPARE(added->name, u"Bu Sari"_s);
        QCOMPARE(added->phone, std::nullopt);
        QCOMPARE(added->note, std::optional<QString>(u"langganan"_s));
        // Compares the whole customer read back by id, so what the dialog hands to its caller and
        // what the database holds cannot differ in a field that the lines above leave out.
        QCOMPARE(await(f.context->customerRepository().getById(added->id)), added);
    }

    void addDialogKeepsWhatWasTypedWhenTheWriteFails()
    {
        Fixture f;
        // Only writes to the customers table are refused. The message given here is the text that
        // must come out after "Gagal menyimpan pelanggan: ".
        refuseWrites(f.context->database(),
                     {.table = CustomersTable::kName, .message = u"database or disk is full"_s});
        auto result = AddCustomerDialog::ask(f.context->customerRepository(), *f.navigator);
        auto *dialog = qobject_cast<AddCustomerDialog *>(f.navigator->topmostContent());
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerName"_s), u"Budi"_s);
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerPhone"_s), u"0812"_s);
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(f.navigator->findChild<FloatingMessage *>(u"floatingMessage"_s)->text(),
                     u"Gagal menyimpan pelanggan: database or disk is full"_s);
        QVERIFY(f.navigator->findChild<FloatingMessage *>(u"floatingMessage"_s)->isShowing());
        // A failed write must leave the future pending: it can be finished only once, and the
        // retry below still needs it.
        QVERIFY(!result.isFinished());
        QCOMPARE(f.navigator->topmostContent(), dialog);
        QCOMPARE(part<QLineEdit>(dialog, u"customerName"_s)->text(), u"Budi"_s);
        QCOMPARE(part<QLineEdit>(dialog, u"customerPhone"_s)->text(), u"0812"_s);
        QVERIFY(part<PrimaryButton>(dialog, u"saveButton"_s)->isEnabled());

        // Once the disk has room again, the same input saves.
        allowWrites(f.context->database());
        // The same dialog and the same future as before the failure, so the second attempt has to
        // work without opening anything anew.
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.result()->name, u"Budi"_s);
    }

    void addDialogCancelGivesNothing()
    {
        Fixture f;
        auto result = AddCustomerDialog::ask(f.context->customerRepository(), *f.navigator);
        auto *dialog = qobject_cast<AddCustomerDialog *>(f.navigator->topmostContent());
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerName"_s), u"Budi"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelButton"_s), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        // Cancelling still finishes the future, with an empty optional. A caller waiting on it
        // therefore gets an answer either way.
        QVERIFY(!result.result());
        QVERIFY(settle(f.context->database()));
        // Counts the rows with plain SQL, independent of the repository that the dialog writes
        // through.
        const int stored = await(f.context->database().run([](SQLite::Database &db) {
            return db.execAndGet("SELECT COUNT(*) FROM customers").getInt();
        }));
        QCOMPARE(stored, 0);
    }

    void pickerSearchesAndReturnsTheChoice()
    {
        Fixture f;
        f.addCustomer(u"Budi Santoso"_s, u"081234"_s);
        f.addCustomer(u"ani"_s);
        f.addCustomer(u"Citra"_s, u"0856"_s);
        // The search text belongs to the context and outlives any one screen. If the picker did
        // not clear it on opening, "lama" would match none of these three customers and the list
        // would start empty.
        f.context->customerSearch().setText(u"lama"_s); // left from before
        QFuture<std::optional<Customer>> result;
        CustomerPickerSheet *picker = f.openPicker(result);
        QVERIFY(picker);
        // The picker opens with an empty field and the whole list.
        QCOMPARE(part<QLineEdit>(picker, u"customerSearch"_s)->text(), QString());
        QCOMPARE(f.context->customerSearch().value(), QString());
        // Neither the order of adding nor a dictionary's: capitals sort before small letters,
        // which puts "ani" after "Citra".
        QTRY_COMPARE(rowNames(picker), (QStringList{u"Budi Santoso"_s, u"Citra"_s, u"ani"_s}));
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(picker, u"customerSearch"_s));

        QTest::keyClicks(part<QLineEdit>(picker, u"customerSearch"_s), u"BUDI"_s);
        QTRY_COMPARE(rowNames(picker), QStringList{u"Budi Santoso"_s});
        // Typing adds to what the field holds, so it is emptied first; otherwise the search would
        // be for "BUDI0856".
        part<QLineEdit>(picker, u"customerSearch"_s)->clear();
        QTest::keyClicks(part<QLineEdit>(picker, u"customerSearch"_s), u"0856"_s); // by phone
        QTRY_COMPARE(rowNames(picker), QStringList{u"Citra"_s});
        part<QLineEdit>(picker, u"customerSearch"_s)->clear();
        QTest::keyClicks(part<QLineEdit>(picker, u"customerSearch"_s), u"zz"_s);
        QTRY_COMPARE(listText(picker, u"customerList"_s), u"Belum ada pelanggan."_s);

        // From the keyboard: down into the list, Enter picks.
        part<QLineEdit>(picker, u"customerSearch"_s)->clear();
        // All three rows must be back before the arrow keys are used, since the steps below count
        // on Citra being the second row.
        QTRY_COMPARE(shownParts<QPushButton>(picker, u"customerRow"_s).size(), 3);
        QTest::keyClick(part<QLineEdit>(picker, u"customerSearch"_s),
                        Qt::Key_Down); // "Tambah pelanggan baru"
        // Each key goes to whichever widget has the focus by then. This press moves from the add
        // row to row 0, Budi Santoso, and the next one to row 1, Citra.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(),
                 shownParts<QPushButton>(picker, u"customerRow"_s).at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.result()->name, u"Citra"_s);
        QCOMPARE(result.result()->phone, std::optional<QString>(u"0856"_s));
    }

    void pickerClosedOtherwiseGivesNothing()
    {
        Fixture f;
        f.addCustomer(u"Budi"_s);
        QFuture<std::optional<Customer>> result;
        f.openPicker(result);
        // Sent to the focused widget, as a real key press would be. The sheet must answer it with
        // an empty choice and not leave its caller waiting.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(result.isFinished());
        QVERIFY(!result.result());
    }

    // One save has to close two layers: the dialog gives the new customer to the picker, and the
    // picker finishes its own future with it, with no row picked from the list.
    void addingInThePickerReturnsTheNewCustomer()
    {
        Fixture f;
        QFuture<std::optional<Customer>> result;
        CustomerPickerSheet *picker = f.openPicker(result);
        QTest::mouseClick(part<QPushButton>(picker, u"addCustomerRow"_s), Qt::LeftButton);
        AddCustomerDialog *dialog = nullptr;
        // The assignment is repeated on every poll until the dialog is on top, so the pointer is
        // set once this passes. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = qobject_cast<AddCustomerDialog *>(f.navigator->topmostContent())));
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerName"_s), u"Dewi"_s);
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerPhone"_s), u" 0877 "_s);
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        const auto customer = result.result();
        QVERIFY(customer);
        QCOMPARE(customer->name, u"Dewi"_s);
        QCOMPARE(customer->phone, std::optional<QString>(u"0877"_s));
        QCOMPARE(customer->note, std::nullopt);
        // QCOMPARE wants both sides to have the same type, hence the qint64 around the zero.
        QCOMPARE(customer->points, qint64(0));
        const auto stored = await(f.context->customerRepository().getById(customer->id));
        QCOMPARE(stored, customer);
    }

    void failingListSaysSo()
    {
        Fixture f;
        // With the table renamed before the picker opens, its very first query fails. Only the
        // start of the message is compared below, since the rest is the database's own wording.
        await(f.context->database().run([](SQLite::Database &db) {
            db.exec("ALTER TABLE customers RENAME TO customers_old");
        }));
        QFuture<std::optional<Customer>> result;
        CustomerPickerSheet *picker = f.openPicker(result);
        QTRY_VERIFY(listText(picker, u"customerList"_s).startsWith(u"Gagal memuat pelanggan: "_s));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it;
// without that the test would not link.
QTEST_MAIN(TestCustomerPicker)
#include "tst_customer_picker.moc"
