// The customer list, a customer's page, repayments and reminders, through the
// real screens over a real database file.
#include "customer_fixture.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "support/refused_writes.h"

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

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

QStringList titles(const RowListView *list)
{
    QStringList out;
    for (const ListRow &row : list->rows())
        out << row.title;
    return out;
}

QStringList trailing(const RowListView *list)
{
    QStringList out;
    for (const ListRow &row : list->rows())
        out << row.trailing;
    return out;
}

CustomerDetailScreen *openDetail(CustomerFixture &f, const QString &id)
{
    auto *detail = f.push(new CustomerDetailScreen(*f.context, *f.navigator, id));
    if (!QTest::qWaitFor([&] { return detail->isLoaded(); }, 5000))
        qWarning("the customer's page did not load");
    return detail;
}

DebtPaymentDialog *openPayment(CustomerFixture &f, CustomerDetailScreen *detail)
{
    QTest::mouseClick(detail->payButton(), Qt::LeftButton);
    DebtPaymentDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = f.topDialog<DebtPaymentDialog>()) != nullptr; },
                         5000))
        qWarning("the repayment dialog did not open");
    return dialog;
}

void replaceAmount(DebtPaymentDialog *dialog, const QString &typed)
{
    dialog->amountField()->selectAll();
    QTest::keyClick(dialog->amountField(), Qt::Key_Backspace);
    QTest::keyClicks(dialog->amountField(), typed);
}

} // namespace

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
        f.sell(sari, 30000, 30000, PaymentMethod::cash);

        CustomerDetailScreen *detail = openDetail(f, sari);
        QCOMPARE(detail->appBar()->title(), u"Bu Sari"_s);
        QCOMPARE(detail->debtText(), u"Hutang: Rp 55.000"_s);
        QVERIFY(detail->payButton()->isVisible());

        DebtPaymentDialog *dialog = openPayment(f, detail);
        QVERIFY(dialog);
        // Filled in with what is owed, as plain digits, with the cursor there.
        QCOMPARE(dialog->amountField()->text(), u"55000"_s);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->amountField());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

        QTRY_COMPARE(detail->debtText(), u"Hutang: Rp 0"_s);
        QVERIFY(!detail->payButton()->isVisible());
        QVERIFY(!detail->reminderButton()->isVisible());
        QCOMPARE(f.ledgerOf(sari), (QList<qint64>{55000, -55000}));
        QCOMPARE(f.debtOf(sari), 0);
    }

    void largerRepaymentLeavesANegativeBalance()
    {
        CustomerFixture f;
        const QString budi = f.addCustomer(u"Pak Budi"_s);
        f.sell(budi, 30000, 0);
        CustomerDetailScreen *detail = openDetail(f, budi);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        replaceAmount(dialog, u"50000"_s);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(detail->debtText(), u"Hutang: -Rp 20.000"_s);
        QVERIFY(!detail->payButton()->isVisible());
        QCOMPARE(f.ledgerOf(budi), (QList<qint64>{30000, -50000}));
    }

    void emptyOrZeroRepaymentWritesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("zero") << u"0"_s;
        QTest::newRow("letters are dropped") << u"abc"_s;
    }

    void emptyOrZeroRepaymentWritesNothing()
    {
        QFETCH(QString, typed);
        CustomerFixture f;
        const QString citra = f.addCustomer(u"Citra"_s);
        f.sell(citra, 18000, 0);
        CustomerDetailScreen *detail = openDetail(f, citra);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        replaceAmount(dialog, typed);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.topDialog<DebtPaymentDialog>());
        QVERIFY(f.settle());
        QCOMPARE(f.ledgerOf(citra), QList<qint64>{18000});
        QCOMPARE(detail->debtText(), u"Hutang: Rp 18.000"_s);
        QVERIFY(detail->payButton()->isVisible());
    }

    void failedRepaymentSaysSoAndKeepsTheAmount()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        CustomerDetailScreen *detail = openDetail(f, sari);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        replaceAmount(dialog, u"25000"_s);

        refuseWrites(f.context->database(), {.table = CustomerDebtPaymentsTable::kName,
                                             .message = u"database or disk is full"_s});
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.message(), u"Gagal menyimpan pembayaran: database or disk is full"_s);
        // Still open, with the amount, ready to try again.
        QCOMPARE(f.topDialog<DebtPaymentDialog>(), dialog);
        QCOMPARE(dialog->amountField()->text(), u"25000"_s);
        QVERIFY(dialog->saveButton()->isEnabled());
        QCOMPARE(detail->debtText(), u"Hutang: Rp 55.000"_s);
        QCOMPARE(f.ledgerOf(sari), QList<qint64>{55000});

        allowWrites(f.context->database());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(detail->debtText(), u"Hutang: Rp 30.000"_s);
        QVERIFY(!f.topDialog<DebtPaymentDialog>());
        QVERIFY(detail->payButton()->isVisible());
    }

    void repaymentCountsACreditSaleMadeMeanwhile()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        CustomerDetailScreen *detail = openDetail(f, sari);
        QCOMPARE(detail->history()->rowCount(), 1);
        DebtPaymentDialog *dialog = openPayment(f, detail);
        QCOMPARE(dialog->amountField()->text(), u"55000"_s);

        // While the dialog is open, another credit sale for her is committed.
        f.sell(sari, 12000, 2000);
        QSignalSpy shown(detail, &CustomerDetailScreen::debtShown);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

        // Every balance the page shows from then on is what she owes now,
        // never the 0 the page would expect from what it had read.
        QTRY_COMPARE(detail->history()->rowCount(), 2);
        QVERIFY(f.settle());
        QVERIFY(!shown.isEmpty());
        for (const QList<QVariant> &signal : std::as_const(shown))
            QCOMPARE(signal.at(0).toLongLong(), 10000);
        QCOMPARE(detail->debtText(), u"Hutang: Rp 10.000"_s);
        QVERIFY(detail->payButton()->isVisible());
        QCOMPARE(f.debtOf(sari), 10000);
    }

    void pageShowsTheCustomerAndHistory()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s, u"0812-3456"_s, u"Langganan"_s);
        const QString lunch = f.sell(sari, 25000, 25000, PaymentMethod::qris);
        const QString credit = f.sell(sari, 40000, 0);
        f.sell(std::nullopt, 9000, 9000, PaymentMethod::cash);
        CustomerDetailScreen *detail = openDetail(f, sari);
        QCOMPARE(detail->phoneText(), u"0812-3456"_s);
        QCOMPARE(detail->noteText(), u"Langganan"_s);
        QCOMPARE(detail->pointsText(), u"6 poin"_s);
        QCOMPARE(detail->historyStateText(), QString());
        const QList<ListRow> rows = detail->history()->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).key, credit);
        QCOMPARE(rows.at(0).title, u"INV-002"_s);
        QVERIFY(rows.at(0).subtitle.endsWith(u" · Utang"_s));
        QCOMPARE(rows.at(0).trailing, u"Rp 40.000"_s);
        QCOMPARE(rows.at(1).key, lunch);
        QVERIFY(rows.at(1).subtitle.endsWith(u" · QRIS"_s));

        // No phone, no note, no sales, no debt.
        const QString dewi = f.addCustomer(u"Dewi"_s);
        CustomerDetailScreen *empty = openDetail(f, dewi);
        QCOMPARE(empty->phoneText(), QString());
        QCOMPARE(empty->noteText(), QString());
        QCOMPARE(empty->historyStateText(), u"Belum ada transaksi."_s);
        QCOMPARE(empty->debtText(), u"Hutang: Rp 0"_s);
        QVERIFY(!empty->payButton()->isVisible());

        auto *missing = f.push(new CustomerDetailScreen(*f.context, *f.navigator, u"none"_s));
        QTRY_COMPARE(missing->stateText(), u"Pelanggan tidak ditemukan."_s);
        QCOMPARE(missing->appBar()->title(), u"Pelanggan"_s);
    }

    void reminderCarriesTheAmountAndTheNormalisedPhone()
    {
        CustomerFixture f;
        await(f.context->settingsRepository().set(u"store_name"_s, u"Warung Makmur"_s));
        const QString sari = f.addCustomer(u"Bu Sari"_s, u"0812-3456-7890"_s);
        f.sell(sari, 75000, 20000);
        CustomerDetailScreen *detail = openDetail(f, sari);
        QVERIFY(detail->reminderButton()->isVisible());
        QTest::mouseClick(detail->reminderButton(), Qt::LeftButton);

        QCOMPARE(f.platform.urlOpener->opened.size(), 1);
        const QUrl link = f.platform.urlOpener->opened.first();
        QCOMPARE(link.scheme(), u"https"_s);
        QCOMPARE(link.host(), u"wa.me"_s);
        QCOMPARE(link.path(), u"/6281234567890"_s);
        const QString text = QUrlQuery(link).queryItemValue(u"text"_s, QUrl::FullyDecoded);
        QVERIFY2(text.contains(u"Bu Sari"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Rp 55.000"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Warung Makmur"_s), qPrintable(text));
        QVERIFY(f.message().isEmpty());

        // When the browser cannot be reached, the owner is told.
        f.platform.urlOpener->answer = false;
        QTest::mouseClick(detail->reminderButton(), Qt::LeftButton);
        QCOMPARE(f.message(), u"Gagal: Tidak bisa membuka WhatsApp"_s);
    }

    void reminderOnlyWithAPhoneAndADebt_data()
    {
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<qint64>("unpaid");
        QTest::addColumn<bool>("offered");
        QTest::newRow("phone and debt")
            << std::optional<QString>(u"0857"_s) << qint64(5000) << true;
        QTest::newRow("no phone") << std::optional<QString>() << qint64(5000) << false;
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
        f.sell(id, 20000, 20000 - unpaid);
        CustomerDetailScreen *detail = openDetail(f, id);
        QCOMPARE(detail->reminderButton()->isVisible(), offered);
    }

    void listShowsCustomersWithPointsAndAddsNewOnes()
    {
        CustomerFixture f;
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(list->stateText(), u"Belum ada pelanggan."_s);
        QVERIFY(list->addButton()->isVisible());

        const QString budi = f.addCustomer(u"Budi"_s, u"0812 111"_s);
        f.addCustomer(u"andi"_s);
        f.sell(budi, 25000, 25000, PaymentMethod::cash);
        QTRY_COMPARE(titles(list->list()), (QStringList{u"Budi"_s, u"andi"_s}));
        QTRY_COMPARE(trailing(list->list()), (QStringList{u"2 poin"_s, u"0 poin"_s}));
        QCOMPARE(list->list()->rows().first().subtitle, u"0812 111"_s);
        QCOMPARE(list->stateText(), QString());

        // Search by part of a name in another case, or by part of the phone.
        QTest::keyClicks(list->searchField(), u"BUD"_s);
        QTRY_COMPARE(titles(list->list()), QStringList{u"Budi"_s});
        list->searchField()->clear();
        QTest::keyClicks(list->searchField(), u"111"_s);
        QTRY_COMPARE(titles(list->list()), QStringList{u"Budi"_s});
        list->searchField()->clear();
        QTRY_COMPARE(list->list()->rowCount(), 2);

        // The add button: the new customer appears through the live list.
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        AddCustomerDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.topDialog<AddCustomerDialog>()));
        QTest::keyClicks(dialog->nameField(), u"Citra"_s);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(titles(list->list()), (QStringList{u"Budi"_s, u"Citra"_s, u"andi"_s}));
        QVERIFY(f.message().isEmpty());
    }

    void listOpensWithAnEmptySearch()
    {
        CustomerFixture f;
        f.addCustomer(u"Budi"_s);
        f.context->customerSearch().setText(u"zz"_s); // left by the picker
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QCOMPARE(list->searchField()->text(), QString());
        QTRY_COMPARE(titles(list->list()), QStringList{u"Budi"_s});
    }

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
        await(f.customers().recordDebtPayment(9000, lebih));
        f.sell(f.addCustomer(u"Tunai"_s), 50000, 0, PaymentMethod::cash);

        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(list->list()->rowCount(), 6);
        QCOMPARE(list->totalText(), QString());

        // The "Berutang" chip, as a person clicks it.
        QPushButton *chip = list->filterChips()->chips().at(1);
        QCOMPARE(chip->text(), u"Berutang"_s);
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(list->isDebtFilterOn());
        QTRY_COMPARE(titles(list->list()), (QStringList{u"Bu Sari"_s, u"Andi"_s, u"Pak Budi"_s}));
        QCOMPARE(trailing(list->list()),
                 (QStringList{u"Rp 55.000"_s, u"Rp 20.000"_s, u"Rp 3.000"_s}));
        QCOMPARE(list->totalText(), u"Rp 78.000"_s);
        QCOMPARE(list->debtorCountText(), u"3 pelanggan"_s);

        // The search narrows the rows; the total stays the shop's.
        QTest::keyClicks(list->searchField(), u"085"_s);
        QTRY_COMPARE(titles(list->list()), QStringList{u"Pak Budi"_s});
        QCOMPARE(list->totalText(), u"Rp 78.000"_s);
        list->searchField()->clear();

        // Live: a repayment elsewhere moves the rows and the total.
        await(f.customers().recordDebtPayment(50000, sari));
        QTRY_COMPARE(titles(list->list()), (QStringList{u"Andi"_s, u"Bu Sari"_s, u"Pak Budi"_s}));
        QCOMPARE(list->totalText(), u"Rp 28.000"_s);

        // Opening a debtor from the filtered list.
        list->list()->rowActivated(1);
        auto *detail = qobject_cast<CustomerDetailScreen *>(f.navigator->currentScreen());
        QTRY_VERIFY(detail && detail->isLoaded());
        QCOMPARE(detail->debtText(), u"Hutang: Rp 5.000"_s);

        // Back to everyone.
        f.navigator->pop(detail);
        QTest::mouseClick(list->filterChips()->chips().at(0), Qt::LeftButton);
        QTRY_COMPARE(list->list()->rowCount(), 6);
        QCOMPARE(list->totalText(), QString());
    }

    void debtFilterWithNobodyOwing()
    {
        CustomerFixture f;
        f.addCustomer(u"Budi"_s);
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        list->setDebtFilter(true);
        QTRY_COMPARE(list->stateText(), u"Tidak ada pelanggan yang berutang."_s);
        QCOMPARE(list->totalText(), u"Rp 0"_s);
    }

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
        await(f.context->database().run([](SQLite::Database &db) {
            db.exec("ALTER TABLE customers RENAME TO customers_old");
        }));
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        list->setDebtFilter(debtOnly);
        QTRY_VERIFY2(list->stateText().startsWith(u"Gagal memuat pelanggan: "_s),
                     qPrintable(list->stateText()));
    }

    void keyboardAlone()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        f.addCustomer(u"Budi"_s);
        f.addCustomer(u"Sarinah"_s);

        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        // The search has the cursor when the screen opens.
        QTRY_COMPARE(QApplication::focusWidget(), list->searchField());
        type(u"sari"_s);
        QTRY_COMPARE(titles(list->list()), (QStringList{u"Bu Sari"_s, u"Sarinah"_s}));

        // Down into the list, Enter opens the customer.
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list->list());
        QCOMPARE(list->list()->currentRow(), 0);
        press(Qt::Key_Return);
        CustomerDetailScreen *detail = nullptr;
        QTRY_VERIFY((detail = qobject_cast<CustomerDetailScreen *>(f.navigator->currentScreen())));
        QTRY_VERIFY(detail->isLoaded());

        // "Catat Pembayaran" has the focus; Enter opens the dialog.
        QTRY_COMPARE(QApplication::focusWidget(), detail->payButton());
        press(Qt::Key_Return);
        DebtPaymentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.topDialog<DebtPaymentDialog>()));
        QTRY_COMPARE(QApplication::focusWidget(), dialog->amountField());
        // The amount owed is selected: typing replaces it. Enter there saves
        // nothing; Tab reaches "Simpan" and Enter presses it.
        type(u"20000"_s);
        press(Qt::Key_Return);
        QVERIFY(f.settle());
        QCOMPARE(f.topDialog<DebtPaymentDialog>(), dialog);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->saveButton());
        press(Qt::Key_Return);
        QTRY_COMPARE(detail->debtText(), u"Hutang: Rp 35.000"_s);
        QCOMPARE(f.debtOf(sari), 35000);

        // Esc goes back to the list, with the search as it was.
        QTRY_VERIFY(!f.topDialog<DebtPaymentDialog>());
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->currentScreen(), list);
        QCOMPARE(list->searchField()->text(), u"sari"_s);
        // Up from the first row returns to the search.
        list->list()->setFocus();
        list->list()->setCurrentRow(0);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), list->searchField());
    }

    void debtFilterAndAddingFromTheKeyboard()
    {
        CustomerFixture f;
        const QString sari = f.addCustomer(u"Bu Sari"_s);
        f.sell(sari, 75000, 20000);
        const QString budi = f.addCustomer(u"Budi"_s);
        f.sell(budi, 90000, 0);
        f.addCustomer(u"Andi"_s);

        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(QApplication::focusWidget(), list->searchField());
        QTRY_COMPARE(list->list()->rowCount(), 3);

        // Tab walks the chips; Enter on "Berutang" turns the filter on.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list->filterChips()->chips().at(0));
        press(Qt::Key_Tab);
        QPushButton *debtChip = list->filterChips()->chips().at(1);
        QCOMPARE(QApplication::focusWidget(), debtChip);
        press(Qt::Key_Return);
        QVERIFY(list->isDebtFilterOn());
        QTRY_COMPARE(titles(list->list()), (QStringList{u"Budi"_s, u"Bu Sari"_s}));
        QCOMPARE(list->totalText(), u"Rp 145.000"_s);

        // On into the list, and past it to the add button.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list->list());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list->addButton());

        // The add dialog opens with the cursor in "Nama"; Enter in a field
        // saves nothing, Tab reaches "Simpan".
        press(Qt::Key_Return);
        AddCustomerDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.topDialog<AddCustomerDialog>()));
        QTRY_COMPARE(QApplication::focusWidget(), dialog->nameField());
        type(u"Citra"_s);
        press(Qt::Key_Tab);
        type(u"0813 2222"_s);
        press(Qt::Key_Return);
        QVERIFY(f.settle());
        QCOMPARE(f.topDialog<AddCustomerDialog>(), dialog);
        while (QApplication::focusWidget() != dialog->saveButton()) {
            QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
            press(Qt::Key_Tab);
        }
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog<AddCustomerDialog>());

        // Back to all customers: the new one is listed.
        list->filterChips()->chips().at(0)->setFocus();
        press(Qt::Key_Space);
        QVERIFY(!list->isDebtFilterOn());
        QTRY_COMPARE(titles(list->list()),
                     (QStringList{u"Andi"_s, u"Bu Sari"_s, u"Budi"_s, u"Citra"_s}));
    }
};

QTEST_MAIN(TestCustomerScreens)
#include "tst_customer_screens.moc"
