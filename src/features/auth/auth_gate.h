#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace warmika {

class AppContext;

// The program's home screen: it shows whichever first screen fits the state of
// this computer, and switches by itself when that state changes.
//
//   1. the build carries no backend       -> the "not configured" notice
//   2. deviceSetup still being read       -> an empty page with a spinner
//   3. reading deviceSetup failed         -> the owner's login
//   4. deviceSetup is no                  -> the owner's login
//   5. deviceSetup is yes, and the shop's
//      data is still arriving for the
//      first time                         -> the progress of that (JoinShopScreen)
//   6. deviceSetup is yes                 -> the user selection
//
// While deviceSetup recomputes after being marked stale, the gate keeps the
// screen it shows and switches when the new value arrives. A successful login
// marks the flag stale, which is all it takes to move on to the user
// selection.
//
// The login and user-selection screens come from the two factories in
// `Screens`, so the gate does not depend on the features that build them. The
// program fills them in where it creates the gate (src/app/first_screens.cpp);
// a factory left empty shows a plainly titled stand-in page.
class AuthGate : public QWidget
{
    Q_OBJECT

public:
    enum class Outcome { NotConfigured, Splash, Login, JoiningShop, UserSelection };

    using ScreenFactory = std::function<QWidget *()>;
    struct Screens
    {
        ScreenFactory login;
        ScreenFactory userSelection;
    };

    AuthGate(AppContext &context, Screens screens, QWidget *parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    // The screen the gate shows now.
    QWidget *currentScreen() const { return m_current; }

Q_SIGNALS:
    void outcomeChanged(warmika::AuthGate::Outcome outcome);

private:
    Outcome decide();
    void rebuild();
    QWidget *build(Outcome outcome);

    AppContext &m_context;
    Screens m_screens;
    QStackedLayout *m_stack = nullptr;
    QPointer<QWidget> m_current;
    Outcome m_outcome = Outcome::Splash;
    bool m_built = false;
    // The owner chose to sell while the shop's data was still arriving.
    bool m_joinSkipped = false;
};

} // namespace warmika
