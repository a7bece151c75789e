// The customer list, a customer's page, repayments and reminders, through the
// real screens over a real database file.
#include "customer_fixture.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/setting_keys.h"
#include "support/refused_writes.h"
#include "support/screen_parts.h"

#include "data/db/text_limits.h"
#include "data/providers/search_text_notifier.h"
#include "data/repositories/settings_repository.h"

#include "features/customers/add_customer_dialog.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/customers/debt_payment_dialog.h"
#include "features/customers/row_list_view.h"
#include "support/std_metatypes.h"
#include "ui/amount_field.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"
#include "ui/floating_add_button.h"
#include "ui/kasir_app_bar.h"
#include "ui/primary_button.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Keeps the order of the rows, so comparing with a QStringList checks both who is listed and how
// the list is sorted.
QStringList titles(const RowListView *list)
{
    QStringList out;
    for (const ListRow &row : list->rows())
        out << row.title;
    return out;
}

// The text at the end of each row. On the customer list it is the points, and with the debt filter
// on it is the amount owed.
QStringList trailing(const RowListView *list)
{
    QStringList out;
    for (const ListRow &row : list->rows())
        out << row.trailing;
    return out;
}

// Waits up to five seconds for the page to load, so callers can read its texts at once. QVERIFY
// cannot be used here because it returns without a value; a timeout only warns, and the caller's
// own checks then fail on the page that comes back.
CustomerDetailScreen *openDetail(CustomerFixture &f, const QString &id)
{
    auto *detail = f.push(new CustomerDetailScreen(*f.context, *f.navigator, id));
    if (!QTest::qWaitFor([&] { return detail->isLoaded(); }, 5000))
        qWarning("the customer's page did not load");
    return detail;
}

// Needs a customer who owes something, since the button is hidden otherwise. Returns null after
// five seconds without a dialog.
DebtPaymentDialog *openPayment(CustomerFixture &f, CustomerDetailScreen *detail)
{
    QTest::mouseClick(part<QPushButton>(detail, u"recordPayment"_s), Qt::LeftButton);
    DebtPaymentDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = f.topDialog<DebtPaymentDialog>()) != nullptr; },
                         5000))
        qWarning("the repayment dialog did not open");
    return dialog;
}

// The dialog opens with the owed amount filled in, so it is selected and deleted before typing.
// That also makes an empty text useful: the field then really ends up empty instead of keeping the
// old amount.
void replaceAmount(DebtPaymentDialog *dialog, const QString &typed)
{
    part<AmountField>(dialog, u"paymentAmount"_s)->selectAll();
    QTest::keyClick(part<AmountField>(dialog, u"paymentAmount"_s), Qt::Key_Backspace);
    QTest::keyClicks(part<AmountField>(dialog, u"paymentAmount"_s), typed);
}

} // namespace

// Each test sets up customers and sales through the fixture, then works the real screens and
// checks both what they show and what the ledger holds. sell() is given the buyer, the total, the
// amount paid and the method; with no method the sale is on credit. Amounts are whole rupiah.
class TestCustomerScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void creditSalePaidShortIsOwedUntilRepaid()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s, u"0812"_s);
        f.sell(sari, 75000, 20000); // on credit, 20.000 paid now
        // Paid in full, so it must leave no trace in the debt: the ledger below has an entry for
        // the first sale only.
        f.sell(sari, 30000, 30000, PaymentMethod::cash);

        CustomerDetailScreen *detail = openDetail(f, sari);
        QCOMPARE(part<KasirAppBar>(detail, u"kasirAppBar"_s)->title(), u"Bu Sari"_s);
        QCOMPARE(debtText(detail), u"Hutang: Rp 55.000"_s);
        QVERIFY(part<QPushButton>(detail, u"recordPayment"_s)->isVisible());

        DebtPaymentDialog *dialog = openPayment(f, detail);
        QVERIFY(dialog);
        // Filled in with what is owed, as plain digits, with the cursor there.
        QCOMPARE(part<AmountField>(dialog, u"paymentAmount"_s)->text(), u"55000"_s);
        QTRY_COMPARE(QApplication::focusWidget(), part<AmountField>(dialog, u"paymentAmount"_s));
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);

        // The page has to pick up the saved repayment by itself; nothing here reloads it. 55.000
        // owed less 55.000 paid leaves 0, and both debt buttons go away.
        QTRY_COMPARE(debtText(detail), u"Hutang: Rp 0"_s);
        QVERIFY(!part<QPushButton>(detail, u"recordPayment"_s)->isVisible());
        QVERIFY(!part<QPushButton>(detail, u"sendReminder"_s)->isVisible());
        // Debts are positive entries and repayments negative ones, in the order they were made.
        // Their sum is the balance, here 55.000 - 55.000 = 0.
        QCOMPARE(f.ledgerOf(sari), (QList<qint64>{55000, -55000}));
        QCOMPARE(f.debtOf(sari), 0);
    }

    // A repayment is not cut down to what is owed: 30.000 - 50.000 leaves -20.000, shown with the
    // minus sign before "Rp". With nothing left to collect, the button to record a payment is
    // hidden.
    void largerRepaymentLeavesANegativeBalance()
    {
        CustomerFixture f;
        const QString budi = f.addCustomer(u"Pak Budi"_s);
        f.sell(budi, 30000, 0);
        CustomerDetailScreen *detail = openDetail(f, budi);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        replaceAmount(dialog, u"50000"_s);
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(debtText(detail), u"Hutang: -Rp 20.000"_s);
        QVERIFY(!part<QPushButton>(detail, u"recordPayment"_s)->isVisible());
        // The ledger keeps the full 50.000 that was handed over, not just the 30.000 that was due.
        QCOMPARE(f.ledgerOf(budi), (QList<qint64>{30000, -50000}));
    }

    void emptyOrZeroRepaymentWritesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("zero") << u"0"_s;
        // The field takes digits only, so "abc" leaves it empty and this row must end like the
        // first one.
        QTest::newRow("letters are dropped") << u"abc"_s;
    }

    // Saving with nothing to record counts as done: the dialog closes, but the debt and its single
    // ledger entry stay as they were.
    void emptyOrZeroRepaymentWritesNothing()
    {
        QFETCH(QString, typed);
        CustomerFixture f;
        const QString citra = f.addCustomer(u"Citra"_s);
        f.sell(citra, 18000, 0);
        CustomerDetailScreen *detail = openDetail(f, citra);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        replaceAmount(dialog, typed);
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!f.topDialog<DebtPaymentDialog>());
        // A closed dialog does not prove that nothing was written. Pending work is allowed to
        // finish first, so that a stray entry would show up in the ledger below.
        QVERIFY(f.settle());
        QCOMPARE(f.ledgerOf(citra), QList<qint64>{18000});
        QCOMPARE(debtText(detail), u"Hutang: Rp 18.000"_s);
        QVERIFY(part<QPushButton>(detail, u"recordPayment"_s)->isVisible());
    }

    void failedRepaymentSaysSoAndKeepsTheAmount()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        CustomerDetailScreen *detail = openDetail(f, sari);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        replaceAmount(dialog, u"25000"_s);

        // Set up only now, after the sale has been stored and the dialog has opened, so that the
        // repayment is the first write to be refused.
        refuseWrites(f.context->database(), {.table = CustomerDebtPaymentsTable::kName,
                                             .message = u"database or disk is full"_s});
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(f.message(), u"Gagal menyimpan pembayaran: database or disk is full"_s);
        // Still open, with the amount, ready to try again.
        QCOMPARE(f.topDialog<DebtPaymentDialog>(), dialog);
        QCOMPARE(part<AmountField>(dialog, u"paymentAmount"_s)->text(), u"25000"_s);
        QVERIFY(part<PrimaryButton>(dialog, u"saveButton"_s)->isEnabled());
        // Neither the page nor the ledger may have counted the refused 25.000: the balance is
        // still 75.000 - 20.000 = 55.000.
        QCOMPARE(debtText(detail), u"Hutang: Rp 55.000"_s);
        QCOMPARE(f.ledgerOf(sari), QList<qint64>{55000});

        allowWrites(f.context->database());
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        // The retry from the same dialog goes through once: 55.000 - 25.000 = 30.000. Had the
        // refused attempt been counted as well, 5.000 would show here.
        QTRY_COMPARE(debtText(detail), u"Hutang: Rp 30.000"_s);
        QVERIFY(!f.topDialog<DebtPaymentDialog>());
        QVERIFY(part<QPushButton>(detail, u"recordPayment"_s)->isVisible());
    }

    // The page has read a debt of 55.000 and the dialog offers exactly that. A sale in between
    // adds 12.000 - 2.000 = 10.000, so paying 55.000 must leave 10.000 and not the 0 that follows
    // from the older figure.
    void repaymentCountsACreditSaleMadeMeanwhile()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        CustomerDetailScreen *detail = openDetail(f, sari);
        // One sale so far. The wait for a second row further down is how the test knows that the
        // page has read the new sale.
        QCOMPARE(part<RowListView>(detail, u"customerHistory"_s)->rowCount(), 1);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        QCOMPARE(part<AmountField>(dialog, u"paymentAmount"_s)->text(), u"55000"_s);

        // While the dialog is open, another credit sale for her is committed.
        f.sell(sari, 12000, 2000);
        // Created after the sale and just before the save, to record each balance that the page
        // announces from here on, including one shown only for a moment.
        QSignalSpy shown(detail, &CustomerDetailScreen::debtShown);
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);

        // Every balance the page shows from then on is what she owes now,
        // never the 0 the page would expect from what it had read.
        QTRY_COMPARE(part<RowListView>(detail, u"customerHistory"_s)->rowCount(), 2);
        // Lets any further refresh finish, so that a late wrong balance is also among the recorded
        // ones.
        QVERIFY(f.settle());
        // The loop below would pass without checking anything if no balance had been announced.
        QVERIFY(!shown.isEmpty());
        // as_const keeps the range-for from detaching the spy's list.
        for (const QList<QVariant> &signal : std::as_const(shown))
            QCOMPARE(signal.at(0).toLongLong(), 10000);
        QCOMPARE(debtText(detail), u"Hutang: Rp 10.000"_s);
        QVERIFY(part<QPushButton>(detail, u"recordPayment"_s)->isVisible());
        QCOMPARE(f.debtOf(sari), 10000);
    }

    void pageShowsTheCustomerAndHistory()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s, u"0812-3456"_s, u"Langganan"_s);
        // The customer's 6 points fit one for every full 10.000: 2 from this sale of 25.000 and 4
        // from the next one of 40.000. The unpaid credit sale earns points too.
        const QString lunch = f.sell(sari, 25000, 25000, PaymentMethod::qris);
        const QString credit = f.sell(sari, 40000, 0);
        // A sale without a customer. It must appear neither in her history, which has two rows,
        // nor in her points.
        f.sell(std::nullopt, 9000, 9000, PaymentMethod::cash);
        CustomerDetailScreen *detail = openDetail(f, sari);
        QCOMPARE(cardText(detail, u"customerPhone"_s), u"0812-3456"_s);
        QCOMPARE(cardText(detail, u"customerNote"_s), u"Langganan"_s);
        QCOMPARE(cardText(detail, u"customerPoints"_s), u"6 poin"_s);
        QCOMPARE(listText(detail, u"customerHistory"_s), QString());
        const QList<ListRow> rows = part<RowListView>(detail, u"customerHistory"_s)->rows();
        QCOMPARE(rows.size(), 2);
        // The newest sale comes first, so the second one, INV-002, is on top. The key of each row
        // is the id of its sale.
        QCOMPARE(rows.at(0).key, credit);
        QCOMPARE(rows.at(0).title, u"INV-002"_s);
        QVERIFY(rows.at(0).subtitle.endsWith(u" · Utang"_s));
        QCOMPARE(rows.at(0).trailing, u"Rp 40.000"_s);
        QCOMPARE(rows.at(1).key, lunch);
        QVERIFY(rows.at(1).subtitle.endsWith(u" · QRIS"_s));

        // No phone, no note, no sales, no debt.
        const QString dewi = f.addCustomer(u"Dewi"_s);
        // A second page is pushed on top of the first. Every part is looked up inside the page it
        // belongs to, so the two cannot be mixed up.
        CustomerDetailScreen *empty = openDetail(f, dewi);
        QCOMPARE(cardText(empty, u"customerPhone"_s), QString());
        QCOMPARE(cardText(empty, u"customerNote"_s), QString());
        QCOMPARE(listText(empty, u"customerHistory"_s), u"Belum ada transaksi."_s);
        QCOMPARE(debtText(empty), u"Hutang: Rp 0"_s);
        QVERIFY(!part<QPushButton>(empty, u"recordPayment"_s)->isVisible());

        // Pushed directly because openDetail would wait for the page to report itself loaded, and
        // there is no customer with this id to load.
        auto *missing = f.push(new CustomerDetailScreen(*f.context, *f.navigator, u"none"_s));
        QTRY_COMPARE(listText(missing, u"customerDetail"_s), u"Pelanggan tidak ditemukan."_s);
        // With no customer there is no name to show, so the title falls back to the general word.
        QCOMPARE(part<KasirAppBar>(missing, u"kasirAppBar"_s)->title(), u"Pelanggan"_s);
    }

    void reminderCarriesTheAmountAndTheNormalisedPhone()
    {
        CustomerFixture f;
        // The reminder names the shop, which comes from the settings, so the name is stored before
        // the page opens.
        await(f.context->settingsRepository().set(SettingKeys::kStoreName, u"Warung Makmur"_s));
        const QString sari = f.addCustomer(u"Bu Sari"_s, u"0812-3456-7890"_s);
        f.sell(sari, 75000, 20000);
        CustomerDetailScreen *detail = openDetail(f, sari);
        QVERIFY(part<QPushButton>(detail, u"sendReminder"_s)->isVisible());
        QTest::mouseClick(part<QPushButton>(detail, u"sendReminder"_s), Qt::LeftButton);

        // The fixture's opener only records the links it is handed. The count is checked before
        // first(), which needs a list that is not empty.
        QCOMPARE(f.platform.urlOpener->opened.size(), 1);
        const QUrl link = f.platform.urlOpener->opened.first();
        QCOMPARE(link.scheme(), u"https"_s);
        QCOMPARE(link.host(), u"wa.me"_s);
        // The hyphens are dropped and the leading 0 becomes the country code 62: "0812-3456-7890"
        // turns into 6281234567890.
        QCOMPARE(link.path(), u"/6281234567890"_s);
        // Decoded in full, so that the spaces in "Rp 55.000" and in the names can be compared as
        // plain text.
        const QString text = QUrlQuery(link).queryItemValue(u"text"_s, QUrl::FullyDecoded);
        QVERIFY2(text.contains(u"Bu Sari"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Rp 55.000"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Warung Makmur"_s), qPrintable(text));
        QVERIFY(f.message().isEmpty());

        // When the browser cannot be reached, the owner is told.
        f.platform.urlOpener->answer = false;
        QTest::mouseClick(part<QPushButton>(detail, u"sendReminder"_s), Qt::LeftButton);
        QTRY_COMPARE(f.message(), u"Gagal: Tidak bisa membuka WhatsApp"_s);
    }

    void reminderOnlyWithAPhoneAndADebt_data()
    {
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<qint64>("unpaid");
        QTest::addColumn<bool>("offered");
        QTest::newRow("phone and debt")
            << std::optional<QString>(u"0857"_s) << qint64(5000) << true;
        QTest::newRow("no phone") << std::optional<QString>() << qint64(5000) << false;
        // Having some text as the phone is not enough: "tidak ada" has no digits left to build a
        // number from.
        QTest::newRow("no digits in the phone")
            << std::optional<QString>(u"tidak ada"_s) << qint64(5000) << false;
        QTest::newRow("nothing owed") << std::optional<QString>(u"0857"_s) << qint64(0) << false;
    }

    void reminderOnlyWithAPhoneAndADebt()
    {
        QFETCH(std::optional<QString>, phone);
        QFETCH(qint64, unpaid);
        QFETCH(bool, offered);
        CustomerFixture f;
        const QString id = f.addCustomer(u"Eko"_s, phone);
        // Always a credit sale of 20.000, paid down to the wanted debt: 5000 unpaid means 15.000
        // paid now, and 0 unpaid means it is settled at once.
        f.sell(id, 20000, 20000 - unpaid);
        CustomerDetailScreen *detail = openDetail(f, id);
        QCOMPARE(part<QPushButton>(detail, u"sendReminder"_s)->isVisible(), offered);
    }

    void listShowsCustomersWithPointsAndAddsNewOnes()
    {
        CustomerFixture f;
        // Opened before any customer exists, so every row checked below has to arrive through the
        // live list and not from the first load.
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        // The rows' model stays sound through every new list and search.
        QAbstractItemModelTester tester(part<RowListView>(list, u"customerList"_s)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(listText(list, u"customerList"_s), u"Belum ada pelanggan."_s);
        QVERIFY(part<FloatingAddButton>(list, u"addCustomer"_s)->isVisible());

        const QString budi = f.addCustomer(u"Budi"_s, u"0812 111"_s);
        f.addCustomer(u"andi"_s);
        // Changes a customer who is already listed: 25.000 brings Budi to 2 points, while andi
        // stays at 0.
        f.sell(budi, 25000, 25000, PaymentMethod::cash);
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"Budi"_s, u"andi"_s}));
        QTRY_COMPARE(trailing(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"2 poin"_s, u"0 poin"_s}));
        QCOMPARE(part<RowListView>(list, u"customerList"_s)->rows().first().subtitle,
                 u"0812 111"_s);
        QCOMPARE(listText(list, u"customerList"_s), QString());

        // Search by part of a name in another case, or by part of the phone.
        QTest::keyClicks(part<QLineEdit>(list, u"customerSearch"_s), u"BUD"_s);
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)), QStringList{u"Budi"_s});
        part<QLineEdit>(list, u"customerSearch"_s)->clear();
        QTest::keyClicks(part<QLineEdit>(list, u"customerSearch"_s), u"111"_s);
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)), QStringList{u"Budi"_s});
        part<QLineEdit>(list, u"customerSearch"_s)->clear();
        // Waits for the whole list to return after the search, so that the row added next is the
        // only change still to come.
        QTRY_COMPARE(part<RowListView>(list, u"customerList"_s)->rowCount(), 2);

        // The add button: the new customer appears through the live list.
        QTest::mouseClick(part<FloatingAddButton>(list, u"addCustomer"_s), Qt::LeftButton);
        AddCustomerDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.topDialog<AddCustomerDialog>()));
        QTest::keyClicks(part<QLineEdit>(dialog, u"customerName"_s), u"Citra"_s);
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        // Citra goes between the two others, because capitals sort before small letters and "andi"
        // stays last.
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"Budi"_s, u"Citra"_s, u"andi"_s}));
        QVERIFY(f.message().isEmpty());
    }

    // Texts far past their limits, pasted into the new customer's dialog:
    // each field keeps its limit's worth, and that is what is stored.
    void longTextsStopAtTheirLimit()
    {
        CustomerFixture f;
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(listText(list, u"customerList"_s), u"Belum ada pelanggan."_s);
        QTest::mouseClick(part<FloatingAddButton>(list, u"addCustomer"_s), Qt::LeftButton);
        AddCustomerDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.topDialog<AddCustomerDialog>()));
        // All three fields get the same 20.000 digits through Ctrl+V, the way a user would paste
        // them. The focus is set first so that the key press reaches the field meant.
        for (QLineEdit *field : {part<QLineEdit>(dialog, u"customerName"_s),
                                 part<QLineEdit>(dialog, u"customerPhone"_s),
                                 part<QLineEdit>(dialog, u"customerNote"_s)}) {
            field->setFocus();
            QGuiApplication::clipboard()->setText(QString(20000, u'7'));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::mouseClick(part<PrimaryButton>(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(part<RowListView>(list, u"customerList"_s)->rowCount(), 1);
        // The lengths are measured by the database itself, which shows what was stored and not
        // just what the fields display.
        const auto stored = await(f.context->database().run([](SQLite::Database &db) {
            SQLite::Statement st(db, "SELECT length(name), length(phone), length(note) FROM "
                                     "customers");
            // A column can be read only after a step has reached a row. There is one, since the
            // list above has already shown the new customer.
            st.executeStep();
            return QList<int>{st.getColumn(0).getInt(), st.getColumn(1).getInt(),
                              st.getColumn(2).getInt()};
        }));
        // Exactly the limits: a longer text would mean that too much got through, and a shorter
        // one that a field lost more than it had to.
        QCOMPARE(stored,
                 (QList<int>{TextLimits::kCustomerName, TextLimits::kPhone, TextLimits::kNote}));
    }

    void listOpensWithAnEmptySearch()
    {
        CustomerFixture f;
        f.addCustomer(u"Budi"_s);
        // The list and the picker share this text through the context. Had the screen kept "zz",
        // Budi would not be listed.
        f.context->customerSearch().setText(u"zz"_s); // left by the picker
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QCOMPARE(part<QLineEdit>(list, u"customerSearch"_s)->text(), QString());
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)), QStringList{u"Budi"_s});
    }

    // Six customers cover each kind of balance: three who owe, one settled at 0, one paid 4.000
    // too much, and one with a cash sale. Only the first three may appear under the filter, sorted
    // by amount and not by name.
    void debtFilterListsDebtorsLargestFirstUnderTheTotal()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000); // 55.000
        const QString budi = f.addCustomer(u"Pak Budi"_s, u"0857"_s);
        f.sell(budi, 10000, 0);
        await(f.customers().recordDebtPayment(7000, budi)); // 3.000
        const QString andi = f.addCustomer(u"Andi"_s);
        f.sell(andi, 20000, 0); // 20.000
        const QString lunas = f.addCustomer(u"Lunas"_s);
        f.sell(lunas, 30000, 0);
        await(f.customers().recordDebtPayment(30000, lunas));
        const QString lebih = f.addCustomer(u"Lebih"_s);
        f.sell(lebih, 5000, 0);
        // 5.000 - 9.000 leaves -4.000. This must not make Lebih a debtor, nor be taken off the
        // shop's total.
        await(f.customers().recordDebtPayment(9000, lebih));
        // Nothing was paid, but the sale is in cash and not on credit, so it creates no debt.
        f.sell(f.addCustomer(u"Tunai"_s), 50000, 0, PaymentMethod::cash);

        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(part<RowListView>(list, u"customerList"_s)->rowCount(), 6);
        // No total is shown while everyone is listed; an empty text stands for that.
        QCOMPARE(bannerText(list, u"receivablesTotal"_s), QString());

        // The "Berutang" chip, as a person clicks it.
        QPushButton *chip = part<ChoiceChips>(list, u"customerFilter"_s)->chips().at(1);
        // Makes sure that position 1 really is the debt filter before it is clicked.
        QCOMPARE(chip->text(), u"Berutang"_s);
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(list->isDebtFilterOn());
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"Bu Sari"_s, u"Andi"_s, u"Pak Budi"_s}));
        QCOMPARE(trailing(part<RowListView>(list, u"customerList"_s)),
                 (QStringList{u"Rp 55.000"_s, u"Rp 20.000"_s, u"Rp 3.000"_s}));
        // 55.000 + 20.000 + 3.000. Counting Lebih's -4.000 as well would give 74.000.
        QCOMPARE(bannerText(list, u"receivablesTotal"_s), u"Rp 78.000"_s);
        QCOMPARE(bannerText(list, u"receivablesCount"_s), u"3 pelanggan"_s);

        // The search narrows the rows; the total stays the shop's.
        QTest::keyClicks(part<QLineEdit>(list, u"customerSearch"_s), u"085"_s);
        // "085" is found in Pak Budi's phone 0857; the other two debtors have no phone.
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     QStringList{u"Pak Budi"_s});
        QCOMPARE(bannerText(list, u"receivablesTotal"_s), u"Rp 78.000"_s);
        part<QLineEdit>(list, u"customerSearch"_s)->clear();

        // Live: a repayment elsewhere moves the rows and the total.
        await(f.customers().recordDebtPayment(50000, sari));
        // Bu Sari now owes 55.000 - 50.000 = 5.000 and drops below Andi with 20.000. The new total
        // is 20.000 + 5.000 + 3.000 = 28.000.
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"Andi"_s, u"Bu Sari"_s, u"Pak Budi"_s}));
        QCOMPARE(bannerText(list, u"receivablesTotal"_s), u"Rp 28.000"_s);

        // Opening a debtor from the filtered list.
        part<RowListView>(list, u"customerList"_s)->rowActivated(1);
        // Row 1 is Bu Sari since the repayment changed the order, which is why the page must show
        // 5.000.
        auto *detail = qobject_cast<CustomerDetailScreen *>(f.navigator->currentScreen());
        QTRY_VERIFY(detail && detail->isLoaded());
        QCOMPARE(debtText(detail), u"Hutang: Rp 5.000"_s);

        // Back to everyone.
        f.navigator->pop(detail);
        // Chip 0 lists everyone again, including those who owe nothing, and the total goes away.
        QTest::mouseClick(part<ChoiceChips>(list, u"customerFilter"_s)->chips().at(0),
                          Qt::LeftButton);
        QTRY_COMPARE(part<RowListView>(list, u"customerList"_s)->rowCount(), 6);
        QCOMPARE(bannerText(list, u"receivablesTotal"_s), QString());
    }

    void debtFilterWithNobodyOwing()
    {
        CustomerFixture f;
        f.addCustomer(u"Budi"_s);
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        // Switches the filter on through the screen itself, without the chip.
        list->setDebtFilter(true);
        // Another text than for a shop with no customers: Budi exists, he just owes nothing. The
        // total stays on screen as "Rp 0" and is not hidden.
        QTRY_COMPARE(listText(list, u"customerList"_s), u"Tidak ada pelanggan yang berutang."_s);
        QCOMPARE(bannerText(list, u"receivablesTotal"_s), u"Rp 0"_s);
    }

    // The full list and the debtors' list are each checked for passing a failure on to the user.
    void failingListSaysSo_data()
    {
        QTest::addColumn<bool>("debtOnly");
        QTest::newRow("everyone") << false;
        QTest::newRow("debtors") << true;
    }

    void failingListSaysSo()
    {
        QFETCH(bool, debtOnly);
        CustomerFixture f;
        // Renamed before the screen is created, so there is no earlier list that could stay on
        // show in place of the error.
        await(f.context->database().run([](SQLite::Database &db) {
            db.exec("ALTER TABLE customers RENAME TO customers_old");
        }));
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        list->setDebtFilter(debtOnly);
        // The second argument puts the text that was really shown into the test log when the wait
        // fails.
        QTRY_VERIFY2(listText(list, u"customerList"_s).startsWith(u"Gagal memuat pelanggan: "_s),
                     qPrintable(listText(list, u"customerList"_s)));
    }

    // One path from search to repayment and back without the mouse. Each step depends on where the
    // last one left the focus, so the focus is checked before the next key is pressed.
    void keyboardAlone()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        f.addCustomer(u"Budi"_s);
        f.addCustomer(u"Sarinah"_s);

        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        // The search has the cursor when the screen opens.
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(list, u"customerSearch"_s));
        type(u"sari"_s);
        // "sari" is found in any case and anywhere in the name, so Bu Sari and Sarinah stay and
        // Budi drops out.
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"Bu Sari"_s, u"Sarinah"_s}));

        // Down into the list, Enter opens the customer.
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), part<RowListView>(list, u"customerList"_s));
        // Coming down from the search must also select the first row, or Enter would have no
        // customer to open.
        QCOMPARE(part<RowListView>(list, u"customerList"_s)->currentRow(), 0);
        press(Qt::Key_Return);
        CustomerDetailScreen *detail = nullptr;
        QTRY_VERIFY((detail = qobject_cast<CustomerDetailScreen *>(f.navigator->currentScreen())));
        QTRY_VERIFY(detail->isLoaded());

        // "Catat Pembayaran" has the focus; Enter opens the dialog.
        QTRY_COMPARE(QApplication::focusWidget(), part<QPushButton>(detail, u"recordPayment"_s));
        press(Qt::Key_Return);
        DebtPaymentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.topDialog<DebtPaymentDialog>()));
        QTRY_COMPARE(QApplication::focusWidget(), part<AmountField>(dialog, u"paymentAmount"_s));
        // The amount owed is selected: typing replaces it. Enter there saves
        // nothing; Tab reaches "Simpan" and Enter presses it.
        type(u"20000"_s);
        press(Qt::Key_Return);
        // Gives a save wrongly started by Enter the time to finish and close the dialog before the
        // next line looks for it.
        QVERIFY(f.settle());
        QCOMPARE(f.topDialog<DebtPaymentDialog>(), dialog);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<PrimaryButton>(dialog, u"saveButton"_s));
        press(Qt::Key_Return);
        // 55.000 - 20.000. If typing had not replaced the selected amount, the figure would be a
        // different one.
        QTRY_COMPARE(debtText(detail), u"Hutang: Rp 35.000"_s);
        QCOMPARE(f.debtOf(sari), 35000);

        // Esc goes back to the list, with the search as it was.
        QTRY_VERIFY(!f.topDialog<DebtPaymentDialog>());
        // Pressed only once the dialog is gone, since Esc is meant for the page below it.
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), list);
        QCOMPARE(part<QLineEdit>(list, u"customerSearch"_s)->text(), u"sari"_s);
        // Up from the first row returns to the search.
        part<RowListView>(list, u"customerList"_s)->setFocus();
        part<RowListView>(list, u"customerList"_s)->setCurrentRow(0);
        // Row 0 was made current just before, because Up leaves the list only from its first row.
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(list, u"customerSearch"_s));
    }

    // Follows the Tab order through the whole screen: search, both chips, list, add button.
    // Putting a new control between them changes the number of Tabs needed here.
    void debtFilterAndAddingFromTheKeyboard()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        const QString budi = f.addCustomer(u"Budi"_s);
        f.sell(budi, 90000, 0);
        f.addCustomer(u"Andi"_s);

        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(list, u"customerSearch"_s));
        QTRY_COMPARE(part<RowListView>(list, u"customerList"_s)->rowCount(), 3);

        // Tab walks the chips; Enter on "Berutang" turns the filter on.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 part<ChoiceChips>(list, u"customerFilter"_s)->chips().at(0));
        press(Qt::Key_Tab);
        QPushButton *debtChip = part<ChoiceChips>(list, u"customerFilter"_s)->chips().at(1);
        QCOMPARE(QApplication::focusWidget(), debtChip);
        press(Qt::Key_Return);
        QVERIFY(list->isDebtFilterOn());
        // Budi owes 90.000 and Bu Sari 55.000, so the larger debt comes first and the total is
        // 145.000. Andi owes nothing and is left out.
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"Budi"_s, u"Bu Sari"_s}));
        QCOMPARE(bannerText(list, u"receivablesTotal"_s), u"Rp 145.000"_s);

        // On into the list, and past it to the add button.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<RowListView>(list, u"customerList"_s));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<FloatingAddButton>(list, u"addCustomer"_s));

        // The add dialog opens with the cursor in "Nama"; Enter in a field
        // saves nothing, Tab reaches "Simpan".
        press(Qt::Key_Return);
        AddCustomerDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.topDialog<AddCustomerDialog>()));
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(dialog, u"customerName"_s));
        type(u"Citra"_s);
        press(Qt::Key_Tab);
        type(u"0813 2222"_s);
        press(Qt::Key_Return);
        // As with the repayment, the dialog counts as still open only after pending work has had
        // its chance to finish.
        QVERIFY(f.settle());
        QCOMPARE(f.topDialog<AddCustomerDialog>(), dialog);
        // Tabs on until the save button has the focus, so the test does not depend on how many
        // controls lie between it and the phone field.
        while (QApplication::focusWidget() != part<PrimaryButton>(dialog, u"saveButton"_s)) {
            // Ends the test if the focus leaves the dialog, where further Tabs and the Enter below
            // would act on something else.
            QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
            press(Qt::Key_Tab);
        }
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog<AddCustomerDialog>());

        // Back to all customers: the new one is listed.
        part<ChoiceChips>(list, u"customerFilter"_s)->chips().at(0)->setFocus();
        // Space presses a chip just as Enter did above.
        press(Qt::Key_Space);
        QVERIFY(!list->isDebtFilterOn());
        // Citra was added while the filter was on and owes nothing, so she can show up only now
        // that everyone is listed again.
        QTRY_COMPARE(titles(part<RowListView>(list, u"customerList"_s)),
                     (QStringList{u"Andi"_s, u"Bu Sari"_s, u"Budi"_s, u"Citra"_s}));
    }
};

QTEST_MAIN(TestCustomerScreens)
#include "tst_customer_screens.moc"
