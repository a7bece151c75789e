/*
 * Checks the shared widgets one at a time: simulated clicks, keys and a paste drive them, and
 * their state, signals or drawn pixels are read back. Slots with a _data partner run once per row,
 * the others once, all after the light theme has been applied. Widgets are local to the slot that
 * builds them, while the application's theme, its clipboard and pictures already decoded outlive a
 * slot. The tile view is tested through a small subclass that counts the tiles it makes. The
 * picture tests let background decodes settle before they judge the final state.
 */
#include "core/money_text.h"
#include "support/money_texts.h"
#include "support/picture_barrier.h"
#include "support/std_metatypes.h"
#include "ui/amount_field.h"
#include "ui/app_theme.h"
#include "ui/image_box.h"
#include "ui/kasir_app_bar.h"
#include "ui/key_badge.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/program_icon.h"
#include "ui/qty_stepper.h"
#include "ui/secondary_button.h"
#include "ui/status_sign.h"
#include "ui/summary_row.h"
#include "ui/toggle_switch.h"
#include "ui/virtual_tile_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// Equal but for the rounding of premultiplied alpha.
bool sameColour(const QColor &a, const QColor &b)
{
    // Alpha is not compared. At alpha 102 a channel of 101 is stored premultiplied as 40 and comes
    // back as 100, so an exact comparison would fail on a correct colour.
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 &&
           qAbs(a.blue() - b.blue()) <= 2;
}

// Plain labelled tiles over a list of keys; counts the tiles it made.
class LabelTiles : public VirtualTileView
{
public:
    using VirtualTileView::VirtualTileView;

    // The keys in list order; updateTile() looks up its text here by index, so this must match
    // what setKeys() was given.
    QList<QString> items;
    int made = 0;

    // Hides QWidget::show(), which is why the tests write view.QWidget::show() to put the window
    // on screen.
    void show(QList<QString> keys)
    {
        // Stored before setKeys(), which may lay out tiles and so read items through updateTile().
        // The copy must also come before the move empties keys.
        items = keys;
        setKeys(std::move(keys));
    }

protected:
    QWidget *createTile(int) override
    {
        // Counts creations only, so a reused tile leaves the number alone. The index is ignored
        // because updateTile() sets the text.
        ++made;
        return new QLabel(viewport());
    }
    void updateTile(QWidget *tile, int index) override
    {
        // The cast holds because createTile() makes nothing but QLabels.
        static_cast<QLabel *>(tile)->setText(items.at(index));
    }
};

// Keys count from zero: keysUpTo(3) gives k0, k1, k2, so the last of 10000 is k9999.
QList<QString> keysUpTo(int count)
{
    QList<QString> keys;
    for (int i = 0; i < count; ++i)
        keys << u"k"_s + QString::number(i);
    return keys;
}

// Returns the path of the written file, or an empty string if saving failed, which callers check.
// The image format follows from the suffix of the name.
QString writePicture(const QTemporaryDir &dir, const QString &name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

} // namespace

// Qt Test finds a data slot by its name plus _data, so the two need not be declared next to each
// other.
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
    void amountFieldReadsAsEveryEntrance_data();
    void amountFieldReadsAsEveryEntrance();
    void amountFieldTypedKeyByKey();
    void summaryRowFormatsRupiah();
    void appBarStartsWithSyncSign();
    void appBarSignFollowsTheWindow();
    void keyBadgeSizesToText();
    void iconFontDrawsLigatures();
    void programIconIsTheTillOnNavyAtEverySize();
    void tileViewMakesOnlyTheTilesInView_data();
    void tileViewMakesOnlyTheTilesInView();
    void tileViewKeepsTilesOfItemsStillListed();
    void backgroundDecodeShowsThePictureOrThePlaceholder_data();
    void backgroundDecodeShowsThePictureOrThePlaceholder();
    void backgroundDecodeOfAnOldPathIsDropped();
    void switchLeavesRoomForTheFocusRing();
};

void TestWidgets::stepperProposesNeighbours_data()
{
    // afterMinus is compared only where minusEnabled is true; the -1 in the rows for 0 and -3 is
    // just a filler.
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
    // The callback records proposals and never calls setQty(), so the stepper still stands at qty
    // for the second click: from 1 the list becomes 0, 2, not 0, 1.
    QtyStepper stepper(qty, [&proposed](int value) { proposed.append(value); });
    QCOMPARE(stepper.minusButton()->isEnabled(), minusEnabled);
    QCOMPARE(stepper.findChild<QLabel *>(u"qtyValue"_s)->text(), QString::number(qty));

    QTest::mouseClick(stepper.minusButton(), Qt::LeftButton);
    QTest::mouseClick(stepper.plusButton(), Qt::LeftButton);
    // A disabled button ignores the simulated click, so starting from 0 leaves the single proposal
    // 1.
    if (minusEnabled)
        QCOMPARE(proposed, (QList<int>{afterMinus, afterPlus}));
    else
        QCOMPARE(proposed, (QList<int>{afterPlus}));
    QCOMPARE(stepper.minusButton()->size(), QSize(44, 44));
    QCOMPARE(stepper.plusButton()->size(), QSize(44, 44));
}

void TestWidgets::stepperKeepsNoStateOfItsOwn()
{
    // Built without a callback, so the signal alone carries the proposal.
    QtyStepper stepper(1);
    QSignalSpy requested(&stepper, &QtyStepper::qtyRequested);
    QTest::mouseClick(stepper.plusButton(), Qt::LeftButton);
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).toInt(), 2);
    // Only the owner changes what it shows.
    QCOMPARE(stepper.qty(), 1);
    QCOMPARE(stepper.findChild<QLabel *>(u"qtyValue"_s)->text(), u"1"_s);

    // The minus button must follow setQty() in both directions: off at 0 and on again at 1.
    stepper.setQty(0);
    QVERIFY(!stepper.minusButton()->isEnabled());
    stepper.setQty(1);
    QVERIFY(stepper.minusButton()->isEnabled());
}

void TestWidgets::primaryButtonEnabledExactlyWithAction()
{
    int runs = 0;
    PrimaryButton button(u"Selesai"_s);
    // The button is never shown, so it gets its size by hand; the pixel probes below depend on it.
    button.resize(300, PrimaryButton::kHeight);
    QVERIFY(!button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 0);

    // Disabled is drawn in the same green at 40 %.
    const QImage faded = button.grab().toImage();
    // Half height is y 28 of 56, clear of the corners, and 8 px in is meant to hit bare fill
    // rather than the label.
    const QColor fadedFill = faded.pixelColor(8, PrimaryButton::kHeight / 2);
    // 0.4 × 255 is 102. The alpha is compared exactly, the colour with the tolerance of
    // sameColour().
    QCOMPARE(fadedFill.alpha(), qRound(0.4 * 255));
    QVERIFY(sameColour(fadedFill, AppTheme::color(AppTheme::kGreen)));

    button.setAction([&runs] { ++runs; });
    QVERIFY(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(button.height(), 56);
    const QColor fill = button.grab().toImage().pixelColor(8, PrimaryButton::kHeight / 2);
    QCOMPARE(fill.alpha(), 255);

    // An empty action takes the old one away and disables the button again; the label can still be
    // changed in that state.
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
    QVERIFY(hold.findChild<KeyBadge *>());
    QCOMPARE(hold.findChild<KeyBadge *>()->keyText(), u"F9"_s);
    QTest::mouseClick(&hold, Qt::LeftButton);
    QCOMPARE(runs, 1);

    SecondaryButton idle(u"Tahan"_s);
    QVERIFY(!idle.isEnabled());
    // An empty key text removes the badge. No event loop runs before the next line, so the badge
    // must leave the button's children at once; one merely waiting on deleteLater() would still be
    // found.
    hold.setKeyBadge(QString());
    QVERIFY(!hold.findChild<KeyBadge *>());
}

// Every way of writing an amount, pasted into an amount field: taken as every
// other entrance takes it (shown as its digits), or not taken at all; never
// the digits of a decimal or of a negative amount.
void TestWidgets::amountFieldReadsAsEveryEntrance_data()
{
    QTest::addColumn<QString>("text");
    // An empty optional marks text that is no amount at all, which differs from a value of 0. A
    // column type must be known to Qt's metatype system.
    QTest::addColumn<std::optional<qint64>>("value");
    for (const test::MoneyText &row : test::moneyTexts())
        QTest::newRow(row.tag) << row.text << row.value;
}

void TestWidgets::amountFieldReadsAsEveryEntrance()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, value);
    AmountField field;
    field.show();
    field.setFocus();
    // The spy is attached before the paste, or the signal sent during it would be missed.
    QSignalSpy tooLarge(&field, &AmountField::tooLarge);
    QGuiApplication::clipboard()->setText(text);
    // A real Ctrl+V goes through the field's key handling, which a call to setText() would bypass.
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    // A readable negative amount and unreadable text end alike: an empty field with the amount 0.
    // A pasted zero belongs to the first branch.
    if (value && *value >= 0) {
        QCOMPARE(field.amount(), *value);
        // Reading the shown text back must give the same amount, so what the field displays and
        // what the parser accepts cannot drift apart.
        QCOMPARE(money::read(field.text()).value, value);
    } else {
        QCOMPARE(field.text(), QString());
        QCOMPARE(field.amount(), 0);
    }
    // Only text that is too large raises the signal, and just once per paste; other refused text
    // leaves the field empty without it.
    const bool pastTheRange = money::read(text).problem == money::Reading::Problem::TooLarge;
    QCOMPARE(tooLarge.size(), pastTheRange ? 1 : 0);
}

// Typed by a person: a key that makes no amount does nothing, digits go where
// the cursor is, and a number that no longer fits stays at the last one that did.
void TestWidgets::amountFieldTypedKeyByKey()
{
    AmountField field;
    field.show();
    field.setFocus();
    // The keys 1, 5, 0, 0, 0 remain once the letter, comma, point and minus are refused, which
    // gives 15000.
    QTest::keyClicks(&field, u"1a5,0.0-0"_s);
    QCOMPARE(field.text(), u"15000"_s);
    // Home and Right put the cursor behind the 1, so typing 2 turns 15000 into 125000 and leaves
    // the cursor at 2.
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_Right);
    QTest::keyClicks(&field, u"2"_s);
    QCOMPARE(field.text(), u"125000"_s);
    QCOMPARE(field.cursorPosition(), 2);
    QSignalSpy tooLarge(&field, &AmountField::tooLarge);
    field.clear();
    // Nineteen nines exceed the largest qint64, 9223372036854775807, so the text stops at
    // eighteen. The other 25 - 18 = 7 keys each report tooLarge.
    QTest::keyClicks(&field, QString(25, u'9'));
    QCOMPARE(field.text(), QString(18, u'9'));
    QCOMPARE(tooLarge.size(), 7);
}

void TestWidgets::summaryRowFormatsRupiah_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("shown");
    // The casts matter: the type streamed into a row must match its column exactly, and a bare 0
    // would be an int.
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

    // The second row reaches the same amount through setAmount() instead of the constructor, so
    // both ways must format alike.
    SummaryRow plain(u"Subtotal"_s, 0);
    plain.setAmount(amount);
    QCOMPARE(plain.amountText(), shown);
    // The emphasised row is larger and bold.
    const auto *big = row.findChild<QLabel *>(u"summaryAmount"_s);
    const auto *small = plain.findChild<QLabel *>(u"summaryAmount"_s);
    // Size hints are compared because neither row is ever shown or laid out.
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
    // The bar brings the sync sign itself, so two added actions make three widgets: the sign
    // first, then the actions in the order they were added.
    const QList<QWidget *> actions = bar.actionWidgets();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0)->toolTip(), u"Tersinkron"_s);
    QCOMPARE(actions.at(1)->toolTip(), u"Keranjang ditahan (F4)"_s);
    QCOMPARE(actions.at(2)->toolTip(), u"Ganti Pengguna"_s);
    QTest::mouseClick(held, Qt::LeftButton);
    QCOMPARE(clicks, 1);

    bar.resize(400, 56);
    const QImage image = bar.grab().toImage();
    // The mask drops the alpha byte so that only red, green and blue are compared. The point (2,
    // 2) lies in the bar's corner, away from title and buttons.
    QCOMPARE(image.pixelColor(2, 2).rgb() & 0xFFFFFF,
             QColor::fromRgba(AppTheme::kNavy).rgb() & 0xFFFFFF);
}

// Every title bar of a window shows its navigator's sign; the counter's says
// it in words where it has the room.
void TestWidgets::appBarSignFollowsTheWindow()
{
    Navigator navigator;
    navigator.resize(900, 300);
    auto *screen = new QWidget;
    auto *column = new QVBoxLayout(screen);
    // When the bar is built its screen is not yet inside a navigator, so the bar has to pick up
    // the window's sign later, after resetTo().
    auto *bar = new KasirAppBar(u"Kasir"_s, screen);
    column->addWidget(bar);
    column->addStretch(1);
    navigator.resetTo(screen);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QWidget *sign = bar->actionWidgets().first();
    QCOMPARE(sign->toolTip(), u"Tersinkron"_s);

    // The sign already on screen must follow at once: the checks come straight after the call,
    // with no event loop in between.
    navigator.statusSign().set(u"cloud_off"_s, u"Offline sejak 14:05, 3 menunggu"_s, false);
    QCOMPARE(sign->toolTip(), u"Offline sejak 14:05, 3 menunggu"_s);
    QCOMPARE(sign->accessibleName(), u"Offline sejak 14:05, 3 menunggu"_s);
    auto *words = sign->findChild<QLabel *>(u"syncStatusText"_s);
    // isVisible() is false while any ancestor is hidden, so this pair of checks says something
    // only because the window was shown first.
    QVERIFY(!words->isVisible());
    bar->setStatusTextShown(true);
    QVERIFY(words->isVisible());
    QCOMPARE(words->text(), u"Offline sejak 14:05, 3 menunggu"_s);
    QCOMPARE(bar->statusText(), u"Offline sejak 14:05, 3 menunggu"_s);
}

// The hint grows with the text, and the third badge's extra argument of 8 adds exactly that many
// pixels to its width.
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
    // Drawn at ratio 1 the picture is 24 × 24, or 576 pixels. More than 60 of them must be over
    // half opaque, so a blank or nearly blank glyph fails.
    const QImage image = MaterialIcon::pixmap(u"cloud_done"_s, 24, Qt::black, 1).toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y).alpha() > 128;
    QVERIFY(inked > 60);
}

void TestWidgets::programIconIsTheTillOnNavyAtEverySize()
{
    const QColor navy = AppTheme::color(AppTheme::kNavy);
    for (const int size : ProgramIcon::standardSizes()) {
        const QImage image = ProgramIcon::pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // the rounded corner
        // The probe lies near the left edge at half height, for instance (4, 24) in a 48 px icon,
        // where the tile should show beside the drawing.
        QVERIFY2(sameColour(image.pixelColor(size / 10, size / 2), navy),
                 qPrintable(QString::number(size)));
        int white = 0;
        // Scans the middle half in each direction. For a 48 px icon that is 24 × 24 = 576 pixels,
        // of which more than 2304 / 40 = 57 must be near white.
        for (int y = size / 4; y < size * 3 / 4; ++y)
            for (int x = size / 4; x < size * 3 / 4; ++x)
                white += image.pixelColor(x, y).lightness() > 200;
        QVERIFY2(white > size * size / 40, qPrintable(QString::number(size)));
    }

    // The scalable copy: well-formed, the tile in navy, and the till's outline
    // (not the glyph's name spelt out in letters) inside it.
    QXmlStreamReader svg(ProgramIcon::svg());
    QString fill;
    QString outline;
    // Entering the svg element leads on to its children. The others are skipped to their end,
    // because readNextStartElement() returns false at an end tag and would stop the loop after the
    // first child. Elements nested deeper are therefore not seen.
    while (svg.readNextStartElement()) {
        if (svg.name() == u"rect"_s)
            fill = svg.attributes().value(u"fill"_s).toString();
        if (svg.name() == u"path"_s)
            outline = svg.attributes().value(u"d"_s).toString();
        if (svg.name() != u"svg"_s)
            svg.skipCurrentElement();
    }
    // Malformed text also ends the loop, so the error is checked before the collected values are
    // trusted.
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    // QColor::name() gives lower-case #rrggbb, and the fill must be written in that same form.
    QCOMPARE(fill, navy.name());
    static const QRegularExpression kNumber(u"-?[0-9.]+"_s);
    QList<double> xs;
    QList<double> ys;
    auto it = kNumber.globalMatch(outline);
    // Numbers are dealt out in turn, so "M 40 50 L 60 70" gives xs 40, 60 and ys 50, 70. This
    // relies on the path using absolute coordinate pairs; a command with a single number, such as
    // H, would swap the two lists from there on.
    for (int i = 0; it.hasNext(); ++i)
        (i % 2 ? ys : xs).append(it.next().captured().toDouble());
    // Must come before the next lines: min_element() on an empty list returns the end iterator,
    // which may not be dereferenced.
    QVERIFY(xs.size() > 20);
    QVERIFY(*std::min_element(xs.cbegin(), xs.cend()) > 30);
    QVERIFY(*std::max_element(xs.cbegin(), xs.cend()) < 226);
    QVERIFY(*std::min_element(ys.cbegin(), ys.cend()) > 30);
    QVERIFY(*std::max_element(ys.cbegin(), ys.cend()) < 226);
}

void TestWidgets::tileViewMakesOnlyTheTilesInView_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QMargins>("padding");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<int>("tileHeight");

    // The two rows cover the two ways to size a tile: from its width by the aspect, with
    // tileHeight 0, or by a fixed height of 72, with aspect 0.
    QTest::newRow("grid of six") << 6 << 6 << QMargins(12, 12, 12, 12) << 0.75 << 0;
    QTest::newRow("list with room under it") << 1 << 0 << QMargins(0, 0, 0, 88) << 0.0 << 72;
}

void TestWidgets::tileViewMakesOnlyTheTilesInView()
{
    QFETCH(int, columns);
    QFETCH(int, spacing);
    QFETCH(QMargins, padding);
    QFETCH(double, aspect);
    QFETCH(int, tileHeight);
    LabelTiles view({columns, spacing, padding, aspect, tileHeight});
    view.resize(600, 400);
    view.QWidget::show();
    // Attached before the first keys arrive, so the count of 1 below covers the initial fill and 2
    // the jump to the end.
    QSignalSpy inView(&view, &VirtualTileView::keysInViewChanged);
    view.show(keysUpTo(10000));

    // Read after the list is set, since a vertical scroll bar may narrow the viewport.
    const QRect area = view.viewport()->rect();
    // Run at both ends of the list. With six columns 10000 items leave 10000 - 1666 × 6 = 4 in the
    // last row, hence the exception for k9999. A QVERIFY that fails in here returns from the
    // lambda only, and the slot continues with the failure recorded.
    const auto checkTiles = [&] {
        const QList<QWidget *> &tiles = view.tilesInView();
        QVERIFY(!tiles.isEmpty());
        const int rowHeight = view.tileSize().height() + spacing;
        // Whole rows, and no more than one row beyond what fits.
        QVERIFY(tiles.size() % columns == 0 || tiles.constLast() == view.tileFor(u"k9999"_s));
        // The 2 allows for a row cut off at the top and another at the bottom: with rows of 72 in
        // a height of 400, 400 / 72 is 5, so at most 7 rows may exist.
        QVERIFY(tiles.size() <= (area.height() / rowHeight + 2) * columns);
        for (QWidget *tile : tiles) {
            QVERIFY(tile->geometry().intersects(area));
            QCOMPARE(tile->size(), view.tileSize());
        }
        QCOMPARE(view.keysInView().size(), tiles.size());
    };
    checkTiles();
    QCOMPARE(view.keysInView().constFirst(), u"k0"_s);
    QCOMPARE(view.tilesInView().constFirst()->geometry().topLeft(),
             QPoint(padding.left(), padding.top()));
    QCOMPARE(inView.size(), 1);

    // At the end the last row stands clear of the bottom by the padding.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    checkTiles();
    QWidget *last = view.tileFor(u"k9999"_s);
    QVERIFY(last);
    // QRect::bottom() is top + height - 1, hence the + 1. With a height of 400 and a padding of 88
    // the last tile's bottom is 311, and 400 - 312 = 88.
    QCOMPARE(area.height() - (last->geometry().bottom() + 1), padding.bottom());
    QCOMPARE(inView.size(), 2);
    // The made tiles were only ever those in view: scrolling 10,000 items
    // away made one screenful more, not thousands.
    QVERIFY(view.made <= 2 * int(view.tilesInView().size()) + 2 * columns);
}

void TestWidgets::tileViewKeepsTilesOfItemsStillListed()
{
    // Four rows of 50 fit the height of 200, so all the listed items get tiles without scrolling.
    LabelTiles view({1, 0, {}, 0, 50});
    view.resize(300, 200);
    view.QWidget::show();
    view.show({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    // A QPointer turns null when its widget is deleted, so the test can watch a tile's end without
    // holding a dangling pointer.
    QPointer<QWidget> a = view.tileFor(u"a"_s);
    QPointer<QWidget> b = view.tileFor(u"b"_s);
    QVERIFY(a && b);
    QSignalSpy inView(&view, &VirtualTileView::keysInViewChanged);

    // "a" leaves the list, "b" moves up and keeps its tile, "e" gets a new one.
    view.show({u"b"_s, u"c"_s, u"d"_s, u"e"_s});
    // Comparing the pointers proves that the tile was kept; an equal text alone would also pass
    // for a newly made one.
    QCOMPARE(view.tileFor(u"b"_s), b.data());
    QCOMPARE(b->geometry().top(), 0);
    QCOMPARE(static_cast<QLabel *>(view.tileFor(u"e"_s))->text(), u"e"_s);
    QVERIFY(!view.tileFor(u"a"_s));
    // Widgets released with deleteLater() live on until deferred deletes are handled, which this
    // forces here instead of waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!a);
    QCOMPARE(inView.size(), 1);

    // The same items again lay out the same tiles and report nothing new.
    view.show({u"b"_s, u"c"_s, u"d"_s, u"e"_s});
    QCOMPARE(view.tileFor(u"b"_s), b.data());
    QCOMPARE(inView.size(), 1);

    // An empty list drops the tiles, leaves nothing to scroll and reports the change once more.
    view.show({});
    QVERIFY(view.tilesInView().isEmpty());
    QCOMPARE(view.verticalScrollBar()->maximum(), 0);
    QCOMPARE(inView.size(), 2);
}

void TestWidgets::backgroundDecodeShowsThePictureOrThePlaceholder_data()
{
    // "decodes" says whether setting the path starts background work, "shows" whether a picture
    // comes of it. The two differ for a file that exists but holds no picture.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<bool>("shows");

    QTest::newRow("picture") << u"ok.png"_s << true << true;
    QTest::newRow("not a picture") << u"rusak.jpg"_s << true << false;
    QTest::newRow("missing file") << u"hilang.png"_s << false << false;
    QTest::newRow("no path") << QString() << false << false;
}

void TestWidgets::backgroundDecodeShowsThePictureOrThePlaceholder()
{
    QFETCH(QString, file);
    QFETCH(bool, decodes);
    QFETCH(bool, shows);
    // A new directory for each row gives paths that were never decoded before; a picture still at
    // hand from an earlier row would appear at once and break the isDecoding() check.
    QTemporaryDir dir;
    QVERIFY(!writePicture(dir, u"ok.png"_s, {40, 30}, Qt::red).isEmpty());
    QFile broken(dir.filePath(u"rusak.jpg"_s));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("bukan gambar");
    broken.close();
    const QString path = file.isEmpty() ? QString() : dir.filePath(file);

    ImageBox box(ImageBox::Fit::Cover);
    // The mode is set before the path, so that the path is already loaded in the background.
    box.setDecode(ImageBox::Decode::InBackground);
    box.setPath(path);
    // Nothing is decoded on the GUI thread: a file to read shows the
    // placeholder until its picture arrives.
    QCOMPARE(box.isDecoding(), decodes);
    QVERIFY(!box.hasImage());
    // QTRY_VERIFY runs the event loop while it waits, which lets the finished decode reach the
    // box.
    QTRY_VERIFY(!box.isDecoding());
    QCOMPARE(box.hasImage(), shows);

    // A picture once decoded is at hand for the next box at once.
    ImageBox again(ImageBox::Fit::Cover);
    again.setDecode(ImageBox::Decode::InBackground);
    again.setPath(path);
    // Only a good picture is promised at once. For the other rows just the end state is checked,
    // after the decodes have settled.
    if (shows) {
        QVERIFY(!again.isDecoding());
        QVERIFY(again.hasImage());
    }
    test::settlePictures();
    QCOMPARE(again.hasImage(), shows);
}

void TestWidgets::backgroundDecodeOfAnOldPathIsDropped()
{
    QTemporaryDir dir;
    // Large, so its decode is still under way when the next path comes.
    const QString slow = writePicture(dir, u"besar.png"_s, {3000, 3000}, Qt::red);
    const QString quick = writePicture(dir, u"kecil.png"_s, {20, 20}, Qt::blue);
    QVERIFY(!slow.isEmpty() && !quick.isEmpty());

    ImageBox box(ImageBox::Fit::Cover);
    box.setDecode(ImageBox::Decode::InBackground);
    box.resize(40, 40);
    box.setPath(slow);
    // No events are handled between the two calls, so the box already wants the second file when
    // any result of the first could be delivered.
    box.setPath(quick);
    QTRY_VERIFY(box.hasImage());
    // The first picture to arrive ends the wait above; settling lets the large decode finish as
    // well, so that a late red picture would be caught by the colour check.
    test::settlePictures();
    QCOMPARE(box.path(), quick);
    // (20, 20) is the middle of the 40 × 40 box. PNG is lossless, so the blue can be compared
    // exactly.
    QCOMPARE(box.grab().toImage().pixelColor(20, 20).rgb(), QColor(Qt::blue).rgb());

    // A box gone before its picture arrives is never touched.
    auto *gone = new ImageBox(ImageBox::Fit::Cover);
    gone->setDecode(ImageBox::Decode::InBackground);
    gone->setPath(writePicture(dir, u"lain.png"_s, {3000, 3000}, Qt::green));
    // Makes sure that the delete really happens in the middle of a decode; otherwise the step
    // would prove nothing.
    QVERIFY(gone->isDecoding());
    delete gone;
    test::settlePictures();

    // A path set while the old one decodes, then a missing one: the placeholder.
    box.setPath(slow);
    // A missing file starts no decode of its own, so after settling the box must hold neither a
    // picture nor pending work, whatever the earlier path brought.
    box.setPath(dir.filePath(u"hilang.png"_s));
    test::settlePictures();
    QVERIFY(!box.hasImage());
    QVERIFY(!box.isDecoding());
}

// The macro needs only the class declaration, so a slot may still be defined below it.
QTEST_MAIN(TestWidgets)
// The ring is drawn inside the row: the label and the track stay clear of it.
void TestWidgets::switchLeavesRoomForTheFocusRing()
{
    ToggleSwitch toggle(u"Punya varian"_s);
    // At exactly its size hint the row has no spare width, so the gaps measured are those the
    // widget reserves itself. It is not focused here, so the ring is absent and cannot be mistaken
    // for content.
    toggle.resize(toggle.sizeHint());
    const QImage picture = toggle.grab().toImage();
    // Takes the corner pixel as the background; whatever differs from it counts as drawn.
    const QColor background = picture.pixelColor(0, 0);
    // Starts with the bounds crossed, so a picture with nothing drawn keeps right at -1 and fails
    // the check after the loop.
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY(right > left);
    const int ring = 3; // its 2 px and the white line inside
    // Both gaps must be at least 3 + 4 = 7 px. In a row 200 px wide the content may reach from x 7
    // to x 192, since 199 - 192 = 7.
    QVERIFY2(left >= ring + 4, qPrintable(QString::number(left)));
    QVERIFY2(picture.width() - 1 - right >= ring + 4, qPrintable(QString::number(right)));
}

#include "tst_widgets.moc"
