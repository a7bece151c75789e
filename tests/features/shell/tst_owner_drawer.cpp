// The owner's drawer on the real cashier screen: its entries, where they lead
// and what can be reached back. The log-out runs against the dev backend.
#include "app/app_routes.h"
#include "backend/backend_client.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/settings_table.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/auth/auth_gate.h"
#include "features/auth/login_screen.h"
#include "features/cashier/cashier_screen.h"
#include "features/cashier/cashier_search_bar.h"
#include "features/people/user_selection_screen.h"
#include "features/products/product_list_screen.h"
#include "features/shell/owner_drawer.h"
#include "features/update/update_info_screen.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/refused_writes.h"
#include "support/screen_parts.h"
#include "support/screen_settle.h"
#include "support/window_fixture.h"
#include "tools/dev_backend_process.h"
#include "ui/app_theme.h"
#include "ui/floating_message.h"
#include "ui/focus_ring.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Opens the owner's drawer on a real cashier screen and follows its entries by mouse and by
// keyboard. Each test builds a Program, a window fixture with a navigator, the program's routes
// and an authentication gate as home, then puts the cashier screen on the stack and opens the
// drawer from it. Results are read from the navigator: which screen is on top, how many there are
// and whether going back is possible. Who is on duty comes from the cashier session, and that
// decides whether the drawer exists at all. Screen changes, focus moves and log-out steps take
// time, so most checks wait for them.
constexpr int kWait = 15000;
// The account handed to the dev backend at start and used again to sign in. Both places read these
// constants, so they cannot disagree.
const QString kOwner = u"pemilik@warmika.test"_s;
const QString kPassword = u"rahasia123"_s;

// The drawer's entries, in order.
QList<QPushButton *> drawerEntries(const OwnerDrawer *drawer)
{
    QList<QPushButton *> entries;
    // findChildren walks the object tree in child order, and the tests take that order for the
    // order on screen.
    for (QPushButton *button : drawer->findChildren<QPushButton *>()) {
        // The name prefix separates the entries from other buttons in the drawer. A new entry
        // named without it would be missed by the label and keyboard tests alike.
        if (button->objectName().startsWith(u"drawer"_s))
            entries << button;
    }
    return entries;
}

// Uses the accessible name rather than the button text, so the labels compared are those a screen
// reader would announce.
QStringList entryLabels(const OwnerDrawer *drawer)
{
    QStringList labels;
    for (const QPushButton *entry : drawerEntries(drawer))
        labels << entry->accessibleName();
    return labels;
}

// The program's wiring in small: the gate as home, the user selection leading
// to the cashier screen, and the cashier screen with the owner's drawer.
struct Program : WindowFixture
{
    // Null until the navigator asks for its home screen, which is why the log-out test checks the
    // pointer before reading the outcome.
    AuthGate *gate = nullptr;

    // Starts without a home screen, so a test has to put its first screen down itself. The backend
    // pointer is kept by the client factory and not owned, so the backend must outlive the
    // Program.
    explicit Program(bool supabaseConfigured, const DevBackendProcess *backend = nullptr)
        : WindowFixture(
              {.size = {1100, 760},
               .registry = {.supabaseConfigured = supabaseConfigured, .backend = clientOf(backend)},
               .routes = routes,
               .home = false})
    {
        // Only registers how to build the gate; nothing is built yet. The gate's screens are
        // factories too, and they capture this, so they may run only while the Program lives.
        navigator->setHomeFactory([this] {
            AuthGate::Screens screens;
            screens.login = [this] { return new LoginScreen(*context, *navigator); };
            screens.userSelection = [this] { return userSelection(); };
            gate = new AuthGate(*context, screens);
            return gate;
        });
    }

    // The program's routes, without the user selection's logout button.
    static AppRoutes routes(AppContext &context, Navigator &navigator)
    {
        // Static because it is passed to the base class before the Program itself is constructed.
        // The same holds for clientOf.
        AppRoutes routes = appRoutes(context, navigator);
        routes.logoutButton = nullptr;
        return routes;
    }

    static std::function<std::shared_ptr<BackendClient>(const testing::TestPlatform &)>
    clientOf(const DevBackendProcess *backend)
    {
        // An empty function rather than one that returns null: the fixture is given no client
        // factory at all.
        if (!backend)
            return {};
        return [backend](const testing::TestPlatform &platform) {
            // The session file goes into the test platform's temporary folder, so a sign-in here
            // neither finds nor leaves a session elsewhere. The client is initialized before it is
            // handed over.
            auto client = std::make_shared<BackendClient>(BackendClient::Options{
                backend->url(), backend->anonKey(),
                QDir(platform.directories->tempDir()).filePath(u"session.json"_s), 5000});
            client->initialize();
            return client;
        };
    }

    QWidget *userSelection() { return new UserSelectionScreen(*context, *navigator); }

    CashierScreen *cashierScreen() { return new CashierScreen(*context, *navigator); }

    // The cashier screen in owner mode, above a user selection.
    CashierScreen *openCounter()
    {
        // The user selection is put down first and then replaced, which leaves the counter as the
        // single screen. A screen opened from the drawer therefore makes the count 2, and going
        // back from it lands on the counter.
        navigator->resetTo(userSelection());
        auto *counter = cashierScreen();
        navigator->replace(counter);
        // Waits up to 15000 ms, that is 15 seconds. It throws because QVERIFY returns without a
        // value and cannot be used in a function that returns a pointer.
        if (!QTest::qWaitFor([&] { return navigator->currentScreen() == counter; }, kWait))
            throw std::runtime_error("the cashier screen did not come on top");
        return counter;
    }

    OwnerDrawer *openDrawer(CashierScreen *counter)
    {
        QTest::mouseClick(part<QToolButton>(counter, u"drawerButton"_s), Qt::LeftButton);
        // value(0) gives null for an empty list, so the result is null when no drawer is shown.
        // Tests check it where that is the point in question.
        return qobject_cast<OwnerDrawer *>(shownParts(counter, u"ownerDrawer"_s).value(0));
    }
};

} // namespace

// Each test makes its own Program, so session, stored settings and screen stack start anew every
// time.
class TestOwnerDrawer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // The two lists differ in their last entry: "Keluar" appears only with a backend configured,
    // as there is no account to sign out of without one. That makes nine entries against eight.
    void entriesWhoseScreensExist_data()
    {
        QTest::addColumn<bool>("supabaseConfigured");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("with backend")
            << true
            << QStringList{u"Kelola Produk"_s,     u"Kelola Kasir"_s,   u"Pelanggan"_s,
                           u"Riwayat Penjualan"_s, u"Laporan"_s,        u"Info Update Sistem"_s,
                           u"Pengaturan Toko"_s,   u"Pilih Pengguna"_s, u"Keluar"_s};
        QTest::newRow("without backend")
            << false
            << QStringList{u"Kelola Produk"_s,     u"Kelola Kasir"_s,  u"Pelanggan"_s,
                           u"Riwayat Penjualan"_s, u"Laporan"_s,       u"Info Update Sistem"_s,
                           u"Pengaturan Toko"_s,   u"Pilih Pengguna"_s};
    }

    void entriesWhoseScreensExist()
    {
        QFETCH(bool, supabaseConfigured);
        QFETCH(QStringList, labels);
        Program program(supabaseConfigured);
        CashierScreen *counter = program.openCounter();
        QVERIFY(part<QToolButton>(counter, u"drawerButton"_s)->isVisible());
        OwnerDrawer *drawer = program.openDrawer(counter);
        QVERIFY(drawer);
        // Comparing whole lists also catches a missing, an extra or a misplaced entry.
        QCOMPARE(entryLabels(drawer), labels);
        for (QPushButton *entry : drawerEntries(drawer))
            QVERIFY(entry->isVisible() && entry->isEnabled());
    }

    void drawerScreenshot()
    {
        Program program(true);
        CashierScreen *counter = program.openCounter();
        QVERIFY(program.openDrawer(counter));
        QVERIFY(settle(program.context->database()));   // the counter's lists read
        QVERIFY(settleScreen(program.navigator.get())); // past the screen fade
        const QString dir = QStringLiteral(WARMIKA_SCREENSHOT_DIR);
        // Saving an image does not create folders, so the first run would fail without this.
        QDir().mkpath(dir);
        const QImage shot = program.navigator->grab().toImage();
        QVERIFY(shot.save(QDir(dir).filePath(u"owner_drawer.png"_s)));
    }

    // The owner comes in and reaches a management screen without the mouse.
    void ownerReachesAScreenByKeysAlone()
    {
        Program program(false);
        // Stored before the user selection opens, so that the owner's tile leads to the PIN field.
        await(program.context->settingsRepository().setOwnerPin(u"2468"_s));
        program.navigator->resetTo(program.userSelection());
        QPushButton *owner = nullptr;
        // The lookup is repeated until the tile exists, and the assignment inside the condition
        // keeps the pointer that was finally found.
        QTRY_VERIFY((owner = program.navigator->findChild<QPushButton *>(u"ownerTile"_s)));
        // The tile already has the focus, so Enter alone is enough to choose the owner.
        QTRY_COMPARE(QApplication::focusWidget(), owner);
        press(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"pinField"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"2468"_s);
        press(Qt::Key_Return);
        CashierScreen *counter = nullptr;
        QTRY_VERIFY((counter = qobject_cast<CashierScreen *>(program.navigator->currentScreen())));
        // F10 is pressed only after the search box has the focus, otherwise the key could reach a
        // screen that is still coming in.
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field());

        press(Qt::Key_F10);
        QVERIFY(counter->isDrawerOpen());
        auto *drawer = qobject_cast<OwnerDrawer *>(shownParts(counter, u"ownerDrawer"_s).value(0));
        QTRY_COMPARE(QApplication::focusWidget(), drawerEntries(drawer).constFirst());
        // Down through the entries before it.
        QPushButton *updateInfo = titled<QPushButton>(drawer, u"Info Update Sistem"_s);
        // One Down for each entry ahead of the target. "Info Update Sistem" has index 5, so five
        // presses lead there from the first entry.
        for (qsizetype i = drawerEntries(drawer).indexOf(updateInfo); i > 0; --i)
            press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), updateInfo);
        QVERIFY(FocusRing::instance()->isShown());
        // Having the focus is not enough for someone without a mouse: the ring has to be drawn,
        // and around this very entry.
        QCOMPARE(FocusRing::instance()->target(),
                 titled<QPushButton>(drawer, u"Info Update Sistem"_s));
        press(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<UpdateInfoScreen *>(program.navigator->currentScreen()));
        QVERIFY(!counter->isDrawerOpen());
        // The counter and the update screen. The user selection and the PIN step are no longer on
        // the stack.
        QCOMPARE(program.navigator->screenCount(), 2);
    }

    void drawerKeys()
    {
        Program program(true);
        CashierScreen *counter = program.openCounter();
        QLineEdit *search = part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field();
        QTRY_COMPARE(QApplication::focusWidget(), search);

        // F10 opens and closes it; Esc closes it. The search box gets the keys back.
        press(Qt::Key_F10);
        QVERIFY(counter->isDrawerOpen());
        press(Qt::Key_F10);
        QVERIFY(!counter->isDrawerOpen());
        QTRY_COMPARE(QApplication::focusWidget(), search);
        press(Qt::Key_F10);
        auto *drawer = qobject_cast<OwnerDrawer *>(shownParts(counter, u"ownerDrawer"_s).value(0));
        QVERIFY(drawer);

        // Tab and the arrows stay among the entries: the counter is under the scrim.
        const QList<QPushButton *> entries = drawerEntries(drawer);
        QTRY_COMPARE(QApplication::focusWidget(), entries.constFirst());
        // Runs one step past the last entry. With nine entries the ninth press gives 9 % 9 = 0, so
        // Tab has to wrap round to the first.
        for (qsizetype i = 1; i <= entries.size(); ++i) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), entries.at(i % entries.size()));
        }
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), entries.constLast());
        // Unlike Tab, the arrows do not wrap: Down on the last entry stays where it is.
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), entries.constLast());
        press(Qt::Key_Up);
        // One above the last: with nine entries that is index 7.
        QCOMPARE(QApplication::focusWidget(), entries.at(entries.size() - 2));
        press(Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), entries.constFirst());

        press(Qt::Key_Escape);
        QVERIFY(!counter->isDrawerOpen());
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QCOMPARE(program.navigator->currentScreen(), counter);

        // A cashier on duty has no drawer to open.
        await(program.context->cashierRepository().createCashier(u"Rina"_s, u"1234"_s));
        auto cashiers = program.context->cashierRepository().watchActiveCashiers();
        // The list is watched and arrives asynchronously. The cashier is taken from it because the
        // session needs the stored record and not just the name.
        QTRY_VERIFY(cashiers->hasValue() && cashiers->value().size() == 1);
        // The session changes while the counter is open, so the key has to ask who is on duty when
        // it is pressed.
        program.context->cashierSession().enterAsCashier(cashiers->value().constFirst());
        press(Qt::Key_F10);
        QVERIFY(!counter->isDrawerOpen());
    }

    // Pictures of the drawer opened by key with a focused entry, wide and narrow.
    void drawerFocusScreenshots()
    {
        Program program(true);
        CashierScreen *counter = program.openCounter();
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field());
        const QString dir = QStringLiteral(WARMIKA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        // The keyboard help names the drawer's key in owner mode.
        press(Qt::Key_F1);
        QVERIFY(counter->isHelpOpen());
        QVERIFY(settleScreen(program.navigator.get()));
        QVERIFY(program.navigator->grab().save(QDir(dir).filePath(u"keyboard_help_owner.png"_s)));
        // Closes the help again and then waits for the search box to have the focus, so that F10
        // goes to the counter.
        press(Qt::Key_F1);
        QTRY_COMPARE(QApplication::focusWidget(),
                     part<CashierSearchBar>(counter, u"cashierSearchBar"_s)->field());

        press(Qt::Key_F10);
        // Opening focuses the first entry, so this moves the ring to the second.
        press(Qt::Key_Down);
        // The window is resized with the drawer left open, so the pictures also show how the
        // drawer and its focus ring follow the new size.
        for (QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            program.navigator->resize(size);
            QVERIFY(settleScreen(program.navigator.get())); // past the screen fade
            QVERIFY(program.navigator->grab().save(
                QDir(dir).filePath(u"owner_drawer_focus_%1.png"_s.arg(size.width()))));
        }
    }

    void cashierOnDutyHasNoDrawer()
    {
        Program program(false);
        await(program.context->cashierRepository().createCashier(u"Rina"_s, u"1234"_s));
        auto cashiers = program.context->cashierRepository().watchActiveCashiers();
        QTRY_VERIFY(cashiers->hasValue() && cashiers->value().size() == 1);
        // A copy, so it stays valid whatever the watched list does later.
        const Cashier rina = cashiers->value().first();
        CashierScreen *counter = program.openCounter();
        // Switched after the counter is open, so the button has to disappear from a screen already
        // showing.
        program.context->cashierSession().enterAsCashier(rina);
        QTRY_VERIFY(!part<QToolButton>(counter, u"drawerButton"_s)->isVisible());
        // Called directly, past the hidden button: the screen itself has to refuse a cashier,
        // since hiding the button does not stop a key or a call.
        counter->openDrawer();
        QVERIFY(!shownParts(counter, u"ownerDrawer"_s).value(0));
        // The way back matters too: the same screen has to offer the drawer again once the owner
        // takes over.
        program.context->cashierSession().enterAsOwner();
        QTRY_VERIFY(part<QToolButton>(counter, u"drawerButton"_s)->isVisible());
        QVERIFY(program.openDrawer(counter));
    }

    // The class names include the namespace, as Qt's meta-object reports them. "Pilih Pengguna"
    // and "Keluar" are missing here because they leave the counter instead of opening above it,
    // and they have tests of their own.
    void screensOpenOnTopOfTheCounter_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("screenClass");
        QTest::newRow("Kelola Produk") << u"Kelola Produk"_s << u"warmika::ProductListScreen"_s;
        QTest::newRow("Kelola Kasir") << u"Kelola Kasir"_s << u"warmika::CashierManagementScreen"_s;
        QTest::newRow("Pelanggan") << u"Pelanggan"_s << u"warmika::CustomerListScreen"_s;
        QTest::newRow("Riwayat Penjualan")
            << u"Riwayat Penjualan"_s << u"warmika::SalesHistoryScreen"_s;
        QTest::newRow("Laporan") << u"Laporan"_s << u"warmika::ReportsScreen"_s;
        QTest::newRow("Info Update Sistem")
            << u"Info Update Sistem"_s << u"warmika::UpdateInfoScreen"_s;
        QTest::newRow("Pengaturan Toko")
            << u"Pengaturan Toko"_s << u"warmika::StoreSettingsScreen"_s;
    }

    void screensOpenOnTopOfTheCounter()
    {
        QFETCH(QString, label);
        QFETCH(QString, screenClass);
        Program program(false);
        CashierScreen *counter = program.openCounter();
        OwnerDrawer *drawer = program.openDrawer(counter);
        QTest::mouseClick(titled<QPushButton>(drawer, label), Qt::LeftButton);
        // Checked without waiting: the drawer closes with the click, while the new screen may
        // still be on its way.
        QVERIFY(!counter->isDrawerOpen());
        QTRY_COMPARE(
            QString::fromLatin1(program.navigator->currentScreen()->metaObject()->className()),
            screenClass);
        QCOMPARE(program.navigator->screenCount(), 2);
        // Going back returns to the counter.
        QVERIFY(program.navigator->pop());
        QTRY_VERIFY(program.navigator->currentScreen() == counter);
    }

    void pilihPenggunaLeavesNoWayBack()
    {
        Program program(false);
        // A QPointer, because choosing a user has to destroy the counter. A plain pointer would
        // dangle and could not show that.
        QPointer<CashierScreen> counter = program.openCounter();
        OwnerDrawer *drawer = program.openDrawer(counter);
        QTest::mouseClick(titled<QPushButton>(drawer, u"Pilih Pengguna"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<UserSelectionScreen *>(program.navigator->currentScreen()));
        QTRY_VERIFY(!counter);
        // The user selection is now the root, so there is no counter below it to return to without
        // choosing a user.
        QCOMPARE(program.navigator->screenCount(), 1);
        QVERIFY(!program.navigator->pop()); // the root screen stays
        QVERIFY(qobject_cast<UserSelectionScreen *>(program.navigator->currentScreen()));
    }

    void keluarLandsOnTheLoginWithNoWayBack_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("Batal") << false;
        QTest::newRow("Keluar") << true;
    }

    void keluarLandsOnTheLoginWithNoWayBack()
    {
        QFETCH(bool, confirm);
        // Declared before the Program so that it is destroyed after it. The client holds on to the
        // backend's address for as long as the Program lives.
        DevBackendProcess backend;
        QVERIFY2(backend.start({u"--demo-account"_s, kOwner + u':' + kPassword}),
                 qPrintable(backend.errorText()));
        Program program(true, &backend);
        // Signs in for real first, so that the log-out has a session to end and the user id
        // checked at the end can change.
        await(program.context->authRepository().signIn(kOwner, kPassword), kWait);
        await(program.context->settingsRepository().markDeviceSetup());
        // The flag is a computed value that remembers its last result. Marking it stale makes it
        // read the setting just written.
        program.context->deviceSetup().markStale();

        CashierScreen *counter = program.openCounter();
        OwnerDrawer *drawer = program.openDrawer(counter);
        QTest::mouseClick(titled<QPushButton>(drawer, u"Keluar"_s), Qt::LeftButton);
        QVERIFY(!counter->isDrawerOpen());
        QPushButton *answer = nullptr;
        // The question appears a little after the click, and the row decides which of its two
        // buttons is looked for.
        QTRY_VERIFY((answer = program.navigator->findChild<QPushButton *>(
                         confirm ? u"confirmAction"_s : u"confirmCancel"_s)) != nullptr);
        QCOMPARE(answer->text(), confirm ? u"Keluar"_s : u"Batal"_s);
        QTest::mouseClick(answer, Qt::LeftButton);

        if (!confirm) {
            // Gives a log-out started by mistake time to finish, so that the unchanged flag and
            // session below mean something.
            QVERIFY(settle(program.context->database()));
            QVERIFY(program.navigator->currentScreen() == counter);
            QCOMPARE(await(program.context->settingsRepository().get(SettingKeys::kHasDeviceSetup)),
                     std::optional<QString>(u"true"_s));
            QVERIFY(program.client->currentUserId());
            return;
        }
        // The gate is built only when the log-out returns to the home screen, hence the null check
        // while waiting.
        QTRY_VERIFY_WITH_TIMEOUT(
            program.gate && program.gate->outcome() == AuthGate::Outcome::Login, kWait);
        QVERIFY(program.navigator->currentScreen() == program.gate);
        QCOMPARE(program.navigator->screenCount(), 1);
        QVERIFY(!program.navigator->pop());
        // Written as "false" and not removed, so a computer that was logged out differs from one
        // that was never set up, where the key has no value.
        QCOMPARE(await(program.context->settingsRepository().get(SettingKeys::kHasDeviceSetup)),
                 std::optional<QString>(u"false"_s));
        QVERIFY(!program.client->currentUserId());
    }

    // A disk that refuses the first step: the owner is told, stays signed in
    // on this computer and keeps the counter.
    void failedLogoutIsToldAndKeepsTheCounter()
    {
        Program program(true);
        // Has to come before the refusals below, which would also block this write.
        await(program.context->settingsRepository().markDeviceSetup());
        // One refusal names UPDATE and the other leaves the operation to the helper's default. The
        // flag already has a row, so clearing it meets the UPDATE one.
        refuseWrites(program.context->database(), {.table = SettingsTable::kName, .on = "UPDATE"});
        refuseWrites(program.context->database(), {.table = SettingsTable::kName});
        CashierScreen *counter = program.openCounter();
        OwnerDrawer *drawer = program.openDrawer(counter);
        QTest::mouseClick(titled<QPushButton>(drawer, u"Keluar"_s), Qt::LeftButton);
        QPushButton *yes = nullptr;
        QTRY_VERIFY((yes = program.navigator->findChild<QPushButton *>(u"confirmAction"_s)));
        QTest::mouseClick(yes, Qt::LeftButton);
        FloatingMessage *message =
            program.navigator->findChild<FloatingMessage *>(u"floatingMessage"_s);
        QTRY_VERIFY(message->isShowing());
        QCOMPARE(message->text(), u"Gagal keluar: disk penuh"_s);
        QVERIFY(program.navigator->currentScreen() == counter);
        // The flag is still "true", so the failed step left the computer set up just as before.
        QCOMPARE(await(program.context->settingsRepository().get(SettingKeys::kHasDeviceSetup)),
                 std::optional<QString>(u"true"_s));
    }

    void counterGoneWhileAskingDoesNothing()
    {
        Program program(true);
        CashierScreen *counter = program.openCounter();
        OwnerDrawer *drawer = program.openDrawer(counter);
        QTest::mouseClick(titled<QPushButton>(drawer, u"Keluar"_s), Qt::LeftButton);
        QPushButton *yes = nullptr;
        // Finding the button proves that the question is open. It is never pressed: the test is
        // about what happens when nobody answers.
        QTRY_VERIFY((yes = program.navigator->findChild<QPushButton *>(u"confirmAction"_s)));
        // The counter goes away under the question (another flow replaced it).
        auto *elsewhere = new QWidget;
        program.navigator->resetTo(elsewhere);
        QTRY_VERIFY(program.navigator->currentScreen() == elsewhere);
        // Waits for pending database work, so that a log-out set off by the question's
        // disappearance would be noticed.
        QVERIFY(settle(program.context->database()));
        // The flag was never set in this test and a log-out writes "false", so no value at all
        // shows that none took place.
        QCOMPARE(await(program.context->settingsRepository().get(SettingKeys::kHasDeviceSetup)),
                 std::nullopt);
        QVERIFY(program.navigator->currentScreen() == elsewhere);
    }
};

QTEST_MAIN(TestOwnerDrawer)
#include "tst_owner_drawer.moc"
