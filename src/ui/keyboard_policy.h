#pragma once

#include <QObject>

class QApplication;
class QWidget;

namespace warmika {

// Program-wide rules that keep the keyboard and the wheel from surprising the
// person at the counter:
//
// - A drop-down, spin box or slider changes on the wheel only while it has the
//   focus; otherwise the wheel scrolls the page under it, as it would anywhere
//   else. A click or Tab gives them the focus, the wheel alone does not.
// - A scroll area that holds controls is not a Tab stop of its own: Tab goes
//   to the controls inside (which scroll into view), never to an unmarked frame.
// - A control that is disabled while it has the focus ("Cadangkan Sekarang"
//   while the backup runs) keeps it, instead of Qt handing it to the next
//   control in the chain, which may be a field far up the page with its text
//   selected. Tab still moves on from it.
//
// AppTheme::applyLight installs it for the whole program.
class KeyboardPolicy : public QObject
{
    Q_OBJECT

public:
    static void install(QApplication &app);

    // Whether `widget` is of a kind that changes its value on the wheel.
    static bool takesWheelOnlyWithFocus(const QWidget *widget);

    // For the focusNextPrevChild overrides of the navigator and its overlays:
    // true when the call comes from the focused control being disabled right
    // now, and the focus should stay where it is.
    static bool keepsFocusOnDisabled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardPolicy(QApplication &app);
};

} // namespace warmika
