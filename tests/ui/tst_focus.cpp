// Keyboard use without a mouse: the focus ring, arrow keys through a grid,
// Enter on a focused button and the first field of an overlay.
#include "ui/app_theme.h"
#include "ui/arrow_key_focus.h"
#include "ui/date_range_dialog.h"
#include "ui/dialog_card.h"
#include "ui/drop_down_box.h"
#include "ui/focus_ring.h"
#include "ui/key_hub.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// A screen with a field, a filled button, a chip and an icon button.
QWidget *controlsScreen()
{
    // The controls are created in the order Tab visits them, field, button, chip, icon, and the
    // ring test relies on that. Object names are how child() finds them again.
    auto *screen = new QWidget;
    screen->setObjectName(u"controls"_s);
    auto *layout = new QVBoxLayout(screen);
    auto *field = new QLineEdit(screen);
    field->setObjectName(u"field"_s);
    layout->addWidget(field);
    auto *button = new QPushButton(u"Simpan"_s, screen);
    button->setObjectName(u"button"_s);
    layout->addWidget(button);
    auto *chip = new QPushButton(u"Minuman"_s, screen);
    chip->setObjectName(u"chip"_s);
    chip->setProperty("chip", true);
    chip->setCheckable(true);
    layout->addWidget(chip);
    auto *icon = new QToolButton(screen);
    icon->setObjectName(u"icon"_s);
    // The fixed size matters to the radius test: a round button of 40 pixels has a radius of 20.
    icon->setFixedSize(40, 40);
    // A tool button takes focus by Tab alone unless told otherwise; StrongFocus adds the click.
    icon->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(icon);
    // Takes up the spare height, so the controls stay together at the top with empty screen below.
    layout->addStretch();
    return screen;
}

} // namespace

class TestFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied once for the whole run, before any widget is built, since the expected corner radii
    // belong to this theme.
    void initTestCase() { AppTheme::applyLight(*qApp); }
    void init();
    void cleanup();

    void ringFollowsTheKeyboardFocus();
    void ringHasTheCornersOfItsControl_data();
    void ringHasTheCornersOfItsControl();
    void arrowsMoveThroughAGrid_data();
    void arrowsMoveThroughAGrid();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void handlerTakingEnterWinsOverTheButton();
    void overlayFocusesTheContentsFocusProxy();
    void wheelChangesAControlOnlyWithTheFocus_data();
    void wheelChangesAControlOnlyWithTheFocus();
    void calendarOpensInsideTheDialog_data();
    void calendarOpensInsideTheDialog();

private:
    // Searches the whole widget tree under the navigator, on whatever screen or overlay the widget
    // lies. The result is null when neither name nor type matches.
    template <typename T>
    T *child(const QString &name) const
    {
        return m_navigator->findChild<T *>(name);
    }

    // Counts the ring frames that are showing anywhere in the window, so a test can tell that the
    // ring moved and did not stay behind on the previous control.
    int visibleRings() const
    {
        int shown = 0;
        for (QWidget *frame : m_navigator->findChildren<QWidget *>(u"focusRing"_s))
            shown += frame->isVisible() ? 1 : 0;
        return shown;
    }

    // Owned by the test: made anew in init() and deleted in cleanup(), together with the screens
    // in it.
    Navigator *m_navigator = nullptr;
};

void TestFocus::init()
{
    // Each test starts with a fresh window showing the controls screen. Waiting until it is active
    // matters, because QApplication::focusWidget() reports nothing useful for an inactive window.
    m_navigator = new Navigator;
    m_navigator->resize(800, 600);
    m_navigator->resetTo(controlsScreen());
    m_navigator->show();
    QVERIFY(QTest::qWaitForWindowActive(m_navigator));
}

void TestFocus::cleanup()
{
    delete m_navigator;
    m_navigator = nullptr;
}

// Walks one ring through mouse, typing, Tab, resize and mouse again. The order matters: each step
// starts from the focus and input mode that the step before it left.
void TestFocus::ringFollowsTheKeyboardFocus()
{
    FocusRing *ring = FocusRing::instance();
    QVERIFY(ring);
    auto *field = child<QLineEdit>(u"field"_s);
    auto *button = child<QPushButton>(u"button"_s);
    auto *chip = child<QPushButton>(u"chip"_s);

    // A click focuses the button but leaves no ring behind.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QVERIFY(!ring->isShown());

    // A field shows its focus in its own border, not with the ring.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A);
    // Typing has switched to keyboard mode, so the ring is absent because of the kind of control,
    // not because the mouse was used last.
    QVERIFY(ring->keyboardMode());
    QVERIFY(!ring->isShown());

    // Tab on to the button: the ring lies exactly over it.
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    QVERIFY(ring->isShown());
    QCOMPARE(ring->target(), button);
    // The frame is a child of the control it surrounds, so its geometry is in the control's own
    // coordinates and must equal rect().
    auto *frame = button->findChild<QWidget *>(u"focusRing"_s);
    QVERIFY(frame && frame->isVisible());
    QCOMPARE(frame->geometry(), button->rect());

    // It moves along with the focus and follows a change of size.
    QTest::keyClick(button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), chip);
    QCOMPARE(ring->target(), chip);
    QCOMPARE(visibleRings(), 1);
    chip->setFixedSize(180, 40);
    // The layout applies the new size later, so the comparison is retried until frame and control
    // agree.
    QTRY_COMPARE(chip->findChild<QWidget *>(u"focusRing"_s)->geometry(), chip->rect());

    // The mouse takes over: the ring goes until the next key.
    QTest::mouseClick(child<QWidget>(u"controls"_s), Qt::LeftButton);
    QVERIFY(!ring->isShown());
    // The click landed on the bare screen, which takes no focus, so the chip still has it. Shift
    // alone types nothing and moves nothing, yet counts as a key.
    QTest::keyClick(chip, Qt::Key_Shift);
    QVERIFY(ring->isShown());
}

void TestFocus::ringHasTheCornersOfItsControl_data()
{
    QTest::addColumn<QString>("name");
    // An invalid QVariant leaves the control without an override, so these rows test the default
    // radius. QVariant(0) is a valid value: zero must mean square corners, not "not set".
    QTest::addColumn<QVariant>("override");
    QTest::addColumn<int>("radius");
    QTest::newRow("button") << u"button"_s << QVariant() << AppTheme::kButtonRadius;
    QTest::newRow("chip") << u"chip"_s << QVariant() << 8;
    QTest::newRow("round icon button") << u"icon"_s << QVariant() << 20;
    QTest::newRow("square row") << u"button"_s << QVariant(0) << 0;
}

void TestFocus::ringHasTheCornersOfItsControl()
{
    QFETCH(QString, name);
    QFETCH(QVariant, override);
    QFETCH(int, radius);
    auto *control = child<QWidget>(name);
    // Setting a dynamic property to an invalid QVariant removes it, so the same line serves the
    // rows with and without an override.
    control->setProperty("focusRadius", override);
    QVERIFY(FocusRing::wantsRing(control));
    QCOMPARE(FocusRing::radiusFor(control), radius);
    QVERIFY(!FocusRing::wantsRing(child<QLineEdit>(u"field"_s)));
    // A control can also opt out of the ring by property, even one that has just qualified for it.
    control->setProperty("focusRing", false);
    QVERIFY(!FocusRing::wantsRing(control));
}

void TestFocus::arrowsMoveThroughAGrid_data()
{
    // Seven controls in rows of three:  0 1 2 / 3 4 5 / 6
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("right") << 0 << int(Qt::Key_Right) << 1;
    // Left and Right walk the list, not the row: from 2, the end of the first row, the next index
    // is 3, the start of the second.
    QTest::newRow("right wraps to the next row") << 2 << int(Qt::Key_Right) << 3;
    QTest::newRow("left stops at the first") << 0 << int(Qt::Key_Left) << 0;
    QTest::newRow("down") << 1 << int(Qt::Key_Down) << 4;
    // Three on from 5 would be 8, past the last index 6, so the focus goes to the last control.
    // From 6 itself there is no lower row and it stays.
    QTest::newRow("down into a short row") << 5 << int(Qt::Key_Down) << 6;
    QTest::newRow("down from the last row stays") << 6 << int(Qt::Key_Down) << 6;
    QTest::newRow("up") << 4 << int(Qt::Key_Up) << 1;
    QTest::newRow("up from the first row stays") << 2 << int(Qt::Key_Up) << 2;
    // Home and End mean the ends of the whole grid, not of the current row: from 1, End goes to 6,
    // not to 2.
    QTest::newRow("end") << 1 << int(Qt::Key_End) << 6;
    QTest::newRow("home") << 5 << int(Qt::Key_Home) << 0;
}

void TestFocus::arrowsMoveThroughAGrid()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    QList<QWidget *> items;
    for (int i = 0; i < 7; ++i) {
        auto *item = new QPushButton(QString::number(i), grid);
        // Index 5 lands in row 1, column 2, and index 6 alone in row 2.
        layout->addWidget(item, i / 3, i % 3);
        items << item;
    }
    auto *arrows = new ArrowKeyFocus(grid);
    // The column count is given as a function; its 3 has to agree with the layout above, or Up and
    // Down would jump to the wrong column.
    arrows->setColumns([] { return 3; });
    arrows->setItems(items);
    m_navigator->push(grid);
    // A widget that is not visible yet cannot take the focus at once, so the test waits for the
    // pushed screen first.
    QTRY_VERIFY(items.at(from)->isVisible());
    items.at(from)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), items.at(from));

    QTest::keyClick(items.at(from), Qt::Key(key));
    // Compared without a retry: the focus has to have moved by the time the key press returns.
    QCOMPARE(QApplication::focusWidget(), items.at(to));
}

void TestFocus::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<int>("key");
    // The enums are carried as int so that plain int columns can hold them; the test casts them
    // back.
    QTest::newRow("screen, Return") << int(Navigator::RouteKind::Screen) << int(Qt::Key_Return);
    QTest::newRow("screen, keypad Enter")
        << int(Navigator::RouteKind::Screen) << int(Qt::Key_Enter);
    QTest::newRow("sheet") << int(Navigator::RouteKind::Sheet) << int(Qt::Key_Return);
    QTest::newRow("dialog") << int(Navigator::RouteKind::Dialog) << int(Qt::Key_Return);
}

void TestFocus::enterPressesTheFocusedButton()
{
    QFETCH(int, route);
    QFETCH(int, key);
    // "Batal" has the focus; the dialog's default "Simpan" must not answer.
    auto *card = new DialogCard(u"Simpan perubahan?"_s);
    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    QPushButton *save = card->addButton(u"Simpan"_s, DialogCard::Role::Action);
    int cancels = 0;
    int saves = 0;
    connect(cancel, &QPushButton::clicked, card, [&cancels] { ++cancels; });
    connect(save, &QPushButton::clicked, card, [&saves] { ++saves; });
    // Chosen before the card is shown. The route has to keep this choice and not move the focus to
    // the default button.
    cancel->setFocus();
    // The same card goes up as a screen, a sheet or a dialog. The futures are dropped, as the test
    // counts clicks and awaits no result.
    switch (Navigator::RouteKind(route)) {
    case Navigator::RouteKind::Screen:
        m_navigator->push(card);
        break;
    case Navigator::RouteKind::Sheet:
        m_navigator->showSheet<int>(card);
        break;
    case Navigator::RouteKind::Dialog:
        m_navigator->showDialog<int>(card);
        break;
    }
    QTRY_COMPARE(QApplication::focusWidget(), cancel);

    QTest::keyClick(cancel, Qt::Key(key));
    // Exactly one click: a count of 2 would mean that both the button and some other key handling
    // had answered the same press.
    QCOMPARE(cancels, 1);
    QCOMPARE(saves, 0);
    // A disabled button is not pressed.
    cancel->setEnabled(false);
    save->setFocus();
    QTest::keyClick(save, Qt::Key(key));
    QCOMPARE(saves, 1);
    QCOMPARE(cancels, 1);
}

void TestFocus::handlerTakingEnterWinsOverTheButton()
{
    auto *button = child<QPushButton>(u"button"_s);
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    int finished = 0;
    // The returned registration has to be kept in a variable, because the handler stays registered
    // just as long as that object lives.
    auto keys = m_navigator->keyHub().add([&finished](const QKeyEvent &key) {
        if (key.key() != Qt::Key_Return)
            return false;
        ++finished; // "Enter finishes from wherever the focus is"
        return true;
    });
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(finished, 1);
    QCOMPARE(clicks, 0);
    keys.release();
    // The same key on the same button now clicks it, which shows that the handler alone had held
    // the press back.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
}

void TestFocus::overlayFocusesTheContentsFocusProxy()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *name = new QLineEdit(content);
    layout->addWidget(new QPushButton(u"Batal"_s, content));
    layout->addWidget(name);
    // "Batal" stands first in the layout, yet the field must get the focus, since the content
    // names it as its proxy.
    content->setFocusProxy(name);
    m_navigator->showDialog<int>(content);
    QTRY_COMPARE(QApplication::focusWidget(), name);
}

namespace {

// One notch of the wheel over the middle of `widget`, down the page.
void wheelOver(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    // Angles are in eighths of a degree, so 120 is the usual notch of 15 degrees; a negative y
    // turns the wheel towards the user. The pixel delta stays empty, as with an ordinary mouse.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent returns after the event has been handled, so the caller can read value and scroll
    // position straight away.
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

void TestFocus::wheelChangesAControlOnlyWithTheFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("drop-down") << u"dropDown"_s;
    QTest::newRow("spin box") << u"spinBox"_s;
    QTest::newRow("date field") << u"dateField"_s;
    QTest::newRow("slider") << u"slider"_s;
}

// Runs the same two wheel turns over four kinds of control. The first, without focus, must move
// the page and the second, with focus, must move the value.
void TestFocus::wheelChangesAControlOnlyWithTheFocus()
{
    QFETCH(QString, kind);
    // A long page with the control in its middle, like the store settings.
    auto *screen = new QWidget;
    auto *outer = new QVBoxLayout(screen);
    auto *scroll = new QScrollArea(screen);
    scroll->setObjectName(u"page"_s);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // 700 pixels above and below the control make the page much taller than the 600 pixel window,
    // so there is room to scroll on once the control is in view.
    column->addSpacing(700);
    QWidget *control = nullptr;
    // Each branch supplies its own way to read the control's value as text, so the checks below
    // need not know which control they deal with.
    std::function<QString()> value;
    // Each control starts where one notch down can still change it: the drop-down on its first
    // entry, the spin box at 5, the slider in the middle of 0 to 10. At a limit the value would
    // stay put for the wrong reason.
    if (kind == u"dropDown"_s) {
        auto *box = new DropDownBox(page);
        box->addItems({u"Tidak ada"_s, u"USB"_s, u"Serial (RS-232)"_s});
        value = [box] { return box->currentText(); };
        control = box;
    } else if (kind == u"spinBox"_s) {
        auto *box = new QSpinBox(page);
        box->setValue(5);
        value = [box] { return box->text(); };
        control = box;
    } else if (kind == u"dateField"_s) {
        auto *box = new QDateEdit(QDate(2024, 8, 5), page);
        value = [box] { return box->date().toString(Qt::ISODate); };
        control = box;
    } else {
        auto *slider = new QSlider(Qt::Horizontal, page);
        slider->setRange(0, 10);
        slider->setValue(5);
        value = [slider] { return QString::number(slider->value()); };
        control = slider;
    }
    column->addWidget(control);
    auto *other = new QPushButton(u"Simpan"_s, page);
    column->addWidget(other);
    column->addSpacing(700);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    m_navigator->push(screen);
    QTRY_VERIFY(m_navigator->isOnTop(screen));
    scroll->ensureWidgetVisible(control);
    // Puts the focus on another control on purpose; otherwise the control under test might already
    // hold it from the push.
    other->setFocus();
    const QString before = value();
    const int place = scroll->verticalScrollBar()->value();

    // Under the pointer but without the focus: the page scrolls, the value stays.
    wheelOver(control);
    QCOMPARE(value(), before);
    QVERIFY(scroll->verticalScrollBar()->value() > place);
    // Many Qt input controls take the focus from a wheel turn by default, and the next notch would
    // then change the value. Here the control must stay unfocused but remain reachable by Tab.
    QVERIFY(!control->hasFocus());
    QVERIFY(control->focusPolicy() & Qt::TabFocus);

    // Chosen by Tab it takes the wheel as it should.
    control->setFocus(Qt::TabFocusReason);
    // Without this second turn a control that ignored the wheel altogether would pass as well.
    wheelOver(control);
    QVERIFY(value() != before);
}

void TestFocus::calendarOpensInsideTheDialog_data()
{
    QTest::addColumn<QSize>("window");
    // The three shapes stress different edges: plenty of room, little width for the dialog, and
    // little height for a calendar below its field.
    QTest::newRow("wide") << QSize(1280, 800);
    QTest::newRow("narrow") << QSize(480, 800);
    QTest::newRow("low") << QSize(800, 420);
}

void TestFocus::calendarOpensInsideTheDialog()
{
    QFETCH(QSize, window);
    m_navigator->resize(window);
    const QDate today(2024, 8, 5);
    // The chosen range is seven days counting both ends, 30 July to 5 August 2024.
    auto *dialog = new DateRangeDialog(QDate(2022, 1, 1), today, {today.addDays(-6), today});
    m_navigator->showDialog<DateRangeChoice>(dialog);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->findChild<QDateEdit *>(u"rangeFirst"_s));
    // Looks at direct children alone, so that a frame with the same name deeper in the content is
    // not taken for the panel.
    const QWidget *panel = m_navigator->topmostOverlay()->findChild<QFrame *>(
        u"overlayPanel"_s, Qt::FindDirectChildrenOnly);
    // The calendar is a window of its own with a geometry in screen coordinates, so panel and main
    // window are converted to the same system.
    const QRect inside(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    const QRect all(m_navigator->mapToGlobal(QPoint(0, 0)), m_navigator->size());
    for (QDateEdit *field : {dialog->findChild<QDateEdit *>(u"rangeFirst"_s),
                             dialog->findChild<QDateEdit *>(u"rangeLast"_s)}) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
        // The calendar widget sits inside the popup; window() gives the top-level widget that is
        // shown, placed and hidden.
        QWidget *popup = field->calendarWidget()->window();
        QTRY_VERIFY(popup->isVisible());
        const QRect at = popup->geometry();
        // Sideways the calendar has to keep within the dialog's panel. Up and down it may leave
        // the panel, which can be lower than a calendar, but not the main window.
        QVERIFY2(at.left() >= inside.left() && at.right() <= inside.right(),
                 qPrintable(u"%1..%2 in %3..%4"_s.arg(at.left())
                                .arg(at.right())
                                .arg(inside.left())
                                .arg(inside.right())));
        QVERIFY(at.top() >= all.top() && at.bottom() <= all.bottom());
        QTest::keyClick(field->calendarWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        // Escape must close the calendar alone. If it reached the dialog as well, the second field
        // would be tested in a dialog that is already gone.
        QCOMPARE(m_navigator->topmostContent(), dialog);
    }
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
