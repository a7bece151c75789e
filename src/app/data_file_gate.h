#pragma once

#include "ui/key_hub.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace warmika {

class AppContext;
class DataFileScreen;
class DatabaseError;
class Navigator;

// The window's first screen until the data file is open. It opens the file at
// once; while slow work runs first (indexes built over a large file) it says
// "Menyiapkan data…"; when the file cannot be used it shows DataFileScreen with
// the reason and "Coba lagi". Once the file is open it hands the window over to
// the home screen, the first-screen gate, so the login is never what hides a
// broken file.
class DataFileGate : public QWidget
{
    Q_OBJECT

public:
    using HomeFactory = std::function<QWidget *()>;

    // What the window's home is now: `home()` itself when the file is open (or
    // the build has no backend and never opens it), otherwise this gate.
    static QWidget *homeScreen(AppContext &context, Navigator &navigator, const HomeFactory &home);

    DataFileGate(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

private:
    void whenOpened(const QFuture<std::optional<DatabaseError>> &opening);
    void settle(const std::optional<DatabaseError> &problem);
    void retry();

    AppContext &m_context;
    Navigator &m_navigator;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_waiting = nullptr;
    QLabel *m_preparing = nullptr;
    DataFileScreen *m_problem = nullptr;
    KeyHub::Registration m_keys;
    bool m_retrying = false;
};

} // namespace warmika
