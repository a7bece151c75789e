#pragma once

// Keys as a person at the keyboard presses them.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace warmika::test {

// A key where the keyboard is now: to the widget with the focus, or to the
// active window when no widget has it.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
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
