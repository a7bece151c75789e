#pragma once

#include <QFrame>
#include <QPointer>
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

    // Keeps it at the bottom centre of the parent, above the visible ones
    // of the widgets `avoid` gives: the main buttons stay in sight and can be
    // pressed while a message shows, also when they move or appear after it
    // (a sheet still laying itself out).
    void reposition();
    void setAvoid(std::function<QList<QWidget *>()> avoid) { m_avoid = std::move(avoid); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Watches the avoided widgets and their ancestors up to the parent.
    void watch(const QList<QWidget *> &widgets);

    std::function<QList<QWidget *>()> m_avoid;
    QList<QPointer<QWidget>> m_watched;
    QLabel *m_label = nullptr;
    QTimer m_timer;
};

} // namespace warmika
