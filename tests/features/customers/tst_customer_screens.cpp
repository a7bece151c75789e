#include <QTest>
class TestCustomerScreens : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TestCustomerScreens)
#include "tst_customer_screens.moc"
