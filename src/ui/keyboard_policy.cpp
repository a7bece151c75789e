/*
 * One event filter on the application sees the events of every widget. It narrows focus policies
 * while widgets are polished, and passes wheel events over unfocused value controls to the scroll
 * area around them. A control disabled while focused is marked with a dynamic property:
 * keepsFocusOnDisabled sets and reads the mark, and the filter clears it once the control is
 * enabled again.
 */
#include "ui/keyboard_policy.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace warmika {

namespace {

// The application owns the policy as its child, so this pointer turns null when the application
// goes and install can then make a new one.
QPointer<KeyboardPolicy> g_policy;

// Set on a control that kept the focus while being disabled, until it is
// enabled again: a later focusNextPrevChild from it is a real Tab.
constexpr char kKeptFocus[] = "keyboardPolicyKeptFocus";

bool holdsTabStops(const QScrollArea *area)
{
    const QWidget *inner = area->widget();
    if (!inner)
        return false;
    const auto children = inner->findChildren<QWidget *>();
    return std::any_of(children.begin(), children.end(), [](const QWidget *child) {
        return (child->focusPolicy() & Qt::TabFocus) && !child->focusProxy();
    });
}

QAbstractScrollArea *scrollAreaAround(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(parent))
            return area;
        if (parent->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

void KeyboardPolicy::install(QApplication &app)
{
    if (!g_policy)
        g_policy = new KeyboardPolicy(app);
}

KeyboardPolicy::KeyboardPolicy(QApplication &app)
    : QObject(&app)
{
    app.installEventFilter(this);
}

bool KeyboardPolicy::takesWheelOnlyWithFocus(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    // QScrollBar is a QAbstractSlider too, but must go on scrolling without the focus.
    return qobject_cast<const QAbstractSlider *>(widget) &&
           !qobject_cast<const QScrollBar *>(widget);
}

// Tells two calls apart by the mark. The first, made while Qt disables the control, finds none,
// sets it and answers true. The next, with the control still disabled, finds it, clears it and
// answers false, so the focus moves on.
bool KeyboardPolicy::keepsFocusOnDisabled()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->isEnabled())
        return false;
    if (focus->property(kKeptFocus).toBool()) {
        // Tab from the busy control: it moves on as usual.
        focus->setProperty(kKeptFocus, QVariant());
        return false;
    }
    focus->setProperty(kKeptFocus, true);
    return true;
}

bool KeyboardPolicy::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Polish:
        // Only the WheelFocus default is narrowed; a policy set to something else stays.
        if (takesWheelOnlyWithFocus(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        if (auto *area = qobject_cast<QScrollArea *>(widget); area && holdsTabStops(area))
            area->setFocusPolicy(Qt::NoFocus);
        break;
    case QEvent::EnabledChange:
        if (widget->isEnabled())
            widget->setProperty(kKeptFocus, QVariant());
        break;
    case QEvent::Wheel: {
        if (!takesWheelOnlyWithFocus(widget) || widget->hasFocus())
            break;
        // The page scrolls instead, as if the control were not there.
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (QAbstractScrollArea *area = scrollAreaAround(widget)) {
            QWidget *viewport = area->viewport();
            // The position must be in the viewport's own coordinates; the global one is unchanged.
            const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
            QWheelEvent copy(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                             wheel->buttons(), wheel->modifiers(), wheel->phase(),
                             wheel->inverted(), wheel->source(), wheel->pointingDevice());
            QCoreApplication::sendEvent(viewport, &copy);
        }
        // Both are needed: returning true keeps the event from the control, and accepting it stops
        // Qt from offering it to the parents, which would scroll a second time.
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace warmika
