#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QKeyEvent;

namespace warmika {

class Navigator;

// Program-wide keys of one window: an application event filter over key-down
// events (a key held down and repeating is not a new key-down).
//
// - While a dialog is the topmost route, it gets Esc and Enter first: Esc
//   closes it (when dismissible), Enter goes to the dialog's focused control
//   or default button. Handlers do not see these two keys then.
// - Otherwise every handler sees the event in registration order until one
//   returns true; that consumes the event. An event no handler takes goes on
//   to the focused widget as usual.
// - Enter (Return or the keypad's Enter) on a focused button presses it, as
//   Space does: in a dialog at once, elsewhere once no handler took the key
//   (so a sheet's "Enter finishes" still wins). This is the program's one way
//   of letting Enter activate a button; buttons keep autoDefault off.
// - Keys typed into another window (a file dialog, a popup menu) are left alone.
//
// A screen registers when it opens and keeps the registration as a member;
// destroying the registration (with the screen) removes the handler:
//
//     class CashierScreen : public QWidget {
//         KeyHub::Registration m_keys;
//     };
//     m_keys = navigator.keyHub().add([this](const QKeyEvent &key) {
//         switch (key.key()) {
//         case Qt::Key_F2: openPayment(); return true;
//         case Qt::Key_F3: m_search->setFocus(); return true;
//         default: return false; // the focused control gets it
//         }
//     });
//
// Handlers run on the GUI thread inside event delivery: they may open or close
// routes and add or remove registrations (a handler added during an event sees
// the next one).
class KeyHub : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool(const QKeyEvent &event)>;

    class Registration
    {
    public:
        Registration() = default;
        Registration(Registration &&other) noexcept;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
        ~Registration();

        void release();
        bool isActive() const { return m_hub && m_id != 0; }

    private:
        friend class KeyHub;
        Registration(KeyHub *hub, quint64 id)
            : m_hub(hub)
            , m_id(id)
        {
        }

        QPointer<KeyHub> m_hub;
        quint64 m_id = 0;
    };

    explicit KeyHub(Navigator *navigator);
    ~KeyHub() override;

    [[nodiscard]] Registration add(Handler handler);
    // Esc goes back from `screen` while it is on top (asking first where it
    // holds unsaved typing, see UnsavedTyping); a sheet or dialog above it
    // takes Esc first. Keep the registration for as long as the screen.
    [[nodiscard]] Registration closeOnEscape(QWidget *screen);
    int handlerCount() const { return int(m_handlers.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        quint64 id;
        Handler handler;
    };

    void remove(quint64 id);
    // Esc on a route: closes it, asking first where a form holds typing.
    void leave(QWidget *route);
    bool isRepeatDelivery(QObject *receiver, const QEvent *event) const;
    bool inScope(QObject *receiver) const;
    bool dispatch(QObject *receiver, QKeyEvent *event);
    static bool pressFocusedButton(QWidget *target);

    Navigator *m_navigator;
    std::vector<Entry> m_handlers;
    quint64 m_nextId = 1;
    // The same key event is offered again to each parent while it bubbles up;
    // only its first delivery counts.
    const QEvent *m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
};

} // namespace warmika
