#include "ui/overlay_route.h"

#include "ui/app_theme.h"
#include "ui/keyboard_policy.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kDialogMinWidth = 360;
constexpr int kDialogMaxWidth = 560;
constexpr int kSheetMaxWidth = 640;
// Kept free on every side of a dialog, which is why relayout() subtracts it twice. Sheets do not
// use it, as they touch the bottom edge.
constexpr int kOuterMargin = 24;

} // namespace

OverlayRoute::OverlayRoute(QWidget *content, Navigator::RouteKind kind, bool dismissible,
                           Navigator *navigator)
    : QWidget(navigator)
    , m_navigator(navigator)
    , m_content(content)
    , m_kind(kind)
    , m_dismissible(dismissible)
{
    setObjectName(kind == Navigator::RouteKind::Sheet ? u"sheetRoute"_s : u"dialogRoute"_s);
    // Keys typed while nothing inside has the focus still land here.
    setFocusPolicy(Qt::StrongFocus);

    m_panel = new QFrame(this);
    m_panel->setObjectName(u"overlayPanel"_s);
    m_panel->setAttribute(Qt::WA_StyledBackground);
    const int r = AppTheme::kOverlayRadius;
    if (kind == Navigator::RouteKind::Sheet) {
        m_panel->setStyleSheet(u"#overlayPanel { background: #FFFFFF; border-top-left-radius: %1px;"
                               " border-top-right-radius: %1px; }"_s.arg(r));
    } else {
        m_panel->setStyleSheet(
            u"#overlayPanel { background: #FFFFFF; border-radius: %1px; }"_s.arg(r));
    }
    auto *layout = new QVBoxLayout(m_panel);
    if (kind == Navigator::RouteKind::Sheet) {
        layout->setContentsMargins(24, 10, 24, 24);
        layout->setSpacing(14);
        auto *handle = new QFrame(m_panel);
        handle->setObjectName(u"sheetHandle"_s);
        handle->setFixedSize(32, 4);
        handle->setStyleSheet(u"#sheetHandle { background: #C4C7CE; border-radius: 2px; }"_s);
        layout->addWidget(handle, 0, Qt::AlignHCenter);
    } else {
        layout->setContentsMargins(24, 24, 24, 20);
    }
    content->setParent(m_panel);
    layout->addWidget(content);
    m_panel->installEventFilter(this);
    content->installEventFilter(this);
}

void OverlayRoute::relayout()
{
    m_relayoutQueued = false;
    const QSize area = size();
    if (area.isEmpty())
        return;
    m_panel->layout()->activate();
    const QSize hint = m_panel->sizeHint().expandedTo(m_panel->minimumSizeHint());
    const auto heightFor = [this, hint](int width) {
        return m_panel->hasHeightForWidth() ? std::max(m_panel->heightForWidth(width), 0)
                                            : hint.height();
    };
    if (m_kind == Navigator::RouteKind::Dialog) {
        const int maxWidth =
            std::max(200, std::min(kDialogMaxWidth, area.width() - 2 * kOuterMargin));
        const int width = std::clamp(hint.width(), std::min(kDialogMinWidth, maxWidth), maxWidth);
        const int height =
            std::min(std::max(heightFor(width), hint.height()), area.height() - 2 * kOuterMargin);
        m_panel->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width,
                             height);
    } else {
        const int width = std::min(area.width(), kSheetMaxWidth);
        const int height = std::min(std::max(heightFor(width), hint.height()),
                                    area.height() - std::min(72, area.height() / 10));
        m_panel->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
    }
}

bool OverlayRoute::activateDefaultButton()
{
    // Searches nested children too and stops at the first match. The visibility test passes over
    // default buttons on hidden pages.
    const auto buttons = m_content->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

void OverlayRoute::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Alpha 102 of 255 is 40 % black.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}

void OverlayRoute::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Clicks on the panel's own empty space bubble up here too.
    if (m_panel->geometry().contains(event->position().toPoint()))
        return;
    if (m_navigator)
        m_navigator->dismissOverlay(this);
}

void OverlayRoute::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Dialogs get Esc from the KeyHub first; a sheet gets it here when no
        // program-wide handler took it.
        event->accept();
        if (m_navigator)
            m_navigator->dismissOverlay(this);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        event->accept();
        // The KeyHub presses a focused button; a field that did not take
        // Enter leaves it to the default button.
        QWidget *focus = QApplication::focusWidget();
        if (!qobject_cast<QAbstractButton *>(focus) || !m_panel->isAncestorOf(focus))
            activateDefaultButton();
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

void OverlayRoute::resizeEvent(QResizeEvent *)
{
    relayout();
}

bool OverlayRoute::focusNextPrevChild(bool next)
{
    if (KeyboardPolicy::keepsFocusOnDisabled())
        return true;
    // Tab stays inside the panel: the screen under the scrim is out of reach.
    QWidget *start = QApplication::focusWidget();
    if (!start || (start != this && !isAncestorOf(start)))
        start = this;
    QWidget *candidate = start;
    for (int guard = 0; guard < 1000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == start)
            break;
        // The inner parts of a control (a date field's text) hand the focus to
        // the control itself: they are not stops of their own, or Tab would
        // keep the focus where it is. Containers (a scroll area) are no stops
        // either: their controls are.
        if (candidate->focusProxy() || qobject_cast<QScrollArea *>(candidate))
            continue;
        if (m_panel->isAncestorOf(candidate) && candidate->isVisibleTo(this) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool OverlayRoute::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_panel || watched == m_content) && event->type() == QEvent::LayoutRequest &&
        !m_relayoutQueued) {
        // The content grew or shrank (a list arrived): place the panel again
        // once the layouts have settled.
        m_relayoutQueued = true;
        QMetaObject::invokeMethod(this, &OverlayRoute::relayout, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
