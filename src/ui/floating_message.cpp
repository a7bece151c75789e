/*
 * Shows one text in a frame over its parent until a single-shot timer hides it. reposition sizes
 * the frame to the text, asks m_avoid which widgets to keep clear of and moves the frame up past
 * them. While the message is visible, watch keeps event filters on those widgets, so a change in
 * them leads back to reposition; dismiss takes the filters off.
 */
#include "ui/floating_message.h"

#include "ui/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

FloatingMessage::FloatingMessage(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"floatingMessage"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#floatingMessage { background: #2E3136; border-radius: 8px; }"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_label = new QLabel(this);
    m_label->setObjectName(u"floatingMessageText"_s);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(u"color: #F2F1F5; font-size: 14px;"_s);
    layout->addWidget(m_label);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FloatingMessage::dismiss);
    hide();
}

void FloatingMessage::showText(const QString &text, std::chrono::milliseconds duration)
{
    m_label->setText(text);
    // Shown before it is placed, because reposition installs the filters only while the message is
    // visible.
    show();
    reposition();
    raise();
    // Starting a running timer restarts it, so a replacing message gets its full duration.
    m_timer.start(duration);
}

void FloatingMessage::dismiss()
{
    m_timer.stop();
    hide();
    watch({});
}

QString FloatingMessage::text() const
{
    return m_label->text();
}

void FloatingMessage::reposition()
{
    QWidget *area = parentWidget();
    if (!area)
        return;
    const int margin = 16;
    const int maxWidth = std::max(120, std::min(area->width() - 2 * margin, 600));
    const QFontMetrics metrics(m_label->font());
    // 32 is the layout's left and right margin of 16 each, with 4 px to spare.
    const int textWidth = metrics.horizontalAdvance(m_label->text()) + 32 + 4;
    // In an area 1000 wide, a textWidth of 236 becomes 344 and one of 700 becomes 600 and wraps.
    // In an area 300 wide maxWidth is 268, and the inner min keeps the lower bound from exceeding
    // it, which std::clamp requires.
    const int width = std::clamp(textWidth, std::min(344, maxWidth), maxWidth);
    const int height = std::max(48, heightForWidth(width));
    QRect place((area->width() - width) / 2, area->height() - height - 24, width, height);
    if (m_avoid) {
        const QList<QWidget *> avoided = m_avoid();
        watch(isVisible() ? avoided : QList<QWidget *>());
        QList<QRect> keepClear;
        for (const QWidget *widget : avoided) {
            if (widget->isVisibleTo(area))
                keepClear.append(QRect(widget->mapTo(area, QPoint(0, 0)), widget->size()));
        }
        // Lowest first, so the message climbs over each button it meets.
        std::sort(keepClear.begin(), keepClear.end(),
                  [](const QRect &a, const QRect &b) { return a.top() > b.top(); });
        for (const QRect &button : std::as_const(keepClear)) {
            // Each rectangle is tested with 8 px added on every side. For a button with its top at
            // 500 the message's bottom moves to 488.
            if (place.intersects(button.adjusted(-8, -8, 8, 8)))
                place.moveBottom(button.top() - 12);
        }
        // However far it had to climb, the top stays at least 8 px below the parent's upper edge.
        place.moveTop(std::max(8, place.top()));
    }
    setGeometry(place);
}

void FloatingMessage::watch(const QList<QWidget *> &widgets)
{
    // The pointers are guarded, so a widget destroyed in the meantime reads as null and is
    // skipped.
    for (const QPointer<QWidget> &old : std::as_const(m_watched)) {
        if (old)
            old->removeEventFilter(this);
    }
    m_watched.clear();
    QWidget *area = parentWidget();
    for (QWidget *widget : widgets) {
        // Ancestors are watched too, because a widget gets no move event of its own when one of
        // them moves it along.
        for (QWidget *w = widget; w && w != area; w = w->parentWidget()) {
            // Avoided widgets may share ancestors; each is listed once, and the walk still goes on
            // to its parent.
            if (std::find(m_watched.cbegin(), m_watched.cend(), w) != m_watched.cend())
                continue;
            w->installEventFilter(this);
            m_watched.append(w);
        }
    }
}

bool FloatingMessage::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (isVisible())
            reposition();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace warmika
