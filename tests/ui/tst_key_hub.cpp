/*
 * Checks who gets a key press first: the handlers registered with the navigator's KeyHub, an open
 * dialog or sheet, or the focused widget. Each test starts with a window whose search field has
 * the focus; record() adds handlers that write down what they see. Comparing m_seen with the
 * field's text then shows how far a key travelled. A handler lasts as long as its Registration, so
 * the tests hold those in local variables. KeyBurstGuard is tested apart from the window, by
 * feeding it key events with made-up times.
 */
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/key_burst_guard.h"
#include "ui/key_hub.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace warmika;

class TestKeyHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }
    void init();
    void cleanup();

    void handlersRunInOrderUntilOneTakesTheKey();
    void unhandledKeysReachTheFocusedWidgetOnce();
    void keysFromTheWindowSystemAreSeenOnce();
    void autoRepeatIsNotAKeyDown();
    void registrationEndsWithItsOwner();
    void handlersMayChangeRegistrationsWhileRunning();
    void dialogGetsEscapeAndEnterFirst();
    void sheetLeavesEscapeToHandlersFirst();
    void otherWindowsAreLeftAlone();
    void lockedSheetIgnoresEscapeAndTheScrim();
    void burstGuardTellsAScannerFromAPerson_data();
    void burstGuardTellsAScannerFromAPerson();

private:
    // Records which handler saw which key; `takes` decides what it consumes.
    KeyHub::Registration record(const QString &name, QList<int> takes = {})
    {
        // Name and key list are captured by value, so the handler does not depend on the caller's
        // arguments. An entry reads like "cashier:F2"; with an empty list the handler watches and
        // lets every key pass.
        return m_navigator->keyHub().add([this, name, takes](const QKeyEvent &event) {
            m_seen.append(name + u':' + QKeySequence(event.key()).toString());
            return takes.contains(event.key());
        });
    }

    Navigator *m_navigator = nullptr;
    // Belongs to the home screen and is deleted with the navigator; init() sets it again before
    // the next test.
    QLineEdit *m_search = nullptr;
    // One entry per handler call, in calling order. Handlers append to it, so tests clear it
    // between key presses to compare one press at a time.
    QStringList m_seen;
};

void TestKeyHub::init()
{
    m_seen.clear();
    m_navigator = new Navigator;
    m_navigator->resize(800, 600);
    auto *home = new QWidget;
    auto *layout = new QVBoxLayout(home);
    m_search = new QLineEdit(home);
    layout->addWidget(m_search);
    m_navigator->resetTo(home);
    m_navigator->show();
    QVERIFY(QTest::qWaitForWindowActive(m_navigator));
    // The tests send keys to this field and read its text, so it must hold the focus before they
    // start.
    m_search->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_search);
}

void TestKeyHub::cleanup()
{
    delete m_navigator;
    m_navigator = nullptr;
}

void TestKeyHub::handlersRunInOrderUntilOneTakesTheKey()
{
    // The lists are chosen so that each key stops at a different handler: F2 at the first, F5 at
    // the second, A at the third. "sheet" would take F5 too, but must not be asked.
    auto first = record(u"cashier"_s, {Qt::Key_F2});
    auto second = record(u"receipt"_s, {Qt::Key_F2, Qt::Key_F5});
    auto third = record(u"sheet"_s, {Qt::Key_F5, Qt::Key_A});

    QTest::keyClick(m_search, Qt::Key_F2);
    QCOMPARE(m_seen, (QStringList{u"cashier:F2"_s}));

    m_seen.clear();
    QTest::keyClick(m_search, Qt::Key_F5);
    QCOMPARE(m_seen, (QStringList{u"cashier:F5"_s, u"receipt:F5"_s}));

    // A consumed letter never reaches the field.
    m_seen.clear();
    QTest::keyClick(m_search, Qt::Key_A);
    QCOMPARE(m_seen, (QStringList{u"cashier:A"_s, u"receipt:A"_s, u"sheet:A"_s}));
    QCOMPARE(m_search->text(), QString());
}

void TestKeyHub::unhandledKeysReachTheFocusedWidgetOnce()
{
    auto handler = record(u"screen"_s);
    QTest::keyClicks(m_search, u"ab"_s);
    QCOMPARE(m_search->text(), u"ab"_s);
    // The field gets a lower-case "ab", while the handlers record "A" and "B": key codes know no
    // case.
    QCOMPARE(m_seen, (QStringList{u"screen:A"_s, u"screen:B"_s}));

    // F7 is ignored by the field and bubbles up through its parents; the
    // handlers still see it once.
    m_seen.clear();
    QTest::keyClick(m_search, Qt::Key_F7);
    QCOMPARE(m_seen, (QStringList{u"screen:F7"_s}));
}

void TestKeyHub::keysFromTheWindowSystemAreSeenOnce()
{
    auto handler = record(u"screen"_s, {Qt::Key_F3});
    QWindow *window = m_navigator->windowHandle();
    QVERIFY(window);
    // Sent to the QWindow, a press passes through the window before it reaches the widget. An
    // application-wide filter meets it at both stages, and the handler must still run once.
    QTest::keyClick(window, Qt::Key_F8);
    QTest::keyClick(window, Qt::Key_X);
    QTest::keyClick(window, Qt::Key_F3);
    QCOMPARE(m_seen, (QStringList{u"screen:F8"_s, u"screen:X"_s, u"screen:F3"_s}));
    // X passed through as a lower-case letter; F8 types nothing and F3 was taken by the handler.
    QCOMPARE(m_search->text(), u"x"_s);
}

void TestKeyHub::autoRepeatIsNotAKeyDown()
{
    auto handler = record(u"screen"_s, {Qt::Key_F9});
    // The last argument marks the event as a repeat from a key held down; the second event differs
    // in that flag alone.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(m_search, &repeat);
    QVERIFY(m_seen.isEmpty());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, QString(), false);
    QApplication::sendEvent(m_search, &down);
    QCOMPARE(m_seen, (QStringList{u"screen:F9"_s}));
}

void TestKeyHub::registrationEndsWithItsOwner()
{
    {
        auto scoped = record(u"scoped"_s, {Qt::Key_F1});
        QCOMPARE(m_navigator->keyHub().handlerCount(), 1);
        QVERIFY(scoped.isActive());
        // Moving hands the registration over: the old object turns inactive and the count stays 1,
        // so the handler is neither doubled nor ended.
        KeyHub::Registration moved = std::move(scoped);
        QVERIFY(!scoped.isActive());
        QVERIFY(moved.isActive());
        QCOMPARE(m_navigator->keyHub().handlerCount(), 1);
    }
    QCOMPARE(m_navigator->keyHub().handlerCount(), 0);
    QTest::keyClick(m_search, Qt::Key_F1);
    QVERIFY(m_seen.isEmpty());

    // A registration outliving its hub is harmless.
    KeyHub::Registration late;
    {
        // The navigator takes its hub with it at the end of this block, while the registration
        // lives on. It must notice that, because its own destructor still runs later.
        Navigator other;
        late = other.keyHub().add([](const QKeyEvent &) { return false; });
    }
    QVERIFY(!late.isActive());
}

void TestKeyHub::handlersMayChangeRegistrationsWhileRunning()
{
    // Declared before the handler that captures them by reference, so they exist when it runs.
    KeyHub::Registration self;
    KeyHub::Registration added;
    KeyHub::Registration victim = record(u"victim"_s);
    self = m_navigator->keyHub().add([&](const QKeyEvent &) {
        m_seen.append(u"self"_s);
        self.release();   // removes itself mid-call
        victim.release(); // and a later handler
        added = record(u"added"_s);
        return false;
    });
    // "victim" was registered first, so it runs first.
    QTest::keyClick(m_search, Qt::Key_F4);
    // The handler added during the press is not called for that same press.
    QCOMPARE(m_seen, (QStringList{u"victim:F4"_s, u"self"_s}));
    m_seen.clear();
    QTest::keyClick(m_search, Qt::Key_F4);
    // On the next press both released handlers are gone and the new one is called.
    QCOMPARE(m_seen, (QStringList{u"added:F4"_s}));
}

void TestKeyHub::dialogGetsEscapeAndEnterFirst()
{
    // This handler would take all three keys, so an empty m_seen after Return shows that the
    // dialog was served before it.
    auto handler = record(u"cashier"_s, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F1});
    auto *card = new DialogCard(u"Kirim ke WhatsApp"_s);
    auto *field = new QLineEdit(card);
    card->body()->addWidget(field);
    int submitted = 0;
    connect(field, &QLineEdit::returnPressed, card, [&submitted] { ++submitted; });
    field->setFocus();
    auto future = m_navigator->showDialog<int>(card);
    QTRY_COMPARE(QApplication::focusWidget(), field);

    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(submitted, 1);
    QVERIFY(m_seen.isEmpty());

    // Other keys still go to the handlers.
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(m_seen, (QStringList{u"cashier:F1"_s}));

    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(future.isFinished());
    // A finished future with an empty optional is how a caller learns that the dialog was
    // dismissed without an answer.
    QVERIFY(!future.result().has_value());
    QCOMPARE(m_seen, (QStringList{u"cashier:F1"_s}));
    // The home screen is the one route left.
    QCOMPARE(m_navigator->routeCount(), 1);

    // With the dialog gone the cashier has Esc again.
    QTest::keyClick(m_search, Qt::Key_Escape);
    QCOMPARE(m_seen.last(), u"cashier:Esc"_s);
}

void TestKeyHub::sheetLeavesEscapeToHandlersFirst()
{
    // Here the order is the reverse of the dialog's: a handler is offered Escape first, and the
    // sheet closes if nobody takes it. The label accepts no input, so the keys are sent to the
    // overlay.
    auto sheet = m_navigator->showSheet<int>(new QLabel(u"Pembayaran"_s));
    QWidget *overlay = m_navigator->topmostOverlay();
    {
        auto handler = record(u"cashier"_s, {Qt::Key_Escape});
        QTest::keyClick(overlay, Qt::Key_Escape);
        QCOMPARE(m_seen, (QStringList{u"cashier:Esc"_s}));
        QVERIFY(!sheet.isFinished());
    }
    // Nobody takes it: the sheet closes itself.
    QTest::keyClick(overlay, Qt::Key_Escape);
    QVERIFY(sheet.isFinished());
}

void TestKeyHub::otherWindowsAreLeftAlone()
{
    auto handler = record(u"screen"_s, {Qt::Key_Escape});
    // Without a parent the field is a window of its own, outside the navigator; it must get its
    // keys although the handler would take Escape.
    QLineEdit elsewhere;
    elsewhere.show();
    QTest::keyClick(&elsewhere, Qt::Key_Escape);
    QTest::keyClick(&elsewhere, Qt::Key_Q);
    QVERIFY(m_seen.isEmpty());
    QCOMPARE(elsewhere.text(), u"q"_s);
}

void TestKeyHub::lockedSheetIgnoresEscapeAndTheScrim()
{
    auto *content = new QLineEdit;
    QFuture<std::optional<bool>> result = m_navigator->showSheet<bool>(content);
    m_navigator->setDismissible(content, false);
    QTest::keyClick(content, Qt::Key_Escape);
    // A point in the window's corner, outside the sheet's own panel.
    QTest::mouseClick(m_navigator, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(m_navigator->isShown(content));
    m_navigator->setDismissible(content, true);
    // The same key that was ignored a moment ago now closes the sheet, so it was the lock that had
    // held it open.
    QTest::keyClick(content, Qt::Key_Escape);
    QTRY_VERIFY(result.isFinished());
    QVERIFY(!result.result().has_value());
}

void TestKeyHub::burstGuardTellsAScannerFromAPerson_data()
{
    QTest::addColumn<QString>("keys"); // a character per key, "|" for Enter
    // Times in milliseconds, one for each key.
    QTest::addColumn<QList<int>>("stamps");
    QTest::addColumn<QString>("verdicts"); // T typed, S started, B in burst, E ended

    // Gaps of 180, 220 and 250 ms are typing speed, so the Enter counts as typed too.
    QTest::newRow("a person types and presses Enter")
        << u"250|"_s << QList<int>{1000, 1180, 1400, 1650} << u"TTTT"_s;
    // All gaps are 4 ms, but two quick keys prove nothing yet. The burst is recognised at the
    // third, by which time the first two have already been reported as typed.
    QTest::newRow("a scanner: code and Enter")
        << u"89912|"_s << QList<int>{1000, 1004, 1008, 1012, 1016, 1020} << u"TTSBBE"_s;
    QTest::newRow("two quick keys are still a person")
        << u"50|"_s << QList<int>{1000, 1010, 1300} << u"TTT"_s;
    // Here Enter is itself the third quick key, so the burst ends without having been reported as
    // started.
    QTest::newRow("a quick Enter after two quick keys is a scan")
        << u"12|"_s << QList<int>{1000, 1005, 1010} << u"TTE"_s;
    // The 2000 ms pause starts the count again: 1 and 2 are typed, 3 starts the burst, Enter ends
    // it. The next digit comes 1991 ms later and is typed again.
    QTest::newRow("a scan after a pause, then a person again")
        << u"7123|1|"_s << QList<int>{1000, 3000, 3003, 3006, 3009, 5000, 5200} << u"TTTSETT"_s;
    // Six zero stamps would have gaps of 0 ms and look like the fastest scan of all, so zero must
    // be read as "time unknown".
    QTest::newRow("keys without a stamp count as typed")
        << u"89912|"_s << QList<int>{0, 0, 0, 0, 0, 0} << u"TTTTTT"_s;
}

void TestKeyHub::burstGuardTellsAScannerFromAPerson()
{
    QFETCH(QString, keys);
    QFETCH(QList<int>, stamps);
    QFETCH(QString, verdicts);
    // A row with too few stamps fails here and is not read past its end in the loop.
    QCOMPARE(keys.size(), stamps.size());
    // One guard serves the whole row, because each verdict depends on the keys before it.
    KeyBurstGuard guard;
    QString seen;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const bool enter = keys.at(i) == u'|';
        // Each digit carries the key code of 1 and differs in its text alone.
        QKeyEvent event(QEvent::KeyPress, enter ? int(Qt::Key_Return) : int(Qt::Key_1),
                        Qt::NoModifier, enter ? u"\r"_s : QString(keys.at(i)));
        // An event built by hand has the stamp 0, which the guard treats as typed, so the row's
        // time has to be set.
        event.setTimestamp(ulong(stamps.at(i)));
        switch (guard.take(event)) {
        case KeyBurstGuard::Verdict::Typed:
            seen += u'T';
            break;
        case KeyBurstGuard::Verdict::BurstStarted:
            seen += u'S';
            break;
        case KeyBurstGuard::Verdict::InBurst:
            seen += u'B';
            break;
        case KeyBurstGuard::Verdict::BurstEnded:
            seen += u'E';
            break;
        }
    }
    QCOMPARE(seen, verdicts);
}

QTEST_MAIN(TestKeyHub)
#include "tst_key_hub.moc"
