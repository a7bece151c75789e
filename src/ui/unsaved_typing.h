#pragma once

#include <QFuture>
#include <QObject>

class QWidget;

namespace warmika {

class Navigator;

// What the person has typed or chosen in a form and not saved yet. A form
// screen (or dialog) makes one over itself once its fields stand; Esc on it
// then asks before the typing is thrown away ("Batal" keeps the form), while
// the back arrow leaves as it always did.
//
//     m_typing = new UnsavedTyping(this); // at the end of the constructor
//     ...
//     m_typing->clear(); // saved, and the form stays
//
// Only the person's own edits count (typing, a choice in a drop-down, a
// switch flipped), never values the form fills in itself.
class UnsavedTyping : public QObject
{
    Q_OBJECT

public:
    explicit UnsavedTyping(QWidget *form);

    // Watches the fields under `root` too (made after the guard).
    void watch(QWidget *root);
    bool hasTyping() const { return m_typing; }
    void clear() { m_typing = false; }

    // The guard of the route content `form`, or nullptr.
    static UnsavedTyping *of(const QWidget *form);

    // Resolves true when `form` may close: nothing typed, or the person chose
    // to throw it away.
    static QFuture<bool> askToLeave(Navigator &navigator, const QWidget *form);

private:
    void touched() { m_typing = true; }

    bool m_typing = false;
};

} // namespace warmika
