/*
 * Filters key presses for the whole application and narrows them to first deliveries within the
 * navigator's window that are not auto-repeats. What is left goes to dispatch(), which serves a
 * topmost dialog first for Esc and Enter, then the registered handlers in order, then a focused
 * button for Enter. Returning true from the filter stops the event; false lets Qt deliver it as
 * usual. Registrations refer to handlers by id and hold the hub weakly, so either side may be
 * destroyed first.
 */
#include "ui/key_hub.h"

#include "ui/navigator.h"
#include "ui/overlay_route.h"
#include "ui/unsaved_typing.h"

#include "core/guarded_future.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace warmika {

// The id is swapped for 0, so the moved-from object's destructor removes nothing.
KeyHub::Registration::Registration(Registration &&other) noexcept
    : m_hub(std::move(other.m_hub))
    , m_id(std::exchange(other.m_id, 0))
{
}

KeyHub::Registration &KeyHub::Registration::operator=(Registration &&other) noexcept
{
    if (this != &other) {
        // The handler held so far is removed before the new one is taken over; otherwise it would
        // stay in the hub with no owner.
        release();
        m_hub = std::move(other.m_hub);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

KeyHub::Registration::~Registration()
{
    release();
}

void KeyHub::Registration::release()
{
    if (m_hub && m_id != 0)
        m_hub->remove(m_id);
    m_hub = nullptr;
    m_id = 0;
}

KeyHub::KeyHub(Navigator *navigator)
    : QObject(navigator)
    , m_navigator(navigator)
{
    qApp->installEventFilter(this);
}

KeyHub::~KeyHub()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

KeyHub::Registration KeyHub::add(Handler handler)
{
    // Ids start at 1 and are not reused, which leaves 0 free to mean "no registration".
    const quint64 id = m_nextId++;
    m_handlers.push_back({id, std::move(handler)});
    return Registration(this, id);
}

KeyHub::Registration KeyHub::closeOnEscape(QWidget *screen)
{
    // The hub is the navigator's and runs its handlers itself: only the screen
    // can be gone when one runs.
    QPointer<QWidget> guard(screen);
    return add([this, guard](const QKeyEvent &key) {
        if (key.key() != Qt::Key_Escape || !guard || !m_navigator->isOnTop(guard))
            return false;
        leave(guard);
        return true;
    });
}

void KeyHub::leave(QWidget *route)
{
    const UnsavedTyping *typing = UnsavedTyping::of(route);
    if (!typing || !typing->hasTyping()) {
        m_navigator->pop(route);
        return;
    }
    // A form with unsaved typing asks first; "Batal" (or Esc again) keeps it.
    QPointer<Navigator> navigator(m_navigator);
    // The answer arrives later, so the navigator is held weakly and checked again before the pop.
    guarded::then(UnsavedTyping::askToLeave(*m_navigator, route), route,
                  [navigator, route](bool leave) {
                      if (leave && navigator)
                          navigator->pop(route);
                  });
}

void KeyHub::remove(quint64 id)
{
    std::erase_if(m_handlers, [id](const Entry &entry) { return entry.id == id; });
}

bool KeyHub::isRepeatDelivery(QObject *receiver, const QEvent *event) const
{
    // The stored event pointer is only compared, never followed, because that event may be gone. A
    // new event at the same address is still told apart, since it does not continue from the last
    // receiver.
    if (event != m_lastEvent || !m_lastReceiver)
        return false;
    // From the window to its focus widget, or from a widget to its parent.
    if (m_lastReceiver->isWindowType())
        return receiver->isWidgetType();
    if (!receiver->isWidgetType() || !m_lastReceiver->isWidgetType())
        return false;
    return static_cast<QWidget *>(m_lastReceiver.data())->parentWidget() == receiver;
}

bool KeyHub::inScope(QObject *receiver) const
{
    const QWidget *window = m_navigator->window();
    if (receiver->isWidgetType())
        return static_cast<QWidget *>(receiver)->window() == window;
    if (receiver->isWindowType())
        return window->windowHandle() == static_cast<QWindow *>(receiver);
    return false;
}

bool KeyHub::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool repeat = isRepeatDelivery(watched, event);
    // Recorded for repeats as well: each step up the parents is compared with the step just before
    // it.
    m_lastEvent = event;
    m_lastReceiver = watched;
    if (repeat || !inScope(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Held keys skip the handlers but still reach the focused widget.
    if (key->isAutoRepeat())
        return false;
    return dispatch(watched, key);
}

bool KeyHub::dispatch(QObject *receiver, QKeyEvent *event)
{
    const int key = event->key();
    const bool escape = key == Qt::Key_Escape;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Where the event is going: a window hands it to its focus widget.
    QWidget *target =
        receiver->isWidgetType() ? static_cast<QWidget *>(receiver) : QApplication::focusWidget();
    OverlayRoute *overlay = m_navigator->topmostOverlay();
    if ((escape || enter) && overlay && overlay->kind() == Navigator::RouteKind::Dialog) {
        if (escape) {
            // A dialog that is not dismissible still swallows Esc, so no handler below it reacts.
            if (overlay->isDismissible())
                leave(overlay->content());
            event->accept();
            return true;
        }
        if (target && (target == overlay || overlay->isAncestorOf(target))) {
            if (pressFocusedButton(target)) {
                event->accept();
                return true;
            }
            return false; // the dialog's control, then the dialog itself
        }
        // The focus is outside the dialog, so the dialog gets a copy. Sending it runs this filter
        // again, but then the target is the overlay itself, which is no button, so the copy passes
        // through to it.
        QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
        QCoreApplication::sendEvent(overlay, &copy);
        event->accept();
        return true;
    }

    // Handlers may add or remove entries while they run, which would invalidate iterators. The
    // loop therefore walks a snapshot of ids and looks each one up again.
    std::vector<quint64> order;
    order.reserve(m_handlers.size());
    for (const Entry &entry : m_handlers)
        order.push_back(entry.id);
    QPointer<KeyHub> self(this);
    for (const quint64 id : order) {
        // A handler may have destroyed the hub; from then on no member may be touched.
        if (!self)
            return true;
        const auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                                     [id](const Entry &entry) { return entry.id == id; });
        if (it == m_handlers.end())
            continue; // removed by an earlier handler
        // A copy: the handler may remove its own registration while it runs.
        const Handler handler = it->handler;
        if (handler && handler(*event)) {
            event->accept();
            return true;
        }
    }
    if (enter && self && pressFocusedButton(target)) {
        event->accept();
        return true;
    }
    return false;
}

bool KeyHub::pressFocusedButton(QWidget *target)
{
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return false;
    // The click may close the route that holds the button, so the button is not used after it.
    button->click();
    return true;
}

} // namespace warmika
