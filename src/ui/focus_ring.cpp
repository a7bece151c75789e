/*
 * Draws one frame around the focused control while the keyboard is in use. The application's
 * focusChanged signal picks m_target, and an event filter on the application switches m_keyboard
 * on with key presses and off with mouse or touch presses. Both paths end in update(), which hides
 * the frame or creates it, moves it to the target and lets it follow. Properties set on a widget
 * go before the choice made by its kind.
 */
#include "ui/focus_ring.h"

#include "ui/app_theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

// Drawn as a child of the focused control, over its own children, so it moves,
// hides and dies with it and is never clipped by a neighbour.
class FocusRingFrame : public QWidget
{
public:
    static constexpr qreal kWidth = 2;

    explicit FocusRingFrame(QWidget *target)
        : QWidget(target)
    {
        setObjectName(u"focusRing"_s);
        // The frame covers the whole control, so presses must pass through it to reach the
        // control.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Reads size, radius and variant from the parent and keeps the last two for paintEvent, so it
    // has to run again after a change of target or size.
    void follow()
    {
        QWidget *target = parentWidget();
        setGeometry(target->rect());
        m_radius = FocusRing::radiusFor(target);
        m_onDark = target->property("variant").toString() == u"onDark"_s;
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal half = kWidth / 2;
        // The pen is centred on its path, so moving the path in by half the width keeps the whole
        // stroke inside the widget. The radius shrinks with it: a corner of 12 is drawn at 11.
        const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
        const qreal radius = std::max<qreal>(0, m_radius - half);
        const QColor colour = m_onDark ? QColor(Qt::white) : AppTheme::color(AppTheme::kNavy);
        // A faint wash of the ring's colour marks the control from afar too.
        QColor wash = colour;
        wash.setAlphaF(m_onDark ? 0.16 : 0.06);
        painter.setPen(QPen(colour, kWidth));
        painter.setBrush(wash);
        painter.drawRoundedRect(ring, radius, radius);
        if (m_onDark)
            return;
        painter.setBrush(Qt::NoBrush);
        // A white line inside keeps the ring apart from a filled control's colour.
        const qreal inset = kWidth + 0.5;
        // The ring covers the outer 2 px. At an inset of 2.5 this 1 px line covers 2 to 3,
        // directly inside it.
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                std::max<qreal>(0, m_radius - inset),
                                std::max<qreal>(0, m_radius - inset));
    }

private:
    int m_radius = 0;
    bool m_onDark = false;
};

namespace {

// The application owns the ring as its parent; the guarded pointer turns null when the ring is
// destroyed.
QPointer<FocusRing> g_instance;

} // namespace

void FocusRing::install(QApplication &app)
{
    if (!g_instance)
        g_instance = new FocusRing(app);
}

FocusRing *FocusRing::instance()
{
    return g_instance;
}

FocusRing::FocusRing(QApplication &app)
    : QObject(&app)
{
    app.installEventFilter(this);
    connect(&app, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusChanged(now); });
    // The signal reports only later changes, so a widget that already has the focus is taken up
    // here.
    focusChanged(QApplication::focusWidget());
}

bool FocusRing::isShown() const
{
    return m_frame && m_frame->isVisible();
}

bool FocusRing::wantsRing(const QWidget *widget)
{
    if (!widget)
        return false;
    // Once set, the property decides in either direction, before the widget's kind is looked at.
    const QVariant explicitChoice = widget->property("focusRing");
    if (explicitChoice.isValid())
        return explicitChoice.toBool();
    // Fields show their focus in their own border.
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
        qobject_cast<const QComboBox *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
        qobject_cast<const QPlainTextEdit *>(widget))
        return false;
    // Lists and tables, and a scroll area that is a stop of its own (one
    // without controls inside, scrolled by the arrow keys).
    if (qobject_cast<const QAbstractItemView *>(widget) ||
        qobject_cast<const QScrollArea *>(widget))
        return true;
    return qobject_cast<const QAbstractButton *>(widget) != nullptr;
}

int FocusRing::radiusFor(const QWidget *widget)
{
    const QVariant explicitRadius = widget->property("focusRadius");
    // An explicit radius is returned as it is, without the limit of half the shorter side.
    if (explicitRadius.isValid())
        return explicitRadius.toInt();
    // Half the shorter side is the largest corner that fits: a tool button of 32 x 40 gets 16
    // rather than 20.
    const int half = std::min(widget->width(), widget->height()) / 2;
    // The theme's corners: round icon buttons, chips of 8, buttons of 12.
    if (qobject_cast<const QToolButton *>(widget))
        return std::min(20, half);
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget))
        return 4;
    if (qobject_cast<const QPushButton *>(widget)) {
        if (widget->property("chip").toBool())
            return std::min(8, half);
        return std::min(AppTheme::kButtonRadius, half);
    }
    return std::min(8, half);
}

void FocusRing::retarget()
{
    if (g_instance)
        g_instance->focusChanged(QApplication::focusWidget());
}

void FocusRing::focusChanged(QWidget *now)
{
    const QVariant standIn = now ? now->property("focusRingTarget") : QVariant();
    if (standIn.isValid())
        m_target = qobject_cast<QWidget *>(standIn.value<QObject *>());
    else
        m_target = wantsRing(now) ? now : nullptr;
    update();
}

void FocusRing::update()
{
    // isVisible() is also false when an ancestor is hidden; the target's later Show event brings
    // the ring back through eventFilter.
    const bool show = m_keyboard && m_target && m_target->isVisible();
    if (!show) {
        if (m_frame)
            m_frame->hide();
        return;
    }
    // The frame is a child of its target and is destroyed with it. The guarded pointer is then
    // null and a new frame is made.
    if (!m_frame) {
        m_frame = new FocusRingFrame(m_target);
    } else if (m_frame->parentWidget() != m_target) {
        // setParent hides a widget, so follow() has to show it again.
        m_frame->setParent(m_target);
    }
    m_frame->follow();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // This filter sees the events of the whole program, so update() runs only when the mode
        // really changes, not on each key press.
        if (!m_keyboard) {
            m_keyboard = true;
            update();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        if (m_keyboard) {
            m_keyboard = false;
            update();
        }
        break;
    case QEvent::Resize:
    case QEvent::Show:
        // The control changed size, or came back after its route was covered.
        if (watched == m_target.data())
            update();
        break;
    default:
        break;
    }
    // The base class returns false, so the ring only observes and every event goes on to its
    // receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace warmika
