// The owner's account end to end: the real screens inside the first-screen
// gate, the real registry over a temporary database, and the dev backend.
#include "backend/backend_client.h"
#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
#include "data/providers/app_context.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/auth/auth_gate.h"
#include "features/auth/login_screen.h"
#include "features/auth/logout_button.h"
#include "features/auth/register_screen.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/screen_settle.h"
#include "support/window_fixture.h"
#include "tools/dev_backend_process.h"
#include "ui/app_theme.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"
#include "ui/password_field.h"
#include "ui/primary_button.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using warmika::test::DevBackendProcess;

namespace {

// In milliseconds. The waits end as soon as their condition holds, so a generous limit costs time
// only when a test fails.
constexpr int kWait = 15000;
// startBackend creates both accounts. The first is the owner the shop gets to know, the second is
// the different owner who signs in on the same computer later.
const QString kOwnerA = u"pemilik@warmika.test"_s;
const QString kOwnerB = u"pemilik.baru@warmika.test"_s;
// Shared by the demo accounts and the registrations, so it has to meet the form's minimum of six
// characters.
const QString kPassword = u"rahasia123"_s;

// Looks for a widget by object name and takes the first one on show. findChild could return a
// hidden widget of the same name, such as one on a covered screen. Gives nullptr when none is
// visible, so callers poll it or check the result.
template <typename T = QWidget>
T *visibleChild(QWidget *root, const QString &name)
{
    const auto found = root->findChildren<T *>(name);
    for (T *widget : found) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// Runs one backend process, one folder with the session file and one shop per test, all released
// in cleanup. A test calls startBackend before openProgram, since the client takes the backend's
// address and key when it is built. Calling openProgram again in the same test acts as a restart
// of the program: the window and registry are new, the stored data and session stay.
class TestOwnerAccount : public QObject
{
    Q_OBJECT

private:
    // Started by the tests that need it and stopped by cleanup in any case, so stop is also called
    // on a backend that a test has stopped already or not started.
    DevBackendProcess m_backend;
    // Holds the session file. It lives through restarts within a test, and init replaces it so
    // that no session passes from one test to the next.
    std::unique_ptr<QTemporaryDir> m_config;
    // The program's window and registry, started again over the same folders
    // by openProgram.
    std::unique_ptr<test::WindowFixture> m_shop;
    // Both pointers are borrowed from the shop and hold from openProgram to closeProgram. The
    // gate's is set by the callback that builds the first screen.
    Navigator *m_navigator = nullptr;
    AuthGate *m_gate = nullptr;

    void startBackend(const QStringList &args = {})
    {
        // An account is given as address and password joined by a colon. A QVERIFY in a helper
        // leaves just the helper, so after a failed start the calling test runs on, already marked
        // as failed.
        QVERIFY2(
            m_backend.start(args + QStringList{u"--demo-account"_s, kOwnerA + u':' + kPassword,
                                               u"--demo-account"_s, kOwnerB + u':' + kPassword}),
            qPrintable(m_backend.errorText()));
    }

    // A start of the program over the same documents folder and session file.
    void openProgram()
    {
        // Closes whatever is open first, so a second call is a restart and the old registry lets
        // go of the database before the new one comes.
        closeProgram();
        // The first call builds the fixture. Later ones restart the same object, because a new one
        // would come with new folders and lose the stored shop.
        if (m_shop) {
            m_shop->restart();
        } else {
            m_shop = std::make_unique<test::WindowFixture>(test::WindowFixture::Options{
                .registry = {.backend =
                                 [this](const testing::TestPlatform &) {
                                     auto client =
                                         std::make_shared<BackendClient>(BackendClient::Options{
                                             m_backend.url(), m_backend.anonKey(),
                                             m_config->filePath(u"session.json"_s), 5000});
                                     // Done before the registry receives the client, so the first
                                     // screen already meets an initialized one.
                                     client->initialize();
                                     return client;
                                 }},
                .first = [this](test::WindowFixture &shop) {
                    AuthGate::Screens screens;
                    screens.login = [&shop] {
                        return new LoginScreen(*shop.context, *shop.navigator);
                    };
                    // A plain page stands in for the user selection, but the logout button on it
                    // is the real one, so logging out can be tested from here.
                    screens.userSelection = [&shop] {
                        auto *page = new QWidget;
                        page->setObjectName(u"userSelectionStandIn"_s);
                        auto *layout = new QVBoxLayout(page);
                        layout->addWidget(new LogoutButton(*shop.context, *shop.navigator));
                        return page;
                    };
                    // The returned pointer goes to the window, and the member is just a second
                    // view of it for the helpers that ask for the outcome.
                    m_gate = new AuthGate(*shop.context, screens);
                    return m_gate;
                }});
        }
        // Taken anew after each start, since closeProgram has cleared the old pointer.
        m_navigator = m_shop->navigator.get();
    }

    void closeProgram()
    {
        // Cleared before the window goes, so no helper can reach a deleted gate or navigator. The
        // shop itself is kept, because openProgram restarts it.
        m_navigator = nullptr;
        m_gate = nullptr;
        if (m_shop) {
            m_shop->closeWindow();
            m_shop->close();
        }
    }

    // Waits until the gate has come to the login and returns its screen, or nullptr when the time
    // runs out, which callers have to check. Tests ask again after a logout, because the gate then
    // builds a new screen.
    LoginScreen *loginScreen()
    {
        if (!QTest::qWaitFor(
                [this] { return m_gate && m_gate->outcome() == AuthGate::Outcome::Login; }, kWait))
            return nullptr;
        return m_navigator->findChild<LoginScreen *>();
    }

    // Returns a bool instead of checking by itself, so that the QVERIFY around it ends the calling
    // test and not merely this helper.
    bool showsUserSelection()
    {
        return QTest::qWaitFor(
            [this] { return m_gate && m_gate->outcome() == AuthGate::Outcome::UserSelection; },
            kWait);
    }

    // The text of the floating message, whether or not it is on show at the moment. A test that
    // needs to know about that asks isShowing as well.
    QString message() const
    {
        return m_navigator->findChild<FloatingMessage *>(u"floatingMessage"_s)->text();
    }

    void typeCredentials(LoginScreen *login, const QString &email, const QString &password)
    {
        auto *emailField = login->findChild<QLineEdit *>(u"emailField"_s);
        auto *passwordField = login->findChild<QLineEdit *>(u"passwordField"_s);
        // Clears both fields first, so a second attempt replaces what was typed before and does
        // not add to it.
        emailField->clear();
        passwordField->clear();
        // Sends key events and not setText, so whatever the fields do on typing happens as it does
        // for a user.
        QTest::keyClicks(emailField, email);
        QTest::keyClicks(passwordField, password);
    }

    // Fills in the login and clicks the button, but does not wait for the answer. The caller waits
    // for what it expects next: the user selection, a message or the question about the other
    // owner.
    void signIn(const QString &email, const QString &password = kPassword)
    {
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        typeCredentials(login, email, password);
        auto *submit = login->findChild<PrimaryButton *>(u"signInButton"_s);
        // A click on a disabled button does nothing, and the test would fail much later with a
        // timeout that says little.
        QVERIFY(submit->isEnabled());
        QTest::mouseClick(submit, Qt::LeftButton);
    }

    int rows(const QString &table)
    {
        return test::await(m_shop->context->database().run([table](SQLite::Database &db) {
            // A table name cannot be bound as a parameter, so it is pasted in as a quoted
            // identifier. Callers pass literals or names from AppDatabase::businessTables.
            SQLite::Statement count(db, "SELECT COUNT(*) FROM \"" + table.toStdString() + "\"");
            count.executeStep();
            return count.getColumn(0).getInt();
        }));
    }

    // Some of a shop: a category, a cashier, an owner PIN and the store's name.
    void fillShop()
    {
        // Each write is awaited, so later checks find all of it. differentOwner depends on the
        // mix: the category, the cashier and the PIN belong to the old owner's shop and go, while
        // the store's name is a setting that stays.
        test::await(m_shop->context->productRepository().createCategory(u"Minuman"_s));
        test::await(m_shop->context->cashierRepository().createCashier(u"Rina"_s, u"1234"_s));
        test::await(m_shop->context->settingsRepository().setOwnerPin(u"9999"_s));
        test::await(
            m_shop->context->settingsRepository().set(SettingKeys::kStoreName, u"Toko Sari"_s));
    }

    // Waits for the button and then clicks it, since dialogs often appear only after an answer
    // from the backend.
    void clickWhenShown(const QString &name)
    {
        // Assigned inside the condition, so the click goes to the very widget that the last look
        // found visible.
        QPushButton *button = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (button = visibleChild<QPushButton>(m_navigator, name)) != nullptr; },
            kWait));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Everything under way has come back: the database's jobs and every
    // request to the backend.
    void settleAll()
    {
        // Needed before a check that something did not happen. Without it, such a check would pass
        // simply because the work had not got that far.
        QVERIFY(test::settle(m_shop->context->database()));
        // Looks for replies among the client's descendants, so the list is empty only when they
        // have been deleted as well as finished.
        QTRY_VERIFY_WITH_TIMEOUT(m_shop->client->findChildren<QNetworkReply *>().isEmpty(), kWait);
        test::drainEvents();
    }

    void saveScreenshot(const QString &name)
    {
        // A grab takes the window as it is at that moment, so a running fade would end up in the
        // picture.
        QVERIFY(test::settleScreen(m_navigator));
        const QString dir = QString::fromUtf8(WARMIKA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QVERIFY(m_navigator->grab().save(dir + u'/' + name));
    }

    // The status of a GET; -1 without an answer.
    int httpGet(const QString &link)
    {
        // A manager of its own, so the request carries nothing of the program's session, just like
        // a link from a mail opened in a browser.
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(link)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // A reply that is finished already sends no second signal, so it is asked first. Otherwise
        // the wait would run to its limit.
        const bool answered = reply->isFinished() || finished.wait(kWait);
        // A reply that ended in an error without any HTTP status has no such attribute and gives
        // 0, which keeps it apart from the -1 of one that did not finish in time.
        const int status =
            answered ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : -1;
        delete reply;
        return status;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void init() { m_config = std::make_unique<QTemporaryDir>(); }

    void cleanup()
    {
        // The order matters: the program closes while its backend and folders still exist, then
        // the backend stops, then the shop goes, and last the folder that holds the client's
        // session file.
        closeProgram();
        m_backend.stop();
        m_shop.reset();
        m_config.reset();
    }

    void firstSignInRecordsTheOwner()
    {
        startBackend();
        openProgram();
        // Before the first sign-in the setting does not exist at all, so there is no owner to
        // compare the new one with.
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kOwnerUserId), std::nullopt);
        signIn(kOwnerA);
        QVERIFY(showsUserSelection());
        // Checked on its own because two empty optionals are equal, and the comparison below would
        // pass with nobody signed in and nothing stored.
        QVERIFY(m_shop->client->currentUserId());
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kOwnerUserId),
                 m_shop->client->currentUserId());
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), u"true"_s);
        // The question about another owner needs a recorded owner. On the first sign-in it must
        // not appear.
        QVERIFY(!m_navigator->findChild<QWidget *>(u"accountSwitchDialog"_s));
    }

    void refusedSignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        // Both rows expect the same text, so the message does not tell whether the address or the
        // password was wrong.
        QTest::newRow("wrong password")
            << kOwnerA << u"salah"_s << u"Gagal masuk: Invalid login credentials"_s;
        QTest::newRow("unknown address")
            << u"siapa@warmika.test"_s << kPassword << u"Gagal masuk: Invalid login credentials"_s;
    }

    void refusedSignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        typeCredentials(login, email, password);
        // Enter in the password field does what "Masuk" does.
        QTest::keyClick(login->findChild<QLineEdit *>(u"passwordField"_s), Qt::Key_Return);
        // No event loop has run since the key press, so the screen has to become busy within the
        // handler itself. That keeps a second Enter from starting a second attempt.
        QVERIFY(login->isBusy());
        QCOMPARE(login->findChild<PrimaryButton *>(u"signInButton"_s)->label(), u"Memproses…"_s);
        QTRY_COMPARE_WITH_TIMEOUT(message(), expected, kWait);
        // The message can appear shortly before the screen is ready again, so this waits instead
        // of checking once.
        QTRY_VERIFY(!login->isBusy());
        QCOMPARE(login->findChild<PrimaryButton *>(u"signInButton"_s)->label(), u"Masuk"_s);
        // Still without any value, not "false": a refused sign-in writes nothing.
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), std::nullopt);
        QCOMPARE(m_gate->outcome(), AuthGate::Outcome::Login);
    }

    void masukNeedsAnAddressAndAnyPassword()
    {
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        auto *submit = login->findChild<PrimaryButton *>(u"signInButton"_s);
        QVERIFY(!submit->isEnabled());
        // An address made of spaces counts as empty, although a password is there.
        typeCredentials(login, u"   "_s, u"x"_s);
        QVERIFY(!submit->isEnabled());
        // Enter follows the same rule as the button, so it must not start an attempt while the
        // button is disabled.
        QTest::keyClick(login->findChild<QLineEdit *>(u"passwordField"_s), Qt::Key_Return);
        QVERIFY(!login->isBusy());
        // Spaces around the address do no harm, and one character is enough as a password. The
        // minimum of six belongs to registration, not to signing in.
        typeCredentials(login, u" a@b.test "_s, u"x"_s);
        QVERIFY(submit->isEnabled());

        auto *password = login->findChild<PasswordField *>(u"passwordField"_s);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The tooltip names what a click will do, not the present state: it offers to show while
        // the text is hidden, and to hide while it is readable.
        QCOMPARE(password->findChild<QAction *>(u"togglePasswordVisibility"_s)->toolTip(),
                 u"Tampilkan"_s);
        password->findChild<QAction *>(u"togglePasswordVisibility"_s)->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(password->findChild<QAction *>(u"togglePasswordVisibility"_s)->toolTip(),
                 u"Sembunyikan"_s);
    }

    void registrationWithConfirmation()
    {
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        QTest::mouseClick(login->findChild<QPushButton *>(u"registerButton"_s), Qt::LeftButton);
        RegisterScreen *form = nullptr;
        QTRY_VERIFY((form = m_navigator->findChild<RegisterScreen *>()) != nullptr);
        // The form can be found before the navigator has it on show, so the typing waits for both.
        QTRY_VERIFY(form->isVisible());

        // The field puts capitals at the start of words during typing, so "sari dewi" reads "Sari
        // Dewi" without leaving the field.
        QTest::keyClicks(form->findChild<QLineEdit *>(u"nameField"_s), u"sari dewi"_s);
        QCOMPARE(form->findChild<QLineEdit *>(u"nameField"_s)->text(), u"Sari Dewi"_s);
        // Whatever is not a digit is dropped while typing: of "08a12-3" the field keeps "08123".
        QTest::keyClicks(form->findChild<QLineEdit *>(u"phoneField"_s), u"08a12-3"_s);
        QCOMPARE(form->findChild<QLineEdit *>(u"phoneField"_s)->text(), u"08123"_s);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"emailField"_s), u"sari@warmika.test"_s);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"passwordField"_s), kPassword);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"repeatPasswordField"_s), kPassword);
        auto *submit = form->findChild<PrimaryButton *>(u"registerSubmitButton"_s);
        QVERIFY(submit->isEnabled());
        QTest::mouseClick(submit, Qt::LeftButton);
        // Checked directly after the click, so the label has to change before the backend answers.
        QCOMPARE(submit->label(), u"Memproses…"_s);

        QTRY_VERIFY_WITH_TIMEOUT(visibleChild(m_navigator, u"checkEmailOk"_s), kWait);
        saveScreenshot(u"check-email.png"_s);
        clickWhenShown(u"checkEmailOk"_s);
        // Back on the login screen; nothing stored, nobody signed in.
        QTRY_VERIFY(!m_navigator->findChild<RegisterScreen *>());
        QCOMPARE(m_shop->client->currentUserId(), std::nullopt);
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kOwnerUserId), std::nullopt);

        // The account exists but its address is not confirmed yet, so the backend refuses a
        // correct password.
        signIn(u"sari@warmika.test"_s);
        QTRY_COMPARE_WITH_TIMEOUT(message(), u"Gagal masuk: Email not confirmed"_s, kWait);
        // The click further down needs the button to be ready again after the refused attempt.
        QTRY_VERIFY(!loginScreen()->isBusy());

        // Opening the link from the mail is what confirms the address. The backend hands out the
        // latest link of the kind asked for, here "signup".
        QCOMPARE(httpGet(m_backend.latestLink(u"sari@warmika.test"_s, u"signup"_s)), 200);
        // The form still holds the address and the password of the refused attempt, so one click
        // tries them again, this time with success.
        QTest::mouseClick(loginScreen()->findChild<PrimaryButton *>(u"signInButton"_s),
                          Qt::LeftButton);
        QVERIFY(showsUserSelection());
    }

    void registrationWithAutoconfirmSignsNobodyIn()
    {
        // With this option the new account can be used without a link from a mail. The form must
        // behave as usual all the same: it shows its message, returns to the login and leaves
        // nobody signed in.
        startBackend({u"--autoconfirm"_s});
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        QTest::mouseClick(login->findChild<QPushButton *>(u"registerButton"_s), Qt::LeftButton);
        RegisterScreen *form = nullptr;
        QTRY_VERIFY((form = m_navigator->findChild<RegisterScreen *>()) != nullptr);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"nameField"_s), u"Budi"_s);
        // The phone number is left out here, and the form can still be sent.
        QTest::keyClicks(form->findChild<QLineEdit *>(u"emailField"_s), u"budi@warmika.test"_s);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"passwordField"_s), kPassword);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"repeatPasswordField"_s), kPassword);
        // Enter in the last field sends the form, as a click on its button does in the test
        // before.
        QTest::keyClick(form->findChild<QLineEdit *>(u"repeatPasswordField"_s), Qt::Key_Return);
        clickWhenShown(u"checkEmailOk"_s);
        QTRY_VERIFY(!m_navigator->findChild<RegisterScreen *>());
        // Signing in stays a step of its own, so the owner is recorded in one place, whatever the
        // backend is set to.
        QCOMPARE(m_shop->client->currentUserId(), std::nullopt);
        QCOMPARE(m_gate->outcome(), AuthGate::Outcome::Login);

        signIn(u"budi@warmika.test"_s);
        QVERIFY(showsUserSelection());
    }

    void registrationValidation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("tooShort");
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << QString() << false << false << false;
        // The two entries match, so just the length is at fault and the second message has to stay
        // hidden.
        QTest::newRow("five characters") << u"12345"_s << u"12345"_s << true << false << false;
        // An empty second field is not a mismatch yet: no message appears, but the button stays
        // disabled.
        QTest::newRow("six, not repeated") << u"123456"_s << QString() << false << false << false;
        QTest::newRow("six, repeated wrong")
            << u"123456"_s << u"123457"_s << false << true << false;
        QTest::newRow("six, repeated") << u"123456"_s << u"123456"_s << false << false << true;
    }

    void registrationValidation()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(bool, tooShort);
        QFETCH(bool, mismatch);
        QFETCH(bool, enabled);
        // A shop of its own, without a backend and without the gate, so the form is tested alone.
        // The member m_shop stays empty, which closeProgram allows for in cleanup.
        test::WindowFixture shop({.size = {800, 700}, .home = false});
        Navigator &navigator = *shop.navigator;
        RegisterScreen *form = new RegisterScreen(*shop.context, navigator);
        navigator.resetTo(form);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"nameField"_s), u"Sari"_s);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"emailField"_s), u"s@warmika.test"_s);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"passwordField"_s), password);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"repeatPasswordField"_s), repeat);
        QCOMPARE(form->findChild<QLabel *>(u"passwordError"_s)->isVisible(), tooShort);
        // The text is checked in each row, also while the label is hidden, since the form changes
        // the visibility and not the wording.
        QCOMPARE(form->findChild<QLabel *>(u"passwordError"_s)->text(), u"Minimal 6 karakter"_s);
        QCOMPARE(form->findChild<QLabel *>(u"repeatPasswordError"_s)->isVisible(), mismatch);
        QCOMPARE(form->findChild<QLabel *>(u"repeatPasswordError"_s)->text(),
                 u"Kata sandi tidak cocok"_s);
        QCOMPARE(form->findChild<PrimaryButton *>(u"registerSubmitButton"_s)->isEnabled(), enabled);
        // Enter submits only when "Daftar" could; with no backend here the
        // attempt ends in the failure message.
        QTest::keyClick(form->findChild<QLineEdit *>(u"repeatPasswordField"_s), Qt::Key_Return);
        // For the rows with a disabled button the comparison below holds at once, so an attempt
        // sent by mistake needs this chance to show its message first.
        test::drainEvents();
        QTRY_COMPARE(navigator.findChild<FloatingMessage *>(u"floatingMessage"_s)
                         ->text()
                         .startsWith(u"Gagal daftar: "_s),
                     enabled);
    }

    void sameOwnerAgainKeepsTheShop()
    {
        startBackend();
        openProgram();
        signIn(kOwnerA);
        QVERIFY(showsUserSelection());
        // Kept to show later that neither logging out nor signing in again changes the recorded
        // owner.
        const auto ownerId = m_shop->storedSetting(SettingsRepository::kOwnerUserId);
        fillShop();

        // Log out through the user-selection screen's button.
        QTest::mouseClick(visibleChild<QPushButton>(m_navigator, u"logoutButton"_s),
                          Qt::LeftButton);
        clickWhenShown(u"confirmAction"_s);
        QVERIFY(loginScreen());
        // Logging out writes "false" and does not remove the setting, unlike a new installation,
        // where it has no value.
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), u"false"_s);
        // The owner's id has to outlive the logout. Without it the next sign-in could not tell the
        // same owner from another one.
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kOwnerUserId), ownerId);
        QCOMPARE(m_shop->client->currentUserId(), std::nullopt);

        // The next start shows the login again.
        openProgram();
        signIn(kOwnerA);
        QVERIFY(showsUserSelection());
        QVERIFY(!m_navigator->findChild<QWidget *>(u"accountSwitchDialog"_s));
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kOwnerUserId), ownerId);
        // One row each, from fillShop: the same owner finds the shop as it was, with nothing
        // deleted and nothing doubled.
        QCOMPARE(rows(u"categories"_s), 1);
        QCOMPARE(rows(u"cashiers"_s), 1);
        QVERIFY(test::await(m_shop->context->settingsRepository().hasOwnerPin()));
    }

    void logOutCancelledKeepsEverything()
    {
        startBackend();
        openProgram();
        signIn(kOwnerA);
        QVERIFY(showsUserSelection());
        QTest::mouseClick(visibleChild<QPushButton>(m_navigator, u"logoutButton"_s),
                          Qt::LeftButton);
        clickWhenShown(u"confirmCancel"_s);
        // Gives a logout started by mistake the time to finish, so the checks below would notice
        // it.
        settleAll();
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), u"true"_s);
        QVERIFY(m_shop->client->currentUserId());
        QCOMPARE(m_gate->outcome(), AuthGate::Outcome::UserSelection);
    }

    void differentOwner_data()
    {
        QTest::addColumn<bool>("accept");
        // The rows carry the captions of the two answers: cancel, and delete and continue.
        QTest::newRow("Batal") << false;
        QTest::newRow("Hapus & Lanjutkan") << true;
    }

    void differentOwner()
    {
        QFETCH(bool, accept);
        startBackend();
        openProgram();
        signIn(kOwnerA);
        QVERIFY(showsUserSelection());
        const auto oldId = m_shop->storedSetting(SettingsRepository::kOwnerUserId);
        fillShop();
        // Logs out through the repositories, without the button. The owner's id stays behind, and
        // that is what brings up the question for the second account.
        test::await(m_shop->context->settingsRepository().clearDeviceSetup());
        test::await(m_shop->context->authRepository().signOut());

        // The restart makes the gate read the setting again, so the login appears without a
        // markStale.
        openProgram();
        signIn(kOwnerB);
        QWidget *dialog = nullptr;
        // The question can come only after the backend has accepted the second account, since its
        // id is what gets compared with the stored one.
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = visibleChild(m_navigator, u"accountSwitchDialog"_s)) != nullptr, kWait);
        // The dialog's last label holds the warning. A label added after it would have to be
        // skipped here.
        const QString text = dialog->findChildren<QLabel *>().last()->text();
        QVERIFY(text.contains(u"MENGHAPUS semua data toko"_s));
        QVERIFY(text.endsWith(u"\n\nLanjutkan masuk dan hapus data lama?"_s));
        LoginScreen *login = m_navigator->findChild<LoginScreen *>();
        QVERIFY(login->isBusy()); // busy through the question
        saveScreenshot(u"account-switch.png"_s);

        clickWhenShown(accept ? u"switchConfirm"_s : u"switchCancel"_s);
        if (!accept) {
            QTRY_VERIFY(!login->isBusy());
            // The second account was signed in already when the question came, so cancelling has
            // to sign it out again.
            QCOMPARE(m_shop->client->currentUserId(), std::nullopt);
            // The shop still belongs to the first owner, so that owner can sign in again later
            // without being asked.
            QCOMPARE(m_shop->storedSetting(SettingsRepository::kOwnerUserId), oldId);
            QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), u"false"_s);
            QCOMPARE(rows(u"categories"_s), 1);
            QCOMPARE(rows(u"cashiers"_s), 1);
            QVERIFY(test::await(m_shop->context->settingsRepository().hasOwnerPin()));
            QCOMPARE(m_gate->outcome(), AuthGate::Outcome::Login);
            return;
        }
        QVERIFY(showsUserSelection());
        const auto newId = m_shop->storedSetting(SettingsRepository::kOwnerUserId);
        // Both parts are needed: an empty optional would also differ from the old id.
        QVERIFY(newId && newId != oldId);
        QCOMPARE(newId, m_shop->client->currentUserId());
        // Goes through the list that AppDatabase keeps and not through names written here, so a
        // table added there is checked as well.
        for (const QString &table : AppDatabase::businessTables())
            QCOMPARE(rows(table), 0);
        // The PIN is a setting of the old owner and goes with the data, while the store's name on
        // the next line stays. Settings are therefore not emptied as a whole.
        QVERIFY(!test::await(m_shop->context->settingsRepository().hasOwnerPin()));
        QCOMPARE(m_shop->storedSetting(SettingKeys::kStoreName), u"Toko Sari"_s);
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), u"true"_s);
    }

    void resetPassword_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("address typed") << true;
        QTest::newRow("address asked") << false;
    }

    void resetPassword()
    {
        QFETCH(bool, typed);
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        // Types two spaces before the address. The message expected below names the address
        // without them, so they have to be trimmed.
        if (typed)
            QTest::keyClicks(login->findChild<QLineEdit *>(u"emailField"_s), u"  "_s + kOwnerA);
        QTest::mouseClick(login->findChild<QPushButton *>(u"forgotPasswordButton"_s),
                          Qt::LeftButton);
        // With the address field empty, a dialog asks for the address. The space typed after it
        // there must be trimmed too.
        if (!typed) {
            QLineEdit *field = nullptr;
            QTRY_VERIFY((field = visibleChild<QLineEdit>(m_navigator, u"resetEmailField"_s)));
            // The dialog has to put the cursor into its field by itself, so the owner can type at
            // once.
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClicks(field, kOwnerA + u" "_s);
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            // Lets a dialog that should not open show itself before the check.
            test::drainEvents();
            QVERIFY(!visibleChild(m_navigator, u"resetPasswordDialog"_s));
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            message(),
            u"Link reset kata sandi dikirim ke "_s + kOwnerA + u". Cek kotak masuk Anda."_s, kWait);
        // The message alone shows just what the program claims. A recovery link for the address
        // proves that the request reached the backend.
        QVERIFY(!m_backend.latestLink(kOwnerA, u"recovery"_s).isEmpty());
        QVERIFY(!login->isBusy());
    }

    void resetPasswordCancelledOrFailing()
    {
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        QTest::mouseClick(login->findChild<QPushButton *>(u"forgotPasswordButton"_s),
                          Qt::LeftButton);
        clickWhenShown(u"resetCancel"_s);
        settleAll();
        // The message widget exists from the start, so having nothing to report means either no
        // text or a message that is not on show.
        QVERIFY(message().isEmpty() ||
                !m_navigator->findChild<FloatingMessage *>(u"floatingMessage"_s)->isShowing());
        // The backend's own log confirms it: no reset mail went out after the cancelled dialog.
        QVERIFY(!m_backend.log().contains(u"Reset your password"_s));

        m_backend.stop();
        // With the address filled in, the dialog is skipped and the request goes straight to the
        // backend, which is now stopped.
        QTest::keyClicks(login->findChild<QLineEdit *>(u"emailField"_s), kOwnerA);
        QTest::mouseClick(login->findChild<QPushButton *>(u"forgotPasswordButton"_s),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(message().startsWith(u"Gagal kirim email reset: "_s), kWait);
    }

    void stoppedBackendFailsQuickly()
    {
        startBackend();
        openProgram();
        // Stopped only after the program is open, so the client holds an address that did work and
        // now finds nobody there.
        m_backend.stop();
        QElapsedTimer timer;
        timer.start();
        signIn(kOwnerA);
        QTRY_VERIFY_WITH_TIMEOUT(message().startsWith(u"Gagal masuk: "_s), kWait);
        // Well below the limit of the wait above, so an attempt that merely ran into that limit
        // would not pass. The time includes typing the address and the password.
        QVERIFY(timer.elapsed() < 5000);
        QTRY_VERIFY(!loginScreen()->isBusy());
        QCOMPARE(m_shop->storedSetting(SettingsRepository::kHasDeviceSetup), std::nullopt);
    }

    // The cursor starts in "Email"; Tab, typing and Enter sign in, and the
    // registration form starts in its first field.
    void signInByKeyboardAlone()
    {
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        auto *email = login->findChild<QLineEdit *>(u"emailField"_s);
        // Focus arrives once the window is active, which can take a few turns of the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), email);

        // Types into whatever has the focus and not into a field found by name, so a cursor in the
        // wrong place makes the test fail as it would hinder a user.
        QTest::keyClicks(QApplication::focusWidget(), kOwnerA);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // One Tab has to be enough, so no other control may come between the two fields in the
        // focus order.
        QCOMPARE(QApplication::focusWidget(), login->findChild<QLineEdit *>(u"passwordField"_s));
        QTest::keyClicks(QApplication::focusWidget(), kPassword);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(showsUserSelection());
    }

    void registrationStartsInItsFirstField()
    {
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        auto *open = login->findChild<QPushButton *>(u"registerButton"_s);
        // Gives the reason that a real Tab would give, since widgets can react differently to
        // focus from the keyboard and from the mouse.
        open->setFocus(Qt::TabFocusReason);
        QTest::keyClick(open, Qt::Key_Return); // Enter presses the focused button
        RegisterScreen *form = nullptr;
        QTRY_VERIFY((form = m_navigator->findChild<RegisterScreen *>()) != nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), form->findChild<QLineEdit *>(u"nameField"_s));
    }

    // The login with the cursor in "Email", then with the ring on a button.
    void focusScreenshots()
    {
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        // The picture is meant to show the focused field, so the focus has to be there before the
        // first grab.
        QTRY_COMPARE(QApplication::focusWidget(), login->findChild<QLineEdit *>(u"emailField"_s));
        const QString dir = QString::fromUtf8(WARMIKA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        // One wide and one narrow window. The width goes into the file name, for example
        // login_focus_email_1280.png, so the pictures do not overwrite each other.
        for (const int width : {1280, 480}) {
            m_navigator->resize(width, 800);
            QVERIFY(test::settleScreen(m_navigator)); // past the gate's fade
            QVERIFY(m_navigator->grab().save(dir + u"/login_focus_email_%1.png"_s.arg(width)));
        }
        QTest::keyClicks(QApplication::focusWidget(), kOwnerA);
        auto *forgot = login->findChild<QPushButton *>(u"forgotPasswordButton"_s);
        // Walks to the button by Tab as a user would. The limit of six ends the loop even if the
        // button cannot be reached, and the comparison after it then fails.
        for (int tab = 0; tab < 6 && QApplication::focusWidget() != forgot; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), forgot);
        for (const int width : {1280, 480}) {
            m_navigator->resize(width, 800);
            QVERIFY(test::settleScreen(m_navigator));
            QVERIFY(m_navigator->grab().save(dir + u"/login_focus_button_%1.png"_s.arg(width)));
        }
    }

    void screenshots()
    {
        startBackend();
        openProgram();
        LoginScreen *login = loginScreen();
        QVERIFY(login);
        const QString dir = QString::fromUtf8(WARMIKA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QVERIFY(test::settleScreen(m_navigator)); // past the gate's fade
        QVERIFY(m_navigator->grab().save(dir + u"/login.png"_s));

        QTest::mouseClick(login->findChild<QPushButton *>(u"registerButton"_s), Qt::LeftButton);
        RegisterScreen *form = nullptr;
        QTRY_VERIFY((form = m_navigator->findChild<RegisterScreen *>()) != nullptr);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"nameField"_s), u"Sari Dewi"_s);
        // Three characters are fewer than the six required, so the picture also shows the field's
        // error message.
        QTest::keyClicks(form->findChild<QLineEdit *>(u"passwordField"_s), u"123"_s);
        QVERIFY(test::settleScreen(m_navigator)); // past the fade
        QVERIFY(m_navigator->grab().save(dir + u"/register.png"_s));

        // The same form with the same contents in a narrow window, so the two pictures differ in
        // layout alone.
        m_navigator->resize(400, 760);
        QVERIFY(test::settleScreen(m_navigator));
        QVERIFY(m_navigator->grab().save(dir + u"/register-narrow.png"_s));
    }
};

QTEST_MAIN(TestOwnerAccount)
#include "tst_owner_account.moc"
