#include "ui/app_theme.h"
#include "ui/kasir_app_bar.h"
#include "ui/key_badge.h"
#include "ui/material_icon.h"
#include "ui/primary_button.h"
#include "ui/qty_stepper.h"
#include "ui/secondary_button.h"
#include "ui/summary_row.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// Equal but for the rounding of premultiplied alpha.
bool sameColour(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 &&
           qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void stepperProposesNeighbours_data();
    void stepperProposesNeighbours();
    void stepperKeepsNoStateOfItsOwn();
    void primaryButtonEnabledExactlyWithAction();
    void secondaryButtonShowsIconLabelBadge();
    void summaryRowFormatsRupiah_data();
    void summaryRowFormatsRupiah();
    void appBarStartsWithSyncSign();
    void keyBadgeSizesToText();
    void iconFontDrawsLigatures();
};

void TestWidgets::stepperProposesNeighbours_data()
{
    QTest::addColumn<int>("qty");
    QTest::addColumn<bool>("minusEnabled");
    QTest::addColumn<int>("afterMinus");
    QTest::addColumn<int>("afterPlus");

    QTest::newRow("one") << 1 << true << 0 << 2;
    QTest::newRow("zero") << 0 << false << -1 << 1;
    QTest::newRow("negative") << -3 << false << -1 << -2;
    QTest::newRow("no upper limit") << 999 << true << 998 << 1000;
}

void TestWidgets::stepperProposesNeighbours()
{
    QFETCH(int, qty);
    QFETCH(bool, minusEnabled);
    QFETCH(int, afterMinus);
    QFETCH(int, afterPlus);

    QList<int> proposed;
    QtyStepper stepper(qty, [&proposed](int value) { proposed.append(value); });
    QCOMPARE(stepper.minusButton()->isEnabled(), minusEnabled);
    QCOMPARE(stepper.findChild<QLabel *>(u"qtyValue"_s)->text(), QString::number(qty));

    QTest::mouseClick(stepper.minusButton(), Qt::LeftButton);
    QTest::mouseClick(stepper.plusButton(), Qt::LeftButton);
    if (minusEnabled)
        QCOMPARE(proposed, (QList<int>{afterMinus, afterPlus}));
    else
        QCOMPARE(proposed, (QList<int>{afterPlus}));
    QCOMPARE(stepper.minusButton()->size(), QSize(44, 44));
    QCOMPARE(stepper.plusButton()->size(), QSize(44, 44));
}

void TestWidgets::stepperKeepsNoStateOfItsOwn()
{
    QtyStepper stepper(1);
    QSignalSpy requested(&stepper, &QtyStepper::qtyRequested);
    QTest::mouseClick(stepper.plusButton(), Qt::LeftButton);
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).toInt(), 2);
    // Only the owner changes what it shows.
    QCOMPARE(stepper.qty(), 1);
    QCOMPARE(stepper.findChild<QLabel *>(u"qtyValue"_s)->text(), u"1"_s);

    stepper.setQty(0);
    QVERIFY(!stepper.minusButton()->isEnabled());
    stepper.setQty(1);
    QVERIFY(stepper.minusButton()->isEnabled());
}

void TestWidgets::primaryButtonEnabledExactlyWithAction()
{
    int runs = 0;
    PrimaryButton button(u"Selesai"_s);
    button.resize(300, PrimaryButton::kHeight);
    QVERIFY(!button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 0);

    // Disabled is drawn in the same green at 40 %.
    const QImage faded = button.grab().toImage();
    const QColor fadedFill = faded.pixelColor(8, PrimaryButton::kHeight / 2);
    QCOMPARE(fadedFill.alpha(), qRound(0.4 * 255));
    QVERIFY(sameColour(fadedFill, AppTheme::color(AppTheme::kGreen)));

    button.setAction([&runs] { ++runs; });
    QVERIFY(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(button.height(), 56);
    const QColor fill = button.grab().toImage().pixelColor(8, PrimaryButton::kHeight / 2);
    QCOMPARE(fill.alpha(), 255);

    button.setAction({});
    QVERIFY(!button.isEnabled());
    button.setLabel(u"Menyimpan…"_s);
    QCOMPARE(button.label(), u"Menyimpan…"_s);
}

void TestWidgets::secondaryButtonShowsIconLabelBadge()
{
    int runs = 0;
    SecondaryButton hold(u"Tahan"_s, [&runs] { ++runs; });
    hold.setIconName(u"pause"_s);
    hold.setKeyBadge(u"F9"_s);
    QVERIFY(hold.isEnabled());
    QVERIFY(hold.keyBadge());
    QCOMPARE(hold.keyBadge()->keyText(), u"F9"_s);
    QTest::mouseClick(&hold, Qt::LeftButton);
    QCOMPARE(runs, 1);

    SecondaryButton idle(u"Tahan"_s);
    QVERIFY(!idle.isEnabled());
    hold.setKeyBadge(QString());
    QVERIFY(!hold.keyBadge());
}

void TestWidgets::summaryRowFormatsRupiah_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << qint64(0) << u"Rp 0"_s;
    QTest::newRow("thousands") << qint64(1234567) << u"Rp 1.234.567"_s;
    QTest::newRow("negative") << qint64(-2500) << u"-Rp 2.500"_s;
}

void TestWidgets::summaryRowFormatsRupiah()
{
    QFETCH(qint64, amount);
    QFETCH(QString, shown);
    SummaryRow row(u"Total"_s, amount, true);
    QCOMPARE(row.labelText(), u"Total"_s);
    QCOMPARE(row.amountText(), shown);

    SummaryRow plain(u"Subtotal"_s, 0);
    plain.setAmount(amount);
    QCOMPARE(plain.amountText(), shown);
    // The emphasised row is larger and bold.
    const auto *big = row.findChild<QLabel *>(u"summaryAmount"_s);
    const auto *small = plain.findChild<QLabel *>(u"summaryAmount"_s);
    QVERIFY(big->sizeHint().height() > small->sizeHint().height());
}

void TestWidgets::appBarStartsWithSyncSign()
{
    KasirAppBar bar(u"Kasir"_s);
    int clicks = 0;
    QToolButton *held = bar.addAction(u"pause"_s, u"Keranjang ditahan (F4)"_s, [&] { ++clicks; });
    bar.addAction(u"switch_account"_s, u"Ganti Pengguna"_s, {});
    QCOMPARE(bar.height(), 56);
    QCOMPARE(bar.title(), u"Kasir"_s);
    const QList<QWidget *> actions = bar.actionWidgets();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0)->toolTip(), u"Tersinkron"_s);
    QCOMPARE(actions.at(1)->toolTip(), u"Keranjang ditahan (F4)"_s);
    QCOMPARE(actions.at(2)->toolTip(), u"Ganti Pengguna"_s);
    QTest::mouseClick(held, Qt::LeftButton);
    QCOMPARE(clicks, 1);

    bar.resize(400, 56);
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(2, 2).rgb() & 0xFFFFFF,
             QColor::fromRgba(AppTheme::kNavy).rgb() & 0xFFFFFF);
}

void TestWidgets::keyBadgeSizesToText()
{
    KeyBadge f1(u"F1"_s);
    KeyBadge enter(u"Enter"_s);
    KeyBadge shifted(u"F1"_s, 8);
    QVERIFY(enter.sizeHint().width() > f1.sizeHint().width());
    QCOMPARE(shifted.sizeHint().width(), f1.sizeHint().width() + 8);
    QCOMPARE(f1.keyText(), u"F1"_s);
}

void TestWidgets::iconFontDrawsLigatures()
{
    // A known ligature draws one compact glyph; its name as plain text would
    // run far wider than the square.
    const QFontMetrics metrics(MaterialIcon::font(24));
    QVERIFY(metrics.horizontalAdvance(u"cloud_done"_s) <= 24);
    QVERIFY(metrics.horizontalAdvance(u"cloud_off"_s) <= 24);
    const QImage image = MaterialIcon::pixmap(u"cloud_done"_s, 24, Qt::black, 1).toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y).alpha() > 128;
    QVERIFY(inked > 60);
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
