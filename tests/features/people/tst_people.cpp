/*
 * Drives the screens where a person picks who is using the till, with real widgets, key presses
 * and clicks against a real context and database. Most tests build their own Fixture, seed
 * cashiers or an owner PIN through the repositories, put a screen on the navigator, and then read
 * the outcome from the current screen, the cashier session, the floating message or the stored
 * settings. Seeding comes before opening, and tiles are waited for because they appear some time
 * after the screen does. Widgets are found by object name or visible text, so renaming either in
 * the UI breaks these tests.
 */
#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/people/cashier_tile_grid.h"
#include "features/people/switch_user_sheet.h"
#include "features/people/user_selection_screen.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/screen_settle.h"
#include "support/window_fixture.h"
#include "ui/app_theme.h"
#include "ui/floating_message.h"
#include "ui/focus_ring.h"
#include "ui/navigator.h"
#include "ui/pin_field.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Stands in for a real screen: an empty widget that tests recognise by its object name alone. It
// has no parent, so whoever receives it must take ownership.
QWidget *placeholder(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    return w;
}

// The test window, with a plain home screen to go back to.
struct Fixture : WindowFixture
{
    // Raised by the signOut route, so a test can tell one sign-out from none or from two.
    int signOuts = 0;

    Fixture()
        : WindowFixture({.size = {1000, 700}, .home = false})
    {
        // A return to home then lands on a widget named "home", which the forgotten-PIN test waits
        // for.
        navigator->setHomeFactory([] { return placeholder(u"home"_s); });
    }

    // Builds routes whose destinations are placeholders. The sign-out lambda holds `this`, so the
    // routes must not be called after the fixture is gone. Its future is already finished, so
    // whatever follows a sign-out has nothing to wait for.
    AppRoutes routes()
    {
        AppRoutes r;
        r.cashierScreen = [] { return placeholder(u"cashierScreen"_s); };
        r.signOut = [this] {
            ++signOuts;
            return QtFuture::makeReadyFuture();
        };
        return r;
    }

    UserSelectionScreen *openSelection()
    {
        // The routes are set before the screen is built, so they are in place whenever the screen
        // first asks for them.
        navigator->setAppRoutes(routes());
        auto *screen = new UserSelectionScreen(*context, *navigator);
        navigator->resetTo(screen);
        return screen;
    }

    // Searches the whole tree under the navigator by exact object name, hidden widgets included.
    // Tests call it afresh after a change instead of keeping old pointers, since a live update may
    // replace tiles.
    QList<QPushButton *> tiles(const QString &name) const
    {
        return navigator->findChildren<QPushButton *>(name);
    }

    // Matches on the accessible name and returns the first hit, so cashiers in one test need
    // distinct names. The nullptr for no match is part of the contract: tests poll it to see a
    // tile appear or go.
    QPushButton *cashierTile(const QString &cashierName) const
    {
        for (QPushButton *t : tiles(u"cashierTile"_s)) {
            if (t->accessibleName() == cashierName)
                return t;
        }
        return nullptr;
    }

    // Types into the topmost dialog's PIN field and presses Enter.
    void typePin(const QString &pin, const char *field = "pinField")
    {
        // The dialog may open some time after the click, so typing at once could find no field. On
        // failure these macros return from this helper, by default not from the test that called
        // it.
        QTRY_VERIFY(navigator->topmostKind() == Navigator::RouteKind::Dialog);
        auto *input = navigator->topmostContent()->findChild<PinField *>(QLatin1String(field));
        QVERIFY(input);
        // Sent as separate key presses so that the field's own filtering applies. An empty PIN
        // sends no digits, only the Enter below.
        QTest::keyClicks(input, pin);
        QTest::keyClick(input, Qt::Key_Return);
    }
};

} // namespace

// Qt Test runs the private slots in order of declaration, initTestCase first. A slot whose name
// ends in _data fills the table for the slot of the same name, which then runs once for each row.
class TestPeople : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // Letters, dashes and spaces are dropped one by one, so "1a2-3 b45" leaves the five digits
    // 12345. Of the following "67" only the 6 still fits, and the 7 is ignored.
    void pinFieldTakesSixDigitsOnly()
    {
        PinField field;
        field.show();
        QTest::keyClicks(&field, u"1a2-3 b45"_s);
        QCOMPARE(field.text(), u"12345"_s);
        QTest::keyClicks(&field, u"67"_s);
        QCOMPARE(field.text(), u"123456"_s);
        QCOMPARE(field.echoMode(), QLineEdit::Password);
        field.clear();
        // Non-digits must go before the length is cut. Cutting "98x7654321" to six characters
        // first would give 98x765 and leave only five digits, instead of the expected 987654.
        field.insert(u"98x7654321"_s); // a paste keeps digits, six at most
        QCOMPARE(field.text(), u"987654"_s);
    }

    // 160 and 161 sit on either side of the step from one column to two: one more pixel adds a
    // column and narrows the tiles, instead of letting a single tile grow past the maximum width.
    void tileGridColumnsFollowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("one tile wide") << 160 << 1;
        QTest::newRow("just over") << 161 << 2;
        QTest::newRow("two") << 336 << 2;
        QTest::newRow("wide") << 1000 << 6;
    }

    void tileGridColumnsFollowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        CashierTileGrid grid;
        QList<QWidget *> tiles;
        // Eight tiles are more than the widest row's six columns, so the first row is full in each
        // case.
        for (int i = 0; i < 8; ++i)
            tiles << new QWidget;
        grid.setTiles(tiles);
        // The grid is never shown, so its columns and tile geometry have to follow from the resize
        // alone.
        grid.resize(width, 600);
        QCOMPARE(grid.columnCount(), columns);
        QVERIFY(tiles.at(0)->width() <= CashierTileGrid::kMaxTileWidth);
        // kAspect is width divided by height, so the height follows from the width actually given,
        // rounded to whole pixels.
        QCOMPARE(tiles.at(0)->height(), qRound(tiles.at(0)->width() / CashierTileGrid::kAspect));
        // The gap runs from the right edge of the first tile to the left edge of the second. With
        // a single column the second tile is not beside the first, so there is no such gap to
        // measure.
        if (columns > 1)
            QCOMPARE(tiles.at(1)->x() - tiles.at(0)->x() - tiles.at(0)->width(),
                     CashierTileGrid::kSpacing);
    }

    // Both cashiers get the PIN 1234, so the PIN alone cannot tell them apart. Choosing the second
    // one shows that the clicked tile decides who enters, and not the first cashier whose PIN
    // matches.
    void cashiersSharingAPinEnterThroughTheirOwnTile()
    {
        Fixture f;
        CashierRepository &repo = f.context->cashierRepository();
        await(repo.createCashier(u"Ani"_s, u"1234"_s));
        await(repo.createCashier(u"Budi"_s, u"1234"_s));
        f.openSelection();
        QTRY_COMPARE(f.tiles(u"cashierTile"_s).size(), 2);
        QCOMPARE(f.tiles(u"ownerTile"_s).size(), 1);

        QTest::mouseClick(f.cashierTile(u"Budi"_s), Qt::LeftButton);
        f.typePin(u"1234"_s);
        QTRY_VERIFY(f.navigator->currentScreen()->objectName() == u"cashierScreen"_s);
        // value_or turns "no cashier" into an empty name, so a missing session fails the
        // comparison instead of dereferencing an empty optional.
        QCOMPARE(f.context->cashierSession().current().value_or(Cashier()).name, u"Budi"_s);
        // Replaced, not pushed: nothing to go back to.
        QCOMPARE(f.navigator->screenCount(), 1);
    }

    void wrongOrEmptyPinChangesNothing()
    {
        Fixture f;
        await(f.context->cashierRepository().createCashier(u"Ani"_s, u"1234"_s));
        f.openSelection();
        QTRY_VERIFY(f.cashierTile(u"Ani"_s));

        QTest::mouseClick(f.cashierTile(u"Ani"_s), Qt::LeftButton);
        // Enter on an empty field must not count as a wrong try, so no message may appear.
        f.typePin(QString());
        // Nothing is expected to change, so there is no result to poll for. Settling first keeps
        // the checks below from passing merely because they ran too early.
        QVERIFY(settle(f.context->database()));
        QCOMPARE(f.message(), QString());
        QCOMPARE(f.navigator->currentScreen()->objectName(), u"userSelectionScreen"_s);

        QTest::mouseClick(f.cashierTile(u"Ani"_s), Qt::LeftButton);
        f.typePin(u"4321"_s);
        QTRY_COMPARE(f.message(), u"PIN salah. Coba lagi."_s);
        QCOMPARE(f.navigator->currentScreen()->objectName(), u"userSelectionScreen"_s);
        // The session starts as the owner's, and a refused PIN must leave it that way.
        QVERIFY(f.context->cashierSession().isOwner());
    }

    // The screen is opened once and never rebuilt by the test, so both the removal and the return
    // of the tile must come from the screen following the repository. The cashier's one-digit PIN
    // is accepted here; the four-digit minimum is tested on the owner's set-up dialog.
    void deactivatedCashierLeavesTheGridAtOnce()
    {
        Fixture f;
        const QString id = await(f.context->cashierRepository().createCashier(u"Ani"_s, u"1"_s));
        f.openSelection();
        QTRY_VERIFY(f.cashierTile(u"Ani"_s));
        await(f.context->cashierRepository().setActive(id, false));
        QTRY_VERIFY(!f.cashierTile(u"Ani"_s));
        await(f.context->cashierRepository().setActive(id, true));
        QTRY_VERIFY(f.cashierTile(u"Ani"_s));
    }

    // With no owner PIN stored, the owner's tile opens the set-up dialog instead of asking for a
    // PIN. Creating one then enters directly, without a second prompt.
    void ownerWithoutPinCreatesOne()
    {
        Fixture f;
        f.openSelection();
        QTRY_COMPARE(f.tiles(u"ownerTile"_s).size(), 1);

        // Cancelling the set-up leaves the owner outside.
        QTest::mouseClick(f.tiles(u"ownerTile"_s).at(0), Qt::LeftButton);
        QTRY_VERIFY(f.navigator->topmostContent()->objectName() == u"newOwnerPinDialog"_s);
        f.navigator->closeTopmost();
        // Gives any late reaction to the closed dialog time to show before checking that the
        // selection screen is still there.
        QVERIFY(settle(f.context->database()));
        QCOMPARE(f.navigator->currentScreen()->objectName(), u"userSelectionScreen"_s);

        QTest::mouseClick(f.tiles(u"ownerTile"_s).at(0), Qt::LeftButton);
        QTRY_VERIFY(f.navigator->topmostContent()->objectName() == u"newOwnerPinDialog"_s);
        QWidget *dialog = f.navigator->topmostContent();
        auto *create = dialog->findChild<QPushButton *>(u"createPin"_s);
        // The button is checked at each stage: 123 with 123 is equal but short, 1234 with 123 is
        // long enough but unequal, and only 1234 with 1234 enables it.
        QTest::keyClicks(dialog->findChild<PinField *>(u"newPin"_s), u"123"_s);
        QTest::keyClicks(dialog->findChild<PinField *>(u"repeatPin"_s), u"123"_s);
        QVERIFY(!create->isEnabled()); // three digits are too few
        QTest::keyClicks(dialog->findChild<PinField *>(u"newPin"_s), u"4"_s);
        QVERIFY(!create->isEnabled()); // not repeated yet
        QTest::keyClicks(dialog->findChild<PinField *>(u"repeatPin"_s), u"4"_s);
        QVERIFY(create->isEnabled());
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_VERIFY(f.navigator->currentScreen()->objectName() == u"cashierScreen"_s);
        QCOMPARE(f.message(), u"PIN Pemilik berhasil dibuat. Silakan masuk."_s);
        // Asks the repository too, since reaching the next screen alone would not prove that the
        // PIN was stored.
        QVERIFY(await(f.context->settingsRepository().verifyOwnerPin(u"1234"_s)));
        QVERIFY(f.context->cashierSession().isOwner());
    }

    // A new owner PIN that cannot be taken says why under the fields, typed
    // by keys alone; Enter on the repeat does nothing until it can.
    void newOwnerPinSaysWhyItIsRefused_data()
    {
        // A repeat that is so far a beginning of the PIN draws no complaint: 12 may still become
        // 1234. 1235 departs at the fourth digit and 12345 has run past the end, so both are
        // reported at once. An empty problem therefore means "nothing to say", not "accepted".
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("problem");
        QTest::newRow("different")
            << u"1234"_s << u"1235"_s << u"PIN tidak sama. Ketik ulang PIN yang sama."_s;
        QTest::newRow("repeat longer")
            << u"1234"_s << u"12345"_s << u"PIN tidak sama. Ketik ulang PIN yang sama."_s;
        QTest::newRow("too short") << u"123"_s << u"123"_s << u"PIN minimal 4 digit."_s;
        QTest::newRow("still typing") << u"1234"_s << u"12"_s << QString();
        QTest::newRow("nothing repeated yet") << u"1234"_s << QString() << QString();
        QTest::newRow("the same") << u"123456"_s << u"123456"_s << QString();
    }

    void newOwnerPinSaysWhyItIsRefused()
    {
        QFETCH(QString, pin);
        QFETCH(QString, repeat);
        QFETCH(QString, problem);
        Fixture f;
        f.openSelection();
        QTRY_COMPARE(f.tiles(u"ownerTile"_s).size(), 1);
        // Focus is given with the reason a Tab press would have, as this test uses no mouse.
        f.tiles(u"ownerTile"_s).at(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.tiles(u"ownerTile"_s).at(0), Qt::Key_Return);
        QTRY_VERIFY(f.navigator->topmostContent()->objectName() == u"newOwnerPinDialog"_s);
        QWidget *dialog = f.navigator->topmostContent();
        // Wait for the focus to arrive before typing: the keys go to whichever widget holds it,
        // and until then that may not be the PIN field.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->findChild<PinField *>(u"newPin"_s));
        QTest::keyClicks(QApplication::focusWidget(), pin);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->findChild<PinField *>(u"repeatPin"_s));
        QTest::keyClicks(QApplication::focusWidget(), repeat);
        auto *note = dialog->findChild<QLabel *>(u"newPinProblem"_s);
        QVERIFY(note);
        // isVisibleTo asks whether the label would show if the dialog did, so the result depends
        // on the label's own state and not on the window's.
        QCOMPARE(note->isVisibleTo(dialog), !problem.isEmpty());
        if (!problem.isEmpty())
            QCOMPARE(note->text(), problem);
        // Both conditions are needed. 1234 with 12 has no problem text but is not finished, while
        // 123 with 123 is equal but too short.
        const bool takes = problem.isEmpty() && pin == repeat;
        QCOMPARE(dialog->findChild<QPushButton *>(u"createPin"_s)->isEnabled(), takes);
        // The focus is still in the repeat field, so this tests Enter there and not a press of the
        // button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (takes) {
            QTRY_VERIFY(f.navigator->currentScreen()->objectName() == u"cashierScreen"_s);
        } else {
            QVERIFY(settle(f.context->database()));
            // Comparing pointers shows that the very same dialog is still on top, not a new one
            // opened in its place.
            QCOMPARE(f.navigator->topmostContent(), dialog);
        }
    }

    void ownerPinEntry()
    {
        Fixture f;
        // A stored PIN makes the owner's tile open ownerPinDialog; without one it would open the
        // set-up dialog.
        await(f.context->settingsRepository().setOwnerPin(u"2468"_s));
        f.openSelection();
        QTRY_COMPARE(f.tiles(u"ownerTile"_s).size(), 1);
        QTest::mouseClick(f.tiles(u"ownerTile"_s).at(0), Qt::LeftButton);
        QTRY_VERIFY(f.navigator->topmostContent()->objectName() == u"ownerPinDialog"_s);
        auto *submit = f.navigator->topmostContent()->findChild<QPushButton *>(u"pinSubmit"_s);
        // Nothing has been typed yet, so there is nothing to submit.
        QVERIFY(!submit->isEnabled());
        f.typePin(u"1111"_s);
        QTRY_COMPARE(f.message(), u"PIN salah. Coba lagi."_s);

        // The tile is clicked again after the refusal, so the right PIN is entered through a fresh
        // request.
        QTest::mouseClick(f.tiles(u"ownerTile"_s).at(0), Qt::LeftButton);
        f.typePin(u"2468"_s);
        QTRY_VERIFY(f.navigator->currentScreen()->objectName() == u"cashierScreen"_s);
    }

    // Signing out by way of the forgotten PIN must clear the owner's PIN and the device set-up
    // mark but leave the cashiers in the database. All three are seeded first, since otherwise the
    // checks at the end could pass without anything having been cleared or kept.
    void forgotPinLogsOutAndKeepsData()
    {
        Fixture f;
        SettingsRepository &settings = f.context->settingsRepository();
        await(settings.setOwnerPin(u"2468"_s));
        await(settings.markDeviceSetup());
        await(f.context->cashierRepository().createCashier(u"Ani"_s, u"1234"_s));
        f.openSelection();
        QTRY_COMPARE(f.tiles(u"ownerTile"_s).size(), 1);
        QTest::mouseClick(f.tiles(u"ownerTile"_s).at(0), Qt::LeftButton);
        QTRY_VERIFY(f.navigator->topmostContent()->objectName() == u"ownerPinDialog"_s);
        QTest::mouseClick(f.navigator->topmostContent()->findChild<QPushButton *>(u"forgotPin"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(f.navigator->topmostKind() == Navigator::RouteKind::Dialog);
        QPushButton *yes = nullptr;
        // The confirming button is found by its caption, so a change of wording must be made here
        // too. Without a match `yes` stays null and the test stops before the click.
        for (QPushButton *b : f.navigator->topmostContent()->findChildren<QPushButton *>()) {
            if (b->text() == u"Ya, Keluar"_s)
                yes = b;
        }
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_VERIFY(f.navigator->currentScreen()->objectName() == u"home"_s);
        // Home must be the only route left, with no dialog above it and no selection screen below.
        QCOMPARE(f.navigator->routeCount(), 1);
        QCOMPARE(f.signOuts, 1);
        QCOMPARE(f.setting(SettingKeys::kOwnerPinHash), QString());
        // Settings are read back as text, so the cleared mark is the word "false" and not a
        // missing value.
        QCOMPARE(f.setting(SettingKeys::kHasDeviceSetup), u"false"_s);
        // Counts the rows in SQL instead of through the repository, so the check sees the table
        // itself whatever the repository would list.
        const qint64 cashiers = await(f.context->database().run([](SQLite::Database &db) {
            return db.execAndGet("SELECT COUNT(*) FROM cashiers").getInt64();
        }));
        QCOMPARE(cashiers, qint64(1));
    }

    // Pictures for a person to look at; only when WARMIKA_SCREENSHOT_DIR is set.
    void screenshots()
    {
        // An unset variable and an empty one both read as an empty string here, so either skips
        // the test.
        const QString out = qEnvironmentVariable("WARMIKA_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("WARMIKA_SCREENSHOT_DIR not set");
        Fixture f;
        for (const QString &name : {u"Ani Lestari"_s, u"Budi"_s, u"Citra Dewi Anggraini Putri"_s})
            await(f.context->cashierRepository().createCashier(name, u"1234"_s));
        f.openSelection();
        QTRY_COMPARE(f.tiles(u"cashierTile"_s).size(), 3);
        // One wide and one narrow window. The width goes into the file name, giving
        // user_selection_1280.png and user_selection_480.png, so neither overwrites the other.
        for (QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            f.navigator->resize(size);
            // The grab copies what is drawn at that moment, so the layout has to settle after the
            // resize.
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(
                f.navigator->grab().save(u"%1/user_selection_%2.png"_s.arg(out).arg(size.width())));
        }
        // The loop ends at the narrow size; the dialog and the sheet are pictured at the wide one.
        f.navigator->resize(1280, 800);
        QTest::mouseClick(f.cashierTile(u"Budi"_s), Qt::LeftButton);
        QTRY_VERIFY(f.navigator->topmostKind() == Navigator::RouteKind::Dialog);
        QVERIFY(settleScreen(f.navigator.get()));
        QVERIFY(f.navigator->grab().save(out + u"/pin_dialog.png"_s));
        // Clears the PIN dialog away so that it does not end up in the picture of the sheet.
        f.navigator->closeTopmost();
        SwitchUserSheet::show(*f.context, *f.navigator);
        // Settle the database first and the screen second, since rows that arrive late would
        // change the layout again.
        QVERIFY(settle(f.context->database()));
        QVERIFY(settleScreen(f.navigator.get()));
        QVERIFY(f.navigator->grab().save(out + u"/switch_user_sheet.png"_s));
    }

    // Without a mouse: the owner's tile has the focus, Tab and the arrows move
    // it with a ring, Enter opens the PIN and Enter again lets the cashier in.
    void keyboardAloneChoosesACashier()
    {
        Fixture f;
        await(f.context->cashierRepository().createCashier(u"Ani"_s, u"1111"_s));
        await(f.context->cashierRepository().createCashier(u"Budi"_s, u"2222"_s));
        // Takes the fixture's routes and adds a sign-out button, so that the Tab order has
        // something after the tiles. openSelection would set the plain routes, so the screen is
        // opened by hand here.
        AppRoutes routes = f.routes();
        routes.logoutButton = [](QWidget *) -> QWidget * {
            auto *button = new QPushButton(u"Keluar dari akun"_s);
            button->setObjectName(u"logoutButton"_s);
            return button;
        };
        f.navigator->setAppRoutes(routes);
        f.navigator->resetTo(new UserSelectionScreen(*f.context, *f.navigator));
        QTRY_COMPARE(f.tiles(u"cashierTile"_s).size(), 2);
        QPushButton *owner = f.tiles(u"ownerTile"_s).at(0);
        QPushButton *ani = f.cashierTile(u"Ani"_s);
        QPushButton *budi = f.cashierTile(u"Budi"_s);
        auto *logout = f.navigator->findChild<QPushButton *>(u"logoutButton"_s);
        // Each later step is counted from the owner's tile, so the focus must have reached it
        // before the first key is sent.
        QTRY_COMPARE(QApplication::focusWidget(), owner);

        // Tab: the tiles in reading order, then the sign-out, and back.
        const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        };
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ani);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), budi);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), logout);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), budi);

        // The arrows go along the row.
        press(Qt::Key_Left);
        // From Budi the two presses pass Ani and reach the owner; the two to the right go back the
        // same way. The cashier tiles and the owner's tile therefore form one row for the arrows.
        press(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), owner);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), budi);
        // The ring is reached through one shared instance, so its target is checked too: shown
        // alone could mean a ring around some other widget.
        QVERIFY(FocusRing::instance()->isShown());
        QCOMPARE(FocusRing::instance()->target(), budi);

        press(Qt::Key_Return);
        QTRY_VERIFY(f.navigator->topmostKind() == Navigator::RouteKind::Dialog);
        // Without this wait the digits could go to the tile that opened the dialog.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"pinField"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"2222"_s);
        press(Qt::Key_Return);
        QTRY_VERIFY(f.navigator->currentScreen()->objectName() == u"cashierScreen"_s);
        // The two cashiers have different PINs, so this shows that the tile under the focus was
        // the one opened.
        QCOMPARE(f.context->cashierSession().current().value_or(Cashier()).name, u"Budi"_s);
    }

    // The focus stays on the same person's tile when the list changes.
    void focusSurvivesALiveChange()
    {
        // Budi starts as the first cashier after the owner. Once Ani is added the order is owner,
        // Ani, Budi, so a focus kept by position would land on Ani. Only a focus kept by person
        // ends on Budi.
        Fixture f;
        CashierRepository &repo = f.context->cashierRepository();
        await(repo.createCashier(u"Budi"_s, u"1"_s));
        f.openSelection();
        QTRY_VERIFY(f.cashierTile(u"Budi"_s));
        QTRY_COMPARE(QApplication::focusWidget(), f.tiles(u"ownerTile"_s).at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), f.cashierTile(u"Budi"_s));
        await(repo.createCashier(u"Ani"_s, u"1"_s)); // sorts in before Budi
        QTRY_COMPARE(f.tiles(u"cashierTile"_s).size(), 2);
        // The tile is looked up again, so the test holds whether the grid moves the old tile or
        // builds a new one.
        QTRY_COMPARE(QApplication::focusWidget(), f.cashierTile(u"Budi"_s));
    }

    // Pictures of the focus ring on a tile; only when WARMIKA_SCREENSHOT_DIR is set.
    void focusScreenshots()
    {
        const QString out = qEnvironmentVariable("WARMIKA_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("WARMIKA_SCREENSHOT_DIR not set");
        Fixture f;
        for (const QString &name :
             {u"Ani Lestari"_s, u"Budi"_s, u"Citra Dewi Anggraini Putri"_s, u"Dodi"_s})
            await(f.context->cashierRepository().createCashier(name, u"1234"_s));
        f.openSelection();
        QTRY_COMPARE(f.tiles(u"cashierTile"_s).size(), 4);
        QTRY_COMPARE(QApplication::focusWidget(), f.tiles(u"ownerTile"_s).at(0));
        // Moves the focus off the owner's tile with a key press, so the ring is pictured on a
        // cashier's tile as keyboard use brings it about.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        for (QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            f.navigator->resize(size);
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(
                u"%1/user_selection_focus_%2.png"_s.arg(out).arg(size.width())));
        }
    }

    void switchSheetMarksCurrentAndChecksPins()
    {
        Fixture f;
        const QString ani =
            await(f.context->cashierRepository().createCashier(u"Ani"_s, u"1111"_s));
        // A placeholder serves as the cashier screen and no app routes are set, so the same screen
        // should still be there once the switch is done.
        f.navigator->resetTo(placeholder(u"cashierScreen"_s));
        SwitchUserSheet::show(*f.context, *f.navigator);
        QTRY_VERIFY(f.navigator->findChild<QPushButton *>(u"cashierRow"_s));
        auto *owner = f.navigator->findChild<QPushButton *>(u"ownerRow"_s);
        // Nobody has switched yet, so the session is the owner's and the mark belongs on that row.
        QVERIFY(owner->findChild<QLabel *>(u"currentMark"_s));

        // No owner PIN yet: the sheet cannot make one.
        QTest::mouseClick(owner, Qt::LeftButton);
        QTRY_COMPARE(f.message(),
                     u"PIN Pemilik belum diatur. Masuk sebagai Pemilik dari layar utama."_s);
        QCOMPARE(f.navigator->topmostContent()->objectName(), u"switchUserSheet"_s);

        QTest::mouseClick(f.navigator->findChild<QPushButton *>(u"cashierRow"_s), Qt::LeftButton);
        f.typePin(u"2222"_s);
        QTRY_COMPARE(f.message(), u"PIN salah."_s);
        // A refused PIN closes only the dialog; the sheet stays open for another try.
        QCOMPARE(f.navigator->topmostContent()->objectName(), u"switchUserSheet"_s);

        QTest::mouseClick(f.navigator->findChild<QPushButton *>(u"cashierRow"_s), Qt::LeftButton);
        f.typePin(u"1111"_s);
        // Success must take away the PIN dialog and the sheet under it, leaving a plain screen on
        // top.
        QTRY_VERIFY(f.navigator->topmostKind() == Navigator::RouteKind::Screen);
        QCOMPARE(f.context->cashierSession().current()->id, ani);
        QCOMPARE(f.navigator->currentScreen()->objectName(), u"cashierScreen"_s);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPeople)
#include "tst_people.moc"
