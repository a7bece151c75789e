/*
 * Runs a stack of routes, each a screen or an overlay wrapped in an OverlayRoute, and draws the
 * topmost screen with the overlays above it. Opening adds a Route on top; closing cuts the stack
 * from an index upwards. After either, visibility, stacking order and focus are worked out again,
 * in that order, and routesChanged is emitted. A route's result travels through its completer,
 * which finishes the future its opener holds; completers run last, so their continuations meet a
 * finished stack.
 */
#include "ui/navigator.h"

#include "ui/dialog_card.h"
#include "ui/fade_transition.h"
#include "ui/floating_add_button.h"
#include "ui/floating_message.h"
#include "ui/key_hub.h"
#include "ui/keyboard_policy.h"
#include "ui/overlay_route.h"
#include "ui/primary_button.h"
#include "ui/status_sign.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace warmika {

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"navigator"_s);
    setAttribute(Qt::WA_StyledBackground);
    m_keyHub = new KeyHub(this);
    m_message = new FloatingMessage(this);
    m_statusSign = new StatusSign(this);
    // The main buttons of what is on top ("Selesai", "Impor", the add button)
    // stay clear of the message.
    m_message->setAvoid([this] {
        QList<QWidget *> buttons;
        const QWidget *host = m_routes.empty() ? nullptr : m_routes.back().host.data();
        if (!host)
            return buttons;
        for (QWidget *button : host->findChildren<PrimaryButton *>())
            buttons.append(button);
        for (QWidget *button : host->findChildren<FloatingAddButton *>())
            buttons.append(button);
        return buttons;
    });
    // A change of routes changes which buttons the message has to avoid.
    connect(this, &Navigator::routesChanged, m_message, [this] {
        if (m_message->isShowing())
            m_message->reposition();
    });
}

Navigator::~Navigator()
{
    // Whoever still waits for a route hears "dismissed"; their continuations
    // are dropped anyway when their screens go with us.
    std::vector<Route> routes = std::move(m_routes);
    m_routes.clear();
    // Goes from the top down, as removeFrom does. The member was emptied first, so a continuation
    // that calls back in finds no routes.
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        if (it->complete)
            it->complete(std::nullopt);
    }
}

// The search starts at the parent, so a navigator passed in gets the one around it, not itself.
// Null gives null.
Navigator *Navigator::of(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(w))
            return navigator;
    }
    return nullptr;
}

// QPromise cannot be copied, so the lambda shares it through a pointer. The value is ignored: a
// dismissed route and one closed with a result finish the future alike.
Navigator::Completer Navigator::voidCompleter(std::shared_ptr<QPromise<void>> promise)
{
    return [promise](std::optional<std::any>) { promise->finish(); };
}

// The future finishes when the screen leaves the stack, however that happens. The null result type
// turns off the type check in closeWithResult.
QFuture<void> Navigator::push(QWidget *screen)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    pushScreen(screen, voidCompleter(promise), nullptr);
    return promise->future();
}

void Navigator::pushScreen(QWidget *screen, Completer complete, const std::type_info *resultType)
{
    startFade();
    addScreen(screen, std::move(complete), resultType);
}

// Starts no fade itself: replace and resetTo must start theirs before they remove routes, so that
// is left to the callers.
void Navigator::addScreen(QWidget *screen, Completer complete, const std::type_info *resultType)
{
    Q_ASSERT(screen);
    // Remembers where the focus was on the screen about to be covered; focusRoute returns to it
    // when that screen is on top again. If an overlay is on top, nothing is saved here.
    if (!m_routes.empty() && m_routes.back().kind == RouteKind::Screen) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && m_routes.back().host && m_routes.back().host->isAncestorOf(focus))
            m_routes.back().savedFocus = focus;
    }
    // Reparenting forgets the field the screen focused while it was on its own.
    QWidget *chosen = screen->focusWidget();
    screen->setParent(this);
    screen->setGeometry(rect());
    Route route;
    route.initialFocus = chosen;
    route.host = screen;
    route.content = screen;
    route.kind = RouteKind::Screen;
    route.complete = std::move(complete);
    route.resultType = resultType;
    m_routes.push_back(std::move(route));
    // The order matters: focusRoute passes over hidden widgets, so the route is shown first, and
    // showing raises the hosts, so the decorations are lifted after it.
    updateVisibility();
    keepDecorationsOnTop();
    focusRoute(m_routes.back());
    Q_EMIT routesChanged();
}

// Swaps the topmost screen together with any overlays above it. With a home screen, a form and a
// dialog the index is 1: form and dialog go, and the new screen takes place 1. Unlike pop, this
// may replace the root. Without any screen it is a plain push.
void Navigator::replace(QWidget *screen)
{
    int index = -1;
    for (int i = int(m_routes.size()) - 1; i >= 0; --i) {
        if (m_routes[size_t(i)].kind == RouteKind::Screen) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        push(screen);
        return;
    }
    startFade();
    std::vector<std::function<void()>> pending;
    removeFrom(index, std::nullopt, pending);
    // The new screen gets no completer, as nobody awaits it. Those of the removed routes wait
    // until it is in place.
    addScreen(screen, {}, nullptr);
    for (auto &run : pending)
        run();
}

// Removes every route, the root included, and all their completers hear "dismissed" once the new
// screen is up.
void Navigator::resetTo(QWidget *screen)
{
    startFade();
    std::vector<std::function<void()>> pending;
    if (!m_routes.empty())
        removeFrom(0, std::nullopt, pending);
    addScreen(screen, {}, nullptr);
    for (auto &run : pending)
        run();
}

void Navigator::setHomeFactory(std::function<QWidget *()> factory)
{
    m_homeFactory = std::move(factory);
}

void Navigator::resetToHome()
{
    if (m_homeFactory)
        resetTo(m_homeFactory());
}

// Null means the topmost route. A route further down takes everything above it along. False means
// nothing was closed: an empty stack, a widget in no route, or the root screen. An overlay's
// dismissible flag is not asked here; dismissOverlay does that.
bool Navigator::pop(const QWidget *insideRoute)
{
    const int index = insideRoute ? indexOfRoute(insideRoute) : int(m_routes.size()) - 1;
    if (index < 0)
        return false;
    if (index == 0 && m_routes.front().kind == RouteKind::Screen)
        return false; // the root screen stays
    closeFrom(index, std::nullopt);
    return true;
}

bool Navigator::closeWithResult(const QWidget *insideRoute, std::any result,
                                const std::type_info &type)
{
    const int index = indexOfRoute(insideRoute);
    if (index < 0)
        return false;
    if (index == 0 && m_routes.front().kind == RouteKind::Screen)
        return false;
    const Route &route = m_routes[size_t(index)];
    // A mismatch is only logged; the route closes and the value goes to the completer as it is.
    // The one in confirm, for instance, reads anything but a bool as false.
    if (route.resultType && *route.resultType != type) {
        qWarning("Navigator::finish: result type %s does not match the awaited %s", type.name(),
                 route.resultType->name());
    }
    closeFrom(index, std::move(result));
    return true;
}

void Navigator::dismissOverlay(OverlayRoute *overlay)
{
    if (overlay->isDismissible())
        pop(overlay);
}

// Has no effect on a screen, whose host is not an OverlayRoute.
void Navigator::setDismissible(const QWidget *insideRoute, bool dismissible)
{
    const int index = indexOfRoute(insideRoute);
    if (index < 0)
        return;
    if (auto *overlay = qobject_cast<OverlayRoute *>(m_routes[size_t(index)].host.data()))
        overlay->setDismissible(dismissible);
}

void Navigator::closeFrom(int index, std::optional<std::any> result)
{
    startFade();
    std::vector<std::function<void()>> pending;
    const bool closingOverlay = m_routes[size_t(index)].kind != RouteKind::Screen;
    // Read before the route is removed, and from the lowest route being closed: when a sheet goes
    // together with a dialog above it, the focus returns to where it was before the sheet opened,
    // not into the sheet.
    QPointer<QWidget> focusBack = m_routes[size_t(index)].savedFocus;
    removeFrom(index, std::move(result), pending);
    updateVisibility();
    keepDecorationsOnTop();
    if (!m_routes.empty()) {
        // An overlay gives the focus straight back. For a closed screen, or when that widget is
        // gone, hidden or disabled, focusRoute chooses within the route now on top.
        if (closingOverlay && focusBack && focusBack->isVisible() && focusBack->isEnabled())
            focusBack->setFocus(Qt::OtherFocusReason);
        else
            focusRoute(m_routes.back());
    }
    Q_EMIT routesChanged();
    for (auto &run : pending)
        run();
}

// Takes routes off the top until `index` is gone too. Only the route at `index` gets the result.
// With four routes and index 1, routes 3 and 2 are dismissed and route 1, popped when the size
// becomes 1, receives it. Completers are collected in `pending` for the caller to run, because the
// stack is still being cut here.
void Navigator::removeFrom(int index, std::optional<std::any> result,
                           std::vector<std::function<void()>> &pending)
{
    while (int(m_routes.size()) > index) {
        Route route = std::move(m_routes.back());
        m_routes.pop_back();
        const bool target = int(m_routes.size()) == index;
        if (route.host) {
            route.host->hide();
            // Deleted later, not now: the call may come from a button inside this very host, as
            // with the two in confirm, and its signal is still being delivered.
            route.host->deleteLater();
        }
        if (route.complete) {
            std::optional<std::any> value = target ? std::move(result) : std::nullopt;
            pending.push_back([complete = std::move(route.complete),
                               value = std::move(value)]() mutable { complete(std::move(value)); });
        }
    }
}

void Navigator::openOverlay(QWidget *content, RouteKind kind, OverlayOptions options,
                            Completer complete, const std::type_info *resultType)
{
    Q_ASSERT(content);
    startFade();
    // Asked before OverlayRoute takes the content in, because reparenting loses it.
    QWidget *chosen = content->focusWidget();
    auto *overlay = new OverlayRoute(content, kind, options.dismissible, this);
    overlay->setGeometry(rect());
    Route route;
    route.initialFocus = chosen;
    route.host = overlay;
    route.content = content;
    route.kind = kind;
    route.options = options;
    route.complete = std::move(complete);
    route.resultType = resultType;
    // Read before focusRoute moves the focus into the overlay; closeFrom gives it back to this
    // widget.
    route.savedFocus = QApplication::focusWidget();
    m_routes.push_back(std::move(route));
    updateVisibility();
    overlay->relayout();
    keepDecorationsOnTop();
    focusRoute(m_routes.back());
    Q_EMIT routesChanged();
}

// Resolves to true only when the action button is pressed. Cancel sends false, and any other way
// of closing sends no value, which also becomes false.
QFuture<bool> Navigator::confirm(const ConfirmRequest &request)
{
    auto *card = new DialogCard(request.title);
    card->setObjectName(u"confirmDialog"_s);
    if (!request.message.isEmpty())
        card->addText(request.message);
    QPushButton *cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    cancel->setObjectName(u"confirmCancel"_s);
    QPushButton *action =
        card->addButton(request.actionLabel, request.destructive ? DialogCard::Role::Destructive
                                                                 : DialogCard::Role::Action);
    action->setObjectName(u"confirmAction"_s);
    // Enter does not confirm by itself: only a deliberate press says yes.
    action->setDefault(false);
    connect(cancel, &QPushButton::clicked, card, [this, card] { finish(card, false); });
    connect(action, &QPushButton::clicked, card, [this, card] { finish(card, true); });

    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    openOverlay(
        card, RouteKind::Dialog, {},
        [promise](std::optional<std::any> value) {
            // The pointer form of any_cast gives null for another type instead of throwing. A
            // result is added in every case, so the future never finishes without one.
            const bool *yes = value ? std::any_cast<bool>(&*value) : nullptr;
            promise->addResult(yes && *yes);
            promise->finish();
        },
        &typeid(bool));
    return promise->future();
}

void Navigator::showMessage(const QString &text, std::chrono::milliseconds duration)
{
    m_message->showText(text, duration);
    m_message->raise();
}

int Navigator::screenCount() const
{
    return int(std::count_if(m_routes.begin(), m_routes.end(),
                             [](const Route &r) { return r.kind == RouteKind::Screen; }));
}

// An empty stack counts as Screen, meaning no overlay is open.
Navigator::RouteKind Navigator::topmostKind() const
{
    return m_routes.empty() ? RouteKind::Screen : m_routes.back().kind;
}

QWidget *Navigator::topmostContent() const
{
    return m_routes.empty() ? nullptr : m_routes.back().content.data();
}

QWidget *Navigator::currentScreen() const
{
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (it->kind == RouteKind::Screen)
            return it->content;
    }
    return nullptr;
}

OverlayRoute *Navigator::topmostOverlay() const
{
    if (m_routes.empty() || m_routes.back().kind == RouteKind::Screen)
        return nullptr;
    // The cast holds because routes of another kind than Screen come from openOverlay, which makes
    // their host an OverlayRoute.
    return static_cast<OverlayRoute *>(m_routes.back().host.data());
}

bool Navigator::isOnTop(const QWidget *insideRoute) const
{
    const int index = indexOfRoute(insideRoute);
    return index >= 0 && index == int(m_routes.size()) - 1;
}

// Accepts the host itself or any widget inside it, and gives -1 for null or a widget in no route.
int Navigator::indexOfRoute(const QWidget *insideRoute) const
{
    if (!insideRoute)
        return -1;
    for (int i = int(m_routes.size()) - 1; i >= 0; --i) {
        const QWidget *host = m_routes[size_t(i)].host;
        if (host && (host == insideRoute || host->isAncestorOf(insideRoute)))
            return i;
    }
    return -1;
}

void Navigator::updateVisibility()
{
    // Everything down to and including the topmost screen is drawn; a screen
    // hides whatever lies under it.
    bool covered = false;
    // With screens A and B and a dialog on top, the dialog and B are shown, B sets `covered`, and
    // A is hidden.
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (!it->host)
            continue;
        if (covered) {
            it->host->hide();
            continue;
        }
        it->host->setGeometry(rect());
        it->host->show();
        if (it->kind == RouteKind::Screen)
            covered = true;
    }
    // Raising from the bottom up makes the drawing order match the stack.
    for (const Route &route : m_routes) {
        if (route.host && route.host->isVisible())
            route.host->raise();
    }
}

void Navigator::startFade()
{
    m_fade = FadeTransition::start(this);
}

// Must follow updateVisibility, which raises the hosts over everything else. The message is raised
// last and so lies above the fade.
void Navigator::keepDecorationsOnTop()
{
    if (m_fade)
        m_fade->raise();
    m_message->raise();
}

// Tries in turn the saved focus of a screen, the field chosen before reparenting, the content's
// present focus widget, the content itself and at last the host. While the navigator is hidden it
// does nothing, and showEvent makes up for it.
void Navigator::focusRoute(const Route &route)
{
    if (!route.content || !isVisible())
        return;
    // For an overlay the saved focus is a widget outside it, kept for closing, so it is no
    // candidate here.
    QWidget *target = route.kind == RouteKind::Screen ? route.savedFocus.data() : nullptr;
    if (target && (!target->isVisible() || !target->isEnabled()))
        target = nullptr;
    for (QWidget *chosen : {route.initialFocus.data(), route.content->focusWidget()}) {
        if (!target && chosen && route.content->isAncestorOf(chosen) && chosen->isVisible() &&
            chosen->isEnabled())
            target = chosen;
    }
    // Content with a focus proxy hands the focus on to it (a form's first field).
    if (!target && (route.kind == RouteKind::Screen || route.content->focusProxy()))
        target = route.content.data();
    if (!target)
        target = route.host.data();
    target->setFocus(Qt::OtherFocusReason);
}

void Navigator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Routes opened before the window was shown could not take the focus yet.
    if (m_routes.empty())
        return;
    QWidget *focus = QApplication::focusWidget();
    const QWidget *host = m_routes.back().host;
    // Focus already inside the top route is left where it is.
    if (!focus || !host || (focus != host && !host->isAncestorOf(focus)))
        focusRoute(m_routes.back());
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Hidden hosts are resized as well, so a covered screen has the right size when it comes back.
    for (const Route &route : m_routes) {
        if (route.host)
            route.host->setGeometry(rect());
    }
    if (m_fade)
        m_fade->setGeometry(rect());
    m_message->reposition();
}

bool Navigator::focusNextPrevChild(bool next)
{
    // A busy button keeps the focus (see KeyboardPolicy).
    if (KeyboardPolicy::keepsFocusOnDisabled())
        return true;
    // Tab goes round the controls of the screen on top, and only those. Qt's
    // own order would jump from a screen with a focus proxy (its first field)
    // straight to that proxy, past the controls before it (the back arrow, a
    // picture), which could then never be reached.
    QWidget *host = m_routes.empty() || m_routes.back().kind != RouteKind::Screen
                        ? nullptr
                        : m_routes.back().host.data();
    // With an overlay on top or no routes, `host` is null and Qt's own handling takes over below.
    QWidget *start = QApplication::focusWidget();
    // Only Tab from a control of that screen; a focus that is lost (its
    // widget hidden with the screen it was on) finds its place as Qt does.
    if (!host || !start || (start != host && !host->isAncestorOf(start)) || !start->isVisible())
        return QWidget::focusNextPrevChild(next);
    QWidget *candidate = start;
    // The focus chain is a ring, so the walk normally ends back at `start`; the guard bounds it in
    // any case.
    for (int guard = 0; guard < 5000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == start)
            break;
        // A widget with a focus proxy is skipped because it would only pass the focus on. A
        // QScrollArea is skipped whatever its policy, but its contents are not.
        if (host->isAncestorOf(candidate) && candidate->isVisibleTo(host) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) &&
            !candidate->focusProxy() && !qobject_cast<QScrollArea *>(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // No other Tab stop was found: the focus stays put, and true tells Qt the move was dealt with.
    return true;
}

} // namespace warmika
