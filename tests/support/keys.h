#pragma once

// Keys as a person at the keyboard presses them.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace warmika::test {

// The test's window: the active one, or else the one on show.
inline QWidget *testWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip)
            return window;
    }
    return nullptr;
}

// A key where the keyboard is now: to the widget with the focus, or to the
// test's window when no widget has it (the program-wide keys still see it).
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = testWindow();
    QVERIFY2(target, "no widget takes the key");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Text typed where the keyboard is now.
inline void type(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the focus to type into");
    QTest::keyClicks(focus, text);
}

} // namespace warmika::test
