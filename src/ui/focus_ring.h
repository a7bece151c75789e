#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

namespace warmika {

class FocusRingFrame;

// The program's one focus indicator: a 2 px navy ring over the control that
// has the keyboard focus, following its rounded corners (white on the navy
// title bar). It is shown while the person works with the keyboard, that is
// from the start (a counter is worked by keys first) and after a key press,
// until the next mouse press, so a click does not leave a ring behind. Text fields and drop-downs
// are left out: their style-sheet border already turns navy-blue and thick when they have the
// focus.
//
// Buttons of every kind (tiles, chips, list rows, drawer entries, icon
// buttons) get the ring by default. Another control opts in, or a button opts
// out, through the "focusRing" property; "focusRadius" overrides the corner
// radius where a control is drawn with other corners than its kind has:
//
//     entry->setProperty("focusRadius", 0);   // a square row
//     toggle->setProperty("focusRing", true); // a custom control
//
// A control that keeps the focus for the items inside it (a grid of tiles)
// names the item to ring in its "focusRingTarget" property (a QWidget) and
// calls retarget() when it changes.
//
// AppTheme::applyLight installs it for the whole program.
class FocusRing : public QObject
{
    Q_OBJECT

public:
    static void install(QApplication &app);
    // The installed ring, or nullptr before install().
    static FocusRing *instance();

    // Whether the ring is currently drawn, and around which control.
    bool isShown() const;
    QWidget *target() const { return m_target; }
    bool keyboardMode() const { return m_keyboard; }

    // Looks again at the focused control's "focusRingTarget".
    static void retarget();

    // Whether a control of this kind gets the ring when it has the focus.
    static bool wantsRing(const QWidget *widget);
    // The corner radius of the ring for `widget`.
    static int radiusFor(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QApplication &app);
    void focusChanged(QWidget *now);
    void update();

    QPointer<QWidget> m_target;
    QPointer<FocusRingFrame> m_frame;
    bool m_keyboard = true;
};

} // namespace warmika
