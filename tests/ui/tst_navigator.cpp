/*
 * Drives a Navigator with real mouse clicks and key presses and checks its stack of screens,
 * sheets and dialogs, the results they deliver, the keyboard focus and the place of the floating
 * message. Before each test init() shows a fresh navigator with one root screen, and cleanup()
 * deletes it, so route counts start from 1. Small builders make the pages and give widgets object
 * names by which the tests find them again. A widget inside a route reaches its navigator through
 * Navigator::of(), and pop() or finish() then completes the future handed out when the route was
 * opened.
 */
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/floating_message.h"
#include "ui/key_hub.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"
#include "ui/primary_button.h"

#include "support/await_future.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

QWidget *screen(const QString &name)
{
    // Built without a parent, for the caller to hand to a navigator. It holds exactly one
    // QLineEdit, so tests can fetch it with an unnamed findChild().
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    auto *field = new QLineEdit(w);
    field->setObjectName(name + u"Field"_s);
    layout->addWidget(new QLabel(name, w));
    layout->addWidget(field);
    return w;
}

// A dialog body with a field, "Batal" and "Kirim" (default), like the prompts
// the screens open.
DialogCard *prompt(const QString &title)
{
    auto *card = new DialogCard(title);
    auto *field = new QLineEdit(card);
    field->setObjectName(u"promptField"_s);
    card->body()->addWidget(field);
    auto *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"promptCancel"_s);
    auto *send = card->addButton(u"Kirim"_s, DialogCard::Role::Action);
    send->setObjectName(u"promptSend"_s);
    // The navigator is looked up at the click, not here, since the card is on no route yet.
    // Passing the card as context ends both connections with it.
    QObject::connect(cancel, &QPushButton::clicked, card,
                     [card] { Navigator::of(card)->pop(card); });
    // Finishes with a QString, so the prompt has to be opened as a QString route; any other
    // awaited type would read as dismissed.
    QObject::connect(send, &QPushButton::clicked, card,
                     [card, field] { Navigator::of(card)->finish(card, field->text()); });
    // The card is not on show yet, so this only marks the field as the one to focus once the
    // overlay opens.
    field->setFocus();
    return card;
}

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }
    void init();
    void cleanup();

    void pushPopReplaceReset();
    void closeTopmostWalksDownTheStack();
    void closingARouteClosesTheOnesAbove();
    void overlayResults_data();
    void overlayResults();
    void nonDismissibleOverlayStays();
    void confirmAnswers_data();
    void confirmAnswers();
    void pushForResultAndWrongType();
    void focusMovesIntoOverlayAndBack();
    void tabStaysInsideOverlay();
    void chosenFieldIsFocusedWhenTheWindowShows();
    void floatingMessageShowsForItsDuration();
    void floatingMessageLeavesTheMainButtonsInSight_data();
    void floatingMessageLeavesTheMainButtonsInSight();
    void floatingMessageFollowsAMainButtonThatComesLater_data();
    void floatingMessageFollowsAMainButtonThatComesLater();
    void sheetSitsAtBottomDialogInMiddle();

private:
    QPushButton *button(const QString &name) const
    {
        // Searches all routes by object name and gives null when none matches, so the wanted
        // overlay has to be open before the call.
        return m_navigator->findChild<QPushButton *>(name);
    }

    // As a sheet or as a screen.
    void open(QWidget *page, bool sheet)
    {
        // The futures are dropped: the tests that use this look at geometry, not at results.
        if (sheet)
            m_navigator->showSheet<int>(page);
        else
            m_navigator->push(page);
    }

    // Valid from init() to cleanup() only; it owns the screens and overlays opened on it.
    Navigator *m_navigator = nullptr;
};

void TestNavigator::init()
{
    m_navigator = new Navigator;
    m_navigator->resize(1280, 800);
    m_navigator->resetTo(screen(u"home"_s));
    m_navigator->show();
    // QApplication::focusWidget() needs an active window, so the focus tests depend on this wait.
    // If it fails, Qt Test skips the test function but still runs cleanup().
    QVERIFY(QTest::qWaitForWindowActive(m_navigator));
}

void TestNavigator::cleanup()
{
    delete m_navigator;
    m_navigator = nullptr;
}

void TestNavigator::pushPopReplaceReset()
{
    QWidget *home = m_navigator->currentScreen();
    QCOMPARE(home->objectName(), u"home"_s);
    // Asked with a field deep inside the screen, not with the screen itself: of() has to climb the
    // parents.
    QCOMPARE(Navigator::of(home->findChild<QLineEdit *>()), m_navigator);

    // A QPointer, because the navigator deletes a screen that leaves the stack, and the test
    // watches for that.
    QPointer<QWidget> products = screen(u"products"_s);
    QFuture<void> closed = m_navigator->push(products);
    QCOMPARE(m_navigator->screenCount(), 2);
    QVERIFY(products->isVisible());
    QVERIFY(!home->isVisible()); // a screen hides what lies under it
    QVERIFY(m_navigator->isOnTop(products->findChild<QLineEdit *>()));

    QPointer<QWidget> form = screen(u"form"_s);
    m_navigator->replace(form);
    QCOMPARE(m_navigator->screenCount(), 2);
    QVERIFY(closed.isFinished()); // replaced counts as gone
    // The future is finished at once, but the widget may be deleted later by the event loop, hence
    // the wait.
    QTRY_VERIFY(products.isNull());
    QCOMPARE(m_navigator->currentScreen(), form.data());

    QVERIFY(m_navigator->pop(form));
    QTRY_VERIFY(form.isNull());
    QCOMPARE(m_navigator->currentScreen(), home);
    QVERIFY(home->isVisible());
    // With the root alone on the stack, both ways of closing report false and leave it in place.
    QVERIFY(!m_navigator->pop()); // the root stays
    QVERIFY(!m_navigator->closeTopmost());

    // resetTo: everything goes, waiting routes hear "dismissed".
    m_navigator->push(screen(u"a"_s));
    auto sheet = m_navigator->showSheet<int>(new QLabel(u"isi"_s));
    QWidget *fresh = screen(u"fresh"_s);
    m_navigator->resetTo(fresh);
    // Three routes (home, "a" and the sheet) give way to the fresh one. The future is checked
    // without waiting, so the dismissal has to happen inside resetTo().
    QCOMPARE(m_navigator->routeCount(), 1);
    QVERIFY(sheet.isFinished());
    QVERIFY(!sheet.result().has_value());
    QCOMPARE(m_navigator->currentScreen(), fresh);

    int built = 0;
    m_navigator->setHomeFactory([&built] {
        ++built;
        return screen(u"gate"_s);
    });
    m_navigator->push(screen(u"b"_s));
    m_navigator->resetToHome();
    // One call in all: setting the factory and pushing "b" must not build a home screen, only
    // resetToHome() does.
    QCOMPARE(built, 1);
    QCOMPARE(m_navigator->routeCount(), 1);
    QCOMPARE(m_navigator->currentScreen()->objectName(), u"gate"_s);
}

void TestNavigator::closeTopmostWalksDownTheStack()
{
    QPointer<QWidget> second = screen(u"second"_s);
    QFuture<void> secondClosed = m_navigator->push(second);
    auto sheet = m_navigator->showSheet<QString>(new QLabel(u"lembar"_s));
    auto dialog = m_navigator->showDialog<QString>(prompt(u"Tanya"_s));
    // Home, "second", the sheet and the dialog. Each closeTopmost() below takes off exactly one
    // and finishes only that route's future, until the root is left and the call returns false.
    QCOMPARE(m_navigator->routeCount(), 4);
    QCOMPARE(m_navigator->topmostKind(), Navigator::RouteKind::Dialog);
    // The sheet and the screen under it stay drawn under the dialog.
    QVERIFY(second->isVisible());

    QVERIFY(m_navigator->closeTopmost());
    QVERIFY(dialog.isFinished());
    QVERIFY(!dialog.result().has_value());
    QVERIFY(!sheet.isFinished());
    QCOMPARE(m_navigator->topmostKind(), Navigator::RouteKind::Sheet);

    QVERIFY(m_navigator->closeTopmost());
    QVERIFY(sheet.isFinished());
    QVERIFY(!secondClosed.isFinished());
    QCOMPARE(m_navigator->topmostKind(), Navigator::RouteKind::Screen);

    QVERIFY(m_navigator->closeTopmost());
    QVERIFY(secondClosed.isFinished());
    QCOMPARE(m_navigator->routeCount(), 1);
    QVERIFY(!m_navigator->closeTopmost());
    QCOMPARE(m_navigator->routeCount(), 1);
}

void TestNavigator::closingARouteClosesTheOnesAbove()
{
    QWidget *second = screen(u"second"_s);
    m_navigator->push(second);
    auto sheet = m_navigator->showSheet<int>(new QLabel(u"lembar"_s));
    QWidget *inner = new QLabel(u"dialog"_s);
    auto dialog = m_navigator->showDialog<int>(inner);

    // Finishing the sheet with a dialog still above it: the dialog is
    // dismissed, the sheet gets its result.
    QVERIFY(m_navigator->finish(m_navigator->findChild<OverlayRoute *>(u"sheetRoute"_s), 7));
    QVERIFY(dialog.isFinished());
    QVERIFY(!dialog.result().has_value());
    QCOMPARE(sheet.result(), std::optional<int>(7));
    QCOMPARE(m_navigator->currentScreen(), second);
    QCOMPARE(m_navigator->routeCount(), 2);

    // A widget that is not on any route closes nothing.
    QLabel stray;
    // Both calls report false and do not fall back to closing the topmost route.
    QVERIFY(!m_navigator->pop(&stray));
    QVERIFY(!m_navigator->finish(&stray, 1));
}

void TestNavigator::overlayResults_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("hasResult");

    // Two kinds of overlay by six ways to leave them make twelve rows. Only the send button and
    // Enter carry a value; the other four leave the optional empty.
    for (const bool sheet : {false, true}) {
        const char *kind = sheet ? "sheet" : "dialog";
        QTest::addRow("%s: send button", kind) << sheet << u"send"_s << true;
        QTest::addRow("%s: Enter in the field", kind) << sheet << u"enter"_s << true;
        QTest::addRow("%s: cancel button", kind) << sheet << u"cancel"_s << false;
        QTest::addRow("%s: click on the scrim", kind) << sheet << u"scrim"_s << false;
        QTest::addRow("%s: Esc", kind) << sheet << u"escape"_s << false;
        QTest::addRow("%s: closeTopmost", kind) << sheet << u"topmost"_s << false;
    }
}

void TestNavigator::overlayResults()
{
    QFETCH(bool, sheet);
    QFETCH(QString, how);
    QFETCH(bool, hasResult);

    QWidget *homeField = m_navigator->currentScreen()->findChild<QLineEdit *>();
    // Gives the overlay a definite place to return the focus to, which the last check of this test
    // reads.
    homeField->setFocus();
    DialogCard *card = prompt(u"No. WhatsApp"_s);
    auto future =
        sheet ? m_navigator->showSheet<QString>(card) : m_navigator->showDialog<QString>(card);
    auto *field = m_navigator->findChild<QLineEdit *>(u"promptField"_s);
    // Typing before the focus has settled would not prove that the overlay moved it by itself, so
    // wait for the field first.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, u"0812"_s);

    if (how == u"send"_s) {
        QTest::mouseClick(button(u"promptSend"_s), Qt::LeftButton);
    } else if (how == u"enter"_s) {
        // The key goes to the field, not to "Kirim": the card has to pass Enter on to its default
        // button.
        QTest::keyClick(field, Qt::Key_Return);
    } else if (how == u"cancel"_s) {
        QTest::mouseClick(button(u"promptCancel"_s), Qt::LeftButton);
    } else if (how == u"scrim"_s) {
        // The point is in the overlay's own coordinates, near its top left corner. The panel is
        // centred or at the bottom of a 1280 by 800 window, so the click lands on the scrim beside
        // it.
        QTest::mouseClick(m_navigator->topmostOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (how == u"escape"_s) {
        // Sent to the focused field, so the overlay has to catch Esc coming from a child.
        QTest::keyClick(field, Qt::Key_Escape);
    } else {
        QVERIFY(m_navigator->closeTopmost());
    }

    QVERIFY(test::waitFor(future));
    QCOMPARE(future.result().has_value(), hasResult);
    if (hasResult)
        QCOMPARE(*future.result(), u"0812"_s);
    // Checked for every way out: with or without a result, the overlay has left the stack and only
    // home remains.
    QCOMPARE(m_navigator->routeCount(), 1);
    // The focus goes back where it was before the overlay opened.
    QTRY_COMPARE(QApplication::focusWidget(), homeField);
}

void TestNavigator::nonDismissibleOverlayStays()
{
    auto future = m_navigator->showDialog<int>(new QLabel(u"Tunggu"_s), {.dismissible = false});
    QWidget *overlay = m_navigator->topmostOverlay();
    // The same two gestures that dismiss an ordinary overlay in overlayResults().
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(overlay, Qt::Key_Escape);
    QVERIFY(!future.isFinished());
    QCOMPARE(m_navigator->routeCount(), 2);

    // A click inside the panel of a dismissible one keeps it open as well.
    auto other = m_navigator->showDialog<int>(new QLabel(u"Isi"_s));
    // Only direct children are searched, so a frame nested in the content cannot be taken for the
    // panel.
    auto *panel = m_navigator->topmostOverlay()->findChild<QFrame *>(u"overlayPanel"_s,
                                                                     Qt::FindDirectChildrenOnly);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(!other.isFinished());
    QVERIFY(m_navigator->closeTopmost());
    // The second call closes the dialog that ignored the click and Esc: dismissible = false holds
    // off the user's gestures, not a closeTopmost() from code.
    QVERIFY(m_navigator->closeTopmost());
    QVERIFY(future.isFinished());
}

void TestNavigator::confirmAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("action") << u"action"_s << true;
    QTest::newRow("Batal") << u"cancel"_s << false;
    QTest::newRow("scrim") << u"scrim"_s << false;
    QTest::newRow("Esc") << u"escape"_s << false;
    // The false here comes from the closeTopmost() that ends the case; the point of the row is
    // that Enter alone leaves the question open.
    QTest::newRow("Enter without a focused button") << u"enter"_s << false;
}

void TestNavigator::confirmAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    auto future = m_navigator->confirm(
        {u"Keluar?"_s, u"Perangkat ini perlu login lagi."_s, u"Keluar"_s, true});
    auto *card = m_navigator->findChild<DialogCard *>(u"confirmDialog"_s);
    QVERIFY(card);
    QCOMPARE(card->title(), u"Keluar?"_s);
    QCOMPARE(button(u"confirmCancel"_s)->text(), u"Batal"_s);
    QCOMPARE(button(u"confirmAction"_s)->text(), u"Keluar"_s);

    if (how == u"action"_s) {
        QTest::mouseClick(button(u"confirmAction"_s), Qt::LeftButton);
    } else if (how == u"cancel"_s) {
        QTest::mouseClick(button(u"confirmCancel"_s), Qt::LeftButton);
    } else if (how == u"scrim"_s) {
        QTest::mouseClick(m_navigator->topmostOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (how == u"escape"_s) {
        QTest::keyClick(m_navigator->topmostOverlay(), Qt::Key_Escape);
    } else {
        // Sent to the overlay and not to a button, so a stray Enter must not confirm.
        QTest::keyClick(m_navigator->topmostOverlay(), Qt::Key_Return);
        QVERIFY(!future.isFinished());
        m_navigator->closeTopmost();
    }
    QVERIFY(test::waitFor(future));
    // confirm() answers with a plain bool and not an optional, so dismissing it reads the same as
    // "Batal".
    QCOMPARE(future.result(), answer);
}

void TestNavigator::pushForResultAndWrongType()
{
    QWidget *picker = screen(u"picker"_s);
    auto future = m_navigator->pushForResult<int>(picker);
    QVERIFY(m_navigator->finish(picker, 42));
    QCOMPARE(future.result(), std::optional<int>(42));

    // A result of another type than awaited reads as "dismissed".
    QWidget *other = screen(u"other"_s);
    auto mismatch = m_navigator->pushForResult<QString>(other);
    // Has to be set before the warning is raised. It also makes the warning compulsory, as Qt Test
    // fails the test when an expected message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"result type .* does not match"_s));
    // Still true: finish() reports that the route was closed, not that the value fitted. The int 5
    // meets an awaited QString and is left out of the result.
    QVERIFY(m_navigator->finish(other, 5));
    QVERIFY(mismatch.isFinished());
    QVERIFY(!mismatch.result().has_value());
}

void TestNavigator::focusMovesIntoOverlayAndBack()
{
    auto *homeField = m_navigator->currentScreen()->findChild<QLineEdit *>();
    homeField->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), homeField);

    // Without a chosen field, the overlay itself takes the keys.
    m_navigator->showSheet<int>(new QLabel(u"Keranjang"_s));
    // A QLabel takes no keyboard focus by default, so the overlay must take it; otherwise the
    // letters typed next would land in the home field underneath.
    QTRY_COMPARE(QApplication::focusWidget(), m_navigator->topmostOverlay());
    QTest::keyClicks(QApplication::focusWidget(), u"abc"_s);
    QCOMPARE(homeField->text(), QString());

    // A screen pushed and popped hands the focus back to the field it covered.
    m_navigator->closeTopmost();
    QTRY_COMPARE(QApplication::focusWidget(), homeField);
    QWidget *next = screen(u"next"_s);
    m_navigator->push(next);
    // Moves the focus away on purpose, so that its return after pop() is the navigator's work and
    // not simply focus that never left.
    next->findChild<QLineEdit *>()->setFocus();
    m_navigator->pop(next);
    QTRY_COMPARE(QApplication::focusWidget(), homeField);
}

void TestNavigator::tabStaysInsideOverlay()
{
    m_navigator->showDialog<QString>(prompt(u"Tanya"_s));
    QWidget *overlay = m_navigator->topmostOverlay();
    // The prompt brings a field and two buttons; six steps are enough to pass those three twice,
    // so the wrap from the last back to the first is covered too.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
    }
}

void TestNavigator::chosenFieldIsFocusedWhenTheWindowShows()
{
    // A navigator of its own, since the one from init() is already on show and this case is about
    // a focus chosen before that.
    Navigator navigator;
    navigator.resize(600, 400);
    QWidget *login = screen(u"login"_s);
    auto *email = login->findChild<QLineEdit *>();
    email->setFocus(); // while the screen is still on its own
    navigator.resetTo(login);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    QTRY_COMPARE(QApplication::focusWidget(), email);
}

void TestNavigator::floatingMessageShowsForItsDuration()
{
    // Short, so the wait for it to vanish stays brief, yet long enough for the checks that follow
    // directly.
    m_navigator->showMessage(u"Gagal: disk penuh"_s, std::chrono::milliseconds(80));
    FloatingMessage *message = m_navigator->findChild<FloatingMessage *>(u"floatingMessage"_s);
    QVERIFY(message->isShowing());
    QCOMPARE(message->text(), u"Gagal: disk penuh"_s);
    // In a window 800 high the lower edge has to lie below y = 700.
    QVERIFY(message->geometry().bottom() > m_navigator->height() - 100);
    QTRY_VERIFY(!message->isShowing());

    m_navigator->showMessage(u"Pertama"_s);
    m_navigator->showMessage(u"Kedua"_s);
    // One FloatingMessage object serves all texts: the pointer found earlier stays good, and a new
    // text replaces the old one instead of queueing.
    QCOMPARE(message->text(), u"Kedua"_s);
    // It stays above routes opened after it.
    m_navigator->showDialog<int>(new QLabel(u"x"_s));
    QVERIFY(message->isShowing());
    // Among sibling widgets Qt keeps the children in stacking order, so a later index means drawn
    // on top.
    const QObjectList order = m_navigator->children();
    QVERIFY(order.indexOf(message) > order.indexOf(m_navigator->topmostOverlay()));
}

namespace {
// A page with its main button at the foot, as "Impor" and "Selesai" are.
struct FootPage
{
    // Pointers into a page that belongs to the navigator once opened; they must not be used after
    // the route closes.
    QWidget *page;
    QVBoxLayout *column;
    PrimaryButton *main;
};

FootPage footPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // The stretch takes all spare height and so presses the button to the bottom edge, where the
    // message would like to be.
    column->addStretch(1);
    auto *main = new PrimaryButton(
        u"Selesai"_s, [] {}, page);
    column->addWidget(main);
    return {page, column, main};
}
} // namespace

void TestNavigator::floatingMessageLeavesTheMainButtonsInSight_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("sheet");
    QTest::newRow("screen, wide") << QSize(1280, 800) << false;
    QTest::newRow("screen, narrow") << QSize(480, 800) << false;
    QTest::newRow("sheet, wide") << QSize(1280, 800) << true;
    QTest::newRow("sheet, narrow") << QSize(480, 800) << true;
}

void TestNavigator::floatingMessageLeavesTheMainButtonsInSight()
{
    QFETCH(QSize, window);
    QFETCH(bool, sheet);
    m_navigator->resize(window);
    const FootPage foot = footPage();
    PrimaryButton *main = foot.main;
    open(foot.page, sheet);
    // The button's place is only meaningful once the page is shown and laid out.
    QTRY_VERIFY(main->isVisible());
    m_navigator->showMessage(u"Gagal menyimpan transaksi: disk penuh, coba lagi sebentar lagi"_s);
    FloatingMessage *message = m_navigator->findChild<FloatingMessage *>(u"floatingMessage"_s);
    QVERIFY(message->isShowing());
    // Mapped to the navigator's coordinates, because the message is its direct child and reports
    // its geometry in them.
    const QRect button(main->mapTo(m_navigator, QPoint(0, 0)), main->size());
    QVERIFY2(!message->geometry().intersects(button),
             qPrintable(u"%1 over %2"_s.arg(message->geometry().bottom()).arg(button.top())));
    // Guards the other side: keeping clear of the button must not push the message out at the top.
    QVERIFY(message->geometry().top() >= 0);
}

void TestNavigator::floatingMessageFollowsAMainButtonThatComesLater_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<bool>("shownLater");
    QTest::newRow("screen, button moves up") << false << false;
    QTest::newRow("screen, button appears") << false << true;
    QTest::newRow("sheet, button moves up") << true << false;
    QTest::newRow("sheet, button appears") << true << true;
}

// A screen still laying itself out when its failure is told: the message
// keeps clear of where the button ends up, not of where it was.
void TestNavigator::floatingMessageFollowsAMainButtonThatComesLater()
{
    QFETCH(bool, sheet);
    QFETCH(bool, shownLater);
    m_navigator->resize(QSize(480, 800));
    const FootPage foot = footPage();
    PrimaryButton *main = foot.main;
    auto *below = new QWidget(foot.page);
    // A strip under the button. It starts at 8 and later grows to 120, which lifts the button by
    // 112; where the button is to appear later, the strip has no height.
    below->setFixedHeight(shownLater ? 0 : 8);
    foot.column->addWidget(below);
    // Hidden explicitly before the page opens, so that showing the page does not show the button
    // with it.
    main->setVisible(!shownLater);
    open(foot.page, sheet);
    QTRY_VERIFY(below->isVisible());
    m_navigator->showMessage(u"Gagal menyimpan transaksi: disk penuh, coba lagi sebentar lagi"_s);
    FloatingMessage *message = m_navigator->findChild<FloatingMessage *>(u"floatingMessage"_s);
    QVERIFY(message->isShowing());
    // Taken before the change, for comparison in the cases where the button moves.
    const int buttonTop = main->mapTo(m_navigator, QPoint(0, 0)).y();
    if (shownLater)
        main->show();
    else
        below->setFixedHeight(120);
    // Every layout pass the change starts, run out.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const QRect button(main->mapTo(m_navigator, QPoint(0, 0)), main->size());
    // The lift of 112 has to show as more than 100; without this check a button that never moved
    // would pass the test.
    if (!shownLater)
        QVERIFY2(button.top() < buttonTop - 100, qPrintable(QString::number(button.top())));
    // A hidden button, or one outside the window, would not meet the message either, so rule that
    // out first.
    QVERIFY(main->isVisible() && m_navigator->rect().contains(button));
    QVERIFY2(!message->geometry().intersects(button),
             qPrintable(u"%1 over %2"_s.arg(message->geometry().bottom()).arg(button.top())));
}

void TestNavigator::sheetSitsAtBottomDialogInMiddle()
{
    m_navigator->showSheet<int>(new QLabel(u"Lembar"_s));
    QFrame *sheetPanel = m_navigator->topmostOverlay()->findChild<QFrame *>(
        u"overlayPanel"_s, Qt::FindDirectChildrenOnly);
    // QRect::bottom() is the last row inside the rectangle, 799 for a height of 800, hence the
    // minus one.
    QCOMPARE(sheetPanel->geometry().bottom(), m_navigator->height() - 1);
    QVERIFY(sheetPanel->width() <= 640);
    // One pixel of slack, because halving an odd or even width rounds differently. The same goes
    // for the dialog's height below.
    QVERIFY(qAbs(sheetPanel->geometry().center().x() - m_navigator->width() / 2) <= 1);

    m_navigator->showDialog<int>(new QLabel(u"Dialog"_s));
    QFrame *dialogPanel = m_navigator->topmostOverlay()->findChild<QFrame *>(
        u"overlayPanel"_s, Qt::FindDirectChildrenOnly);
    QVERIFY(qAbs(dialogPanel->geometry().center().y() - m_navigator->height() / 2) <= 1);
    QVERIFY(dialogPanel->width() >= 360 && dialogPanel->width() <= 560);

    // Narrow window: the sheet takes the full width.
    m_navigator->resize(480, 800);
    // 480 is below the sheet's cap of 640, so the cap no longer applies. The sheet lies under the
    // open dialog here and still has to follow the window.
    QTRY_COMPARE(sheetPanel->width(), 480);
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
