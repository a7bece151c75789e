#pragma once

#include <QFrame>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;

namespace warmika {

// The short message at the bottom of the window ("Gagal menyimpan transaksi:
// …"). A new message replaces the one showing. Shown through
// Navigator::showMessage.
class FloatingMessage : public QFrame
{
    Q_OBJECT

public:
    explicit FloatingMessage(QWidget *parent);

    void showText(const QString &text, std::chrono::milliseconds duration);
    void dismiss();
    QString text() const;
    bool isShowing() const { return isVisible(); }

    // Keeps it at the bottom centre of the parent, above the rectangles
    // `avoid` gives (in the parent's coordinates): the main buttons stay
    // in sight and can be pressed while a message shows.
    void reposition();
    void setAvoid(std::function<QList<QRect>()> avoid) { m_avoid = std::move(avoid); }

private:
    std::function<QList<QRect>()> m_avoid;
    QLabel *m_label = nullptr;
    QTimer m_timer;
};

} // namespace warmika
