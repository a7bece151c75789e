#pragma once

#include "ui/app_routes.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QWidget>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

namespace warmika {

class FloatingMessage;
class KeyHub;
class OverlayRoute;
class StatusSign;

// The window's one stack of routes: screens, and the sheets and dialogs drawn
// over them as in-window overlays with a scrim. Every operation acts on that
// one stack, so "close the topmost route" means the same thing everywhere.
// Route widgets belong to the navigator and are deleted when they leave it.
//
// A screen takes the Navigator in its constructor and uses it like this:
//
//     ReceiptScreen::ReceiptScreen(AppContext &context, Navigator &navigator)
//         : m_navigator(navigator)
//     {
//         auto *bar = new KasirAppBar(u"Struk"_s, this);
//         bar->addBackButton();
//         // Esc goes back from now until the screen is gone (see KeyHub;
//         // keyHub().add() takes any other key).
//         m_keys = navigator.keyHub().closeOnEscape(this);
//     }
//
//     void ReceiptScreen::askPhone()
//     {
//         auto *dialog = new PhonePromptDialog(phone);   // a QWidget
//         guarded::then(m_navigator.showDialog<QString>(dialog), this,
//                       [this](std::optional<QString> phone) {
//                           if (phone) // nothing when "Batal", Esc or a click on the scrim
//                               sendTo(*phone);
//                       });
//     }
//
//     // Inside the dialog: close with a result, or with nothing.
//     connect(send, &QPushButton::clicked, this, [this] {
//         Navigator::of(this)->finish(this, m_field->text());
//     });
//     connect(cancel, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(this); });
//
//     guarded::then(m_navigator.confirm({u"Keluar?"_s, u"…"_s, u"Keluar"_s, true}), this,
//                   [this](bool yes) { if (yes) logOut(); });
//     m_navigator.showMessage(u"Gagal menyimpan transaksi: "_s + error);
//
//     // Another area's screen: through the routes the program's wiring gave.
//     if (const auto &products = m_navigator.appRoutes().productList)
//         m_navigator.push(products());
//
// Continue after a future only with the guarded helpers (core/guarded_future.h)
// and the screen as owner, so a result that comes back after the screen is
// gone is dropped. Overlay content is laid out in a white panel that already
// has padding (24 px); a long list inside a sheet should bring its own scroll
// area. To focus a field when a route opens, call setFocus() on it before
// showing the route or make it the content's focus proxy; otherwise the route
// itself takes the focus. In dialogs, Enter that the focused control does not
// take clicks the enabled QPushButton marked setDefault(true); connect either
// that or QLineEdit::returnPressed, not both.
class Navigator : public QWidget
{
    Q_OBJECT

public:
    enum class RouteKind { Screen, Sheet, Dialog };

    struct OverlayOptions
    {
        // A click on the scrim or Esc closes it with nothing.
        bool dismissible = true;
    };

    struct ConfirmRequest
    {
        QString title;
        QString message;
        QString actionLabel;
        bool destructive = false; // a red action button
    };

    static constexpr std::chrono::milliseconds kMessageDuration{4000};

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that holds `widget`, or nullptr when it is not on a route.
    static Navigator *of(const QWidget *widget);

    // Program-wide key handlers for this window.
    KeyHub &keyHub() const { return *m_keyHub; }

    // The screens of other areas, as the program's wiring gave them.
    const AppRoutes &appRoutes() const { return m_appRoutes; }
    void setAppRoutes(AppRoutes routes) { m_appRoutes = std::move(routes); }

    // Screens. The future resolves when the screen leaves the stack.
    QFuture<void> push(QWidget *screen);
    template <typename T>
    QFuture<std::optional<T>> pushForResult(QWidget *screen);
    // Replaces the topmost screen (closing any overlay above it).
    void replace(QWidget *screen);
    // Closes every route; `screen` becomes the only one.
    void resetTo(QWidget *screen);
    // What resetToHome() shows: the program's first-screen gate.
    void setHomeFactory(std::function<QWidget *()> factory);
    void resetToHome();

    // Closes the route holding `insideRoute` (and every route above it) with
    // no result; without an argument, the topmost route. The root screen is
    // never closed. Returns whether something closed.
    bool pop(const QWidget *insideRoute = nullptr);
    // The same as pop(): close whatever is on top, overlay or screen.
    bool closeTopmost() { return pop(); }
    // Closes the route holding `insideRoute` with a result for the future that
    // showSheet/showDialog/pushForResult returned (T must match exactly).
    template <typename T>
    bool finish(const QWidget *insideRoute, T result);

    // Overlays. The future resolves with the result given to finish(), or
    // with nothing when the overlay was dismissed.
    template <typename T>
    QFuture<std::optional<T>> showSheet(QWidget *content, OverlayOptions options = {});
    template <typename T>
    QFuture<std::optional<T>> showDialog(QWidget *content, OverlayOptions options = {});
    // "Batal" and one action button; anything but the action counts as no.
    QFuture<bool> confirm(const ConfirmRequest &request);
    // Whether a click on the scrim or Esc may close the overlay holding
    // `insideRoute`: an overlay that is saving something turns it off until
    // the save has ended, so the work it started cannot lose its screen.
    void setDismissible(const QWidget *insideRoute, bool dismissible);

    void showMessage(const QString &text, std::chrono::milliseconds duration = kMessageDuration);
    // The sign the title bars of this window show beside their title (the
    // sharing with the shop's other computers); the program's wiring sets it.
    StatusSign &statusSign() const { return *m_statusSign; }

    int routeCount() const { return int(m_routes.size()); }
    int screenCount() const;
    RouteKind topmostKind() const;
    // The topmost screen, or the content of the topmost overlay.
    QWidget *topmostContent() const;
    // The topmost screen (overlays ignored).
    QWidget *currentScreen() const;
    // The topmost overlay's host (scrim and panel), or nullptr.
    OverlayRoute *topmostOverlay() const;
    // Whether the route holding `insideRoute` is on the stack / on top.
    bool isShown(const QWidget *insideRoute) const { return indexOfRoute(insideRoute) >= 0; }
    bool isOnTop(const QWidget *insideRoute) const;

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class OverlayRoute;
    using Completer = std::function<void(std::optional<std::any>)>;

    struct Route
    {
        QPointer<QWidget> host;    // the screen, or the overlay's scrim and panel
        QPointer<QWidget> content; // the screen, or what the overlay shows
        RouteKind kind = RouteKind::Screen;
        OverlayOptions options;
        Completer complete;
        const std::type_info *resultType = nullptr;
        // Overlays: the focus to give back on close. Screens: the focus they
        // had when something covered them.
        QPointer<QWidget> savedFocus;
        // The control the content chose with setFocus() before it was shown.
        QPointer<QWidget> initialFocus;
    };

    template <typename T>
    static Completer completerFor(std::shared_ptr<QPromise<std::optional<T>>> promise);
    static Completer voidCompleter(std::shared_ptr<QPromise<void>> promise);

    void pushScreen(QWidget *screen, Completer complete, const std::type_info *resultType);
    void addScreen(QWidget *screen, Completer complete, const std::type_info *resultType);
    void openOverlay(QWidget *content, RouteKind kind, OverlayOptions options, Completer complete,
                     const std::type_info *resultType);
    // Removes routes from `index` up, top first; the one at `index` gets
    // `result`, the others nothing. Completers run after the stack is settled.
    void closeFrom(int index, std::optional<std::any> result);
    void removeFrom(int index, std::optional<std::any> result,
                    std::vector<std::function<void()>> &pending);
    bool closeWithResult(const QWidget *insideRoute, std::any result, const std::type_info &type);
    void dismissOverlay(OverlayRoute *overlay);
    int indexOfRoute(const QWidget *insideRoute) const;
    void updateVisibility();
    void startFade();
    void keepDecorationsOnTop();
    void focusRoute(const Route &route);

    std::vector<Route> m_routes;
    AppRoutes m_appRoutes;
    std::function<QWidget *()> m_homeFactory;
    KeyHub *m_keyHub = nullptr;
    FloatingMessage *m_message = nullptr;
    StatusSign *m_statusSign = nullptr;
    QPointer<QWidget> m_fade;
};

template <typename T>
Navigator::Completer Navigator::completerFor(std::shared_ptr<QPromise<std::optional<T>>> promise)
{
    return [promise](std::optional<std::any> value) {
        std::optional<T> typed;
        if (value) {
            if (const T *result = std::any_cast<T>(&*value))
                typed = *result;
        }
        promise->addResult(std::move(typed));
        promise->finish();
    };
}

template <typename T>
QFuture<std::optional<T>> Navigator::pushForResult(QWidget *screen)
{
    auto promise = std::make_shared<QPromise<std::optional<T>>>();
    promise->start();
    pushScreen(screen, completerFor<T>(promise), &typeid(T));
    return promise->future();
}

template <typename T>
QFuture<std::optional<T>> Navigator::showSheet(QWidget *content, OverlayOptions options)
{
    auto promise = std::make_shared<QPromise<std::optional<T>>>();
    promise->start();
    openOverlay(content, RouteKind::Sheet, options, completerFor<T>(promise), &typeid(T));
    return promise->future();
}

template <typename T>
QFuture<std::optional<T>> Navigator::showDialog(QWidget *content, OverlayOptions options)
{
    auto promise = std::make_shared<QPromise<std::optional<T>>>();
    promise->start();
    openOverlay(content, RouteKind::Dialog, options, completerFor<T>(promise), &typeid(T));
    return promise->future();
}

template <typename T>
bool Navigator::finish(const QWidget *insideRoute, T result)
{
    return closeWithResult(insideRoute, std::any(std::move(result)), typeid(T));
}

} // namespace warmika
