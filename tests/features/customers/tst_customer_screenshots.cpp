// Renders the customer screens over a small shop, as the program draws them,
// to PNG files in the build tree (screenshots/) for a look by eye.
#include "customer_fixture.h"
#include "support/screen_settle.h"
#include "support/screenshot.h"

#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/customers/debt_payment_dialog.h"
#include "features/customers/row_list_view.h"
#include "ui/app_theme.h"
#include "ui/choice_chips.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Sells take the total, then the amount paid. Bu Sari is left owing 55,000 + 30,500 = 85,500, Pak
// Budi 150,000 and Citra 18,000; Dewi and Eko owe nothing, and Fajar ends 5,000 in credit (40,000
// - 45,000). The row counts that screens() waits for, 6 customers and 3 debtors, come from these
// figures, so a change here must be carried over there.
QString fillShop(CustomerFixture &f)
{
    await(f.context->database().run([](SQLite::Database &db) {
        db.exec("INSERT INTO settings (key, value) VALUES ('store_name', 'Warung Bu Sari')");
    }));
    const QString sari = f.addCustomer(u"Bu Sari Wulandari"_s, u"0812-3456-7890"_s,
                                       u"Langganan sejak 2019, ambil tiap Senin"_s);
    f.sell(sari, 120000, 120000, PaymentMethod::cash);
    f.sell(sari, 75000, 20000);
    f.sell(sari, 48000, 48000, PaymentMethod::qris);
    f.sell(sari, 30500, 0);
    const QString budi = f.addCustomer(u"Pak Budi Santoso"_s, u"0857 1122 3344"_s);
    f.sell(budi, 210000, 60000);
    f.sell(budi, 64000, 64000, PaymentMethod::edc);
    const QString citra = f.addCustomer(u"Citra Lestari"_s);
    f.sell(citra, 18000, 0);
    f.addCustomer(u"Dewi Anggraini"_s, u"0819 8765 4321"_s);
    const QString eko = f.addCustomer(u"Eko Prasetyo"_s, u"0878 5555 1212"_s);
    f.sell(eko, 52000, 52000, PaymentMethod::cash);
    const QString fajar = f.addCustomer(u"Fajar Nugroho"_s);
    f.sell(fajar, 40000, 0);
    await(f.customers().recordDebtPayment(45000, fajar)); // paid more than owed
    return sari;
}

} // namespace

class TestCustomerScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // The suffix becomes the end of each file name, so the narrow run does not overwrite the
    // pictures of the wide one.
    void screens_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("wide") << QSize(1280, 800) << u"wide"_s;
        QTest::newRow("narrow") << QSize(480, 800) << u"narrow"_s;
    }

    void screens()
    {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        CustomerFixture f(size);
        const QString sari = fillShop(f);

        // The list fills after the push, so the picture has to wait until all six customers have
        // rows.
        auto *list = f.push(new CustomerListScreen(*f.context, *f.navigator));
        QTRY_COMPARE(part<RowListView>(list, u"customerList"_s)->rowCount(), 6);
        shoot(f, u"customers_list_"_s + suffix);

        list->setDebtFilter(true);
        // Only Bu Sari, Pak Budi and Citra still owe. Fajar's credit of 5,000 must not count as a
        // debt, or a fourth row would show.
        QTRY_COMPARE(part<RowListView>(list, u"customerList"_s)->rowCount(), 3);
        shoot(f, u"customers_debtors_"_s + suffix);

        // The "Berutang" chip reached with Tab, as a keyboard user sees it.
        part<QLineEdit>(list, u"customerSearch"_s)->setFocus(Qt::TabFocusReason);
        // Two Tabs from the search field must end on the second chip. A new focusable widget
        // between the two would stop the test at the comparison below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<ChoiceChips>(list, u"customerFilter"_s)->chips().at(1));
        shoot(f, u"customers_chip_focus_"_s + suffix);

        auto *detail = f.push(new CustomerDetailScreen(*f.context, *f.navigator, sari));
        // The detail screen loads its customer after it is pushed; a picture taken at once could
        // miss the purchases and the debt.
        QTRY_VERIFY(detail->isLoaded());
        shoot(f, u"customers_detail_"_s + suffix);

        part<QPushButton>(detail, u"recordPayment"_s)->click();
        QTRY_VERIFY(f.topDialog<DebtPaymentDialog>());
        shoot(f, u"customers_payment_"_s + suffix);
    }
};

QTEST_MAIN(TestCustomerScreenshots)
#include "tst_customer_screenshots.moc"
